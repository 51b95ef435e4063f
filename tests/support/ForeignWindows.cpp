/*
 * Reads and drives windows it did not create, through their window handles and child enumeration
 * only. Captions are read with GetWindowTextW, and a child is matched by its caption with any "&"
 * taken out. The match is limited to the Button class for clicks and open to any class for
 * FindChild.
 */
#include "support/ForeignWindows.h"

#include <algorithm>
#include <iterator>

namespace {

std::wstring Caption(HWND window) {
    wchar_t text[512] = {};
    // A caption longer than 511 characters is cut short.
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return text;
}

BOOL CALLBACK AddChildText(HWND child, LPARAM param) {
    auto *texts = reinterpret_cast<std::wstring *>(param);
    *texts += L"\n" + Caption(child);
    return TRUE;
}

struct TButtonSearch {
    std::wstring Caption;
    HWND Found = nullptr;
    bool AnyClass = false;
};

BOOL CALLBACK FindButton(HWND child, LPARAM param) {
    auto *search = reinterpret_cast<TButtonSearch *>(param);
    wchar_t className[64] = {};
    GetClassNameW(child, className, static_cast<int>(std::size(className)));
    std::wstring caption = Caption(child);
    // Accelerator marks are dropped, so "&OK" matches "OK".
    caption.erase(std::remove(caption.begin(), caption.end(), L'&'), caption.end());
    // The class name is compared without regard to case. Returning FALSE stops the enumeration at
    // the first match, in enumeration order.
    if ((search->AnyClass || _wcsicmp(className, L"Button") == 0) && caption == search->Caption) {
        search->Found = child;
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::wstring WindowTexts(HWND window) {
    std::wstring texts = Caption(window);
    // EnumChildWindows visits descendants at every depth, not just direct children.
    EnumChildWindows(window, AddChildText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

HWND FindChild(HWND window, const std::wstring &caption) {
    TButtonSearch search{caption, nullptr, true};
    EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

bool ClickButton(HWND window, const std::wstring &caption) {
    TButtonSearch search{caption};
    EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&search));
    // Posted, so a click that opens a modal loop in the other process does not block this one.
    return search.Found && PostMessageW(search.Found, BM_CLICK, 0, 0);
}
