#include "support/WindowScale.h"

#include "classlib/Controls.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/ImageDrawWatch.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "support/WindowText.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

// The key of a child before siblings that share it are told apart: the class and component
// name of ours (the class alone for one without a name), the window class and control id of
// the system's.
std::wstring BaseKey(HWND window) {
    if (TWinControl *control = TWinControl::FindControl(window))
        return control->Name().empty() ? control->ClassName()
                                       : control->ClassName() + L" " + control->Name();
    const int id = GetDlgCtrlID(window);
    return id ? WindowClassName(window) + L" " + std::to_wstring(id) : WindowClassName(window);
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

// Whether a control's parent sizes its width (aligned top, bottom or client, or anchored left
// and right) or its height (aligned left, right or client, or anchored top and bottom).
bool ParentSizesWidth(TWinControl &control) {
    const TAlign align = control.Align();
    return align == alTop || align == alBottom || align == alClient ||
           (control.Anchors() & (akLeft | akRight)) == (akLeft | akRight);
}

bool ParentSizesHeight(TWinControl &control) {
    const TAlign align = control.Align();
    return align == alLeft || align == alRight || align == alClient ||
           (control.Anchors() & (akTop | akBottom)) == (akTop | akBottom);
}

// What sizes a control besides the scaling, and what its caption needs.
void MeasureSizing(HWND window, TControlScale &control) {
    if (TWinControl *own = TWinControl::FindControl(window)) {
        control.WidthFromParent = ParentSizesWidth(*own);
        control.HeightFromParent = ParentSizesHeight(*own);
        if (auto *label = dynamic_cast<TLabel *>(own)) control.SizedByText = label->AutoSize();
        // Exception: a tab sheet fills its page control's display area (the page control lays
        // it out); the page control is compared.
        if (dynamic_cast<TTabSheet *>(own))
            control.WidthFromParent = control.HeightFromParent = true;
        if (!dynamic_cast<TCustomForm *>(own)) {
            const SIZE need = own->CaptionNeeds(own->Width());
            control.NeedWidth = need.cx;
            control.NeedHeight = need.cy;
        }
        return;
    }
    // Exception: the header of a list view is as wide as its list (the list lays it out); its
    // height follows its font and is compared.
    HWND parent = GetParent(window);
    if (IsWindowClass(window, WC_HEADERW) && parent && IsWindowClass(parent, WC_LISTVIEWW))
        control.WidthFromParent = true;
    // Exception: the edit of a combo box fills the box less its button (the combo box lays it
    // out); the combo box is compared.
    if (IsWindowClass(window, L"Edit") && parent &&
        (IsWindowClass(parent, L"ComboBox") || IsWindowClass(parent, WC_COMBOBOXEXW)))
        control.WidthFromParent = control.HeightFromParent = true;
    // Exception: Wine's date-time picker places its spin buttons itself, 15 pixels wide at
    // every DPI and as tall as the picker (Windows takes a scroll bar's width); the picker,
    // which the program sizes, is compared.
    if (IsWindowClass(window, UPDOWN_CLASSW) && parent &&
        IsWindowClass(parent, DATETIMEPICK_CLASSW))
        control.WidthFromParent = control.HeightFromParent = true;
}

SIZE ImageListSize(HIMAGELIST list) {
    int width = 0, height = 0;
    if (!list || !ImageList_GetIconSize(list, &width, &height)) return {0, 0};
    return {width, height};
}

SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return {0, 0};
    const TBitmapHandle mask(info.hbmMask), colour(info.hbmColor);
    BITMAP bm{};
    if (!GetObjectW(info.hbmMask, sizeof bm, &bm)) return {0, 0};
    return {bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

// The images that the system's controls draw themselves: their image lists, a button's or a
// static control's icon or bitmap.
void SystemImages(HWND window, const std::wstring &path, std::vector<TImageScale> &images) {
    auto add = [&](const wchar_t *what, SIZE size) {
        if (size.cx > 0 && size.cy > 0)
            images.push_back(
                {path + L"|" + what, static_cast<int>(size.cx), static_cast<int>(size.cy)});
    };
    auto list = [&](UINT message, WPARAM which) {
        return ImageListSize(reinterpret_cast<HIMAGELIST>(SendMessageW(window, message, which, 0)));
    };
    if (IsWindowClass(window, WC_LISTVIEWW)) {
        add(L"small images", list(LVM_GETIMAGELIST, LVSIL_SMALL));
        add(L"large images", list(LVM_GETIMAGELIST, LVSIL_NORMAL));
        add(L"state images", list(LVM_GETIMAGELIST, LVSIL_STATE));
    } else if (IsWindowClass(window, WC_TREEVIEWW)) {
        add(L"images", list(TVM_GETIMAGELIST, TVSIL_NORMAL));
        add(L"state images", list(TVM_GETIMAGELIST, TVSIL_STATE));
    } else if (IsWindowClass(window, TOOLBARCLASSNAMEW)) {
        add(L"images", list(TB_GETIMAGELIST, 0));
    } else if (IsWindowClass(window, WC_HEADERW)) {
        add(L"images", list(HDM_GETIMAGELIST, 0));
    } else if (IsWindowClass(window, WC_TABCONTROLW)) {
        add(L"images", list(TCM_GETIMAGELIST, 0));
    } else if (IsWindowClass(window, WC_COMBOBOXEXW)) {
        add(L"images", list(CBEM_GETIMAGELIST, 0));
    } else if (IsWindowClass(window, L"Button")) {
        const LONG style = GetWindowLongW(window, GWL_STYLE);
        if (style & BS_ICON)
            add(L"icon", IconSize(reinterpret_cast<HICON>(
                             SendMessageW(window, BM_GETIMAGE, IMAGE_ICON, 0))));
        if (style & BS_BITMAP)
            add(L"bitmap", BitmapSize(reinterpret_cast<HBITMAP>(
                               SendMessageW(window, BM_GETIMAGE, IMAGE_BITMAP, 0))));
    } else if (IsWindowClass(window, L"Static")) {
        const LONG type = GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK;
        if (type == SS_ICON)
            add(L"icon", IconSize(reinterpret_cast<HICON>(
                             SendMessageW(window, STM_GETIMAGE, IMAGE_ICON, 0))));
        else if (type == SS_BITMAP)
            add(L"bitmap", BitmapSize(reinterpret_cast<HBITMAP>(
                               SendMessageW(window, STM_GETIMAGE, IMAGE_BITMAP, 0))));
    }
}

// The images that the class library draws, as each window paints once more: what a window's
// painting draws is its own (an owner-drawn button's images are drawn by its parent while the
// button paints, a header's glyph by its list while the header paints).
struct TDrawnImages {
    HWND Painting = nullptr;
    std::map<HWND, std::vector<SIZE>> Drawn;
};
TDrawnImages *Listening = nullptr;

void ImageDrawn(const TImageDrawn &drawn) {
    if (!Listening || !Listening->Painting) return;
    Listening->Drawn[Listening->Painting].push_back(
        {drawn.Rect.right - drawn.Rect.left, drawn.Rect.bottom - drawn.Rect.top});
}

// The parts of a system control that are boxes of their own without a window: a tool bar's
// buttons, a status bar's panes, a header's columns (and the columns together). Each is keyed
// by its kind and its place among the parts of that kind.
struct TPart {
    std::wstring Kind;
    RECT Box;
    int NeedWidth = 0;
    bool WidthFromParent = false, HeightFromParent = false, FitsContent = false;
    bool SizedByText = false;
};

// What a tool-bar button with a caption holds: its caption's text in the bar's font, and its
// image.
int ToolButtonContent(HDC dc, HWND bar, const TBBUTTON &button) {
    const LRESULT length = SendMessageW(bar, TB_GETBUTTONTEXTW, button.idCommand, 0);
    if (length <= 0) return 0;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(bar, TB_GETBUTTONTEXTW, button.idCommand, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    HGDIOBJ old = SelectObject(dc, WindowFont(bar));
    RECT r{};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    int image = 0;
    if (button.iBitmap >= 0)
        image =
            ImageListSize(reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0)))
                .cx;
    return r.right - r.left + image;
}

std::vector<TPart> ToolBarParts(HDC dc, HWND bar) {
    std::vector<TPart> parts;
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        RECT box{};
        if (!SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)) ||
            !SendMessageW(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&box)))
            continue;
        if (button.fsState & TBSTATE_HIDDEN) continue;
        TPart part{button.fsStyle & BTNS_SEP ? L"separator" : L"button", box};
        // Exception: the system sizes a button with a caption from its text and image, and Wine
        // adds 15 px beside them at every DPI (it takes no padding above 2 px from the
        // program): such a button may be as small as its text and image.
        if (!(button.fsStyle & BTNS_SEP)) {
            part.NeedWidth = ToolButtonContent(dc, bar, button);
            part.SizedByText = part.NeedWidth > 0;
        }
        parts.push_back(part);
    }
    return parts;
}

