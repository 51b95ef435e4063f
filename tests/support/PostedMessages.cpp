/*
 * Each helper posts to the window, then runs ProcessMessages so the posted input is handled before
 * returning.
 */
#include "support/PostedMessages.h"

#include "classlib/Application.h"
#include "support/GuiInput.h"

void PostAndHandle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageW(window, message, wParam, lParam);
    Application->ProcessMessages();
}

void PostClickAndHandle(HWND window, POINT point, bool right) {
    PostClick(window, point, right);
    Application->ProcessMessages();
}
