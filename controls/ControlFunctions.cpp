/*
 * Switches controls on and off together with a matching background colour, and lets a check box
 * govern everything inside a container. Also selects list items, and reads the mouse buttons while
 * honouring swapped buttons. Functions that take a control pointer do nothing when it is null.
 */
#include "ControlFunctions.h"

#include "classlib/Edits.h"
#include "classlib/Lists.h"
#include "classlib/StdCtrls.h"
#include "foundation/WindowUtils.h"

void EnableControl(TWinControl *control, bool enabled) {
    if (!control) return;
    control->SetEnabled(enabled);
    control->SetColor(enabled ? clWindow : clBtnFace);
}

void EnableControlWithColor(TWinControl *control, bool enabled) {
    EnableControl(control, enabled);
}

void EnableControlEx(TWinControl *control, bool enabled, bool asReadOnly) {
    auto *edit = dynamic_cast<TCustomEdit *>(control);
    // With a null or non-edit control, or without asReadOnly, the plain enable-and-colour path is
    // taken.
    if (!asReadOnly || !edit) return EnableControl(control, enabled);
    edit->SetReadOnly(!enabled);
    edit->SetColor(enabled ? clWindow : clBtnFace);
}

namespace {

// Works depth first: each child is switched, then its own children, so edits inside nested panels
// follow too. The excepted control is skipped together with everything inside it.
void EnableChildren(TWinControl *parent, const TWinControl *except, bool enabled) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TWinControl *control = parent->Controls(i);
        if (control == except) continue;
        // Only edits get the window or button-face colour; other controls keep their own colour.
        if (dynamic_cast<TCustomEdit *>(control))
            EnableControl(control, enabled);
        else
            control->SetEnabled(enabled);
        EnableChildren(control, except, enabled);
    }
}

} // namespace

void EnableControlsByCheckBox(TWinControl *container, TCheckBox *checkBox) {
    if (!container || !checkBox) return;
    EnableChildren(container, checkBox, checkBox->Checked());
}

void EnsureListBoxSelection(TCustomListControl *list) {
    if (list && list->ItemIndex() == -1) list->SetItemIndex(0);
}

void SelectListBoxItem(TCustomListControl *list, int index, TListOverflow overflow) {
    if (!list) return;
    const int count = list->Items().Count();
    // Example with count 5 and index 7: loLastItem gives 4, loFirstItem gives 0. With count 0 both
    // give an out-of-range index, so the selection is cleared with -1.
    if (index >= count) index = overflow == loLastItem ? count - 1 : 0;
    list->SetItemIndex(index >= 0 && index < count ? index : -1);
}

bool IsPrimaryMouseButtonDown() {
    // GetKeyState sets the high bit, making the value negative, while the key is down.
    return GetKeyState(MouseButtonsSwapped() ? VK_RBUTTON : VK_LBUTTON) < 0;
}

bool IsSecondaryMouseButtonDown() {
    return GetKeyState(MouseButtonsSwapped() ? VK_LBUTTON : VK_RBUTTON) < 0;
}

bool IsMiddleMouseButtonDown() {
    return GetKeyState(VK_MBUTTON) < 0;
}

bool IsAnyMouseButtonDown() {
    return IsPrimaryMouseButtonDown() || IsSecondaryMouseButtonDown() || IsMiddleMouseButtonDown();
}
