// Groups of controls switched on and off, list-box selections, and the mouse buttons held now.
#pragma once

#include "classlib/Controls.h"

// Enabled, with the colour of a window that takes input (clWindow), or disabled with the
// colour of a button face (clBtnFace).
void EnableControl(TWinControl *control, bool enabled);
void EnableControlWithColor(TWinControl *control, bool enabled);

// The mouse buttons as the user knows them: the primary one is the right button when the
// system swaps them.
bool IsPrimaryMouseButtonDown();
bool IsSecondaryMouseButtonDown();
bool IsMiddleMouseButtonDown();
bool IsAnyMouseButtonDown();
