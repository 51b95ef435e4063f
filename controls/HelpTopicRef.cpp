/*
 * Tells whether a text is a help topic reference: "!App" in any letter case, alone or followed by
 * a dot.
 */
#include "HelpTopicRef.h"

#include "classlib/SysUtils.h"

bool IsHelpTopicRef(const std::wstring &text) {
    const std::wstring prefix = L"!App";
    if (text.size() < prefix.size() || !SameText(text.substr(0, prefix.size()), prefix))
        return false;
    return text.size() == prefix.size() || text[prefix.size()] == L'.';
}
