// What a link in a text points at, told by its prefix: a web page, a mail address, a file, a
// telephone number or another scheme. Decides which program a link is handed to.
#pragma once

#include <string>

// The order is the order in which the prefixes are checked; the values are stable.
enum TLinkKind {
    lkNone,        // no prefix: the shell
    lkHttp,        // "http://": the browser
    lkMailTo,      // "mailto:": the mail client
    lkFile,        // "file://": the shell, on the text after the prefix
    lkPhone,       // "phone:": the telephony call request
    lkFtp,         // "ftp://"
    lkTelnet,      // "telnet:"
    lkNews,        // "news:"
    lkHttps,       // "https://"
    lkOtherScheme, // letters followed by "://"
    lkAbout,       // "about:"
    lkRes,         // "res://"
};

// Letters, digits, "." and ! # $ % & ' * + - / = ? ^ _ ` { | } ~ and DEL.
bool IsMailAddressChar(wchar_t c);
// The first address in text: the longest runs of address characters before and after its first
// "@". True (target := local part "@" domain) when both runs are non-empty.
bool ParseMailAddress(const std::wstring &text, std::wstring &target);

// The kind of a link with the prefix it was recognised by (a known prefix in lower case, another
// scheme as written) and the target that goes with the prefix. "www." and
// "ftp." links get "http://" and "ftp://"; text around an "@" is a mail address. assumeWeb: a
// link of no kind is taken for a web address, except one with a non-letter before "://".
TLinkKind ClassifyLink(const std::wstring &link, std::wstring &prefix, std::wstring &target,
                       bool assumeWeb);
TLinkKind GetLinkKind(const std::wstring &link, std::wstring &target);
