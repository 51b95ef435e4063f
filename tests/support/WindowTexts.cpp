/*
 * Gathers the readable texts a shown window presents: its caption, the top-level items of its menu
 * bar and the wording of each visible descendant. ShownTexts drives a TCollector. The collector
 * picks a reader for each control class: rich-edit paragraphs, tab, header, tree, tool-bar and
 * status-bar items, or the plain caption. Every string passes through ReadableText before it is
 * kept. Each kept text is labelled with the control that shows it, by class-library class and name
 * when a wrapping object exists. Edits, list boxes, list views, up-down and progress controls are
 * skipped.
 */
#include "WindowTexts.h"

#include "classlib/Controls.h"
#include "support/WindowText.h"

#include <commctrl.h>
#include <richedit.h>

#include <iterator>

namespace {

// A wrapped window is labelled by its class-library class, followed by a blank and the control's
// name when one is set. A window without a wrapping object falls back to its system class name.
std::wstring ControlOfText(HWND window) {
    if (TWinControl *control = TWinControl::FindControl(window))
        return control->Name().empty() ? control->ClassName()
                                       : control->ClassName() + L" " + control->Name();
    return WindowClassName(window);
}

// This matches every window class whose name begins with "RichEdit", compared case-insensitively,
// whatever follows.
bool IsRichEdit(HWND window) {
    const std::wstring cls = WindowClassName(window);
    return _wcsnicmp(cls.c_str(), L"RichEdit", 8) == 0;
}

class TCollector {
public:
    explicit TCollector(std::vector<TShownText> &texts) : FTexts(texts) {}

    // Texts that ReadableText leaves empty are dropped, such as a blank caption or one made only
    // of reading-order marks, so the list never holds empty entries.
    void Add(const std::wstring &text, const std::wstring &where) {
        std::wstring readable = ReadableText(text);
        if (!readable.empty()) FTexts.push_back({std::move(readable), where});
    }

    void Window(HWND window) {
        const std::wstring where = ControlOfText(window);
        // None of the text of these classes is collected.
        if (IsWindowClass(window, WC_EDITW) || IsWindowClass(window, WC_LISTVIEWW) ||
            IsWindowClass(window, WC_LISTBOXW) || IsWindowClass(window, L"msctls_updown32") ||
            IsWindowClass(window, L"msctls_progress32"))
            return;
        if (IsRichEdit(window))
            Paragraphs(window, where);
        else if (IsWindowClass(window, WC_TABCONTROLW))
            Tabs(window, where);
        else if (IsWindowClass(window, WC_HEADERW))
            Headers(window, where);
        else if (IsWindowClass(window, WC_TREEVIEWW))
            TreeRows(window, where);
        else if (IsWindowClass(window, TOOLBARCLASSNAMEW))
            ToolButtons(window, where);
        else if (IsWindowClass(window, STATUSCLASSNAMEW))
            Panels(window, where);
        else
            Add(WindowText(window), where);
    }

