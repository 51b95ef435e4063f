/*
 * Keeps one icon in the notification area through Shell_NotifyIconW, using a hidden top-level
 * window as the target of the icon's notifications. Each shell call goes through NotifyShell with
 * a record built by FillHeader or FillIconData. Add and Modify are held back while the component
 * is loading or being destroyed, and Loaded makes the first Add. Modify falls back to Add when the
 * shell no longer knows the icon, which brings the icon back after a shell restart, a display
 * change or a tick of the refresh timer. Mouse notifications become events, popup menus or a
 * default menu item, and balloons are hidden by a timer of this object's own.
 */
#include "TrayIcon.h"

#include "classlib/Application.h"
#include "classlib/Menus.h"
#include "controls/FormFunctions.h"
#include "controls/TrayClock.h"
#include "foundation/WindowUtils.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Period of the refresh timer. Each tick calls Modify(false), which adds the icon again only if
// the shell has lost it.
constexpr UINT RefreshIntervalMs = 500;

// The shell's balloon flag of each kind.
constexpr DWORD BalloonFlags[] = {NIIF_NONE, NIIF_WARNING, NIIF_ERROR, NIIF_INFO};

} // namespace

// Computed once per process. 0 means the shell sends no restart broadcast, which is why WndProc
// checks msg != 0 before comparing against this value.
UINT TaskbarCreatedMessage() {
    static const UINT message =
        ShellVersionAtLeast(4, 70) ? RegisterWindowMessageW(L"TaskbarCreated") : 0;
    return message;
}

// Cached on first call. The limit excludes the terminating zero and is passed to CopyToNotifyField
// as the tip's maximum.
int TrayTipLength() {
    static const int length = ShellVersionAtLeast(5, 0) ? 127 : 63;
    return length;
}

// Derived from the tip length, so balloon support and tip size rest on the same single shell
// version test.
bool BalloonsSupported() {
    return TrayTipLength() == 127;
}

HWND GetNotifyAreaWindow() {
    return FindNotifyAreaWindow();
}

HWND GetTrayClockWindow() {
    return FindTrayClockWindow();
}

// n is the smallest of the text length, maxChars and the room left beside the terminator. For
// example, 200 characters with maxChars 127 in a 128-character field give n = 127 and field[127] =
// 0.
void CopyToNotifyField(wchar_t *field, size_t fieldChars, const std::wstring &text,
                       size_t maxChars) {
    // A zero-size field has no room even for the terminator, so nothing is written.
    if (fieldChars == 0) return;
    size_t n = std::min({text.size(), maxChars, fieldChars - 1});
    // Only a cut text can end on half a pair. If n = 127 and text[126] is a high surrogate, 126
    // characters are kept.
    if (n > 0 && n < text.size() && IS_HIGH_SURROGATE(text[n - 1])) --n;
    std::copy_n(text.data(), n, field);
    field[n] = L'\0';
}

// Built once, on top of TComponent's properties, with the defaults Active true, DblClickDefault
// true and ImageIndex -1.
const TClassInfo &TTrayIcon::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TTrayIcon>(L"TTrayIcon", TComponent::StaticClassInfo())
            .Bool(L"Active", &TTrayIcon::Active, &TTrayIcon::SetActive, true)
            .String(L"Hint", &TTrayIcon::Hint, &TTrayIcon::SetHint)
            .Bool(L"DisableIfForms", &TTrayIcon::DisableIfForms, &TTrayIcon::SetDisableIfForms,
                  false)
            .Bool(L"DblClickDefault", &TTrayIcon::DblClickDefault, &TTrayIcon::SetDblClickDefault,
                  true)
            .Integer(L"ImageIndex", &TTrayIcon::ImageIndex, &TTrayIcon::SetImageIndex, -1)
            .Build();
    return info;
}

