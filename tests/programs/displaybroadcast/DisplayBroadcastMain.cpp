// Broadcasts a display-mode change to every top-level window, as the system does when the
// resolution changes.
#include <windows.h>

int wmain() {
    DWORD_PTR result = 0;
    LRESULT ok = SendMessageTimeoutW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768),
                                     SMTO_ABORTIFHUNG | SMTO_NORMAL, 5000, &result);
    return ok ? 0 : 1;
}
