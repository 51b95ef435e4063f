// Which addresses help text may turn into links, and what following a link may do.
#pragma once

#include <string>

// V when it begins (ignoring case) with "http://", "https://" or "mailto:"; "mailto:" + V when
// V contains "@"; empty otherwise.
std::wstring MakeHelpLink(const std::wstring &value);

enum THelpLinkAction {
    hlaNone,     // not followed
    hlaNavigate, // show the help topic named by target
    hlaOpenWeb,  // open target with the shell
};

// A link of the help text view: "help:" + topic navigates; only http, https and mailto
// addresses are opened; anything else (files, other schemes, blanks or quotes inside an
// address) is not followed. Target receives the topic name or the address.
THelpLinkAction ClassifyHelpLink(const std::wstring &link, std::wstring &target);