std::vector<TPart> StatusBarParts(HWND bar) {
    std::vector<TPart> parts;
    if (SendMessageW(bar, SB_ISSIMPLE, 0, 0)) return parts;
    int edges[256] = {};
    const int count =
        static_cast<int>(SendMessageW(bar, SB_GETPARTS, 256, reinterpret_cast<LPARAM>(edges)));
    for (int i = 0; i < count; ++i) {
        RECT box{};
        if (!SendMessageW(bar, SB_GETRECT, i, reinterpret_cast<LPARAM>(&box))) continue;
        TPart pane{L"pane", box};
        // Exception: the last pane reaches to the bar's right end, and every pane is as tall as
        // the bar less its frame: the bar is compared.
        pane.WidthFromParent = edges[i] < 0 || i + 1 == count;
        pane.HeightFromParent = true;
        parts.push_back(pane);
    }
    return parts;
}

// A column needs at least its header's text, in the header's font, and the margin the header
// leaves on each side of it (HDM_GETBITMAPMARGIN: the system's header draws its text and images
// that far from the item's edges).
int HeaderTextNeeds(HDC dc, HWND header, int index) {
    wchar_t text[256] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    if (!SendMessageW(header, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return 0;
    HGDIOBJ old = SelectObject(dc, WindowFont(header));
    RECT r{};
    DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    const int margin = static_cast<int>(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0));
    return r.right - r.left + 2 * margin;
}

std::vector<TPart> HeaderParts(HDC dc, HWND header) {
    std::vector<TPart> parts;
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    RECT all{};
    for (int i = 0; i < count; ++i) {
        RECT box{};
        if (!SendMessageW(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&box))) continue;
        // Exception: a column takes what its header needs and a share of its list's room, not
        // its design scaled (controls/ColumnFit.h): compared with its header's needs; its
        // height is the header's.
        // A column the program or the user closed (no width) needs nothing.
        TPart column{L"column", box, box.right > box.left ? HeaderTextNeeds(dc, header, i) : 0};
        column.FitsContent = column.HeightFromParent = true;
        parts.push_back(column);
        UnionRect(&all, &all, &box);
    }
    if (parts.empty()) return parts;
    // The columns together are compared as a box, or through their list where the list's
    // parent sizes it.
    TPart columns{L"columns", all};
    columns.HeightFromParent = true;
    if (TWinControl *list = TWinControl::FindControl(GetParent(header)))
        columns.WidthFromParent = ParentSizesWidth(*list);
    parts.push_back(columns);
    return parts;
}

