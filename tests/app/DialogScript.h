// A script of steps for the window tests of app/, run from a timer inside the modal loops of the
// dialogs under test (typing, clicking, answering message boxes), so that the dialogs are driven
// through their real public functions.
#pragma once

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/HiddenWindow.h"
#include "support/ButtonClicks.h"
#include "support/Pump.h"
#include "support/SettingsKey.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class TMyMessageForm;

// Each step runs on a timer tick until it answers true; then the next one runs. A script that
// does not end within the time limit closes every dialog it finds (so that a test fails
// instead of hanging) and says so in Finished().
class TDialogScript {
public:
    using TStep = std::function<bool()>;
    explicit TDialogScript(std::vector<TStep> steps, DWORD limitMs = 10000);

    bool Finished() const { return FNext >= FSteps.size() && !FTimedOut; }
    // The step that was waiting when the time ran out (steps count from 0).
    size_t Reached() const { return FNext; }

private:
    void Run();
    std::vector<TStep> FSteps;
    size_t FNext = 0;
    DWORD FStart, FLimit;
    bool FTimedOut = false, FRunning = false;
    THiddenWindow FTimers{nullptr}; // declared last, so gone first: no tick finds the rest gone
};

// The visible form of class T, if any (the top one when several are).
template <class T> T *VisibleForm() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *form = dynamic_cast<T *>(Screen->Forms(i)); form && form->Visible()) return form;
    return nullptr;
}
// The message box shown now and its text.
TMyMessageForm *ShownMessage();
std::wstring MessageText(TMyMessageForm *form);
