// The sign of a clock offset as a box of its own, beside the time picker of the offset editor.
#pragma once

#include "classlib/StdCtrls.h"

// Shows "+" or "-" and changes it: a click turns it; with the focus, End, numpad or main minus
// make it negative, Home, numpad or main plus positive, Up and Down turn it, Right moves on to
// the next control of its parent. Drawn by itself, so that it shows on every system (a picker's
// callback field is left blank on some).
class TOffsetSignBox : public TCustomControl {
    DECLARE_CLASS_INFO
public:
    explicit TOffsetSignBox(TComponent *owner);

    bool Positive() const { return FPositive; }
    // Shows a sign; the program's own change, OnChange stays silent.
    void SetPositive(bool value);
    // The user's change: shows the sign and fires OnChange, also when the sign stays.
    void ChooseSign(bool positive);

    // The user chose a sign (a click or a key).
    TNotifyHandler OnChange;

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc) override;
    void KeyDown(TKeyEventArgs &args) override;
    void KeyPress(TKeyPressEventArgs &args) override;
    void MouseDown(const TMouseEventArgs &args) override;
    void WantKeys(UINT &code, const MSG *msg) override;
    void EnabledChanged() override { Invalidate(); }

private:
    bool FPositive = true;
};
