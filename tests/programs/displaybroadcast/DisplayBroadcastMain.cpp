// Broadcasts a display-mode change to every top-level window, as the system does when the
// resolution changes. Posted, so that no window of another program can keep it waiting.
#include <windows.h>

int wmain() {
    return PostMessageW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768)) ? 0 : 1;
}
