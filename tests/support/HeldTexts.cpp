/*
 * Lists the texts a child window shows. System controls are matched by window class against a
 * table and read back through their own messages; the library's own controls are read from their
 * objects. The list, list view and tree readers keep only items whose rectangle meets the client
 * area. Every reader drops texts made only of spaces and tabs through AddText. WithoutAccessMarks
 * is applied only to controls that draw "&" as an underline.
 */
#include "support/HeldTexts.h"

#include "classlib/StatusBar.h"
#include "classlib/StdCtrls.h"
#include "support/WindowText.h"

#include <commctrl.h>

#include <functional>

namespace {

// An item text that a control copies into a buffer of the caller's.
template <class Message> std::wstring ItemText(Message read) {
    // Only the first 511 characters of an item, plus the terminator, fit this buffer.
    std::wstring text(512, L'\0');
    read(text.data(), static_cast<int>(text.size()));
    // Trimming at the first null leaves just the copied text; a buffer the control never wrote to
    // gives an empty string.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

RECT ClientOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

bool InView(HWND window, const RECT &item) {
    const RECT client = ClientOf(window);
    RECT common;
    // Any overlap counts, so a row that the client edge cuts partly is still in view.
    return IntersectRect(&common, &item, &client) != FALSE;
}

void AddText(std::vector<std::wstring> &texts, std::wstring text) {
    // Empty texts, and texts of only spaces and tabs, are dropped, so a blank caption adds nothing
    // to the list.
    if (text.find_first_not_of(L" \t") != std::wstring::npos) texts.push_back(std::move(text));
}

std::vector<std::wstring> StaticTexts(HWND window) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // Masking with SS_TYPEMASK isolates the static's type; only the text-drawing types fall
    // through to the read.
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
    case SS_OWNERDRAW:
        break;
    default:
        return {}; // an image, a frame or a rectangle
    }
    const std::wstring text = WindowText(window);
    std::vector<std::wstring> texts;
    // With SS_NOPREFIX the static draws "&" as it is, so the text is kept whole.
    AddText(texts, (style & SS_NOPREFIX) ? text : WithoutAccessMarks(text));
    return texts;
}

std::vector<std::wstring> ButtonTexts(HWND window) {
    // A button with BS_BITMAP or BS_ICON shows its image, not its caption.
    if (GetWindowLongW(window, GWL_STYLE) & (BS_BITMAP | BS_ICON)) return {};
    std::vector<std::wstring> texts;
    AddText(texts, WithoutAccessMarks(WindowText(window)));
    return texts;
}

// A masked edit shows its mask, a drop-down combo box its edit: neither holds what it shows.
std::vector<std::wstring> EditTexts(HWND window) {
    // A nonzero password character means the edit draws mask characters in place of its text.
    if (SendMessageW(window, EM_GETPASSWORDCHAR, 0, 0)) return {};
    std::vector<std::wstring> texts;
    AddText(texts, WindowText(window));
    return texts;
}

