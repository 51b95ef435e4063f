// Whether a text that a window shows is wording, which a translation changes, or something that
// every language shows as it is. The picture run lists the wording that a translated picture
// still shows in English.
#pragma once

#include <string>

// False for a text without letters, and for one whose every blank-separated word is a name
// (the product, its maker, a protocol, an acronym), a number or a measure ("100ms", "1/10s"),
// a unit beside a number ("12 ms"), a host name, address, path, file name or pattern, or a key
// name ("Ctrl+Shift+S", "Alt +"). One plain word makes it wording: a sentence that holds a
// path is.
bool IsWording(const std::wstring &text);
