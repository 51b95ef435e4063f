/*
 * Runs a TDialogScript's steps from a 30 ms timer, one step per tick, and finds the message box on
 * screen for the tests.
 */
#include "DialogScript.h"

#include "classlib/StdCtrls.h"
#include "controls/DialogsEx.h"

TDialogScript::TDialogScript(std::vector<TStep> steps, DWORD limitMs)
    : FSteps(std::move(steps)), FStart(GetTickCount()), FLimit(limitMs) {
    FTimers.StartRepeatingTimer(30, [this] { Run(); });
}

void TDialogScript::Run() {
    if (FRunning || FNext >= FSteps.size()) return;
    // A step that clicks a button can enter a modal loop that delivers this timer's ticks again;
    // the flag makes those nested ticks return at once.
    FRunning = true;
    if (GetTickCount() - FStart > FLimit) {
        FTimedOut = true;
        for (int i = Screen->FormCount() - 1; i >= 0; --i)
            if (TCustomForm *form = Screen->Forms(i); form->Visible() && form->Modal())
                PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    } else if (FSteps[FNext]()) {
        ++FNext;
    }
    FRunning = false;
}

TMyMessageForm *ShownMessage() {
    return VisibleForm<TMyMessageForm>();
}

std::wstring MessageText(TMyMessageForm *form) {
    auto *label = dynamic_cast<TWinControl *>(form->FindComponent(L"Message"));
    return label ? label->Caption() : std::wstring();
}
