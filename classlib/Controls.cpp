// The control's window: making and re-making it, the table from handles to controls, the window
// procedure with its hook chain and the reflection of notifications to the child they concern,
// and the state the window shows (text, hint, visibility, font, colour). Input events are in
// ControlInput.cpp, bounds and alignment in ControlLayout.cpp.
#include "Controls.h"

#include "classlib/CommandIds.h"
#include "classlib/Hints.h"
#include "classlib/SysUtils.h"

#include <algorithm>
#include <new>
#include <set>
#include <unordered_map>
#include <utility>

namespace {

// The controls of this thread's windows, by handle. A window's procedure runs on the thread
// that made it, so each thread keeps its own table and no lock is needed. A window property
// would do the same, but under Wine every GetPropW is a round trip to the server, and the
// table is asked for every message a parent reflects to a child. The table exists only while
// it holds a window: it is made by the first Attach and freed by the last Detach, so it is
// never used after the thread's storage has been torn down.
//
// A window of a system class also keeps its class's procedure here: the layer's procedure
// replaces it and passes on what the control leaves to it. Once the control has let go of a
// window that someone else subclassed after it (so that the layer's procedure cannot be taken
// out of the chain), the entry stays without a control until the window's last message.
struct TControlWindow {
    TWinControl *Control;
    WNDPROC ClassProc; // null for the layer's own classes
};
using TControlTable = std::unordered_map<HWND, TControlWindow>;
thread_local TControlTable *ControlTable = nullptr;

const TControlWindow *FindControlWindow(HWND wnd) noexcept {
    if (!wnd || !ControlTable) return nullptr;
    auto it = ControlTable->find(wnd);
    return it == ControlTable->end() ? nullptr : &it->second;
}

void DropEmptyTable() noexcept {
    if (ControlTable && ControlTable->empty()) {
        delete ControlTable;
        ControlTable = nullptr;
    }
}

// False when memory ran out (this runs inside window procedures: nothing may be thrown).
bool RegisterControlWindow(HWND wnd, TWinControl *control, WNDPROC classProc) noexcept {
    try {
        if (!ControlTable) ControlTable = new TControlTable;
        (*ControlTable)[wnd] = {control, classProc};
        return true;
    } catch (...) {
        DropEmptyTable();
        return false;
    }
}

// Forgets the window when its entry belongs to Control.
void UnregisterControlWindow(HWND wnd, const TWinControl *control) noexcept {
    if (!ControlTable) return;
    if (auto it = ControlTable->find(wnd);
        it != ControlTable->end() && it->second.Control == control)
        ControlTable->erase(it);
    DropEmptyTable();
}

void OrphanControlWindow(HWND wnd) noexcept {
    if (!ControlTable) return;
    if (auto it = ControlTable->find(wnd); it != ControlTable->end()) it->second.Control = nullptr;
}

// The control whose window is being created: messages its parent gets about it before
// CreateWindowEx returns (WM_MEASUREITEM of owner-drawn lists) still reach it.
thread_local TWinControl *CreatingControl = nullptr;

TMenuHooks TheMenuHooks;

void RegisterOwnClass(const TCreateParams &params, WNDPROC proc) {
    static std::set<std::wstring> registered;
    if (registered.count(params.WinClassName)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = params.ClassStyle;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) RaiseLastOSError();
    registered.insert(params.WinClassName);
}

bool IsMenuMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        return lp == 0;
    case WM_INITMENUPOPUP:
    case WM_UNINITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_MENUCHAR:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
        return true;
    case WM_MEASUREITEM:
        return reinterpret_cast<const MEASUREITEMSTRUCT *>(lp)->CtlType == ODT_MENU;
    case WM_DRAWITEM:
        return reinterpret_cast<const DRAWITEMSTRUCT *>(lp)->CtlType == ODT_MENU;
    case WM_HELP:
        return reinterpret_cast<const HELPINFO *>(lp)->iContextType == HELPINFO_MENUITEM;
    default:
        (void)wp;
        return false;
    }
}

} // namespace

