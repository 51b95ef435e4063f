#include "HelpLinks.h"

#include "HelpTopics.h"

namespace {

const wchar_t *const WebSchemes[] = {L"http://", L"https://", L"mailto:"};

// The length of the web scheme that link begins with, 0 when none.
size_t WebSchemeLength(const std::wstring &link) {
    for (const wchar_t *scheme : WebSchemes)
        if (StartsWithHelpName(link, scheme)) return std::wstring(scheme).size();
    return 0;
}

} // namespace

std::wstring MakeHelpLink(const std::wstring &value) {
    if (WebSchemeLength(value) > 0) return value;
    if (value.find(L'@') != std::wstring::npos) return L"mailto:" + value;
    return {};
}

THelpLinkAction ClassifyHelpLink(const std::wstring &link, std::wstring &target) {
    target.clear();
    if (StartsWithHelpName(link, L"help:")) {
        if (link.size() == 5) return hlaNone;
        target = link.substr(5);
        return hlaNavigate;
    }
    size_t scheme = WebSchemeLength(link);
    if (scheme == 0 || link.size() == scheme) return hlaNone;
    // The address goes to the shell and on to a browser's command line: nothing in it may end
    // a quoted argument or a line.
    for (wchar_t c : link)
        if (c <= L' ' || c == 0x7F || c == L'"') return hlaNone;
    target = link;
    return hlaOpenWeb;
}