TTrayIcon::TTrayIcon(TComponent *owner) : TComponent(owner) {
    FWindow = std::make_unique<THiddenWindow>(
        [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT &result) {
            return WndProc(msg, wp, lp, result);
        },
        THiddenWindowKind::TopLevel);
    // Icon edits go through IconChanged, so that the edits LoadImageListIcon itself makes inside
    // FillIconData do not start another Modify.
    FIcon.OnChange = [this](TObject *) { IconChanged(); };
    // A change in the linked image list re-sends the image.
    FImagesLink.OnChange = [this](TObject *) { Modify(true); };
    // Without the shell's restart broadcast the icon is put back whenever the shell lost it.
    if (!TaskbarCreatedMessage())
        FRefreshTimer = FWindow->StartRepeatingTimer(RefreshIntervalMs, [this] { Modify(false); });
}

TTrayIcon::~TTrayIcon() {
    // After Destroying, ShellCallsAllowed is false, so the icon and menu clean-up below triggers
    // no Modify. Delete does not check that flag and still removes the icon.
    Destroying();
    // Timers are stopped first, so no callback runs on a half-destroyed object.
    FWindow->StopTimer(FBalloonTimer);
    FWindow->StopTimer(FRefreshTimer);
    if (FActive) Delete();
    FActive = false;
    // The change handlers are detached before the members are destroyed, so their destruction
    // cannot call back into this object.
    FIcon.OnChange = nullptr;
    FImagesLink.OnChange = nullptr;
    // Clearing both menus also drops their free notifications.
    SetPopupMenu(nullptr);
    SetLeftPopupMenu(nullptr);
}

// No shell calls while the component is built or torn down.
bool TTrayIcon::ShellCallsAllowed() const {
    return !(ComponentState() & (csLoading | csDestroying));
}

void TTrayIcon::SetActive(bool value) {
    if (value == FActive) return;
    FActive = value;
    // While loading, the value is only stored, and Loaded adds the icon if it is still true at the
    // end.
    if (!ShellCallsAllowed()) return;
    if (value)
        Add();
    else
        Delete();
}

void TTrayIcon::SetHint(const std::wstring &value) {
    if (value == FHint) return;
    FHint = value;
    // Sends only the tip; the image stays as the shell has it.
    Modify(false);
}

void TTrayIcon::SetPopupMenu(TPopupMenu *value) {
    SetMenu(FPopupMenu, value);
}

void TTrayIcon::SetLeftPopupMenu(TPopupMenu *value) {
    SetMenu(FLeftPopupMenu, value);
}

void TTrayIcon::SetMenu(TPopupMenu *&field, TPopupMenu *value) {
    if (value == field) return;
    TPopupMenu *old = std::exchange(field, value);
    // After the exchange, the field holds the new value. The same menu can serve as both the right
    // and the left menu, so its free notification is dropped only when neither field still refers
    // to it.
    if (old && old != FPopupMenu && old != FLeftPopupMenu) RemoveFreeNotification(old);
    if (value) FreeNotification(value);
}

void TTrayIcon::SetImages(TCustomImageList *value) {
    if (value == Images()) return;
    // The old list's notification is removed before the link switches to the new list.
    if (Images()) RemoveFreeNotification(Images());
    FImagesLink.SetImages(value);
    if (value) FreeNotification(value);
    // FillIconData takes the image from the new list via LoadImageListIcon.
    Modify(true);
}

void TTrayIcon::SetImageIndex(int value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    Modify(true);
}

void TTrayIcon::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Only removals matter. A freed list or menu is forgotten so that no dangling pointer is used
    // later, and a freed list also re-sends the icon.
    if (operation != opRemove || !component) return;
    if (component == Images()) {
        FImagesLink.SetImages(nullptr);
        Modify(true);
    }
    if (component == FPopupMenu) FPopupMenu = nullptr;
    if (component == FLeftPopupMenu) FLeftPopupMenu = nullptr;
}

