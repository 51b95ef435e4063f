// Keys that move the focus on a shown form.
#pragma once

#include "classlib/Controls.h"

#include <vector>

// Writes down the focus changes of a control while it lives.
class TFocusWatch : public TObject {
public:
    explicit TFocusWatch(TWinControl *control);
    ~TFocusWatch() override;
    TFocusWatch(const TFocusWatch &) = delete;
    TFocusWatch &operator=(const TFocusWatch &) = delete;

    bool Gained = false;      // it got the focus
    std::vector<HWND> LostTo; // it lost the focus, to these windows (nullptr: none of ours)

private:
    void Hook(TObject *sender, TMessage &message, bool &handled);
    TWinControl *FControl;
};

// Whether Tab pressed on From moves the focus to To.
bool TabMovesFocus(TWinControl *from, TWinControl *to);
// The control that has the focus after Key is pressed on From (sent to it once it has the
// focus); nullptr when From cannot take the focus or the focus left the program's controls.
TWinControl *FocusAfterKey(TWinControl *from, WORD key);
