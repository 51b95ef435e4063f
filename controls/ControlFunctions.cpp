#include "ControlFunctions.h"

#include "foundation/WindowUtils.h"

void EnableControl(TWinControl *control, bool enabled) {
    if (!control) return;
    control->SetEnabled(enabled);
    control->SetColor(enabled ? clWindow : clBtnFace);
}

void EnableControlWithColor(TWinControl *control, bool enabled) {
    EnableControl(control, enabled);
}

bool IsPrimaryMouseButtonDown() {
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