void MeasureParts(HDC dc, HWND window, const std::wstring &path,
                  std::vector<TControlScale> &controls) {
    std::vector<TPart> parts;
    if (IsWindowClass(window, TOOLBARCLASSNAMEW))
        parts = ToolBarParts(dc, window);
    else if (IsWindowClass(window, STATUSCLASSNAMEW))
        parts = StatusBarParts(window);
    else if (IsWindowClass(window, WC_HEADERW))
        parts = HeaderParts(dc, window);
    std::vector<std::wstring> kinds;
    for (const TPart &part : parts)
        kinds.push_back(part.Kind);
    const std::vector<std::wstring> keys = ControlPathKeys(kinds);
    for (size_t i = 0; i < parts.size(); ++i) {
        TControlScale part;
        part.Path = path + L"/" + keys[i];
        part.Width = parts[i].Box.right - parts[i].Box.left;
        part.Height = parts[i].Box.bottom - parts[i].Box.top;
        part.NeedWidth = parts[i].NeedWidth;
        part.WidthFromParent = parts[i].WidthFromParent;
        part.HeightFromParent = parts[i].HeightFromParent;
        part.FitsContent = parts[i].FitsContent;
        part.SizedByText = parts[i].SizedByText;
        controls.push_back(part);
    }
}

struct TMeasured {
    HWND Window;
    std::wstring Path;
};

// The children of a window: ours in their designed order, then the system's in z-order.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> ours, system;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        (TWinControl::FindControl(child) ? ours : system).push_back(child);
    auto place = [](HWND window) {
        TWinControl *control = TWinControl::FindControl(window);
        TWinControl *parent = control->Parent();
        if (!parent) return INT_MAX;
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (parent->Controls(i) == control) return i;
        return INT_MAX;
    };
    std::stable_sort(ours.begin(), ours.end(), [&](HWND a, HWND b) { return place(a) < place(b); });
    ours.insert(ours.end(), system.begin(), system.end());
    return ours;
}

