#include "TextBaseline.h"

#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"

#include <commctrl.h>

#include <string>

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

bool IsClass(const std::wstring &name, const wchar_t *other) {
    return lstrcmpiW(name.c_str(), other) == 0;
}

bool HasText(HWND window) {
    return GetWindowTextLengthW(window) > 0;
}

// The font the window draws in (ours know theirs, the system's controls tell it) and its cell:
// the height of a line and the ascent above its baseline.
TEXTMETRICW LineMetrics(HWND window) {
    TWinControl *control = TWinControl::FindControl(window);
    HFONT font = control ? control->Font().Handle()
                         : reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    const TScreenDC dc;
    HGDIOBJ old = SelectObject(dc.Get(), font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    SelectObject(dc.Get(), old);
    return metrics;
}

// How far the client area's top lies below the window's (its border, a sunken edge).
int ClientTop(HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT bounds;
    GetWindowRect(window, &bounds);
    return origin.y - bounds.top;
}

// A line whose cell starts Top pixels below the client area's top, in Metrics' font.
TTextLine LineAt(HWND window, int top, const TEXTMETRICW &metrics) {
    const int cell = ClientTop(window) + top;
    return {TTextLine::tlText, cell, cell + metrics.tmAscent, cell + metrics.tmHeight};
}

TTextLine LineAt(HWND window, int top) {
    return LineAt(window, top, LineMetrics(window));
}

int ClientHeight(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client.bottom;
}

// One line in the middle of the client area, as a button or a panel centres its caption: of the
// room the line leaves, the odd pixel goes below it.
TTextLine CentredLine(HWND window) {
    const TEXTMETRICW metrics = LineMetrics(window);
    return LineAt(window, (ClientHeight(window) - metrics.tmHeight) / 2, metrics);
}

// One line in the middle of the client area as DrawText centres it (DT_VCENTER): half the line
// above the middle, both halves rounded down, so a line of odd height in an even height stands
// a pixel lower than CentredLine puts it.
TTextLine DrawTextCentredLine(HWND window) {
    const TEXTMETRICW metrics = LineMetrics(window);
    return LineAt(window, ClientHeight(window) / 2 - metrics.tmHeight / 2, metrics);
}

// Line, of a window inside Window (a combo box's edit, an up-down's buddy), as Window's.
TTextLine Moved(TTextLine line, HWND from, HWND window) {
    if (line.Kind != TTextLine::tlText) return line;
    RECT a, b;
    GetWindowRect(from, &a);
    GetWindowRect(window, &b);
    line.Top += a.top - b.top;
    line.Baseline += a.top - b.top;
    line.Bottom += a.top - b.top;
    return line;
}

// A label draws its text from the top of its client area, or one line in its middle.
TTextLine StaticLine(HWND window) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE:
        break;
    default:
        return {}; // a picture, a frame or a bar
    }
    if (!HasText(window)) return {};
    if ((style & SS_TYPEMASK) != SS_SIMPLE && (style & SS_CENTERIMAGE))
        return DrawTextCentredLine(window);
    return LineAt(window, 0);
}

// An edit draws its first line at the top of its format rectangle: inside the border, a pixel
// down where the height allows, and as the edit was told (EM_SETRECT).
TTextLine EditLine(HWND window) {
    RECT format{};
    SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    return LineAt(window, format.top);
}

// A combo box that is edited shows its text in its edit; a drop-down list writes the chosen
// item at the top of its selection field, a pixel inside the focus rectangle drawn a pixel
// inside the field, however much taller than its font the field is made.
TTextLine ComboLine(HWND window) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (!GetComboBoxInfo(window, &info)) return {TTextLine::tlUnknown};
    if (info.hwndItem && info.hwndItem != window)
        return Moved(EditLine(info.hwndItem), info.hwndItem, window);
    return LineAt(window, info.rcItem.top + 2);
}

// A push button, check box or radio button draws a one-line caption in the middle of its
// height. A button drawn by its owner, one showing a picture, and a caption that wraps or
// keeps to an edge are not modelled here.
TTextLine ButtonLine(HWND window) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        break;
    case BS_GROUPBOX:
        return {}; // its title is part of its frame
    default:
        return {HasText(window) ? TTextLine::tlUnknown : TTextLine::tlNone};
    }
    if (!HasText(window) || (style & (BS_BITMAP | BS_ICON))) return {};
    const LONG vertical = style & BS_VCENTER;
    if ((style & BS_MULTILINE) || vertical == BS_TOP || vertical == BS_BOTTOM)
        return {TTextLine::tlUnknown};
    return CentredLine(window);
}

// The classes whose text, if any, is not one line beside which a label sits: the lines of a
// list, a tree, a document, the tabs of a bar.
bool ShowsNoLine(const std::wstring &name) {
    for (const wchar_t *other :
         {L"ListBox", L"ComboLBox", WC_LISTVIEWW, WC_TREEVIEWW, WC_TABCONTROLW, WC_HEADERW,
          TOOLBARCLASSNAMEW, STATUSCLASSNAMEW, PROGRESS_CLASSW, TRACKBAR_CLASSW, L"ScrollBar",
          L"RichEdit20W", L"RICHEDIT50W", L"tooltips_class32"})
        if (IsClass(name, other)) return true;
    return false;
}

} // namespace

TTextLine FirstTextLine(HWND window) {
    const std::wstring name = ClassOf(window);
    if (IsClass(name, L"Static")) return StaticLine(window);
    if (IsClass(name, L"Edit")) return EditLine(window);
    if (IsClass(name, L"ComboBox")) return ComboLine(window);
    if (IsClass(name, L"Button")) return ButtonLine(window);
    // Windows draws the fields in the middle of the box at any height (Wine at its top, which
    // shows where the picker is taller than its text: the README's picture notes say so).
    if (IsClass(name, DATETIMEPICK_CLASSW)) return CentredLine(window);
    // A hot-key box writes its keys a border's width in from its client area's corner.
    if (IsClass(name, HOTKEY_CLASSW)) return LineAt(window, GetSystemMetrics(SM_CYBORDER));
    if (IsClass(name, UPDOWN_CLASSW)) {
        HWND buddy = reinterpret_cast<HWND>(SendMessageW(window, UDM_GETBUDDY, 0, 0));
        return buddy ? Moved(FirstTextLine(buddy), buddy, window) : TTextLine{};
    }
    if (ShowsNoLine(name)) return {};
    TWinControl *control = TWinControl::FindControl(window);
    // A panel writes its caption in its middle, as DrawText centres a line.
    if (dynamic_cast<TPanel *>(control)) return HasText(window) ? CentredLine(window) : TTextLine{};
    // Containers: their captions are titles and tabs, not lines of a row.
    if (dynamic_cast<TGroupBox *>(control) || dynamic_cast<TTabSheet *>(control) ||
        dynamic_cast<TFrame *>(control) || dynamic_cast<TCustomForm *>(control))
        return {};
    return {HasText(window) ? TTextLine::tlUnknown : TTextLine::tlNone};
}
