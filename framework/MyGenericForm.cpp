/*
 * The base form sets its font and popup mode, creates its helper components, and adds four stock
 * actions for help, cancel, close and accept. Whether its window gets a taskbar button of its own
 * is decided when the window is created, through CreateParams and OwnerWindow, which consult the
 * same NeedsTaskbarButton hook; SetShowOnTaskbar applies the change directly when a window already
 * exists.
 */
#include "MyGenericForm.h"

#include "classlib/ActnList.h"
#include "controls/AppIniFormFont.h"
#include "foundation/Localizer.h"
#include "foundation/WindowUtils.h"
#include "framework/ContextHelpEx.h"

DWORD TaskbarExStyle(DWORD exStyle, bool showOnTaskbar) {
    // Example: a tool window style with showOnTaskbar true gains WS_EX_APPWINDOW and loses
    // WS_EX_TOOLWINDOW; with false it comes back unchanged, so it stays a tool window.
    return showOnTaskbar ? (exStyle | WS_EX_APPWINDOW) & ~DWORD(WS_EX_TOOLWINDOW) : exStyle;
}

TMyGenericForm::TMyGenericForm(TComponent *owner) : TForm(owner) {
    Font().SetName(L"Tahoma");
    // Size 8 points at the form's own PixelsPerInch.
    Font().SetSize(8, PixelsPerInch());
    SetPopupMode(pmAuto);

    AppIniFormFont1 = new TAppIniFormFont(this);
    AppIniFormFont1->SetName(L"AppIniFormFont1");
    FormContextHelpEx = new TContextHelpEx(this);
    FormContextHelpEx->SetName(L"FormContextHelpEx");
    FormActionList = new TActionList(this);
    FormActionList->SetName(L"FormActionList");
    FormHelp = NewAction(L"FormHelp", L"&Help", L"Show help on this window.",
                         [this](TObject *) { FormContextHelpEx->ShowFormHelp(); });
    CancelForm = NewAction(L"CancelForm", L"Cancel", L"Abandon changes and close this window.",
                           [this](TObject *) { SetModalResult(mrCancel); });
    CloseForm =
        NewAction(L"CloseForm", L"&Close", L"Close this window.", [this](TObject *) { Close(); });
    AcceptForm = NewAction(L"AcceptForm", L"OK", L"Accept changes and close this window.",
                           [this](TObject *) { SetModalResult(mrOk); });
    FormLocalizer = new TNewLocalizer(this);
    FormLocalizer->SetName(L"FormLocalizer");
    FormLocalizer->SetDesignOwnerName(L"MyGenericForm");
}

TAction *TMyGenericForm::NewAction(const wchar_t *name, const wchar_t *caption, const wchar_t *hint,
                                   TNotifyHandler onExecute) {
    auto *action = new TAction(this);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->OnExecute = std::move(onExecute);
    // Every stock action joins FormActionList, created just above, so this helper must run after
    // that list exists.
    action->SetActionList(FormActionList);
    return action;
}

void TMyGenericForm::SetShowOnTaskbar(bool value) {
    // An unchanged value does nothing; without a handle only the field changes, and CreateParams
    // applies it when the window is made.
    if (value == FShowOnTaskbar) return;
    FShowOnTaskbar = value;
    if (!HandleAllocated()) return;
    if (value)
        ShowInTaskbar(Handle());
    else
        HideFromTaskbar(Handle());
}

void TMyGenericForm::CreateParams(TCreateParams &params) {
    TForm::CreateParams(params);
    // The hook runs after the base parameters but before the taskbar style is computed, so a value
    // a descendant sets there is the one used.
    BeforeCreateParams();
    params.ExStyle = TaskbarExStyle(params.ExStyle, FShowOnTaskbar);
    // A null WndParent makes the window unowned; OwnerWindow returns null under the same
    // condition, so both paths agree.
    if (NeedsTaskbarButton()) params.WndParent = nullptr;
}

HWND TMyGenericForm::OwnerWindow() {
    return NeedsTaskbarButton() ? nullptr : TForm::OwnerWindow();
}

bool TMyGenericForm::ShowActivated() {
    Show();
    // The result is ForceForegroundWindow's, telling whether the window became the foreground
    // window.
    return ForceForegroundWindow(Handle(), true);
}
