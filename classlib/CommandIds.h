// Command ids of menu items and control windows, from one pool for the whole program.
#pragma once

#include <windows.h>

// Ids below 100 are never given out: the dialog manager sends IDOK (1) for Enter and IDCANCEL
// (2) for Esc, and message boxes use the ids up to IDCONTINUE (11); a menu command with such an
// id would be taken for a key. Ids from 0xF000 up belong to the system menu (SC_*). Everything
// stays within the 16 bits that WM_COMMAND and DM_GETDEFID carry.
constexpr UINT FirstCommandId = 100;
constexpr UINT LastCommandId = 0xEFFF;

// An id that no one else holds until it is released. Ids go round the range, so a released id
// comes back only after all the others; raises Exception when every id is held.
UINT AllocateCommandId();
// Gives an id back; ids outside the range or not held are ignored.
void ReleaseCommandId(UINT id) noexcept;
