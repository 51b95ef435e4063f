#include "Forms.h"

#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Menus.h"
#include "classlib/ReadingOrder.h"
#include "classlib/SysUtils.h"
#include "classlib/TextMeasures.h"

#include <algorithm>
#include <vector>

TCustomForm *GetParentForm(TWinControl *control) {
    while (control && control->Parent())
        control = control->Parent();
    return dynamic_cast<TCustomForm *>(control);
}

bool IsFrame(const TComponent *component) {
    return dynamic_cast<const TFrame *>(component);
}

bool IsInlineFrame(const TComponent *component) {
    auto *frame = dynamic_cast<const TFrame *>(component);
    return frame && frame->IsInline();
}

const TClassInfo &TCustomForm::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCustomForm>(L"TCustomForm", TWinControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Build();
    return info;
}

TCustomForm::TCustomForm(TComponent *owner) : TWinControl(owner) {
    // Building in code counts as loading until FinishLoad.
    BeginLoading();
    // Forms start hidden; Show or ShowModal makes them visible.
    SetVisible(false);
    SetShowHint(true);
    SetBounds(0, 0, 320, 240);
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    Destroying();
    DetachMenu();
    if (FCreated && OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            HandleWindowException();
        }
    }
    Screen->RemoveForm(this);
    if (Application->MainForm() == this) Application->SetMainForm(nullptr);
    // The form's window goes first and takes its controls' windows along: one call instead of
    // one per control. The form is past its messages; its controls still get theirs.
    if (HandleAllocated()) {
        FDestroying = true;
        DestroyWindow(Handle());
    }
}

void TCustomForm::FinishLoad() {
    BeginLoading();
    // Scaled before its components finish loading, so that what they lay out from measured
    // texts (a translation's captions) is measured in the fonts the form shows.
    if (FScaled && Screen->PixelsPerInch() != FPixelsPerInch) {
        ScaleBy(Screen->PixelsPerInch(), FPixelsPerInch);
        FPixelsPerInch = Screen->PixelsPerInch();
    }
    EndLoading();
    FCreated = true;
    if (OnCreate) OnCreate(this);
}

void TCustomForm::SetPixelsPerInch(int value) {
    if (value > 0) FPixelsPerInch = value;
}

std::wstring TCustomForm::WindowText() const {
    return UseRightToLeftReading() ? RightToLeftReadingText(Caption()) : Caption();
}

void TCustomForm::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = L"OrvixForm";
    params.Menu = FMenu ? FMenu->Handle() : nullptr;
    params.Style &= ~(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    params.ExStyle |= WS_EX_CONTROLPARENT;
    switch (FBorderStyle) {
    case bsNone:
        params.Style |= WS_POPUP;
        break;
    case bsSingle:
        params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        break;
    case bsSizeable:
        params.Style |= WS_OVERLAPPEDWINDOW;
        break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    case bsToolWindow:
        params.Style |= WS_CAPTION | WS_SYSMENU;
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
    params.WndParent = OwnerWindow();
    if (Application->MainForm() == this && !FParentWindowSet) params.ExStyle |= WS_EX_APPWINDOW;
}

// A form's window is made hidden; one made again while the form is shown (border style,
// reading order) is shown again. It shows the program's icon.
void TCustomForm::CreateWndDone() {
    // Every window of the program shows its icon; a form with one of its own sets it later.
    Application->ShowIconOn(Handle());
    if (FMenu) FMenu->SetWindowHandle(Handle());
    if (Visible()) ShowWindow(Handle(), SW_SHOW);
}

// A window destroys the menu it shows: the bar is taken off before the window goes.
void TCustomForm::DetachMenu() noexcept {
    if (!FMenu) return;
    if (HandleAllocated()) ::SetMenu(Handle(), nullptr);
    FMenu->SetWindowHandle(nullptr);
}

void TCustomForm::SetMenu(TMainMenu *value) {
    if (value == FMenu) return;
    if (FMenu) {
        DetachMenu();
        RemoveFreeNotification(FMenuComponent);
        RemoveShortCutHandler(FMenuShortCuts);
    }
    FMenu = value;
    FMenuComponent = value;
    if (FMenu) {
        FreeNotification(FMenuComponent);
        FMenuShortCuts = TMessageFilter(static_cast<TMenu *>(FMenu), &TMenu::ShortCutFilter);
        AddShortCutHandler(FMenuShortCuts);
    }
    if (HandleAllocated()) {
        ::SetMenu(Handle(), FMenu ? FMenu->Handle() : nullptr);
        if (FMenu) FMenu->SetWindowHandle(Handle());
    }
}

// A menu being freed has taken its bar off the window itself.
void TCustomForm::Notification(TComponent *component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component && component == FMenuComponent) {
        RemoveShortCutHandler(FMenuShortCuts);
        FMenu = nullptr;
        FMenuComponent = nullptr;
    }
}

