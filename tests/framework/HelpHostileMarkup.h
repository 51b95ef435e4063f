// A language file whose help is hostile mark-up, close to the largest size a language file may
// have: one long paragraph of links and words, deep and unclosed conditions, lists of child links
// asked for again and again, a long alias chain, a large topic included many times, many links to a
// topic with a long title, and braces and backslashes where they do not belong. Its topics replace
// those of the program's help data module (component "ContextHelpEx1" of section "AppHelp").
#pragma once

#include <string>
#include <vector>

// The title of its main topic "App", and the topic that links to the long title.
inline const wchar_t *const HostileHelpTitle = L"Hostile help";

inline std::vector<std::wstring> HostileHelpLines() {
    auto repeat = [](const std::wstring &s, size_t n) {
        std::wstring r;
        r.reserve(s.size() * n);
        for (size_t i = 0; i < n; ++i)
            r += s;
        return r;
    };
    // First, and worst for the window: one paragraph that fills the topic's budget, holding as
    // many links as a text may show, in words that the control has to lay out.
    std::wstring longLine;
    for (int i = 0; i < 1000; ++i)
        longLine += L"{\\link App.C" + std::to_wstring(i) + L"} " + repeat(L"word ", 50);
    std::vector<std::wstring> lines = {
        L"[App]",
        HostileHelpTitle,
        L"Braces: {\\link a\\}b} and \\link {\\b x} and >data and \\\u00e9 and abc\\",
        longLine,
        repeat(L"{?!Nope ", 125000) + repeat(L"}", 125000),
        repeat(L">linkstochilds ", 20000),
        L"{\\link Al0} " + repeat(L">!Big ", 10000),
        repeat(L"{\\link T} ", 20000),
        repeat(L"{?!Nope x ", 40000),
    };
    for (int i = 0; i < 3000; ++i) {
        lines.push_back(L"[App.C" + std::to_wstring(i) + L"]");
        lines.push_back(L"Child " + std::to_wstring(i));
    }
    std::wstring chain = L"App.R";
    for (int i = 0; i < 300; ++i) {
        chain += L".a";
        lines.push_back(L"[" + chain + L"]");
        lines.push_back(L"Level " + std::to_wstring(i));
    }
    for (int i = 0; i < 20000; ++i) {
        lines.push_back(L"[Al" + std::to_wstring(i) + L"]");
        lines.push_back(L"!Al" + std::to_wstring(i + 1));
    }
    lines.insert(lines.end(),
                 {L"[Al20000]", L"End of the alias chain", L"[Big]", std::wstring(1100000, L'x'),
                  L"[T]", std::wstring(50000, L't'), L"[a}b]", L"Brace title"});
    return lines;
}

// The language file's bytes (UTF-8, all ASCII here).
inline std::string HostileLanguageFile() {
    std::string file = "[AppHelp]\r\nContextHelpEx1.AppHelp=";
    bool first = true;
    for (const std::wstring &line : HostileHelpLines()) {
        if (!first) file += ',';
        first = false;
        file += '"';
        for (wchar_t c : line) {
            if (c == L'"') file += '"';
            if (c < 128) {
                file += static_cast<char>(c);
            } else { // two bytes of UTF-8 are enough here
                file += static_cast<char>(0xC0 | (c >> 6));
                file += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        file += '"';
    }
    return file + "\r\n";
}