TMenuHooks SetMenuHooks(const TMenuHooks &hooks) {
    return std::exchange(TheMenuHooks, hooks);
}

const TMenuHooks &MenuHooks() {
    return TheMenuHooks;
}

const TEnumInfo &BiDiModeEnumInfo() {
    static const TEnumInfo info{
        {L"bdLeftToRight", L"bdRightToLeft", L"bdRightToLeftNoAlign", L"bdRightToLeftReadingOnly"},
        0};
    return info;
}

const TClassInfo &TWinControl::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TWinControl>(L"TWinControl", TComponent::StaticClassInfo())
            .Integer(L"Left", &TWinControl::Left, &TWinControl::SetLeft)
            .Integer(L"Top", &TWinControl::Top, &TWinControl::SetTop)
            .Integer(L"Width", &TWinControl::Width, &TWinControl::SetWidth)
            .Integer(L"Height", &TWinControl::Height, &TWinControl::SetHeight)
            .Bool(L"Visible", &TWinControl::Visible, &TWinControl::SetVisible)
            .Bool(L"Enabled", &TWinControl::Enabled, &TWinControl::SetEnabled)
            .String(L"Hint", &TWinControl::Hint, &TWinControl::SetHint)
            .Object(
                L"Font", [](const TWinControl &c) { return &const_cast<TWinControl &>(c).Font(); },
                nullptr)
            .Bool(L"ParentFont", &TWinControl::ParentFont, &TWinControl::SetParentFont)
            .Integer(L"Color", &TWinControl::Color, &TWinControl::SetColor)
            .Enum(L"BiDiMode", BiDiModeEnumInfo(), &TWinControl::BiDiMode,
                  &TWinControl::SetBiDiMode)
            .Integer(L"HelpContext", &TWinControl::HelpContext, &TWinControl::SetHelpContext)
            .Integer(L"Cursor", &TWinControl::Cursor, &TWinControl::SetCursor, crDefault)
            .Object(
                L"Constraints",
                [](const TWinControl &c) { return &const_cast<TWinControl &>(c).Constraints(); },
                nullptr)
            .Build();
    return info;
}

TWinControl::TWinControl(TComponent *owner)
    : TComponent(owner), FControlId(static_cast<int>(AllocateCommandId())) {
    // Controls are laid out at 96 pixels per inch and scaled with their form; the system's
    // font, at the screen's pixels per inch, goes back to that design size.
    FFont.SetHeight(MulDiv(FFont.Height(), 96, ScreenPixelsPerInch()));
    FFont.OnChange = [this](TFont *) {
        if (!FSyncingFont) FParentFont = false;
        FontChanged();
        for (TWinControl *child : FControls)
            if (child->FParentFont) child->SyncParentFont();
    };
    FConstraints.OnChange = [this](TObject *) { ApplyConstraints(); };
}

TWinControl::~TWinControl() {
    Destroying();
    FDestroying = true;
    // Children go first; each removes itself from FControls.
    while (!FControls.empty())
        delete FControls.back();
    if (TWinControl *root = Root(); root->FFocusedChild == this) root->FFocusedChild = nullptr;
    FHooks.clear();
    if (FHandle) {
        HWND wnd = FHandle;
        Detach();
        DestroyWindow(wnd);
    }
    if (FParent) {
        auto &list = FParent->FControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        FParent = nullptr;
    }
    ReleaseCommandId(static_cast<UINT>(FControlId));
}

TWinControl *TWinControl::FindControl(HWND wnd) {
    const TControlWindow *entry = FindControlWindow(wnd);
    return entry ? entry->Control : nullptr;
}

TWinControl *TWinControl::FindOwningControl(HWND wnd) {
    while (wnd) {
        if (TWinControl *control = FindControl(wnd)) return control;
        wnd = (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) ? GetParent(wnd) : nullptr;
    }
    return nullptr;
}

