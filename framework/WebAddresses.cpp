/*
 * Checks an address's scheme against a fixed list, and builds the product site's page addresses,
 * each empty when the product has no site.
 */
#include "WebAddresses.h"

#include "classlib/SysUtils.h"
#include "controls/WebLinks.h"

bool IsWebOrMailAddress(const std::wstring &address) {
    for (const wchar_t *scheme : {L"http://", L"https://", L"mailto:"}) {
        const size_t length = wcslen(scheme);
        if (address.size() > length && SameText(address.substr(0, length), scheme)) return true;
    }
    return false;
}

std::wstring GetLanguagesPageURL() {
    const std::wstring site = ProductWebSite();
    return site.empty() ? std::wstring() : site + L"/language/";
}

std::wstring GetNewsletterPageURL() {
    const std::wstring site = ProductWebSite();
    return site.empty() ? std::wstring() : site + L"/newsletter/";
}

std::wstring SupportMailAddress() {
    return {};
}
