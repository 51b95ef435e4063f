/*
 * Adjusts the standard tool bar once it is loaded and on two calls. The drawing style and the
 * separator style are set from the system, tips that name a help topic are emptied, and
 * TB_GETITEMRECT results are narrowed for combo boxes.
 */
#include "ToolBarEx.h"

#include "classlib/Themes.h"
#include "controls/HelpTopicRef.h"
#include "foundation/SysInfo.h"
#include "foundation/WindowUtils.h"

void TToolBarEx::Loaded() {
    TToolBar::Loaded();
    if (DrawingStyle() == tbdsGradient && (GetScreenColorDepth() <= 8 || !ThemeServices::Enabled()))
        SetDrawingStyle(tbdsNormal);
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton *button = Buttons(i);
        if (IsWin95() && button->Style() == tbsSeparator)
            button->SetStyle(tbsDivider);
        else if (IsWinVistaOrLater() && button->Style() == tbsDivider)
            button->SetStyle(tbsSeparator);
    }
}

void TToolBarEx::GetButtonTip(TToolButton *button, std::wstring &tip) {
    TToolBar::GetButtonTip(button, tip);
    if (IsHelpTopicRef(tip)) tip.clear();
}

// A combo box in the row gets a gap as high as itself, centred in the button's height.
LRESULT TToolBarEx::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = TToolBar::WndProc(msg, wp, lp);
    // Only a successful TB_GETITEMRECT is changed; lp then points to the RECT the tool bar filled
    // in for button wp.
    if (msg != TB_GETITEMRECT || !result) return result;
    TToolButton *button = Buttons(static_cast<int>(wp));
    TWinControl *control = button ? button->Control() : nullptr;
    wchar_t className[32] = L"";
    if (!control || !control->HandleAllocated() ||
        !GetClassNameW(control->Handle(), className, 32) ||
        CompareStringOrdinal(className, -1, WC_COMBOBOXW, -1, TRUE) != CSTR_EQUAL)
        return result;
    auto *rect = reinterpret_cast<RECT *>(lp);
    RECT own;
    GetWindowRect(control->Handle(), &own);
    const int height = own.bottom - own.top;
    // A button rect 30 high with a combo box 22 high moves the top down by 4 and becomes 22 high.
    rect->top += (rect->bottom - rect->top - height) / 2;
    rect->bottom = rect->top + height;
    return result;
}