void TTrayIcon::Loaded() {
    // Still loading: the icon's change notification calls no shell.
    if (FIcon.Empty()) LoadIconResource(L"MAINICON");
    // The icon resource is loaded before this call, while csLoading still blocks IconChanged's
    // Modify. Add runs afterwards as the first shell call.
    TComponent::Loaded();
    if (FActive) Add();
}

void TTrayIcon::LoadIconResource(const std::wstring &name) {
    // Read into a copy first: a failed read clears the icon it reads into.
    TMyIcon loaded;
    try {
        // An empty name falls back to the same MAINICON group that Loaded uses.
        loaded.LoadFromResource(GetModuleHandleW(nullptr),
                                name.empty() ? L"MAINICON" : name.c_str(), true);
    } catch (const Exception &) {
        // Any Exception from the read leaves FIcon as it was.
        return;
    }
    // Assign fires OnChange, so an active, loaded icon is re-sent with its new image.
    FIcon.Assign(&loaded);
}

void TTrayIcon::IconChanged() {
    // The flag is set only while LoadImageListIcon rewrites FIcon inside FillIconData. A Modify at
    // that point would rebuild the record from inside its own construction.
    if (!FLoadingImageListIcon) Modify(true);
}

void TTrayIcon::FillHeader(NOTIFYICONDATAW &data) const {
    // Zeroing the whole record leaves every field not set here empty. hWnd together with uID 0
    // identifies this icon to the shell.
    data = NOTIFYICONDATAW{};
    data.cbSize = sizeof(NOTIFYICONDATAW);
    data.hWnd = FWindow->Handle();
    data.uID = 0;
}

