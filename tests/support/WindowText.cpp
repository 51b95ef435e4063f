/*
 * Reads a window's class name, caption and drawing font, and tells the system's check boxes and
 * radio buttons from other buttons. When the class library wraps the window, the font comes from
 * its control object; otherwise the window is asked for it.
 */
#include "support/WindowText.h"

#include "classlib/Controls.h"

#include <iterator>

std::wstring WindowClassName(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

bool IsWindowClass(HWND window, const wchar_t *name) {
    return _wcsicmp(WindowClassName(window).c_str(), name) == 0;
}

bool IsCheckBoxOrRadio(HWND window) {
    if (!IsWindowClass(window, L"Button")) return false;
    switch (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

std::wstring WindowText(HWND window) {
    // This leaves room for the length plus the terminator. The string is then cut to what
    // GetWindowTextW actually copied, which can be fewer characters than the length reported.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

HFONT WindowFont(HWND window) {
    if (TWinControl *control = TWinControl::FindControl(window)) return control->Font().Handle();
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}
