// Stands in for a browser or another program that the tests start: writes its own command line,
// UTF-16 as received, to the file named by the variable ORVIX_CMDLINE_RECORD. The text goes to a
// side file first and is then renamed, so that a test never reads half of it. Then it sets the
// event named by ORVIX_CMDLINE_RECORDED, whether the writing worked or not, so that the test
// waits for the record itself instead of a time.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

int Record() {
    wchar_t target[1024];
    DWORD n = GetEnvironmentVariableW(L"ORVIX_CMDLINE_RECORD", target, 1024);
    if (n == 0 || n >= 1024) return 2;
    std::wstring part = std::wstring(target) + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    const wchar_t *line = GetCommandLineW();
    DWORD written = 0;
    BOOL ok = WriteFile(file, line, static_cast<DWORD>(wcslen(line) * sizeof(wchar_t)), &written,
                        nullptr);
    CloseHandle(file);
    if (!ok || !MoveFileExW(part.c_str(), target, MOVEFILE_REPLACE_EXISTING)) return 4;
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    const int result = Record();
    wchar_t name[256];
    DWORD n = GetEnvironmentVariableW(L"ORVIX_CMDLINE_RECORDED", name, 256);
    if (n > 0 && n < 256) {
        if (HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, name)) {
            SetEvent(done);
            CloseHandle(done);
        }
    }
    return result;
}
