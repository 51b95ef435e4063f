#include "support/DesktopScreenshot.h"

#include "support/Screenshot.h"

#include <windows.h>

#include <cstdlib>

namespace {

BOOL CALLBACK PaintNow(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // A window of another program has painted once it answers a message sent after the paint.
    DWORD_PTR answer = 0;
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 2000, &answer);
    return TRUE;
}

} // namespace

bool SaveDesktopScreenshot(const std::wstring &name) {
    const char *dir = std::getenv("ORVIX_SCREENSHOT_DIR");
    if (!dir || !*dir) return false;
    EnumWindows(PaintNow, 0);
    // Wine hands this thread's painting to the screen when the thread looks for messages.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    return SaveWindowScreenshot(GetDesktopWindow(), name);
}
