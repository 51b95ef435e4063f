// The popup: a small borderless box at the point of the request that sizes itself to its
// text and goes on the next click, key or change of focus; F1 opens the window in its place.
#include "HelpViewForm.h"

#include "classlib/ExtCtrls.h"
#include "framework/HintHelpView.h"

// The popup's text needs Rect: the panel and the form fit around it, the form's top at the
// anchor and its middle under it, then the popup keeps to the screen and its top centre is the
// new anchor.
void THelpViewForm::PopupSizeChanged(const RECT &rect) {
    // Reports from before the form is shown come while the text is still being laid out.
    if (FHelpWindowMode || !FShowing) return;
    HintPanel->SetBounds(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    const int oldClientWidth = ClientWidth();
    SetClientWidth(HintPanel->Width());
    SetClientHeight(HintPanel->Height());
    SetBounds(FAnchor.x - oldClientWidth / 2, FAnchor.y, Width(), Height());
    FitToMonitor();
    FAnchor = {Left() + ClientWidth() / 2, Top()};
}

void THelpViewForm::FormKeyDown(TObject *, TKeyEventArgs &args) {
    if (FHelpWindowMode) return;
    switch (args.Key) {
    case VK_F1:
        if (!FHelpRequestIsWindow) PostMessageW(Handle(), WM_OPENHELPWINDOW, 0, 0);
        break;
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
        return; // a key held with another one
    default:
        ClosePopup();
        break;
    }
    args.Key = 0;
}

void THelpViewForm::ClosePopup() {
    if (!FHelpWindowMode && Visible()) Close();
}