void TWinControl::SetParent(TWinControl *parent) {
    if (parent == FParent) return;
    if (FParent) {
        ForgetFocusInside();
        auto &list = FParent->FControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (FHandle) DestroyWnd();
    }
    FParent = parent;
    if (!parent) return;
    parent->FControls.push_back(this);
    if (FParentFont) SyncParentFont();
    if (FParentColor) SyncParentColor();
    RememberAnchorBase();
    HintSettingsChanged();
    if (parent->HandleAllocated() && MakesWindowWithParent()) HandleNeeded();
    parent->AlignControls();
}

HWND TWinControl::Handle() {
    if (!FHandle) {
        // Making the parent's window makes ours too, as one of its children.
        if (FParent) FParent->HandleNeeded();
        if (!FHandle) CreateWnd();
    }
    return FHandle;
}

void TWinControl::CreateParams(TCreateParams &params) {
    params.WinClassName = L"OrvixControl";
    params.Caption = WindowText();
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FVisible) params.Style |= WS_VISIBLE;
    if (!FEnabled) params.Style |= WS_DISABLED;
    if (FTabStop) params.Style |= WS_TABSTOP;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    if (FParent) {
        params.WndParent = FParent->Handle();
        params.Menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(FControlId));
    }
    if (UseRightToLeftReading()) params.ExStyle |= WS_EX_RTLREADING;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if (params.OwnClass) RegisterOwnClass(params, OwnClassProc);
    TWinControl *creating = std::exchange(CreatingControl, this);
    HWND wnd = CreateWindowExW(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                               params.Style, params.X, params.Y, params.Width, params.Height,
                               params.WndParent, params.Menu, GetModuleHandleW(nullptr),
                               params.OwnClass ? this : nullptr);
    CreatingControl = creating;
    if (!wnd) RaiseLastOSError();
    if (!params.OwnClass) {
        // A system class: the layer's procedure goes in front of the class's one. The table
        // holds both before the first message can arrive through the new procedure.
        auto classProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC));
        if (!Attach(wnd, classProc)) {
            DestroyWindow(wnd);
            throw std::bad_alloc();
        }
        SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc));
    }
    KeepSiblingOrder();
    SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), FALSE);
    UpdateBoundsFromWindow();
    if (FClientWidth >= 0 || FClientHeight >= 0) {
        int cw = FClientWidth, ch = FClientHeight;
        FClientWidth = FClientHeight = -1;
        if (cw >= 0) SetClientWidth(cw);
        if (ch >= 0) SetClientHeight(ch);
    }
    for (TWinControl *child : std::vector<TWinControl *>(FControls))
        if (child->MakesWindowWithParent()) child->HandleNeeded();
    AlignControls();
    UpdateHintTool();
    CreateWndDone();
}

// A new child window goes behind its siblings. One made after a later sibling's (a window
// made late, or made again) goes behind the one before it instead: the windows' order is the
// controls' order, and the tab order follows it.
void TWinControl::KeepSiblingOrder() {
    if (!FParent) return;
    const auto &siblings = FParent->FControls;
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (std::none_of(self, siblings.end(),
                     [this](const TWinControl *c) { return c != this && c->FHandle != nullptr; }))
        return;
    HWND after = HWND_TOP;
    for (auto it = siblings.begin(); it != self; ++it)
        if ((*it)->FHandle) after = (*it)->FHandle;
    SetWindowPos(FHandle, after, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TWinControl::DestroyWnd() {
    if (!FHandle) return;
    HWND wnd = FHandle;
    // Children lose their windows with ours; they are re-created with the parent.
    DestroyWindow(wnd);
    FHandle = nullptr;
}

void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    DestroyWnd();
    CreateWnd();
}

bool TWinControl::Attach(HWND wnd, WNDPROC classProc) noexcept {
    if (!RegisterControlWindow(wnd, this, classProc)) return false;
    FHandle = wnd;
    FClassProc = classProc;
    return true;
}

void TWinControl::Detach(bool windowGoing) noexcept {
    if (!FHandle) return;
    if (FHintTool) RemoveHintTool(FHandle);
    FHintTool = false;
    // The window of a system class outlives the control: it gets its class's procedure back,
    // unless someone subclassed it after the control; the layer's procedure then stays in
    // the chain and passes everything on.
    if (FClassProc && !windowGoing &&
        GetWindowLongPtrW(FHandle, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&SubclassProc))
        OrphanControlWindow(FHandle);
    else {
        if (FClassProc && !windowGoing)
            SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FClassProc));
        UnregisterControlWindow(FHandle, this);
    }
    FClassProc = nullptr;
    FHandle = nullptr;
    FMouseInside = false;
}

