/*
 * Converts between a list of strings and one comma-separated line, putting double quotes around
 * any item that holds blanks, quotes or commas and doubling the quotes inside it.
 */
#include "CommaList.h"

std::vector<std::wstring> CommaListToLines(const std::wstring &value) {
    std::vector<std::wstring> lines;
    const size_t n = value.size();
    // Blanks are characters 1 to space; NUL is not one, because a NUL at the start of an item ends
    // the list.
    auto isBlank = [&](size_t i) { return i < n && value[i] >= 1 && value[i] <= L' '; };
    size_t i = 0;
    while (isBlank(i))
        ++i;
    while (i < n && value[i] != L'\0') {
        std::wstring item;
        if (value[i] == L'"') {
            ++i;
            while (i < n) {
                if (value[i] == L'"') {
                    if (i + 1 < n && value[i + 1] == L'"') {
                        item += L'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += value[i++];
            }
        } else {
            size_t start = i;
            // An unquoted item ends at a blank as well as at a comma, so "a b" gives two items.
            while (i < n && value[i] > L' ' && value[i] != L',')
                ++i;
            item = value.substr(start, i - start);
        }
        lines.push_back(std::move(item));
        while (isBlank(i))
            ++i;
        if (i < n && value[i] == L',') {
            // A comma as the very last character adds an empty item, so "a," gives "a" and ""; a
            // comma followed only by blanks adds none.
            if (i + 1 == n) lines.emplace_back();
            do
                ++i;
            while (isBlank(i));
        }
    }
    return lines;
}

std::wstring LinesToCommaList(const std::vector<std::wstring> &lines) {
    // One empty line is written as "" because an empty result reads back as no items.
    if (lines.size() == 1 && lines[0].empty()) return L"\"\"";
    std::wstring result;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::wstring &line = lines[i];
        bool quote = false;
        for (wchar_t c : line)
            if (c <= L' ' || c == L'"' || c == L',') quote = true;
        if (i > 0) result += L',';
        if (!quote) {
            result += line;
            continue;
        }
        result += L'"';
        for (wchar_t c : line) {
            if (c == L'"') result += L'"';
            result += c;
        }
        result += L'"';
    }
    return result;
}
