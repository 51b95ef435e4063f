/*
 * Builds the progress window's Cancel button and close handling, and keeps the program's other
 * windows disabled while the window is shown. DoShow resets the cancel flag and disables every
 * visible, enabled window of the calling thread except this one, remembering each in FDisabled.
 * Hiding the window through SetVisible, or destroying it, enables them again. Cancel, Escape and
 * the close box before Finishing all set FCancelRequested, which the running loop polls; after
 * Finishing the close box frees the form.
 */
#include "GenericProgressForm.h"

#include "classlib/StdCtrls.h"
#include "controls/AppIniFormFont.h"
#include "foundation/LanguageConsts.h"

namespace {

// The same constant as the message dialogs' Cancel button.
const wchar_t *const CancelCaption = L"MessageBox.mbCancel=Cancel";

// Passed to DisableWindow through the LPARAM of EnumThreadWindows: the window to skip and the list
// that collects each window disabled.
struct TDisableState {
    HWND Except;
    std::vector<HWND> *Disabled;
};

// Only windows that are visible and enabled are disabled and recorded, so re-enabling later
// restores just those and leaves already-disabled windows as they were. Returning TRUE keeps the
// enumeration going.
BOOL CALLBACK DisableWindow(HWND wnd, LPARAM lp) {
    auto *state = reinterpret_cast<TDisableState *>(lp);
    if (wnd != state->Except && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
        state->Disabled->push_back(wnd);
        EnableWindow(wnd, FALSE);
    }
    return TRUE;
}

} // namespace

TGenericProgressForm::TGenericProgressForm(TComponent *owner) : TForm(owner) {
    SetPopupMode(pmExplicit);
    SetPosition(poOwnerFormCenter);
    AppIniFormFont1 = new TAppIniFormFont(this);
    AppIniFormFont1->SetName(L"AppIniFormFont1");
    AppIniFormFont1->SetForceUpdate(true);
    Button1 = new TButton(this, {.Caption = GetLocalizedText(CancelCaption),
                                 .Name = L"Button1",
                                 .Cancel = true,
                                 .OnClick = [this](TObject *) { FCancelRequested = true; }});
    SetCancelButton(Button1);
    // The close box asks to cancel while the loop runs; once it is over the window goes.
    OnClose = [this](TObject *, TCloseAction &action) {
        if (FFinishing) {
            action = caFree;
        } else {
            action = caNone;
            FCancelRequested = true;
        }
    };
}

TGenericProgressForm::~TGenericProgressForm() {
    EnableOtherWindows();
}

void TGenericProgressForm::DoShow() {
    // The localized caption is read again at each show, not only at construction.
    Button1->SetCaption(GetLocalizedText(CancelCaption));
    FCancelRequested = false;
    DisableOtherWindows();
    TForm::DoShow();
}

// The others come back before the window hides, so that the activation returns to them.
void TGenericProgressForm::SetVisible(bool value) {
    if (!value) EnableOtherWindows();
    TForm::SetVisible(value);
}

void TGenericProgressForm::DisableOtherWindows() {
    // Windows from an earlier show are enabled first, so a second show without a hide in between
    // re-collects them instead of losing them from the list.
    EnableOtherWindows();
    TDisableState state{Handle(), &FDisabled};
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&state));
}

void TGenericProgressForm::EnableOtherWindows() noexcept {
    // IsWindow skips handles destroyed meanwhile; clearing makes a later call, such as the
    // destructor's after a hide, do nothing.
    for (HWND wnd : FDisabled)
        if (IsWindow(wnd)) EnableWindow(wnd, TRUE);
    FDisabled.clear();
}
