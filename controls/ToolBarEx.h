// The program's tool bar: its separators and drawing style follow the running system, tool tips
// that name a help topic are not shown, and combo boxes in the row are centred in their gaps.
#pragma once

#include "classlib/ToolBar.h"

class TToolBarEx : public TToolBar {
public:
    using TToolBar::TToolBar;

protected:
    // After the bar is built: the gradient only with more than 256 colours and visual styles;
    // dividers as the system draws them (Windows 95: separators become dividers; Vista and
    // later: dividers become separators).
    void Loaded() override;
    void GetButtonTip(TToolButton *button, std::wstring &tip) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};
