#include "WindowFit.h"

#include <commctrl.h>

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring Describe(HWND window) {
    return ClassOf(window) + L" '" + TextOf(window) + L"'";
}

template <class F> BOOL CALLBACK VisibleChild(HWND child, LPARAM lp) {
    if (IsWindowVisible(child)) (*reinterpret_cast<F *>(lp))(child);
    return TRUE;
}

template <class F> void ForEachVisibleChild(HWND top, F f) {
    EnumChildWindows(top, VisibleChild<F>, reinterpret_cast<LPARAM>(&f));
}

// The size Text takes in Window's font: one line, or wrapped at Width.
SIZE TextSize(HWND window, const std::wstring &text, UINT flags, int width) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &r, flags | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// Why Window's caption does not fit it; empty when it fits or is not a caption to measure.
std::wstring CaptionCut(HWND window) {
    const std::wstring text = TextOf(window);
    if (text.empty()) return {};
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    RECT client;
    GetClientRect(window, &client);
    const std::wstring cls = ClassOf(window);
    if (_wcsicmp(cls.c_str(), WC_STATICW) == 0) {
        const LONG type = style & SS_TYPEMASK;
        if ((style & SS_ELLIPSISMASK) ||
            (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT &&
             type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE))
            return {};
        const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
            const SIZE line = TextSize(window, text, DT_SINGLELINE | prefix, 0);
            return line.cx > client.right ? L"wider than its label" : L"";
        }
        const SIZE wrapped =
            TextSize(window, text, DT_WORDBREAK | DT_EXPANDTABS | prefix, client.right);
        if (wrapped.cx > client.right) return L"a word wider than its label";
        return wrapped.cy > client.bottom ? L"more lines than its label shows" : L"";
    }
    if (_wcsicmp(cls.c_str(), WC_BUTTONW) != 0) return {};
    const LONG type = style & BS_TYPEMASK;
    if (style & (BS_BITMAP | BS_ICON) || type == BS_OWNERDRAW) return {};
    const SIZE line = TextSize(window, text, DT_SINGLELINE, 0);
    switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        // The frame and the focus rectangle take a few pixels on each side.
        return line.cx + 2 * GetSystemMetrics(SM_CXEDGE) + 4 > client.right
                   ? L"wider than its button"
                   : L"";
    case BS_GROUPBOX:
        // The caption sits in the frame line, a little in from each corner.
        return line.cx + 2 * GetSystemMetrics(SM_CXEDGE) + 8 > client.right
                   ? L"wider than its group"
                   : L"";
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        const int mark = GetSystemMetrics(SM_CXMENUCHECK) + 4;
        if (style & BS_MULTILINE) {
            const SIZE wrapped = TextSize(window, text, DT_WORDBREAK, client.right - mark);
            if (wrapped.cy > client.bottom) return L"more lines than its box shows";
        }
        return line.cx + mark > client.right && !(style & BS_MULTILINE) ? L"wider than its box"
                                                                        : L"";
    }
    default:
        return {};
    }
}

} // namespace

std::vector<std::wstring> ControlsOutsideTheirParents(HWND top) {
    std::vector<std::wstring> found;
    ForEachVisibleChild(top, [&](HWND child) {
        HWND parent = GetParent(child);
        RECT area, bounds;
        GetClientRect(parent, &area);
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT *>(&area), 2);
        GetWindowRect(child, &bounds);
        if (bounds.left < area.left || bounds.top < area.top || bounds.right > area.right ||
            bounds.bottom > area.bottom)
            found.push_back(Describe(child) + L" out of " + Describe(parent));
    });
    return found;
}

std::vector<std::wstring> CaptionsCutOff(HWND top) {
    std::vector<std::wstring> found;
    ForEachVisibleChild(top, [&](HWND child) {
        if (std::wstring why = CaptionCut(child); !why.empty())
            found.push_back(Describe(child) + L": " + why);
    });
    return found;
}