// The main form stands alone with its taskbar button; other forms are owned by the window
// that the popup mode names, else by the hidden application window.
HWND TCustomForm::OwnerWindow() {
    if (FParentWindowSet) return FParentWindow;
    if (Application->MainForm() == this) return nullptr;
    HWND owner = nullptr;
    if (FPopupMode == pmExplicit && FPopupParent && FPopupParent != this)
        owner = FPopupParent->Handle();
    else if (FPopupMode == pmAuto) {
        TCustomForm *active = Screen->ActiveForm();
        if (active && active != this && active->HandleAllocated() && active->Visible())
            owner = active->Handle();
        else if (TCustomForm *main = Application->MainForm(); main && main != this)
            owner = main->Handle();
    }
    return owner ? owner : Application->Handle();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (value != FBorderStyle) {
        FBorderStyle = value;
        RecreateWnd();
    }
}

void TCustomForm::SetFormStyle(TFormStyle value) {
    FFormStyle = value;
    if (HandleAllocated())
        SetWindowPos(Handle(), value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetParentWindow(HWND value) {
    FParentWindow = value;
    FParentWindowSet = true;
    if (HandleAllocated())
        SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(value));
}

void TCustomForm::SetActiveControl(TWinControl *value) {
    FActiveControl = value;
    if (value && HandleAllocated() && Visible()) value->SetFocus();
}

bool TCustomForm::Active() const {
    return HandleAllocated() && GetActiveWindow() == const_cast<TCustomForm *>(this)->Handle();
}

void TCustomForm::PlaceOnFirstShow() {
    if (FPlaced) return;
    FPlaced = true;
    RECT area{0, 0, 0, 0};
    TCustomForm *center = nullptr;
    switch (FPosition) {
    case poScreenCenter:
        area = Screen->WorkAreaRect();
        break;
    case poMainFormCenter:
        center = Application->MainForm();
        break;
    case poOwnerFormCenter:
        center = dynamic_cast<TCustomForm *>(Owner());
        break;
    default:
        return;
    }
    if (center && center != this && center->Visible())
        area = center->BoundsRect();
    else if (FPosition != poScreenCenter)
        area = Screen->WorkAreaRect();
    SetBounds(area.left + (area.right - area.left - Width()) / 2,
              area.top + (area.bottom - area.top - Height()) / 2, Width(), Height());
}

void TCustomForm::SetVisible(bool value) {
    if (value == Visible()) return;
    if (value) {
        HandleNeeded();
        // The popup mode names the owner at the time of showing.
        HWND owner = OwnerWindow();
        if (GetWindow(Handle(), GW_OWNER) != owner)
            SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
        // A translation's longer captions take their room before the form takes its place.
        LayOut();
        PlaceOnFirstShow();
        DoShow();
        TWinControl::SetVisible(true);
        ShowWindow(Handle(), SW_SHOW);
        if (FActiveControl)
            FActiveControl->SetFocus();
        else if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE))
            ::SetFocus(first);
    } else {
        TWinControl::SetVisible(false);
        DoHide();
    }
}

void TCustomForm::LayOut() {
    const SIZE before{ClientWidth(), ClientHeight()};
    if (!FDesign) {
        FDesign = std::make_unique<TLayoutDesign>();
        FDesignClient = FLaidOutClient = before;
    }
    FDesign->BeforeRules(*this);
    FitCaptions(*this);
    FitButtonRows(*this);
    FDesign->AfterRules(*this);
    // What the rules added; what the form had beyond the laid-out size stays beyond it.
    FLaidOutClient.cx += ClientWidth() - before.cx;
    FLaidOutClient.cy += ClientHeight() - before.cy;
}

void TCustomForm::FitLayout() {
    if (FDesign) LayOut();
}

void TCustomForm::RestoreLayout() {
    if (!FDesign) return;
    SetClientWidth(ClientWidth() - (FLaidOutClient.cx - FDesignClient.cx));
    SetClientHeight(ClientHeight() - (FLaidOutClient.cy - FDesignClient.cy));
    FLaidOutClient = FDesignClient;
    FDesign->Restore(*this);
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction &action) {
    if (OnClose) OnClose(this, action);
}

void TCustomForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = Application->MainForm() == this ? caFree : caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application->MainForm() == this) {
        Application->Terminate();
        Hide();
        return;
    }
    if (action == caHide)
        Hide();
    else if (action == caMinimize)
        ShowWindow(Handle(), SW_MINIMIZE);
    else
        Release();
}

