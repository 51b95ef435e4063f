// Image lists filled from the program's icon resources: each resource becomes an item titled
// with its name in lower case ("KEYS" -> "keys"), so that pages and actions find it by title.
#pragma once

#include <initializer_list>

class TNewImageList;

// Appends one item per resource name; a name the program has no icon of keeps its place with a
// blank image. While the list's owner is being built (before its FinishLoad), the images are
// made when that build ends.
void AddResourceIcons(TNewImageList &list, std::initializer_list<const wchar_t *> names);
