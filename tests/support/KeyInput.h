// Keys pressed through the system's input queue (SendInput) on a control of the test, and a
// record of the keys a control gets.
#pragma once

#include "classlib/Controls.h"

#include <vector>

// Writes down the keys a control gets (WM_KEYDOWN and WM_SYSKEYDOWN, WM_KEYUP and WM_SYSKEYUP)
// while it lives.
class TKeyWatch : public TObject {
public:
    explicit TKeyWatch(TWinControl *control);
    ~TKeyWatch() override;
    TKeyWatch(const TKeyWatch &) = delete;
    TKeyWatch &operator=(const TKeyWatch &) = delete;

    bool WentDown(WORD key) const;
    bool WentUp(WORD key) const;

    std::vector<WORD> Down, Up; // in the order they came

private:
    void Hook(TObject *sender, TMessage &message, bool &handled);
    TWinControl *FControl;
};

// Gives the control's form the foreground and the control the focus, then presses Key (with
// Shift held around it when asked) once, and waits until the control has seen the key go up.
// False when the form or the control could not take the focus, or the key never came.
bool PressKeyOn(TWinControl *control, WORD key, bool shift = false);
