// Links in help texts that name a topic of the program's own help.
#pragma once

#include <string>

// The text begins with "!App" (in any letter case) and ends there or goes on with "."
// ("!App.Options.General").
bool IsHelpTopicRef(const std::wstring &text);