void MeasureChildren(HDC dc, HWND parent, const std::wstring &path,
                     std::vector<TControlScale> &controls, std::vector<TMeasured> &windows) {
    const std::vector<HWND> children = Children(parent);
    std::vector<std::wstring> baseKeys;
    for (HWND child : children)
        baseKeys.push_back(BaseKey(child));
    const std::vector<std::wstring> keys = ControlPathKeys(baseKeys);
    for (size_t i = 0; i < children.size(); ++i) {
        TControlScale control;
        control.Path = path + L"/" + keys[i];
        RECT bounds{};
        GetWindowRect(children[i], &bounds);
        control.Width = bounds.right - bounds.left;
        control.Height = bounds.bottom - bounds.top;
        MeasureSizing(children[i], control);
        MeasureFont(dc, children[i], control);
        if (IsRichTextEdit(children[i])) control.RichTextTwips = RichTextSizes(children[i]);
        controls.push_back(control);
        windows.push_back({children[i], control.Path});
        MeasureParts(dc, children[i], control.Path, controls);
        MeasureChildren(dc, children[i], control.Path, controls, windows);
    }
}

TSideSizing SideSizing(TCustomForm::TScreenSizing sizing) {
    switch (sizing) {
    case TCustomForm::TScreenSizing::Share:
        return TSideSizing::Share;
    case TCustomForm::TScreenSizing::Shape:
        return TSideSizing::Shape;
    case TCustomForm::TScreenSizing::Limit:
        return TSideSizing::Limit;
    default:
        return TSideSizing::Design;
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
    if (auto *form = dynamic_cast<TCustomForm *>(TWinControl::FindControl(top))) {
        window.WidthSizing = SideSizing(form->WidthScreenSizing());
        window.HeightSizing = SideSizing(form->HeightScreenSizing());
    }
    TControlScale form;
    form.Path = BaseKey(top);
    RECT client{};
    GetClientRect(top, &client);
    form.Width = client.right;
    form.Height = client.bottom;
    MeasureFont(dc.Get(), top, form);
    window.Controls.push_back(form);
    std::vector<TMeasured> windows{{top, form.Path}};
    MeasureChildren(dc.Get(), top, form.Path, window.Controls, windows);

    // Each window paints once more, alone, while the drawing paths tell what they draw.
    TDrawnImages drawn;
    Listening = &drawn;
    const TImageDrawnListener before = SetImageDrawnListener(ImageDrawn);
    for (const TMeasured &measured : windows) {
        if (!IsWindowVisible(measured.Window)) continue;
        drawn.Painting = measured.Window;
        RedrawWindow(measured.Window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN);
    }
    SetImageDrawnListener(before);
    Listening = nullptr;
    // The icon in the title bar, which the system draws from the one the window gives it.
    HICON caption = reinterpret_cast<HICON>(SendMessageW(top, WM_GETICON, ICON_SMALL2, 0));
    if (const SIZE size = IconSize(caption); size.cx > 0 && size.cy > 0)
        window.Images.push_back(
            {form.Path + L"|caption icon", static_cast<int>(size.cx), static_cast<int>(size.cy)});
    for (const TMeasured &measured : windows) {
        SystemImages(measured.Window, measured.Path, window.Images);
        const auto found = drawn.Drawn.find(measured.Window);
        if (found == drawn.Drawn.end()) continue;
        for (size_t i = 0; i < found->second.size(); ++i)
            window.Images.push_back({measured.Path + L"|drawn " + std::to_wstring(i + 1),
                                     static_cast<int>(found->second[i].cx),
                                     static_cast<int>(found->second[i].cy)});
    }
    // The windows below paint again as they did before.
    RedrawWindow(top, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return window;
}

std::string ProgramBuild() {
    wchar_t name[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, name, MAX_PATH);
    FILE *file = _wfopen(name, L"rb");
    if (!file) return "-";
    // FNV-1a over the program's bytes.
    unsigned long long hash = 1469598103934665603ULL;
    unsigned char buffer[1 << 16];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        for (size_t i = 0; i < read; ++i)
            hash = (hash ^ buffer[i]) * 1099511628211ULL;
    std::fclose(file);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", hash);
    return text;
}