void TCustomForm::CloseModal() {
    TCloseAction action = CloseQuery() ? caHide : caNone;
    if (action != caNone) DoClose(action);
    if (action == caNone)
        FModalResult = mrNone;
    else if (action == caFree)
        Release();
}

void TCustomForm::Release() {
    if (HandleAllocated()) PostMessageW(Handle(), CM_RELEASE, 0, 0);
}

namespace {

struct TDisabledWindows {
    HWND Except;
    std::vector<HWND> List;
};

BOOL CALLBACK DisableOne(HWND wnd, LPARAM lp) {
    auto *state = reinterpret_cast<TDisabledWindows *>(lp);
    if (wnd != state->Except && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
        state->List.push_back(wnd);
        EnableWindow(wnd, FALSE);
    }
    return TRUE;
}

} // namespace

int TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || FModal) throw Exception(L"Cannot make a visible window modal");
    if (GetCapture()) ReleaseCapture();
    HWND previous = GetActiveWindow();
    HandleNeeded();
    TDisabledWindows disabled{Handle(), {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
    auto restore = [&] {
        for (HWND wnd : disabled.List)
            if (IsWindow(wnd)) EnableWindow(wnd, TRUE);
        if (previous && IsWindow(previous)) SetActiveWindow(previous);
        FModal = false;
    };
    FModal = true;
    FModalResult = mrNone;
    try {
        Show();
        SetForegroundWindow(Handle());
        do {
            Application->HandleMessage();
            if (Application->Terminated())
                FModalResult = mrCancel;
            else if (FModalResult != mrNone)
                CloseModal();
        } while (FModalResult == mrNone);
        restore();
        Hide();
    } catch (...) {
        restore();
        if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
        throw;
    }
    return FModalResult;
}

bool TCustomForm::IsShortCut(MSG &msg) {
    bool handled = false;
    if (OnShortCut) OnShortCut(this, msg, handled);
    FShortCutHandlers.CallUntil([&] { return handled; }, this, msg, handled);
    return handled;
}

void TCustomForm::AddShortCutHandler(const TMessageFilter &handler) {
    FShortCutHandlers.Add(handler);
}

void TCustomForm::RemoveShortCutHandler(const TMessageFilter &handler) noexcept {
    FShortCutHandlers.Remove(handler);
}

bool TCustomForm::PreviewKey(MSG &msg) {
    return DoKeyMessage(msg.message, msg.wParam, msg.lParam);
}

bool TCustomForm::DialogKey(MSG &msg) {
    const bool outer = FDialogKey;
    FDialogKey = msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
    const bool handled = IsDialogMessageW(Handle(), &msg);
    FDialogKey = outer;
    return handled;
}

void TCustomForm::ClickButton(TWinControl *button) {
    if (button && button->Enabled() && button->Visible() && button->HandleAllocated())
        SendMessageW(button->Handle(), BM_CLICK, 0, 0);
}

LRESULT TCustomForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_COMMAND:
        // Enter and Esc reach the form from the dialog manager without a control window; a
        // menu command looks the same and is told apart by the key under way.
        if (FDialogKey && lp == 0 && HIWORD(wp) == 0) {
            if (LOWORD(wp) == IDOK) {
                ClickButton(FDefaultButton);
                return 0;
            }
            if (LOWORD(wp) == IDCANCEL) {
                ClickButton(FCancelButton);
                return 0;
            }
        }
        break;
    case DM_GETDEFID:
        if (FDefaultButton && FDefaultButton->Enabled())
            return MAKELRESULT(FDefaultButton->ControlId(), DC_HASDEFID);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            Screen->SetActiveForm(this);
            if (OnActivate) OnActivate(this);
        } else if (OnDeactivate) {
            OnDeactivate(this);
        }
        break;
    case WM_DESTROY:
        DetachMenu();
        break;
    case WM_FONTCHANGE:
        // A face installed or removed may draw a text with other letters.
        ForgetTextMeasures();
        break;
    case CM_RELEASE:
        delete this;
        return 0;
    default:
        break;
    }
    return TWinControl::WndProc(msg, wp, lp);
}

const TClassInfo &TFrame::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TFrame>(L"TFrame", TWinControl::StaticClassInfo()).Build();
    return info;
}

// A frame whose owner is still being built is part of that owner's design.
TFrame::TFrame(TComponent *owner)
    : TWinControl(owner), FInline(owner && (owner->ComponentState() & csLoading)) {
    BeginLoading();
}

void TFrame::FinishLoad() {
    // Components made in the frame's constructor were not yet marked as loading.
    BeginLoading();
    EndLoading();
}

void TFrame::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = L"OrvixFrame";
    params.ExStyle |= WS_EX_CONTROLPARENT;
    params.Style |= WS_CLIPCHILDREN;
}
