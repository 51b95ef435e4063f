// Keyboard shortcut values: a virtual key and its modifiers (Win among them) in 16 bits, their
// texts as menus show them ("Shift+Ctrl+F5", "Win+0"), and the shortcut of a key message.
#pragma once

#include "classlib/Controls.h"

#include <cstdint>
#include <string>

// Bits 0-11 hold the virtual key (only 0..255 are produced), the rest the modifiers.
using TShortCut = std::uint16_t;
constexpr TShortCut scNone = 0;
constexpr TShortCut scWin = 0x1000;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scKeyMask = 0x0FFF;

// The value of key with the modifiers of shift; 0 for a key above 255.
TShortCut ShortCut(WORD key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, WORD &key, TShiftState &shift);
// The name of a virtual key as shortcut texts write it: fixed English names for the common
// keys, digits for the keypad digits, F1..F24, else the system's name of the key; empty when
// the key has no name.
std::wstring KeyName(BYTE key);
// "Shift+", "Ctrl+", "Alt+", "Win+" (in that order, for the bits set) and the key's name;
// empty when the key (the low byte) has no name.
std::wstring ShortCutToText(TShortCut shortCut);
// The value of a text as ShortCutToText writes it. The prefixes may come in any order and
// letter case ("^" stands for "Ctrl+"); 0 when the rest names no key.
TShortCut TextToShortCut(const std::wstring &text);

// The shortcut a key-down message (WM_KEYDOWN, WM_SYSKEYDOWN) stands for, with the modifiers
// held as it is handled (KeyboardShiftState); the Win key never takes part.
TShortCut ShortCutOfKeyMessage(const MSG &msg);
