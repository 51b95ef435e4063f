#include "Clipboard.h"

#include "classlib/Application.h"

#include <algorithm>
#include <cstring>

// Opens the clipboard for a scope. Another program may hold it for a moment, so opening is
// tried a few times before giving up.
class TClipboard::TOpen {
public:
    TOpen() {
        HWND owner = Application->Handle();
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (OpenClipboard(owner)) return;
            Sleep(20);
        }
        throw EClipboardException(L"Cannot open clipboard");
    }
    ~TOpen() { CloseClipboard(); }
    TOpen(const TOpen &) = delete;
    TOpen &operator=(const TOpen &) = delete;
};

std::wstring TClipboard::AsText() {
    TOpen open;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return L"";
    auto *text = static_cast<const wchar_t *>(GlobalLock(data));
    if (!text) return L"";
    // Another program wrote this block: read no further than its size, zero or not.
    size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    std::wstring result(text, std::find(text, text + capacity, L'\0'));
    GlobalUnlock(data);
    return result;
}

void TClipboard::SetAsText(const std::wstring &text) {
    TOpen open;
    EmptyClipboard();
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void *memory = data ? GlobalLock(data) : nullptr;
    if (!memory) {
        if (data) GlobalFree(data);
        throw EClipboardException(L"Cannot copy the text to the clipboard");
    }
    std::memcpy(memory, text.c_str(), bytes);
    GlobalUnlock(data);
    // The clipboard owns the block once it is set; until then it is ours to free.
    if (!SetClipboardData(CF_UNICODETEXT, data)) {
        GlobalFree(data);
        throw EClipboardException(L"Cannot copy the text to the clipboard");
    }
}

void TClipboard::Clear() {
    TOpen open;
    EmptyClipboard();
}

TClipboard &Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}
