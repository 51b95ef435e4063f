// Reads the text of a window of another program the ways any program can:
//   windowtext <window handle, decimal>
// asks for its length (WM_GETTEXTLENGTH), its text (WM_GETTEXT) and its first line
// (EM_GETLINE), prints what came back, and exits with the number of characters it got in all
// (so 0 when nothing was given away); 255 for a bad argument.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t **argv) {
    if (argc != 2) return 255;
    const auto window =
        reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(argv[1], nullptr, 10)));
    if (!IsWindow(window)) return 255;
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10000, &length);
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        10000, &copied);
    wchar_t line[256] = {};
    line[0] = 255; // the buffer's size in its first word
    DWORD_PTR lineLength = 0;
    SendMessageTimeoutW(window, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line), SMTO_ABORTIFHUNG,
                        10000, &lineLength);
    if (lineLength < 256) line[lineLength] = L'\0';
    std::wprintf(L"WM_GETTEXTLENGTH %u, WM_GETTEXT \"%ls\", EM_GETLINE \"%ls\"\n",
                 static_cast<unsigned>(length), text, lineLength ? line : L"");
    const DWORD_PTR total = length + std::wcslen(text) + (lineLength ? std::wcslen(line) : 0);
    return static_cast<int>(total < 254 ? total : 254);
}
