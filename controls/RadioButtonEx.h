// A radio button that sizes itself to its caption and passes its accelerator key on to a
// related control.
#pragma once

#include "classlib/StdCtrls.h"

#include <string>

// A caption as it shows: a single "&" dropped, "&&" as "&".
std::wstring StripAccelerators(const std::wstring &caption);

class TRadioButtonEx : public TRadioButton {
    DECLARE_CLASS_INFO
public:
    explicit TRadioButtonEx(TComponent *owner);
    TRadioButtonEx(TComponent *owner, const TRadioButtonArgs &args);

    // The button takes the size of its caption (text plus one and a half check marks).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // The control that gets the focus after the button's accelerator key chose the button
    // (a number box after "every &5 minutes", say).
    TWinControl *FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl *value);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Loaded() override;
    void TextChanged() override;
    void FontChanged() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    void AdjustSize();
    bool FAutoSize = true;
    TWinControl *FFocusControl = nullptr;
};
