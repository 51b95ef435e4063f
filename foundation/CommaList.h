// A stored value as a comma list of lines, and back: an item is quoted (inner quotes doubled)
// when it holds a blank, a control character, a quote or a comma; one empty line gives two quotes.
#pragma once

#include <string>
#include <vector>

std::vector<std::wstring> CommaListToLines(const std::wstring &value);
std::wstring LinesToCommaList(const std::vector<std::wstring> &lines);
