// Reads a rich-text document as a reader does, for the tests of help text that comes from
// outside: its groups (every "{" and "}" outside escapes), where the document closes, the
// control words met, and the text shown with the bold and underline of each character.
#pragma once

#include <string>
#include <vector>

struct TRtfShownChar {
    wchar_t Char;
    bool Bold;
    bool Underline;
};

struct TRtfReading {
    // Empty when the document is sound: its first group opens at the start and closes at its
    // last character, no group closes before it is opened, and nothing makes a reader take
    // rich text for data ("\bin", "\uc", a Unicode character whose stand-in is no plain
    // character, "\'" without two hex digits, a backslash at the end).
    std::string Fault;
    std::vector<std::wstring> Words;  // control words, without their numbers
    std::vector<TRtfShownChar> Shown; // outside the font and colour tables

    std::wstring Text() const {
        std::wstring text;
        for (const TRtfShownChar &c : Shown)
            text += c.Char;
        return text;
    }
    bool HasWord(const std::wstring &word) const {
        for (const std::wstring &w : Words)
            if (w == word) return true;
        return false;
    }
    // The shown characters from the first occurrence of Part, or none.
    std::vector<TRtfShownChar> Find(const std::wstring &part) const {
        size_t at = Text().find(part);
        if (at == std::wstring::npos) return {};
        return {Shown.begin() + static_cast<std::ptrdiff_t>(at),
                Shown.begin() + static_cast<std::ptrdiff_t>(at + part.size())};
    }
};

inline TRtfReading ReadRtf(const std::wstring &rtf) {
    struct TState {
        bool Hidden = false, Bold = false, Underline = false;
        bool First = true; // nothing read in the group yet
    };
    TRtfReading r;
    std::vector<TState> groups;
    auto isLetter = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); };
    auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    auto isHex = [&](wchar_t c) {
        return isDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
    };
    auto fail = [&](const std::string &fault, size_t at) {
        if (r.Fault.empty()) r.Fault = fault + " at " + std::to_string(at);
    };
    auto show = [&](wchar_t c) {
        if (groups.empty() || groups.back().Hidden) return;
        r.Shown.push_back({c, groups.back().Bold, groups.back().Underline});
    };
    if (rtf.empty() || rtf[0] != L'{') fail("no opening group", 0);
    size_t i = 0;
    while (i < rtf.size()) {
        const wchar_t c = rtf[i];
        if (c == L'{') {
            groups.push_back(groups.empty() ? TState() : groups.back());
            groups.back().First = true;
            ++i;
            continue;
        }
        if (c == L'}') {
            if (groups.empty()) {
                fail("a group closes that never opened", i);
                ++i;
                continue;
            }
            groups.pop_back();
            if (groups.empty() && i + 1 != rtf.size()) fail("the document closes early", i);
            ++i;
            continue;
        }
        if (groups.empty()) {
            fail("text outside the document", i);
            ++i;
            continue;
        }
        const bool first = groups.back().First;
        groups.back().First = false;
        if (c == L'\r' || c == L'\n') {
            ++i;
        } else if (c != L'\\') {
            show(c);
            ++i;
        } else if (i + 1 == rtf.size()) {
            fail("a backslash ends the document", i);
            ++i;
        } else if (wchar_t next = rtf[i + 1]; next == L'\\' || next == L'{' || next == L'}') {
            show(next);
            i += 2;
        } else if (next == L'\'') {
            if (i + 3 < rtf.size() && isHex(rtf[i + 2]) && isHex(rtf[i + 3])) {
                show(static_cast<wchar_t>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16)));
            } else {
                fail("\\' without two hex digits", i);
            }
            i += 4;
        } else if (isLetter(next)) {
            size_t end = i + 1;
            while (end < rtf.size() && isLetter(rtf[end]))
                ++end;
            const std::wstring word = rtf.substr(i + 1, end - i - 1);
            size_t number = end;
            if (end < rtf.size() && rtf[end] == L'-') ++end;
            while (end < rtf.size() && isDigit(rtf[end]))
                ++end;
            const std::wstring parameter = rtf.substr(number, end - number);
            if (end < rtf.size() && rtf[end] == L' ') ++end;
            r.Words.push_back(word);
            TState &state = groups.back();
            if (word == L"bin" || word == L"uc") {
                fail("\\" + std::string(word.begin(), word.end()), i);
            } else if (word == L"u") {
                show(static_cast<wchar_t>(std::stol(parameter) & 0xFFFF));
                if (end >= rtf.size() || rtf[end] == L'\\' || rtf[end] == L'{' || rtf[end] == L'}')
                    fail("a Unicode character without a plain stand-in", i);
                else
                    ++end;
            } else if (word == L"par") {
                show(L'\r');
            } else if (word == L"line") {
                show(L'\v');
            } else if (word == L"tab") {
                show(L'\t');
            } else if (word == L"b") {
                state.Bold = parameter != L"0";
            } else if (word == L"ul") {
                state.Underline = parameter != L"0";
            } else if (word == L"ulnone") {
                state.Underline = false;
            } else if (first && (word == L"fonttbl" || word == L"colortbl")) {
                state.Hidden = true;
            }
            i = end;
        } else {
            if (next == L'*' && first) groups.back().Hidden = true;
            i += 2; // a control symbol
        }
    }
    if (!groups.empty()) fail("the document never closes", rtf.size());
    return r;
}
