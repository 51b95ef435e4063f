// The help view of the help benchmarks: window style, on a form that is never shown.
#pragma once

#include "classlib/Forms.h"
#include "framework/HintHelpView.h"

class TViewHost : public TForm {
public:
    TViewHost() : TForm(nullptr) {
        SetBounds(0, 0, 520, 420);
        View = new THintHelpView(this);
        View->SetParent(this);
        View->SetAlign(alClient);
        View->SetDisplayOwnBorder(false);
        FinishLoad();
        HandleNeeded();
    }
    THintHelpView *View;
};
