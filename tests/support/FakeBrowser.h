// A stand-in browser for the link tests: the recording program registered as the "open" command
// of "http" (and of a file type reached through an extension) under the user's own classes, and
// removed again at the end. The command names the program through a variable, as registered
// commands often do.
#pragma once

#include "classlib/Handles.h"
#include "foundation/FileUtils.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>
#include <vector>

inline std::vector<std::wstring> SplitCommandLine(const std::wstring &commandLine) {
    int count = 0;
    LPWSTR *argv = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> args(argv, argv + (argv ? count : 0));
    LocalFree(argv);
    return args;
}

inline void SetVariable(const wchar_t *name, const std::wstring &value) {
    SetEnvironmentVariableW(name, value.c_str());
}

class TFakeBrowser {
public:
    TFakeBrowser() {
        SetVariable(L"ORVIX_LINKS_PROGRAMS", BuildPath("tests/programs"));
        SetVariable(L"ORVIX_CMDLINE_RECORD", FRecord);
        EXPECT_FALSE(KeyExists(L"Software\\Classes\\http")) << "the user's classes are in use";
        const std::wstring command = L"\"%ORVIX_LINKS_PROGRAMS%\\cmdlinerecorder.exe\" \"%1\"";
        SetDefault(L"Software\\Classes\\http\\shell\\open\\command", command);
        SetDefault(L"Software\\Classes\\.orvixdoc", L"OrvixTest.Document");
        SetDefault(L"Software\\Classes\\OrvixTest.Document\\shell\\open\\command", command);
    }
    ~TFakeBrowser() {
        for (const wchar_t *key : {L"Software\\Classes\\http", L"Software\\Classes\\.orvixdoc",
                                   L"Software\\Classes\\OrvixTest.Document"})
            RegDeleteTreeW(HKEY_CURRENT_USER, key);
    }
    TFakeBrowser(const TFakeBrowser &) = delete;
    TFakeBrowser &operator=(const TFakeBrowser &) = delete;

    // The arguments the program received on its next start (none when it did not start).
    std::vector<std::wstring> NextArguments() {
        for (int waited = 0; waited < 15000 && !FileExists(FRecord); waited += 20)
            Sleep(20);
        if (!FileExists(FRecord)) return {};
        std::string bytes = ReadFileBytes(FRecord);
        DeleteFileW(FRecord.c_str());
        return SplitCommandLine(std::wstring(reinterpret_cast<const wchar_t *>(bytes.data()),
                                             bytes.size() / sizeof(wchar_t)));
    }
    std::wstring Program() const { return BuildPath("tests/programs/cmdlinerecorder.exe"); }

private:
    static bool KeyExists(const wchar_t *key) {
        TRegKey h;
        return RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, h.Put()) == ERROR_SUCCESS;
    }
    static void SetDefault(const std::wstring &key, const std::wstring &value) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, REG_SZ, value.c_str(),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    TTempDir FDir;
    std::wstring FRecord = FDir.File(L"cmdline.txt");
};
