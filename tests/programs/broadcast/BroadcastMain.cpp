// Broadcasts a system notification to every top-level window, as the system does:
//   broadcast display   a display-mode change (WM_DISPLAYCHANGE)
//   broadcast time      a change of the system time (WM_TIMECHANGE)
// Posted, so that no window of another program can keep it waiting.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t **argv) {
    if (argc != 2) return 2;
    if (std::wcscmp(argv[1], L"display") == 0)
        return PostMessageW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768)) ? 0 : 1;
    if (std::wcscmp(argv[1], L"time") == 0)
        return PostMessageW(HWND_BROADCAST, WM_TIMECHANGE, 0, 0) ? 0 : 1;
    return 2;
}
