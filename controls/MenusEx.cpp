/*
 * Holds the reopen-list question text and the shortcut routines that know the Win key, which pass
 * straight to the class library's ShortCut, ShortCutToKey, ShortCutToText and TextToShortCut. It
 * also registers the popup menu's extra HelpContextEx string property, copies menu item trees
 * recursively, and closes open menus with WM_CANCELMODE. Copying walks the source depth first:
 * each item's properties go through CopyItem before its own children are copied under the new
 * item.
 */
#include "MenusEx.h"

#include "foundation/LanguageConsts.h"

#include <vector>

const wchar_t *const RemoveReopenItemText =
    L"RemoveReopenItem=File %s does not exist. Remove it from the reopen list?";

namespace {

// Unit start-up: the constant goes into the template language file in dump mode.
[[maybe_unused]] const bool Registered = [] {
    // Runs once during static initialisation, before any code of the program can ask for the
    // constant.
    if (IsDumpConstantsMode()) RegisterLanguageConstants({RemoveReopenItemText});
    return true;
}();

// Action is assigned before the other properties, so the values copied after it end up on the
// copy. Sub-items are not touched here; CopyMenuItems handles them.
void CopyItem(TMenuItem *copy, const TMenuItem *source) {
    copy->SetTag(source->Tag());
    copy->SetAction(source->Action());
    copy->SetAutoHotkeys(source->AutoHotkeys());
    copy->SetAutoLineReduction(source->AutoLineReduction());
    copy->SetBreak(source->Break());
    copy->SetCaption(source->Caption());
    copy->SetChecked(source->Checked());
    copy->SetSubMenuImages(source->SubMenuImages());
    copy->SetDefault(source->Default());
    copy->SetEnabled(source->Enabled());
    copy->SetGroupIndex(source->GroupIndex());
    copy->SetHelpContext(source->HelpContext());
    copy->SetHint(source->Hint());
    copy->SetImageIndex(source->ImageIndex());
    copy->SetRadioItem(source->RadioItem());
    copy->SetShortCut(source->ShortCut());
    copy->SetVisible(source->Visible());
    copy->SetAutoCheck(source->AutoCheck());
    copy->OnClick = source->OnClick;
}

} // namespace

TShortCut ShortCutWithWin(WORD key, TShiftState shift) {
    return ShortCut(key, shift);
}

void ShortCutToKeyWithWin(TShortCut shortCut, WORD &key, TShiftState &shift) {
    ShortCutToKey(shortCut, key, shift);
}

std::wstring ShortCutToTextWithWin(TShortCut shortCut) {
    return ShortCutToText(shortCut);
}

TShortCut TextToShortCutWithWin(const std::wstring &text) {
    return TextToShortCut(text);
}

const TClassInfo &TMyPopupMenu::StaticClassInfo() {
    // Built on first call and shared afterwards; adds the HelpContextEx string property to the
    // ones TPopupMenu already registers.
    static const TClassInfo info =
        TClassInfoBuilder<TMyPopupMenu>(L"TMyPopupMenu", TPopupMenu::StaticClassInfo())
            .String(L"HelpContextEx", &TMyPopupMenu::HelpContextEx, &TMyPopupMenu::SetHelpContextEx)
            .Build();
    return info;
}

// The source's items are listed first, so copying a tree into itself or into one of its own
// items ends.
void CopyMenuItems(TMenuItem *target, const TMenuItem *source) {
    std::vector<TMenuItem *> items;
    for (int i = 0; i < source->Count(); ++i)
        items.push_back(source->Items(i));
    for (const TMenuItem *item : items) {
        // The copy is owned by target from its creation, but it is added to target's item list
        // only after its own subtree is complete, and it is deleted if any step throws.
        auto *copy = new TMenuItem(target);
        try {
            CopyItem(copy, item);
            CopyMenuItems(copy, item);
            target->Add(copy);
        } catch (...) {
            delete copy;
            throw;
        }
    }
}

void CancelMenuModes(HWND window, bool send) {
    // The popup list window comes first, then window; a null handle in either place is skipped.
    // SendMessageW waits until the window has handled the cancel, while PostMessageW only queues
    // it.
    for (HWND wnd : {PopupListWindow(), window}) {
        if (!wnd) continue;
        if (send)
            SendMessageW(wnd, WM_CANCELMODE, 0, 0);
        else
            PostMessageW(wnd, WM_CANCELMODE, 0, 0);
    }
}
