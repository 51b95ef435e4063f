// Groups of controls switched on and off, list-box selections, and the mouse buttons held now.
#pragma once

#include "classlib/Controls.h"

class TCheckBox;
class TCustomListControl;

// Enabled, with the colour of a window that takes input (clWindow), or disabled with the
// colour of a button face (clBtnFace).
void EnableControl(TWinControl *control, bool enabled);
void EnableControlWithColor(TWinControl *control, bool enabled);
// As EnableControl; with asReadOnly an edit stays enabled and becomes read-only instead.
void EnableControlEx(TWinControl *control, bool enabled, bool asReadOnly);
// The controls inside the container follow the check box: enabled while it is checked. Edits
// take the colour too (EnableControl); the check box itself, and what it holds, stays as it is.
void EnableControlsByCheckBox(TWinControl *container, TCheckBox *checkBox);

// A list without a selection selects its first item.
void EnsureListBoxSelection(TCustomListControl *list);
// What an index at or past the end selects.
enum TListOverflow { loLastItem, loFirstItem };
// Selects the item at index (an index at or past the end goes to the last or the first item);
// nothing when the list is empty or the index is negative.
void SelectListBoxItem(TCustomListControl *list, int index, TListOverflow overflow);

// The mouse buttons as the user knows them: the primary one is the right button when the
// system swaps them.
bool IsPrimaryMouseButtonDown();
bool IsSecondaryMouseButtonDown();
bool IsMiddleMouseButtonDown();
bool IsAnyMouseButtonDown();
