// Answers the program's message dialogs while a test runs: each one that comes up is noted
// (its text) and closed with its first button.
#pragma once

#include "classlib/HiddenWindow.h"

#include <windows.h>

#include <string>
#include <vector>

class TMessageCatcher {
public:
    TMessageCatcher();
    // The texts of the dialogs seen so far, oldest first.
    const std::vector<std::wstring> &Texts() const;

private:
    THiddenWindow FTimers{nullptr};
};