LRESULT CALLBACK TWinControl::OwnClassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    TWinControl *self = FindControl(wnd);
    if (!self && msg == WM_NCCREATE) {
        self = static_cast<TWinControl *>(reinterpret_cast<CREATESTRUCTW *>(lp)->lpCreateParams);
        // Without its control the window must not come into being: CreateWindowEx fails.
        if (self && !self->Attach(wnd, nullptr)) return FALSE;
    }
    if (!self) return DefWindowProcW(wnd, msg, wp, lp);
    return self->Dispatch(wnd, msg, wp, lp);
}

LRESULT CALLBACK TWinControl::SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    const TControlWindow *entry = FindControlWindow(wnd);
    if (!entry) return DefWindowProcW(wnd, msg, wp, lp);
    if (entry->Control) return entry->Control->Dispatch(wnd, msg, wp, lp);
    WNDPROC classProc = entry->ClassProc;
    if (msg == WM_NCDESTROY) UnregisterControlWindow(wnd, nullptr);
    return CallWindowProcW(classProc, wnd, msg, wp, lp);
}

LRESULT TWinControl::CallClassProc(HWND wnd, WNDPROC classProc, UINT msg, WPARAM wp, LPARAM lp) {
    return classProc ? CallWindowProcW(classProc, wnd, msg, wp, lp)
                     : DefWindowProcW(wnd, msg, wp, lp);
}

LRESULT TWinControl::Dispatch(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCDESTROY) {
        WNDPROC classProc = FClassProc;
        Detach(true);
        return CallClassProc(wnd, classProc, msg, wp, lp);
    }
    if (FDestroying) return CallClassProc(wnd, FClassProc, msg, wp, lp);
    try {
        return Perform(msg, wp, lp);
    } catch (...) {
        HandleWindowException();
        return 0;
    }
}

LRESULT TWinControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
    if (!FHandle) return 0;
    return CallClassProc(FHandle, FClassProc, msg, wp, lp);
}

LRESULT TWinControl::Perform(UINT msg, WPARAM wp, LPARAM lp) {
    if (FHooks.empty()) return WndProc(msg, wp, lp);
    TMessage message{msg, wp, lp, 0};
    std::vector<TMessageHook> hooks = FHooks;
    PassOn(hooks, hooks.size(), message);
    return message.Result;
}

void TWinControl::AddMessageHook(const TMessageHook &hook) {
    FHooks.push_back(hook);
}

void TWinControl::RemoveMessageHook(const TMessageHook &hook) noexcept {
    auto it = std::find(FHooks.rbegin(), FHooks.rend(), hook);
    if (it != FHooks.rend()) FHooks.erase(std::next(it).base());
}

bool TWinControl::HasHook(const TMessageHook &hook) const {
    return std::find(FHooks.begin(), FHooks.end(), hook) != FHooks.end();
}

// Hooks removed while the message is under way are skipped.
void TWinControl::PassOn(const std::vector<TMessageHook> &hooks, size_t count, TMessage &message) {
    for (size_t i = count; i-- > 0;) {
        if (!HasHook(hooks[i])) continue;
        bool handled = false;
        hooks[i](this, message, handled);
        if (handled) return;
    }
    message.Result = WndProc(message.Msg, message.WParam, message.LParam);
}

void TWinControl::CallNextHook(const TMessageHook &hook, TMessage &message) {
    std::vector<TMessageHook> hooks = FHooks;
    auto it = std::find(hooks.rbegin(), hooks.rend(), hook);
    // A hook no longer in the chain passes straight to the window procedure.
    size_t count = it == hooks.rend() ? 0 : static_cast<size_t>(hooks.rend() - it) - 1;
    PassOn(hooks, count, message);
}