std::vector<std::wstring> ComboTexts(HWND window) {
    // The low two style bits are the combo type; only CBS_DROPDOWNLIST passes.
    if ((GetWindowLongW(window, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) return {};
    const LRESULT chosen = SendMessageW(window, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives a negative CB_ERR when no item is chosen.
    if (chosen < 0) return {};
    const LRESULT length = SendMessageW(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0);
    if (length <= 0) return {};
    // One extra character holds the terminator that CB_GETLBTEXT writes; the resize afterwards
    // drops it.
    std::wstring item(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(chosen),
                 reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<size_t>(length));
    std::vector<std::wstring> texts;
    AddText(texts, item);
    return texts;
}

std::vector<std::wstring> ListBoxTexts(HWND window) {
    std::vector<std::wstring> texts;
    const auto count = static_cast<int>(SendMessageW(window, LB_GETCOUNT, 0, 0));
    // Rows run downward from the top index, so the first row outside the client area ends the
    // scan.
    for (auto i = static_cast<int>(SendMessageW(window, LB_GETTOPINDEX, 0, 0)); i < count; ++i) {
        RECT item{};
        SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
        if (!InView(window, item)) break;
        const LRESULT length = SendMessageW(window, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // Rows with no text, or a failed length query, are skipped.
        if (length <= 0) continue;
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        AddText(texts, text);
    }
    return texts;
}

std::vector<std::wstring> ListViewTexts(HWND window) {
    std::vector<std::wstring> texts;
    HWND header = ListView_GetHeader(window);
    const bool report = (GetWindowLongW(window, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT;
    // Outside report view, only column 0 (the item label) is read; in report view, each header
    // column is read as a subitem.
    const int columns = report && header ? Header_GetItemCount(header) : 1;
    const int count = ListView_GetItemCount(window);
    for (int i = report ? ListView_GetTopIndex(window) : 0; i < count; ++i) {
        RECT item{};
        ListView_GetItemRect(window, i, &item, LVIR_BOUNDS);
        // In report view rows are stacked from the top, so the first one out of view ends the
        // scan; in the other views items can lie anywhere, so each one is tested.
        if (!InView(window, item)) {
            if (report) break;
            continue;
        }
        for (int column = 0; column < columns; ++column)
            AddText(texts, ItemText([&](wchar_t *buffer, int size) {
                        ListView_GetItemText(window, i, column, buffer, size);
                    }));
    }
    return texts;
}

std::vector<std::wstring> HeaderTexts(HWND window) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < Header_GetItemCount(window); ++i)
        AddText(texts, ItemText([&](wchar_t *buffer, int size) {
                    HDITEMW item{};
                    item.mask = HDI_TEXT;
                    item.pszText = buffer;
                    item.cchTextMax = size;
                    Header_GetItem(window, i, &item);
                }));
    return texts;
}

std::vector<std::wstring> TabTexts(HWND window) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < TabCtrl_GetItemCount(window); ++i)
        AddText(texts, WithoutAccessMarks(ItemText([&](wchar_t *buffer, int size) {
                    TCITEMW item{};
                    item.mask = TCIF_TEXT;
                    item.pszText = buffer;
                    item.cchTextMax = size;
                    TabCtrl_GetItem(window, i, &item);
                })));
    return texts;
}

std::vector<std::wstring> StatusTexts(HWND window) {
    std::vector<std::wstring> texts;
    // Ours gives the system its texts as they fit: it holds them whole.
    if (auto *bar = dynamic_cast<TStatusBar *>(TWinControl::FindControl(window))) {
        // A bar with no panels shows its simple text, just as a bar in simple mode does.
        if (bar->SimplePanel() || bar->Panels().Count() == 0)
            AddText(texts, bar->SimpleText());
        else
            for (int i = 0; i < bar->Panels().Count(); ++i)
                AddText(texts, bar->Panels().Items(i)->Text());
        return texts;
    }
    const bool simple = SendMessageW(window, SB_ISSIMPLE, 0, 0) != 0;
    // A simple bar has a single part, addressed by SB_SIMPLEID rather than by an index.
    const int parts = simple ? 1 : static_cast<int>(SendMessageW(window, SB_GETPARTS, 0, 0));
    for (int i = 0; i < parts; ++i) {
        const WPARAM part = simple ? SB_SIMPLEID : static_cast<WPARAM>(i);
        // The length is in the low word of the result; the high word holds drawing flags.
        const auto length = LOWORD(SendMessageW(window, SB_GETTEXTLENGTHW, part, 0));
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(window, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
        text.resize(length);
        AddText(texts, text);
    }
    return texts;
}

// A tool bar with no rows of text shows its buttons' texts only as tips.
std::vector<std::wstring> ToolBarTexts(HWND window) {
    std::vector<std::wstring> texts;
    if (SendMessageW(window, TB_GETTEXTROWS, 0, 0) == 0) return texts;
    const auto count = static_cast<int>(SendMessageW(window, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(window, TB_GETBUTTON, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&button));
        // Separators have no text. TB_GETBUTTONTEXTW takes the command id, not the button's index.
        if (button.fsStyle & BTNS_SEP) continue;
        const LRESULT length =
            SendMessageW(window, TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand), 0);
        if (length <= 0) continue;
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(window, TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        AddText(texts, WithoutAccessMarks(text));
    }
    return texts;
}

std::vector<std::wstring> TreeTexts(HWND window) {
    std::vector<std::wstring> texts;
    // Walks the expanded items from the first one shown. Passing TRUE asks for the text rectangle
    // only; an item with no rectangle, or one outside the client area, ends the walk.
    for (HTREEITEM node = TreeView_GetFirstVisible(window); node;
         node = TreeView_GetNextVisible(window, node)) {
        RECT item{};
        if (!TreeView_GetItemRect(window, node, &item, TRUE) || !InView(window, item)) break;
        AddText(texts, ItemText([&](wchar_t *buffer, int size) {
                    TVITEMW data{};
                    data.mask = TVIF_TEXT;
                    data.hItem = node;
                    data.pszText = buffer;
                    data.cchTextMax = size;
                    TreeView_GetItem(window, &data);
                }));
    }
    return texts;
}

// The key a hot-key control shows, by the name the system gives its key.
std::vector<std::wstring> HotKeyTexts(HWND window) {
    // The low byte of the low word is the virtual key; the modifier flags in the next byte are not
    // used.
    const auto key = LOBYTE(LOWORD(SendMessageW(window, HKM_GETHOTKEY, 0, 0)));
    if (!key) return {};
    wchar_t name[64] = L"";
    // GetKeyNameTextW wants a scan code in bits 16 to 23 of its argument, so the virtual key is
    // mapped to a scan code and shifted there.
    GetKeyNameTextW(static_cast<LONG>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16, name, 64);
    return {name};
}

std::vector<std::wstring> WholeText(HWND window) {
    std::vector<std::wstring> texts;
    AddText(texts, WindowText(window));
    return texts;
}

// For the table's controls that draw no text of their own.
std::vector<std::wstring> NoText(HWND) {
    return {};
}

struct TClassTexts {
    const wchar_t *Class;
    std::function<std::vector<std::wstring>(HWND)> Read;
};

// The system's controls, by their window class.
const TClassTexts SystemClasses[] = {
    {WC_STATICW, StaticTexts},       {WC_BUTTONW, ButtonTexts},
    {WC_EDITW, EditTexts},           {WC_COMBOBOXW, ComboTexts},
    {WC_LISTBOXW, ListBoxTexts},     {WC_LISTVIEWW, ListViewTexts},
    {WC_HEADERW, HeaderTexts},       {WC_TABCONTROLW, TabTexts},
    {STATUSCLASSNAMEW, StatusTexts}, {TOOLBARCLASSNAMEW, ToolBarTexts},
    {WC_TREEVIEWW, TreeTexts},       {DATETIMEPICK_CLASSW, WholeText},
    {HOTKEY_CLASSW, HotKeyTexts},    {L"RichEdit20W", WholeText},
    {L"RICHEDIT50W", WholeText},     {UPDOWN_CLASSW, NoText},
    {PROGRESS_CLASSW, NoText},       {TRACKBAR_CLASSW, NoText},
    {WC_SCROLLBARW, NoText},
};

} // namespace

std::wstring WithoutAccessMarks(const std::wstring &caption) {
    std::wstring shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        // A "&" followed by any character skips to that character and keeps it, so "&&" gives "&"
        // and "&E" gives "E". A "&" at the very end is dropped. For example, "Save && &Exit&"
        // gives "Save & Exit".
        if (caption[i] == L'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == L'&')
            continue;
        shown += caption[i];
    }
    return shown;
}

std::vector<std::wstring> HeldTexts(HWND window) {
    // A window's own text is its title, which the system draws on its frame.
    if (!(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) return {};
    // The system table is searched first, so a window whose class is in it is read as that class.
    for (const TClassTexts &kind : SystemClasses)
        if (IsWindowClass(window, kind.Class)) return kind.Read(window);
    // Ours: a control that paints itself shows its caption; a container does not.
    if (TWinControl *control = TWinControl::FindControl(window)) {
        std::vector<std::wstring> texts;
        if (dynamic_cast<TCustomControl *>(control))
            AddText(texts, WithoutAccessMarks(WindowText(window)));
        return texts;
    }
    // A child found neither in the table nor among the library's controls gives its whole window
    // text.
    return WholeText(window);
}
