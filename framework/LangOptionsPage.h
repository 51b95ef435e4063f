// The options page "Language": the language files beside the program to choose from, and the
// web page with further languages. Accepting the options switches every open window to the
// chosen language.
#pragma once

#include "framework/OptionsPage.h"

class TButton;
class TComboBox;
class TLabel;

class TLangOptionsPageFrame : public TOptionsPageFrame {
    DECLARE_CLASS_INFO
public:
    explicit TLangOptionsPageFrame(TComponent *owner);

    TLabel *Label1;
    TLabel *Label2;
    TComboBox *ComboBox1;
    TButton *Button1;

    void PageShown() override;
    void LoadOptions() override;
    void SaveOptions() override;

private:
    bool FLanguagesRead = false;
};