LRESULT TWinControl::Reflect(UINT msg, WPARAM wp, LPARAM lp, bool &reflected) {
    TWinControl *child = nullptr;
    switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // lParam 0: a menu, an accelerator, or the window's own scroll bar.
        child = FindControl(reinterpret_cast<HWND>(lp));
        break;
    case WM_NOTIFY:
        child = FindControl(reinterpret_cast<NMHDR *>(lp)->hwndFrom);
        break;
    case WM_DRAWITEM:
        if (auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(lp); dis->CtlType != ODT_MENU)
            child = FindControl(dis->hwndItem);
        break;
    case WM_COMPAREITEM:
        child = FindControl(reinterpret_cast<COMPAREITEMSTRUCT *>(lp)->hwndItem);
        break;
    case WM_MEASUREITEM:
        // Only the id tells the item's control; a list asks while its window is being made.
        if (auto *mis = reinterpret_cast<MEASUREITEMSTRUCT *>(lp); mis->CtlType != ODT_MENU) {
            child =
                FHandle ? FindControl(GetDlgItem(FHandle, static_cast<int>(mis->CtlID))) : nullptr;
            if (!child && CreatingControl &&
                static_cast<UINT>(CreatingControl->FControlId) == mis->CtlID)
                child = CreatingControl;
        }
        break;
    default:
        break;
    }
    reflected = child && child != this;
    return reflected ? child->Perform(CN_BASE + msg, wp, lp) : 0;
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (TheMenuHooks.MenuMessage && IsMenuMessage(msg, wp, lp)) {
        LRESULT result = 0;
        if (TheMenuHooks.MenuMessage(this, msg, wp, lp, result)) return result;
    }
    bool reflected = false;
    LRESULT reflectedResult = Reflect(msg, wp, lp, reflected);
    if (reflected) return reflectedResult;
    switch (msg) {
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX: {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, ColorToRGB(FFont.Color()));
        SetBkColor(dc, ColorToRGB(FColor));
        return reinterpret_cast<LRESULT>(ColorBrush());
    }
    case WM_ERASEBKGND:
        if (!FClassProc) {
            RECT r;
            GetClientRect(FHandle, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, ColorBrush());
            return 1;
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        LRESULT result = DefaultHandler(msg, wp, lp);
        UpdateBoundsFromWindow();
        return result;
    }
    case WM_SIZE: {
        LRESULT result = DefaultHandler(msg, wp, lp);
        AlignControls();
        if (OnResize) OnResize(this);
        return result;
    }
    case WM_GETMINMAXINFO: {
        LRESULT result = DefaultHandler(msg, wp, lp);
        if (!FParent) {
            auto *info = reinterpret_cast<MINMAXINFO *>(lp);
            if (FConstraints.MinWidth() > 0) info->ptMinTrackSize.x = FConstraints.MinWidth();
            if (FConstraints.MinHeight() > 0) info->ptMinTrackSize.y = FConstraints.MinHeight();
            if (FConstraints.MaxWidth() > 0)
                info->ptMaxTrackSize.x = info->ptMaxSize.x = FConstraints.MaxWidth();
            if (FConstraints.MaxHeight() > 0)
                info->ptMaxTrackSize.y = info->ptMaxSize.y = FConstraints.MaxHeight();
        }
        return result;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
        if (!DoKeyMessage(msg, wp, lp)) return 0;
        break;
    case WM_GETDLGCODE: {
        auto code = static_cast<UINT>(DefaultHandler(msg, wp, lp));
        WantKeys(code, reinterpret_cast<const MSG *>(lp));
        return code;
    }
    case WM_SETFOCUS: {
        LRESULT result = DefaultHandler(msg, wp, lp);
        FocusReceived();
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE: {
        LRESULT result = DefaultHandler(msg, wp, lp);
        HandleMouse(msg, wp, lp);
        return result;
    }
    case WM_SETCURSOR:
        if (HandleSetCursor(wp, lp)) return TRUE;
        break;
    case WM_CONTEXTMENU:
        if (HandleContextMenu(wp, lp)) return 0;
        break;
    case WM_HELP:
        if (HandleHelp(reinterpret_cast<const HELPINFO *>(lp))) return TRUE;
        break;
    case WM_DESTROY:
        WindowDestroying();
        break;
    default:
        break;
    }
    return DefaultHandler(msg, wp, lp);
}

