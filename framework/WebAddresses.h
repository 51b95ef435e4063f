// The addresses the program's web commands open, and the kinds of address they may open: web
// pages and mail messages only, never a file or a program, whatever a setting holds.
#pragma once

#include <string>

// "http://", "https://" or "mailto:" (letter case ignored) followed by more.
bool IsWebOrMailAddress(const std::wstring &address);
// The product web site's page of further languages ("/language/"); empty while the product has
// no web site.
std::wstring GetLanguagesPageURL();
// The newsletter page of the product's web site ("/newsletter/"); empty while it has none.
std::wstring GetNewsletterPageURL();
// The support mailbox; empty while the product has none.
std::wstring SupportMailAddress();