void TTrayIcon::FillIconData(NOTIFYICONDATAW &data, bool withIcon) {
    FillHeader(data);
    data.uFlags = NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = WM_TRAYNOTIFY;
    if (withIcon) {
        data.uFlags |= NIF_ICON;
        // With an image list set, FIcon is first rebuilt from Images and ImageIndex, so the image
        // sent always follows them.
        LoadImageListIcon();
        // The notification area shows icons at the system's small size, which follows the
        // display's scaling.
        const int best =
            FIcon.FindBestImage(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
        // No usable image (best < 0) leaves hIcon null.
        if (best >= 0) {
            try {
                data.hIcon = FIcon.GetImage(best).Handle();
            } catch (const Exception &) {
                // A failing GetImage sends the record without an image instead of aborting the
                // call.
                data.hIcon = nullptr;
            }
        }
    }
    // The tip is sent on every call, cut both to TrayTipLength and to the size of szTip.
    CopyToNotifyField(data.szTip, std::size(data.szTip), FHint,
                      static_cast<size_t>(TrayTipLength()));
}

void TTrayIcon::LoadImageListIcon() {
    if (!Images()) return;
    FLoadingImageListIcon = true;
    try {
        // A negative index, such as the default -1, leaves the icon empty.
        if (FImageIndex < 0)
            FIcon.Clear();
        else
            FIcon.AssignFromImageList(Images(), FImageIndex);
    } catch (...) {
        // The flag is reset on failure too. Otherwise IconChanged would ignore every later icon
        // change.
        FLoadingImageListIcon = false;
        throw;
    }
    FLoadingImageListIcon = false;
}

bool TTrayIcon::NotifyShell(DWORD message, NOTIFYICONDATAW &data) {
    // True only when the shell reports success.
    return Shell_NotifyIconW(message, &data) != FALSE;
}

bool TTrayIcon::Add() {
    NOTIFYICONDATAW data;
    FillIconData(data, true);
    return NotifyShell(NIM_ADD, data);
}

bool TTrayIcon::Delete() {
    NOTIFYICONDATAW data;
    // Only the header is needed to name the icon to delete.
    FillHeader(data);
    return NotifyShell(NIM_DELETE, data);
}

void TTrayIcon::Modify(bool withIcon) {
    if (!ShellCallsAllowed()) return;
    NOTIFYICONDATAW data;
    FillIconData(data, withIcon);
    // NIM_MODIFY fails when the shell does not have the icon, for example after a restart, and an
    // active icon is then added again. An inactive icon stays out.
    if (!NotifyShell(NIM_MODIFY, data) && FActive) Add();
}

void TTrayIcon::ShowBalloon(const std::wstring &text, const std::wstring &title,
                            TTrayBalloonKind kind, int timeOutSeconds, int id) {
    // Also a no-op during loading or destruction.
    if (!FActive || !BalloonsSupported() || !ShellCallsAllowed()) return;
    // Empty text and title together are a hide request.
    const bool showing = !text.empty() || !title.empty();
    // A visible balloon is hidden first, so the new one replaces it.
    if (showing && FBalloonVisible) HideBalloon();
    FLastBalloonId = id;
    // The clamp keeps the milliseconds within UINT. For example, -5 becomes 0, and the ceiling
    // 2147483 seconds gives 2147483000 ms.
    const int seconds = std::clamp(timeOutSeconds, 0, INT_MAX / 1000);
    NOTIFYICONDATAW data;
    FillHeader(data);
    data.uFlags = NIF_INFO;
    // The shell's limits here are 255 characters of text and 63 of title.
    CopyToNotifyField(data.szInfo, std::size(data.szInfo), text, 255);
    data.uTimeout = static_cast<UINT>(seconds) * 1000;
    CopyToNotifyField(data.szInfoTitle, std::size(data.szInfoTitle), title, 63);
    // Kinds outside 0..3 are clamped; for example, 7 shows as info.
    data.dwInfoFlags = BalloonFlags[std::clamp(static_cast<int>(kind), 0, 3)];
    NotifyShell(NIM_MODIFY, data);
    // A hide request starts no timer.
    if (!showing) return;
    // A new balloon starts its own count.
    FWindow->StopTimer(FBalloonTimer);
    // The callback clears its id before hiding. HideBalloon is not showing anything, so it leaves
    // the timer field alone.
    FBalloonTimer = FWindow->StartTimer(static_cast<UINT>(seconds) * 1000, [this] {
        FBalloonTimer = 0;
        HideBalloon();
    });
}

void TTrayIcon::HideBalloon() {
    // Because it passes id 0, LastBalloonId reads 0 after a hide.
    ShowBalloon(L"", L"", tbkNone, 0, 0);
}

bool TTrayIcon::ActivateOpenForm() {
    return FindVisibleFormExcept(
        [this](const TCustomForm *form) {
            // A form is excluded when any of the class tests accepts it. With no tests, no form is
            // excluded.
            return std::any_of(FFormClasses.begin(), FFormClasses.end(),
                               [form](TFormClassTest test) { return test(form); });
        },
        true);
}

bool TTrayIcon::WndProc(UINT msg, WPARAM, LPARAM lp, LRESULT &result) {
    result = 0;
    if (msg == WM_TRAYNOTIFY) {
        // lParam carries the mouse or balloon message that the shell forwards.
        TrayNotify(static_cast<UINT>(lp));
        return true;
    }
    // The msg != 0 check keeps message 0 from matching when TaskbarCreated was not registered.
    if (msg == WM_DISPLAYCHANGE || (msg != 0 && msg == TaskbarCreatedMessage())) {
        // A new shell has no icons: the failing modify adds ours again.
        Modify(true);
        // The restart broadcast is reported as unhandled, and the display change as handled.
        return msg == WM_DISPLAYCHANGE;
    }
    return false;
}

void TTrayIcon::TrayNotify(UINT mouseMessage) {
    POINT pos;
    // The shell's notification carries no point, so the cursor's position is read here.
    GetCursorPosSafe(pos);
    switch (mouseMessage) {
    case WM_MOUSEMOVE:
        MouseMove(pos.x, pos.y);
        break;
    case WM_LBUTTONDOWN:
        MouseDown(mbLeft, pos.x, pos.y);
        break;
    case WM_RBUTTONDOWN:
        MouseDown(mbRight, pos.x, pos.y);
        break;
    // A button release fires MouseUp and then Click, which may open a menu.
    case WM_LBUTTONUP:
        MouseUp(mbLeft, pos.x, pos.y);
        Click(mbLeft, pos.x, pos.y);
        break;
    case WM_RBUTTONUP:
        MouseUp(mbRight, pos.x, pos.y);
        Click(mbRight, pos.x, pos.y);
        break;
    case WM_LBUTTONDBLCLK:
        DblClick();
        break;
    // Balloon visibility is tracked only from these shell notifications.
    case NIN_BALLOONSHOW:
        FBalloonVisible = true;
        break;
    case NIN_BALLOONHIDE:
    case NIN_BALLOONTIMEOUT:
        FBalloonVisible = false;
        break;
    case NIN_BALLOONUSERCLICK:
        FBalloonVisible = false;
        BalloonClick();
        break;
    }
}

void TTrayIcon::MouseMove(int x, int y) {
    // The shift state is the keyboard's state when the notification is handled.
    if (OnMouseMove) OnMouseMove(this, {KeyboardShiftState(), x, y});
}

void TTrayIcon::MouseDown(TMouseButton button, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, {button, KeyboardShiftState(), x, y});
}

