#include "LinkKinds.h"

#include "classlib/SysUtils.h"

#include <cwchar>

namespace {

// The prefixes checked at the start of a link, in this order.
struct TPrefix {
    const wchar_t *Text;
    TLinkKind Kind;
};
// No prefix here is the start of another, so the table order never changes which kind matches.
constexpr TPrefix Prefixes[] = {
    {L"http://", lkHttp}, {L"mailto:", lkMailTo}, {L"file://", lkFile}, {L"phone:", lkPhone},
    {L"ftp://", lkFtp},   {L"telnet:", lkTelnet}, {L"news:", lkNews},   {L"https://", lkHttps},
    {L"about:", lkAbout}, {L"res://", lkRes},
};

bool StartsWithText(const std::wstring &s, const wchar_t *prefix) {
    size_t n = wcslen(prefix);
    return s.size() >= n && SameText(s.substr(0, n), prefix);
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

} // namespace

bool IsMailAddressChar(wchar_t c) {
    if (IsAsciiLetter(c) || (c >= L'0' && c <= L'9')) return true;
    // Besides letters and digits: DEL and the listed punctuation. The zero check is needed because
    // wcschr would otherwise match the string's terminating null.
    return c == 0x7F || (c != 0 && wcschr(L".!#$%&'*+-/=?^_`{|}~", c) != nullptr);
}

bool ParseMailAddress(const std::wstring &text, std::wstring &target) {
    size_t at = text.find(L'@');
    if (at == std::wstring::npos) return false;
    size_t end = at + 1;
    while (end < text.size() && IsMailAddressChar(text[end]))
        ++end;
    size_t start = at;
    while (start > 0 && IsMailAddressChar(text[start - 1]))
        --start;
    // Fails when either side of the "@" is empty, as in "@host" or "user@".
    if (start == at || end == at + 1) return false;
    target = text.substr(start, end - start);
    return true;
}

TLinkKind ClassifyLink(const std::wstring &link, std::wstring &prefix, std::wstring &target,
                       bool assumeWeb) {
    prefix.clear();
    target.clear();
    if (link.empty()) return lkNone;

    for (const TPrefix &p : Prefixes)
        if (StartsWithText(link, p.Text)) {
            prefix = p.Text;
            target = link.substr(prefix.size());
            return p.Kind;
        }

    TLinkKind kind = lkNone;
    size_t scheme = link.find(L"://");
    if (scheme != std::wstring::npos) {
        for (size_t i = 0; i < scheme; ++i)
            if (!IsAsciiLetter(link[i])) return lkNone;
        prefix = link.substr(0, scheme + 3);
        target = link.substr(scheme + 3);
        return lkOtherScheme;
    }
    if (StartsWithText(link, L"www.")) {
        prefix = L"http://";
        target = link;
        kind = lkHttp;
    } else if (StartsWithText(link, L"ftp.")) {
        prefix = L"ftp://";
        target = link;
        kind = lkFtp;
    } else if (link.find(L'@') != std::wstring::npos) {
        // When "mailto:" is there but no address follows it, no kind is set here; only assumeWeb
        // can still make the text a web link.
        size_t mailto = LowerCase(link).find(L"mailto:");
        if (mailto != std::wstring::npos) {
            if (ParseMailAddress(link.substr(mailto + 7), target)) {
                prefix = L"mailto:";
                kind = lkMailTo;
            }
        } else {
            // Without a parsable address, the whole text is still taken as the mail target.
            if (!ParseMailAddress(link, target)) target = link;
            prefix = L"mailto:";
            kind = lkMailTo;
        }
    }
    // Reached only when no scheme was found. GetLinkKind passes false, so for it unknown text
    // stays lkNone.
    if (kind == lkNone && assumeWeb) {
        prefix = L"http://";
        target = link;
        kind = lkHttp;
    }
    return kind;
}

TLinkKind GetLinkKind(const std::wstring &link, std::wstring &target) {
    std::wstring prefix;
    return ClassifyLink(link, prefix, target, false);
}
