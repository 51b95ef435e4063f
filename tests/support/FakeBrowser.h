// A stand-in browser and mail client for the link tests: the recording program registered as the
// "open" command of "http" and "mailto" (and of a file type reached through an extension) under
// the user's own classes, and removed again at the end. The command names the program through a
// variable, as registered commands often do. Nothing leaves the machine.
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
        SetVariable(L"ORVIX_CMDLINE_RECORDED", FRecordedName);
        for (const wchar_t *key : {L"Software\\Classes\\http", L"Software\\Classes\\mailto"})
            EXPECT_FALSE(KeyExists(key)) << "the user's classes are in use";
        const std::wstring command = L"\"%ORVIX_LINKS_PROGRAMS%\\cmdlinerecorder.exe\" \"%1\"";
        SetDefault(L"Software\\Classes\\http\\shell\\open\\command", command);
        SetDefault(L"Software\\Classes\\mailto\\shell\\open\\command", command);
        SetDefault(L"Software\\Classes\\.orvixdoc", L"OrvixTest.Document");
        SetDefault(L"Software\\Classes\\OrvixTest.Document\\shell\\open\\command", command);
        // Wine's shell reads mailto from the machine's classes only (its class view does not
        // merge the user's): the command there is swapped for the run and put back afterwards.
        FMachineMailCommand = ReadDefault(HKEY_CLASSES_ROOT, MailCommandKey);
        SetDefault(MailCommandKey, command, HKEY_CLASSES_ROOT);
    }
    ~TFakeBrowser() {
        for (const wchar_t *key :
             {L"Software\\Classes\\http", L"Software\\Classes\\mailto",
              L"Software\\Classes\\.orvixdoc", L"Software\\Classes\\OrvixTest.Document"})
            RegDeleteTreeW(HKEY_CURRENT_USER, key);
        if (FMachineMailCommand.empty())
            RegDeleteTreeW(HKEY_CLASSES_ROOT, MailCommandKey);
        else
            SetDefault(MailCommandKey, FMachineMailCommand, HKEY_CLASSES_ROOT);
    }
    TFakeBrowser(const TFakeBrowser &) = delete;
    TFakeBrowser &operator=(const TFakeBrowser &) = delete;

    // The arguments the program received on its next start (none when it did not start within
    // 15 seconds): the program sets the event once its record is in place.
    std::vector<std::wstring> NextArguments() {
        WaitForSingleObject(FRecorded.Get(), 15000);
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
    static std::wstring ReadDefault(HKEY root, const wchar_t *key) {
        wchar_t value[1024] = {};
        DWORD size = sizeof(value) - sizeof(wchar_t);
        if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, value, &size) !=
            ERROR_SUCCESS)
            return {};
        return value;
    }
    static void SetDefault(const std::wstring &key, const std::wstring &value,
                           HKEY root = HKEY_CURRENT_USER) {
        ASSERT_EQ(RegSetKeyValueW(root, key.c_str(), nullptr, REG_SZ, value.c_str(),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    static std::wstring UniqueEventName() {
        static int count = 0;
        return L"OrvixCmdLineRecorded." + std::to_wstring(GetCurrentProcessId()) + L"." +
               std::to_wstring(++count);
    }
    static constexpr const wchar_t *MailCommandKey = L"mailto\\shell\\open\\command";
    TTempDir FDir;
    std::wstring FRecord = FDir.File(L"cmdline.txt");
    std::wstring FRecordedName = UniqueEventName();
    THandle FRecorded{CreateEventW(nullptr, FALSE, FALSE, FRecordedName.c_str())};
    std::wstring FMachineMailCommand;
};
