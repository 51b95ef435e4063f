/*
 * Opens files and URLs through the shell, finds a file type's verb command in the registry, and
 * starts programs from wide command lines with Windows-style quoting. BuildShellCommand puts an
 * argument into a registry command template through EscapeQuotedArgument, and RunShellCommand
 * hands the result to StartProcess. OpenURLInNewWindow chains these and falls back to ShellOpen.
 * The functions that start something show a wait cursor while they work.
 */
#include "ShellCommands.h"

#include "classlib/Handles.h"
#include "controls/WaitCursor.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtilsEx.h"

#include <shellapi.h>

namespace {

const wchar_t *OrNull(const std::wstring &s) {
    return s.empty() ? nullptr : s.c_str();
}

// Starts a process from a wide command line (an ANSI start would turn every character outside
// the code page into "?"). application: the program's full path, or none to take it from the
// command line.
bool StartProcess(const wchar_t *application, std::wstring commandLine, int showCmd) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(showCmd);
    PROCESS_INFORMATION pi{};
    // commandLine is taken by value because CreateProcessW may write into its command-line buffer.
    if (!CreateProcessW(application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi))
        return false;
    // Only success is reported; the started process is not waited for.
    THandle process(pi.hProcess), thread(pi.hThread);
    return true;
}

// The default value of a class key: the user's classes first, then the merged view (the same
// order the system uses; some systems do not merge the user's classes into the view).
std::wstring ReadClassesValue(const std::wstring &key) {
    std::wstring value = ReadRegistryPath(HKEY_CURRENT_USER, L"Software\\Classes\\" + key, L"");
    return value.empty() ? ReadRegistryPath(HKEY_CLASSES_ROOT, key, L"") : value;
}

std::wstring VerbCommandKey(const std::wstring &key, const std::wstring &verb) {
    return key + L"\\shell\\" + verb + L"\\command";
}

// Whether position pos of a command line lies between double quotes.
bool InsideQuotes(const std::wstring &commandLine, size_t pos) {
    bool inside = false;
    for (size_t i = 0; i < pos && i < commandLine.size(); ++i)
        if (commandLine[i] == L'"') inside = !inside;
    return inside;
}

} // namespace

bool ShellOpen(const std::wstring &fileOrURL, int showCmd) {
    return ShellOpenEx(fileOrURL, L"", L"", showCmd);
}

bool ShellOpenEx(const std::wstring &fileOrURL, const std::wstring &params, const std::wstring &dir,
                 int showCmd) {
    if (fileOrURL.empty()) return false;
    TWaitCursor wait;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The callers show their own message on failure.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = fileOrURL.c_str();
    info.lpParameters = OrNull(params);
    info.lpDirectory = OrNull(dir);
    info.nShow = showCmd;
    // SEE_MASK_NOASYNC makes ShellExecuteExW finish before it returns, so the wait cursor covers
    // the whole launch.
    return ShellExecuteExW(&info) != FALSE;
}

bool GetShellVerbCommand(const std::wstring &typeOrExtension, const std::wstring &verb,
                         std::wstring &command) {
    command.clear();
    try {
        // A ProgID such as http has its command directly; an extension first names its file type,
        // whose command is then read.
        command = ReadClassesValue(VerbCommandKey(typeOrExtension, verb));
        if (command.empty()) {
            std::wstring fileType = ReadClassesValue(typeOrExtension);
            if (!fileType.empty()) command = ReadClassesValue(VerbCommandKey(fileType, verb));
        }
    } catch (...) {
        command.clear();
    }
    return !command.empty();
}

std::wstring EscapeQuotedArgument(const std::wstring &argument, bool closingQuoteFollows) {
    std::wstring out;
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            // Backslashes before a quote are doubled, and one more escapes the quote: a\"b becomes
            // a\\\"b.
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        backslashes = 0;
        out += c;
    }
    out.append(closingQuoteFollows ? backslashes * 2 : backslashes, L'\\');
    return out;
}

std::wstring BuildShellCommand(const std::wstring &commandTemplate, const std::wstring &argument) {
    // Only the first %1 is filled in; without one, the quoted argument is appended.
    size_t pos = commandTemplate.find(L"%1");
    if (pos == std::wstring::npos)
        return ExpandEnvironmentStr(commandTemplate) + L" \"" +
               EscapeQuotedArgument(argument, true) + L"\"";
    // The two sides are expanded on their own, so that "%1" never joins a variable name.
    std::wstring head = ExpandEnvironmentStr(commandTemplate.substr(0, pos));
    std::wstring tail = ExpandEnvironmentStr(commandTemplate.substr(pos + 2));
    // A template that already quotes %1 gets the bare escaped argument. For "app.exe" "%1" the
    // head ends inside quotes; for app.exe %1 the quotes are added here.
    if (InsideQuotes(head, head.size()))
        return head + EscapeQuotedArgument(argument, !tail.empty() && tail[0] == L'"') + tail;
    return head + L"\"" + EscapeQuotedArgument(argument, true) + L"\"" + tail;
}

bool RunShellCommand(const std::wstring &commandTemplate, const std::wstring &argument,
                     int showCmd) {
    TWaitCursor wait;
    return StartProcess(nullptr, BuildShellCommand(commandTemplate, argument), showCmd);
}

bool OpenURLInNewWindow(const std::wstring &url, bool encode, int showCmd) {
    std::wstring command;
    // The first of these keys with an open command wins; GetShellVerbCommand clears command on
    // each miss.
    for (const wchar_t *key : {L"http", L".html", L".htm", L".url"})
        if (GetShellVerbCommand(key, L"open", command)) break;
    if (!command.empty() && RunShellCommand(command, encode ? UrlEncode(url) : url, showCmd))
        return true;
    // If no command is registered or it fails to start, the shell opens the URL instead.
    return ShellOpen(url, showCmd);
}

std::wstring ProgramPathInSystemFolder(const std::wstring &program) {
    // A name with a path separator or drive colon is used as given. A bare name is looked up only
    // in the system folder, and an unknown folder gives an empty path.
    if (program.find_first_of(L"\\/:") != std::wstring::npos) return program;
    std::wstring folder = GetSystemFolder();
    return folder.empty() ? std::wstring() : JoinPath(folder, program);
}

bool RunProgramWithFile(const std::wstring &program, const std::wstring &file, int showCmd) {
    TWaitCursor wait;
    std::wstring path = ProgramPathInSystemFolder(program);
    if (path.empty()) return false;
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!file.empty()) commandLine += L" \"" + EscapeQuotedArgument(file, true) + L"\"";
    // The full path is also passed as the application, so CreateProcessW does not search for the
    // program.
    return StartProcess(path.c_str(), commandLine, showCmd);
}

bool RunProgramWithParams(const std::wstring &program, const std::wstring &params, int showCmd) {
    TWaitCursor wait;
    std::wstring path = ProgramPathInSystemFolder(program);
    if (path.empty()) return false;
    std::wstring commandLine = L"\"" + path + L"\"";
    // Params go in as given; quoting them is up to the caller.
    if (!params.empty()) commandLine += L" " + params;
    return StartProcess(path.c_str(), commandLine, showCmd);
}

bool OpenInNotepad(const std::wstring &file, int showCmd) {
    // An empty file name fails without starting Notepad.
    return !file.empty() && RunProgramWithFile(L"notepad.exe", file, showCmd);
}