void TTrayIcon::MouseUp(TMouseButton button, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, {button, KeyboardShiftState(), x, y});
}

void TTrayIcon::Click(TMouseButton button, int x, int y) {
    bool handled = false;
    // OnBeforeClick can set handled, which skips both the menu and OnClick.
    if (OnBeforeClick) OnBeforeClick(this, button, x, y, handled);
    if (handled) return;
    // OnClick fires only when no menu and no open form took the click.
    if (!TryPopupMenu(button, x, y) && OnClick) OnClick(this);
}

bool TTrayIcon::TryPopupMenu(TMouseButton button, int x, int y) {
    if (!FActive) return false;
    // When DisableIfForms is set and an open form was brought forward, that form takes the click.
    if (FDisableIfForms && ActivateOpenForm()) return true;
    // A right click uses PopupMenu, a left click uses LeftPopupMenu, and any other button has no
    // menu.
    TPopupMenu *menu = button == mbRight ? FPopupMenu : button == mbLeft ? FLeftPopupMenu : nullptr;
    // A menu without AutoPopup leaves the click to OnClick.
    if (!menu || !menu->AutoPopup()) return false;
    // A second click while the menu is open (it runs its own loop) opens no second one.
    if (FPopupDepth > 0) return true;
    ++FPopupDepth;
    struct TDepth {
        int &Depth;
        ~TDepth() { --Depth; }
    } depth{FPopupDepth};
    menu->SetPopupComponent(this);
    TCustomForm *form = Screen->ActiveForm() ? Screen->ActiveForm() : Application->MainForm();
    // WM_CANCELMODE ends any mode the active form is in before the menu opens.
    if (form && form->HandleAllocated()) SendMessageW(form->Handle(), WM_CANCELMODE, 0, 0);
    // A menu of a program in the background closes only when its owner is in front, and the
    // message after it lets the system see the menu has ended.
    HWND owner = PopupListWindow();
    SetForegroundWindow(owner);
    menu->Popup(x, y);
    PostMessageW(owner, WM_NULL, 0, 0);
    return true;
}

void TTrayIcon::DblClick() {
    // The first item marked Default runs instead of OnDblClick. Without such an item, or with the
    // feature off, OnDblClick fires.
    if (FDblClickDefault && FActive && FPopupMenu) {
        TMenuItem *items = FPopupMenu->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Default()) {
                items->Items(i)->Click();
                return;
            }
    }
    if (OnDblClick) OnDblClick(this);
}

void TTrayIcon::BalloonClick() {
    // Passes the id of the most recent ShowBalloon or HideBalloon call.
    if (OnBalloonClick) OnBalloonClick(this, FLastBalloonId);
}
