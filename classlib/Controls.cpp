#include "Controls.h"

#include "classlib/SysUtils.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <set>

namespace {

const wchar_t ControlProp[] = L"OrvixControl";
std::atomic<unsigned> ControlCount{0};

// Above IDOK..IDHELP, which the dialog manager sends, and within the 16 bits it passes on
// (DM_GETDEFID, WM_COMMAND): a long-running program wraps around instead of growing past them.
int NewControlId() {
    return 100 + static_cast<int>(ControlCount++ % (0x10000u - 100));
}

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

} // namespace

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
            .Build();
    return info;
}

TWinControl::TWinControl(TComponent *owner) : TComponent(owner), FControlId(NewControlId()) {
    FFont.OnChange = [this](TFont *) {
        if (!FSyncingFont) FParentFont = false;
        FontChanged();
        for (TWinControl *child : FControls)
            if (child->FParentFont) child->SyncParentFont();
    };
}

TWinControl::~TWinControl() {
    FDestroying = true;
    // Children go first; each removes itself from FControls.
    while (!FControls.empty())
        delete FControls.back();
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
}

TWinControl *TWinControl::FindControl(HWND wnd) {
    return wnd ? static_cast<TWinControl *>(GetPropW(wnd, ControlProp)) : nullptr;
}

void TWinControl::SetParent(TWinControl *parent) {
    if (parent == FParent) return;
    if (FParent) {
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
    if (parent->HandleAllocated()) HandleNeeded();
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
    params.Caption = FText;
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
    HWND wnd = CreateWindowExW(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                               params.Style, params.X, params.Y, params.Width, params.Height,
                               params.WndParent, params.Menu, GetModuleHandleW(nullptr),
                               params.OwnClass ? this : nullptr);
    if (!wnd) RaiseLastOSError();
    if (!params.OwnClass) {
        Attach(wnd);
        FSubclassed = true;
        SetWindowSubclass(wnd, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), FALSE);
    UpdateBoundsFromWindow();
    if (FClientWidth >= 0 || FClientHeight >= 0) {
        int cw = FClientWidth, ch = FClientHeight;
        FClientWidth = FClientHeight = -1;
        if (cw >= 0) SetClientWidth(cw);
        if (ch >= 0) SetClientHeight(ch);
    }
    for (TWinControl *child : std::vector<TWinControl *>(FControls))
        child->HandleNeeded();
    AlignControls();
    CreateWndDone();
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

void TWinControl::Attach(HWND wnd) {
    FHandle = wnd;
    SetPropW(wnd, ControlProp, this);
}

void TWinControl::Detach() {
    if (!FHandle) return;
    RemovePropW(FHandle, ControlProp);
    if (FSubclassed) RemoveWindowSubclass(FHandle, SubclassProc, 1);
    FSubclassed = false;
    FHandle = nullptr;
}

LRESULT CALLBACK TWinControl::OwnClassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    TWinControl *self = FindControl(wnd);
    if (!self && msg == WM_NCCREATE) {
        self = static_cast<TWinControl *>(reinterpret_cast<CREATESTRUCTW *>(lp)->lpCreateParams);
        if (self) self->Attach(wnd);
    }
    if (!self) return DefWindowProcW(wnd, msg, wp, lp);
    return self->Dispatch(wnd, msg, wp, lp);
}

LRESULT CALLBACK TWinControl::SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                           DWORD_PTR data) {
    auto *self = reinterpret_cast<TWinControl *>(data);
    return self->Dispatch(wnd, msg, wp, lp);
}

LRESULT TWinControl::Dispatch(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCDESTROY) {
        bool subclassed = FSubclassed;
        Detach();
        return subclassed ? DefSubclassProc(wnd, msg, wp, lp) : DefWindowProcW(wnd, msg, wp, lp);
    }
    if (FDestroying)
        return FSubclassed ? DefSubclassProc(wnd, msg, wp, lp) : DefWindowProcW(wnd, msg, wp, lp);
    try {
        return WndProc(msg, wp, lp);
    } catch (...) {
        HandleWindowException();
        return 0;
    }
}

LRESULT TWinControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
    if (!FHandle) return 0;
    return FSubclassed ? DefSubclassProc(FHandle, msg, wp, lp)
                       : DefWindowProcW(FHandle, msg, wp, lp);
}

