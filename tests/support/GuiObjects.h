// Counts of the GDI and USER objects the test process holds, for leak checks around code that
// makes and frees windows, bitmaps, icons and image lists.
#pragma once

struct TGuiObjectCounts {
    int Gdi = 0;
    int User = 0;
};

// GetGuiResources where the system answers it. Wine's always answers 0: there the process's
// bitmaps, brushes, fonts, DCs, icons, menus and windows are counted by looking at every
// handle slot (a handle of 16 bits reaches the object in its slot, whatever its generation),
// and windows by enumerating them.
TGuiObjectCounts GuiObjectCounts();

// A leak in the code under test adds at least one object per round. Wine itself now and then
// makes an object or two of its own while a loaded machine runs the rounds (a bitmap of a theme
// part, a tool tip under the mouse) and keeps it, so a few objects more are not a leak. Fails the
// calling test when either count grew by more than that; the rounds must outnumber it.
void ExpectNoGuiObjectLeft(const TGuiObjectCounts &before, const TGuiObjectCounts &after,
                           int rounds);
