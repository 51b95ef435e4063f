// The "Please wait..." window of a long loop: the title line, the item being worked on
// (shortened in the middle like a path) and Cancel.
#pragma once

#include "framework/Progress/GenericProgressForm.h"

class TLabel;
class TLabelEx;
class TNewLocalizer;

class TProgressForm : public TGenericProgressForm {
public:
    explicit TProgressForm(TComponent *owner);

    void SetProgressText(const std::wstring &text) override;
    void SetTitle(const std::wstring &text) override;

    TLabel *Label1;
    TLabelEx *LabelEx1;
    TNewLocalizer *Localizer;
};