    // Only the top-level items are read; submenus are not opened. A tab separates an item's label
    // from its shortcut text, so only the part before it is kept. An item without a tab keeps all
    // of it, because find returns npos and substr takes the rest.
    void MenuBar(HMENU menu, const std::wstring &where) {
        const int count = GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            wchar_t text[256] = L"";
            if (GetMenuStringW(menu, static_cast<UINT>(i), text, static_cast<int>(std::size(text)),
                               MF_BYPOSITION)) {
                std::wstring item = text;
                Add(item.substr(0, item.find(L'\t')), where);
            }
        }
    }

private:
    // Text is split at each CR, LF and vertical tab on its own, so a CRLF pair yields an empty
    // piece, which Add drops. The loop runs while start <= size so that the last piece is visited.
    // For example, "a\r\nb" gives "a", "" and "b".
    void Paragraphs(HWND window, const std::wstring &where) {
        std::wstring text = WindowText(window);
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find_first_of(L"\r\n\v", start);
            if (end == std::wstring::npos) end = text.size();
            Add(text.substr(start, end - start), where);
            start = end + 1;
        }
    }

    // Each tab's text is copied into a 256-character buffer, and an item whose message fails is
    // skipped.
    void Tabs(HWND window, const std::wstring &where) {
        const int count = static_cast<int>(SendMessageW(window, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[256] = L"";
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = static_cast<int>(std::size(text));
            if (SendMessageW(window, TCM_GETITEMW, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(&item)))
                Add(text, where);
        }
    }

    void Headers(HWND window, const std::wstring &where) {
        const int count = static_cast<int>(SendMessageW(window, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[256] = L"";
            HDITEMW item{};
            item.mask = HDI_TEXT;
            item.pszText = text;
            item.cchTextMax = static_cast<int>(std::size(text));
            if (SendMessageW(window, HDM_GETITEMW, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(&item)))
                Add(text, where);
        }
    }

    void TreeRows(HWND window, const std::wstring &where) {
        auto next = [window](WPARAM how, HTREEITEM from) {
            return reinterpret_cast<HTREEITEM>(
                SendMessageW(window, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
        };
        // The walk starts at the topmost row in view and follows the next visible row each time,
        // so rows inside collapsed parents are never read.
        for (HTREEITEM row = next(TVGN_FIRSTVISIBLE, nullptr); row;
             row = next(TVGN_NEXTVISIBLE, row)) {
            wchar_t text[256] = L"";
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = row;
            item.pszText = text;
            item.cchTextMax = static_cast<int>(std::size(text));
            if (SendMessageW(window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
                Add(text, where);
        }
    }

    void ToolButtons(HWND window, const std::wstring &where) {
        const int count = static_cast<int>(SendMessageW(window, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TBBUTTON button{};
            if (!SendMessageW(window, TB_GETBUTTON, static_cast<WPARAM>(i),
                              reinterpret_cast<LPARAM>(&button)) ||
                (button.fsStyle & BTNS_SEP))
                continue;
            // The toolbar takes no buffer size: it is asked for the length first.
            const auto id = static_cast<WPARAM>(button.idCommand);
            const LRESULT length = SendMessageW(window, TB_GETBUTTONTEXTW, id, 0);
            // Zero or less means the button has no text, so no empty string is built.
            if (length <= 0) continue;
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            SendMessageW(window, TB_GETBUTTONTEXTW, id, reinterpret_cast<LPARAM>(text.data()));
            // This drops the extra slot that held the terminator.
            text.resize(static_cast<size_t>(length));
            Add(text, where);
        }
    }

    void Panels(HWND window, const std::wstring &where) {
        const int count = static_cast<int>(SendMessageW(window, SB_GETPARTS, 0, 0));
        for (int i = 0; i < count; ++i) {
            const LRESULT length =
                SendMessageW(window, SB_GETTEXTLENGTHW, static_cast<WPARAM>(i), 0);
            // Only the low word of SB_GETTEXTLENGTHW is the length; the high word describes how
            // the part is drawn.
            std::wstring text(static_cast<size_t>(LOWORD(length)) + 1, L'\0');
            SendMessageW(window, SB_GETTEXTW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(text.data()));
            // The text is cut at the first terminator rather than at the length first reported.
            text.resize(wcslen(text.c_str()));
            Add(text, where);
        }
    }

    std::vector<TShownText> &FTexts;
};

// EnumChildWindows visits every descendant, not only direct children. A window counts as visible
// only if it and all its ancestors are, so controls on hidden sheets are skipped. Returning TRUE
// keeps the enumeration going.
BOOL CALLBACK CollectChild(HWND child, LPARAM lp) {
    if (IsWindowVisible(child)) reinterpret_cast<TCollector *>(lp)->Window(child);
    return TRUE;
}

bool IsReadingMark(wchar_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::wstring ReadableText(const std::wstring &text) {
    std::wstring readable;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsReadingMark(text[i])) continue;
        // An "&" followed by anything is dropped and the next character is kept as it is. So "&&"
        // keeps one "&" and "&File" reads "File", while a lone "&" at the very end stays.
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        // Each CR or LF becomes one blank unless the text so far already ends in a blank. So
        // "a\r\nb" reads "a b": the CR adds the blank and the LF finds it already there.
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (readable.empty() || readable.back() != L' ') readable += L' ';
            continue;
        }
        readable += text[i];
    }
    const size_t first = readable.find_first_not_of(L" \t\r\n");
    // A text made only of blanks and breaks becomes empty.
    if (first == std::wstring::npos) return {};
    return readable.substr(first, readable.find_last_not_of(L" \t\r\n") - first + 1);
}

// The top window's own caption comes first, without a visibility check. Its menu bar follows,
// labelled "menu bar", and then its visible descendants in enumeration order.
std::vector<TShownText> ShownTexts(HWND top) {
    std::vector<TShownText> texts;
    TCollector collect(texts);
    collect.Add(WindowText(top), ControlOfText(top));
    if (HMENU bar = GetMenu(top)) collect.MenuBar(bar, L"menu bar");
    EnumChildWindows(top, CollectChild, reinterpret_cast<LPARAM>(&collect));
    return texts;
}
