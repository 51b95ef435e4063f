#include "support/WindowScale.h"

#include "classlib/Controls.h"
#include "classlib/Handles.h"
#include "support/WindowText.h"

#include <richedit.h>

#include <set>

namespace {

// The class and component name of ours, the window class of the system's.
std::wstring BaseKey(HWND window) {
    if (TWinControl *control = TWinControl::FindControl(window))
        return control->Name().empty() ? control->ClassName()
                                       : control->ClassName() + L" " + control->Name();
    return WindowClassName(window);
}

bool IsRichTextEdit(HWND window) {
    return _wcsnicmp(WindowClassName(window).c_str(), L"RichEdit", 8) == 0;
}

// The height is the em height the font asks for (a negative lfHeight), as the program scales
// it; what the face makes of it rounds ascent and descent apart and may be a pixel off. A cell
// height or the default size is read from the face.
void MeasureFont(HDC dc, HWND window, TControlScale &control) {
    HFONT font = WindowFont(window);
    LOGFONTW asked{};
    if (!font || !GetObjectW(font, sizeof asked, &asked)) return;
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    const bool read = GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    if (!read) return;
    control.FontHeight =
        asked.lfHeight < 0 ? -asked.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;
    control.FontWeight = metrics.tmWeight;
    control.Italic = metrics.tmItalic != 0;
    control.Underline = metrics.tmUnderlined != 0;
}

// The sizes of the text from From up to To: the selection tells one size when the range has
// one, else each half is asked, so that a text of few sizes takes few questions.
void CollectSizes(HWND edit, LONG from, LONG to, std::set<int> &sizes) {
    CHARRANGE range{from, to};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    if (format.dwMask & CFM_SIZE) {
        sizes.insert(format.yHeight);
        return;
    }
    if (to - from <= 1) return;
    const LONG middle = from + (to - from) / 2;
    CollectSizes(edit, from, middle, sizes);
    CollectSizes(edit, middle, to, sizes);
}

// The rich edit is left as it was: selection, scroll position and what it tells its parent.
std::vector<int> RichTextSizes(HWND edit) {
    GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMCHARS, 1200};
    const LONG count = static_cast<LONG>(
        SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
    if (count <= 0) return {};
    const LPARAM events = SendMessageW(edit, EM_SETEVENTMASK, 0, 0);
    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    CHARRANGE selection{};
    POINT scroll{};
    SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(edit, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    std::set<int> sizes;
    CollectSizes(edit, 0, count, sizes);
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(edit, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    SendMessageW(edit, EM_SETEVENTMASK, 0, events);
    return {sizes.begin(), sizes.end()};
}

void MeasureChildren(HDC dc, HWND parent, const std::wstring &path,
                     std::vector<TControlScale> &controls) {
    std::vector<HWND> children;
    std::vector<std::wstring> baseKeys;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
        baseKeys.push_back(BaseKey(child));
    }
    const std::vector<std::wstring> keys = ControlPathKeys(baseKeys);
    for (size_t i = 0; i < children.size(); ++i) {
        TControlScale control;
        control.Path = path + L"/" + keys[i];
        MeasureFont(dc, children[i], control);
        if (IsRichTextEdit(children[i])) control.RichTextTwips = RichTextSizes(children[i]);
        controls.push_back(control);
        MeasureChildren(dc, children[i], control.Path, controls);
    }
}

} // namespace

TWindowScale MeasureWindowScale(HWND top) {
    TWindowScale window;
    const TScreenDC dc;
    window.Dpi = GetDeviceCaps(dc.Get(), LOGPIXELSY);
    RECT bounds{};
    GetWindowRect(top, &bounds);
    window.Width = bounds.right - bounds.left;
    window.Height = bounds.bottom - bounds.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(top, MONITOR_DEFAULTTONEAREST), &monitor)) {
        window.WorkWidth = monitor.rcWork.right - monitor.rcWork.left;
        window.WorkHeight = monitor.rcWork.bottom - monitor.rcWork.top;
    }
    TControlScale form;
    form.Path = BaseKey(top);
    MeasureFont(dc.Get(), top, form);
    window.Controls.push_back(form);
    MeasureChildren(dc.Get(), top, form.Path, window.Controls);
    return window;
}
