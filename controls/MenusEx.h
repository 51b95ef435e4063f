// The program's menu functions: shortcut values with the Win key, the popup menu with a help
// topic reference, copies of menu trees and closing the menus that are open.
#pragma once

#include "classlib/Menus.h"

#include <string>

// The values carry Win ($1000) beside Shift ($2000), Ctrl ($4000) and Alt ($8000); the key
// is bits 0-11. These are the class library's shortcut routines, which know the Win bit.
TShortCut ShortCutWithWin(WORD key, TShiftState shift); // 0 for a key above 255
void ShortCutToKeyWithWin(TShortCut shortCut, WORD &key, TShiftState &shift);
std::wstring ShortCutToTextWithWin(TShortCut shortCut); // "Ctrl+Alt+Win+F5"; empty: no name
TShortCut TextToShortCutWithWin(const std::wstring &text);

// A popup menu with a help topic reference ("!App...") for items without one of their own.
class TMyPopupMenu : public TPopupMenu {
    DECLARE_CLASS_INFO
public:
    using TPopupMenu::TPopupMenu;
    const std::wstring &HelpContextEx() const { return FHelpContextEx; }
    void SetHelpContextEx(const std::wstring &value) { FHelpContextEx = value; }

private:
    std::wstring FHelpContextEx;
};

// Appends to target a copy of every item under source, with its properties, action, click
// handler and submenu. A copy that fails is freed and the error passed on.
void CopyMenuItems(TMenuItem *target, const TMenuItem *source);
// Closes the open menus: WM_CANCELMODE, sent or posted, to the owner window of the popup menus
// and then to window (which may be nullptr).
void CancelMenuModes(HWND window, bool send);

// "RemoveReopenItem=File %s does not exist. Remove it from the reopen list?"
extern const wchar_t *const RemoveReopenItemText;
