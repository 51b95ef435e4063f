// Screen cursors of the program known by name: the list that gives each name its cursor id
// (256 + its place in the list), and the program's own cursors from its resources.
#pragma once

#include "classlib/Controls.h"

#include <string>

// The id of the first cursor registered under the name (ignoring case); -1 when none is.
TCursor FindNamedCursor(const std::wstring &name);
// Puts the cursor into the screen's cursor table under the next free id (256 + the number of
// names so far) and returns that id. The table does not free the cursor: give it a shared one.
TCursor RegisterNamedCursor(const std::wstring &name, HCURSOR cursor);
// The id of the name when it is registered; otherwise the cursor resource of the program's
// module is loaded and registered under the name. A missing resource registers no cursor: the
// id then shows the arrow.
TCursor LoadNamedCursor(const std::wstring &name, const std::wstring &resourceName);

// The program's cursors, loaded on first use: the hand over links ("URLHand") and the arrows
// of dragging, of dragging a copy and of dragging a link.
TCursor URLHandCursor();
TCursor OleDragCursor();
TCursor OleDragCopyCursor();
TCursor OleDragLinkCursor();