TWinControl *TWinControl::Root() {
    TWinControl *root = this;
    while (root->FParent)
        root = root->FParent;
    return root;
}

void TWinControl::SetCaption(const std::wstring &value) {
    if (value == FText) return;
    FText = value;
    if (FHandle) SetWindowTextW(FHandle, WindowText().c_str());
    TextChanged();
}

void TWinControl::TextFromWindow() {
    if (!FHandle) return;
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(FHandle)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(FHandle, text.data(), static_cast<int>(text.size()))));
    FText = std::move(text);
}

void TWinControl::SetHint(const std::wstring &value) {
    if (value == FHint) return;
    FHint = value;
    UpdateHintTool();
}

bool TWinControl::ShowHint() const {
    for (const TWinControl *c = this; c; c = c->FParent)
        if (!c->FParentShowHint || !c->FParent) return c->FShowHint;
    return false;
}

void TWinControl::SetShowHint(bool value) {
    FShowHint = value;
    FParentShowHint = false;
    HintSettingsChanged();
}

void TWinControl::SetParentShowHint(bool value) {
    if (value == FParentShowHint) return;
    FParentShowHint = value;
    HintSettingsChanged();
}

void TWinControl::HintSettingsChanged() {
    UpdateHintTool();
    for (TWinControl *child : FControls)
        if (child->FParentShowHint) child->HintSettingsChanged();
}

void TWinControl::UpdateHintTool() {
    if (!FHandle) return;
    // The tip is the hint's short part (before "|"); a help topic ("!...") is no tip.
    const std::wstring tip = FHint.substr(0, FHint.find(L'|'));
    const bool show = !tip.empty() && tip[0] != L'!' && ShowHint();
    if (!show && !FHintTool) return;
    FHintTool = SetHintTool(FHandle, show ? tip : std::wstring());
}

void TWinControl::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    UpdateShowing();
    if (FParent) FParent->AlignControls();
}

void TWinControl::UpdateShowing() {
    if (FHandle)
        ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
    else if (FVisible && FParent && FParent->HandleAllocated())
        HandleNeeded();
}

void TWinControl::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    if (FHandle) EnableWindow(FHandle, value);
    EnabledChanged();
}

void TWinControl::SetParentFont(bool value) {
    FParentFont = value;
    if (value && FParent) SyncParentFont();
}

void TWinControl::SyncParentFont() {
    FSyncingFont = true;
    FFont.Assign(FParent->FFont);
    FSyncingFont = false;
    FParentFont = true;
}

void TWinControl::FontChanged() {
    if (FHandle) {
        SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), TRUE);
        Invalidate();
    }
}

void TWinControl::SetColor(TColor value) {
    FParentColor = false;
    if (value == FColor) return;
    FColor = value;
    ColorChanged();
    for (TWinControl *child : FControls)
        if (child->FParentColor) child->SyncParentColor();
}

void TWinControl::SyncParentColor() {
    SetColor(FParent->FColor);
    FParentColor = true;
}

void TWinControl::SetParentColor(bool value) {
    FParentColor = value;
    if (value && FParent) SyncParentColor();
}

void TWinControl::SetParentBackground(bool value) {
    if (value == FParentBackground) return;
    FParentBackground = value;
    Invalidate();
}

void TWinControl::SetBiDiMode(TBiDiMode value) {
    if (value == FBiDiMode) return;
    FBiDiMode = value;
    RecreateWnd();
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::PaintParentBackground(HDC dc) {
    HWND parent = FHandle ? GetParent(FHandle) : nullptr;
    if (!parent) return;
    POINT origin{0, 0};
    MapWindowPoints(FHandle, parent, &origin, 1);
    POINT old;
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

SIZE TWinControl::CaptionNeeds(int) {
    return {0, 0};
}
