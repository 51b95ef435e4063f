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