LRESULT TWinControl::Perform(UINT msg, WPARAM wp, LPARAM lp) {
    return WndProc(msg, wp, lp);
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        if (TWinControl *child = FindControl(reinterpret_cast<HWND>(lp)); child && child != this)
            return child->Perform(CN_COMMAND, wp, lp);
        break;
    case WM_NOTIFY: {
        auto *hdr = reinterpret_cast<NMHDR *>(lp);
        if (TWinControl *child = FindControl(hdr->hwndFrom); child && child != this)
            return child->Perform(CN_NOTIFY, wp, lp);
        break;
    }
    case WM_DRAWITEM: {
        auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(lp);
        if (dis->CtlType != ODT_MENU)
            if (TWinControl *child = FindControl(dis->hwndItem); child && child != this)
                return child->Perform(CN_DRAWITEM, wp, lp);
        break;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (TWinControl *child = FindControl(reinterpret_cast<HWND>(lp)); child && child != this)
            return child->Perform(CN_BASE + msg, wp, lp);
        break;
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
        if (!FSubclassed) {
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
    default:
        break;
    }
    return DefaultHandler(msg, wp, lp);
}

void TWinControl::UpdateBoundsFromWindow() {
    if (!FHandle) return;
    RECT r;
    GetWindowRect(FHandle, &r);
    if (HWND parent = GetParent(FHandle); parent && (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
    FLeft = r.left;
    FTop = r.top;
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    if (FHandle)
        SetWindowPos(FHandle, nullptr, left, top, FWidth, FHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (!FAligning) {
        RememberAnchorBase();
        if (FParent && FAlign != alNone) FParent->AlignControls();
    }
}

RECT TWinControl::ClientRect() {
    RECT r{0, 0, FWidth, FHeight};
    if (FHandle)
        GetClientRect(FHandle, &r);
    else {
        if (FClientWidth >= 0) r.right = FClientWidth;
        if (FClientHeight >= 0) r.bottom = FClientHeight;
    }
    return r;
}

void TWinControl::SetClientWidth(int value) {
    if (!FHandle) {
        FClientWidth = value;
        FWidth = value;
        return;
    }
    SetWidth(FWidth - ClientWidth() + value);
}

void TWinControl::SetClientHeight(int value) {
    if (!FHandle) {
        FClientHeight = value;
        FHeight = value;
        return;
    }
    SetHeight(FHeight - ClientHeight() + value);
}

void TWinControl::SetAlign(TAlign value) {
    FAlign = value;
    if (FParent) FParent->AlignControls();
}

void TWinControl::SetAnchors(unsigned value) {
    FAnchors = value;
    RememberAnchorBase();
}

void TWinControl::RememberAnchorBase() {
    if (!FParent) return;
    RECT pr = FParent->ClientRect();
    FAnchorBase = BoundsRect();
    FAnchorParent = {pr.right, pr.bottom};
}

void TWinControl::AlignControls() {
    RECT area = ClientRect();
    if (area.right <= 0 && area.bottom <= 0) return;
    auto place = [](TWinControl *c, int l, int t, int w, int h) {
        c->FAligning = true;
        c->SetBounds(l, t, w, h);
        c->FAligning = false;
    };
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient})
        for (TWinControl *c : FControls) {
            if (c->FAlign != kind || !c->FVisible) continue;
            int w = area.right - area.left, h = area.bottom - area.top;
            switch (kind) {
            case alTop:
                place(c, area.left, area.top, w, c->FHeight);
                area.top += c->FHeight;
                break;
            case alBottom:
                place(c, area.left, area.bottom - c->FHeight, w, c->FHeight);
                area.bottom -= c->FHeight;
                break;
            case alLeft:
                place(c, area.left, area.top, c->FWidth, h);
                area.left += c->FWidth;
                break;
            case alRight:
                place(c, area.right - c->FWidth, area.top, c->FWidth, h);
                area.right -= c->FWidth;
                break;
            default:
                place(c, area.left, area.top, w, h);
                break;
            }
        }
    // Anchored controls keep their distance to the anchored edges.
    RECT pr = ClientRect();
    for (TWinControl *c : FControls) {
        if (c->FAlign != alNone || c->FAnchorParent.cx < 0 ||
            (c->FAnchors & (akRight | akBottom)) == 0)
            continue;
        int dx = pr.right - c->FAnchorParent.cx, dy = pr.bottom - c->FAnchorParent.cy;
        RECT b = c->FAnchorBase;
        int l = b.left, t = b.top, w = b.right - b.left, h = b.bottom - b.top;
        if (c->FAnchors & akRight) {
            if (c->FAnchors & akLeft)
                w += dx;
            else
                l += dx;
        }
        if (c->FAnchors & akBottom) {
            if (c->FAnchors & akTop)
                h += dy;
            else
                t += dy;
        }
        place(c, l, t, w, h);
    }
}

void TWinControl::ScaleBy(int m, int d) {
    if (m == d) return;
    FAligning = true;
    SetBounds(MulDiv(FLeft, m, d), MulDiv(FTop, m, d), MulDiv(FWidth, m, d), MulDiv(FHeight, m, d));
    FAligning = false;
    if (!FParentFont) FFont.SetHeight(MulDiv(FFont.Height(), m, d));
    for (TWinControl *child : FControls)
        child->ScaleBy(m, d);
    for (TWinControl *child : FControls)
        child->RememberAnchorBase();
}

void TWinControl::SetCaption(const std::wstring &value) {
    if (value == FText) return;
    FText = value;
    if (FHandle) SetWindowTextW(FHandle, FText.c_str());
    TextChanged();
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

bool TWinControl::Focused() const {
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    if (Handle()) ::SetFocus(FHandle);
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
