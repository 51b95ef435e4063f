// Help topic references: hints and help texts may name a help topic instead of holding text.
#pragma once

#include <string>

// "!App" alone or followed by "." and a topic path ("!App.Dialogs.Options"), the prefix in any
// letter case.
bool IsHelpTopicRef(const std::wstring &text);
