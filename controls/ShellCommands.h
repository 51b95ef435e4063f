// Leaving the program for a document, a web page or another program: the shell's "open" verb,
// the registered browser command, and programs of the system started with a file. Each call runs
// under the hourglass and reports failure as False; none of them raises.
#pragma once

#include <windows.h>

#include <string>

// The shell's "open" verb on a document, URL or program; True when the shell started it.
bool ShellOpen(const std::wstring &fileOrURL, int showCmd = SW_SHOWNORMAL);
bool ShellOpenEx(const std::wstring &fileOrURL, const std::wstring &params, const std::wstring &dir,
                 int showCmd);

// The command registered for a verb of a file type, protocol or extension (an extension is
// followed to its file type). The user's own classes come before the machine's. True when a
// command was found; any failure gives an empty command.
bool GetShellVerbCommand(const std::wstring &typeOrExtension, const std::wstring &verb,
                         std::wstring &command);

// The argument as it stands between double quotes on a command line so that the program reads
// it back unchanged (the rule of the C runtime and CommandLineToArgvW): a quote is escaped and
// backslashes before a quote are doubled. closingQuoteFollows: the next character of the
// command line is the closing quote, so trailing backslashes are doubled too.
std::wstring EscapeQuotedArgument(const std::wstring &argument, bool closingQuoteFollows);
// The command line of a registered command template with the argument put in: environment
// variables of the template are expanded first, the argument never; the argument takes the place
// of the first "%1" (or follows the template after a blank) and is always quoted, so that nothing
// in it can close the quotes or add arguments.
std::wstring BuildShellCommand(const std::wstring &commandTemplate, const std::wstring &argument);
// Starts the command built by BuildShellCommand; True when the program started.
bool RunShellCommand(const std::wstring &commandTemplate, const std::wstring &argument,
                     int showCmd);

// The URL in the registered browser (the "open" command of "http", ".html", ".htm" or ".url"),
// percent-encoded first when encode is set; the shell's "open" verb when no browser starts.
bool OpenURLInNewWindow(const std::wstring &url, bool encode, int showCmd);

// A program name without a folder means the program of that name in the system folder (empty
// when the system folder is unknown).
std::wstring ProgramPathInSystemFolder(const std::wstring &program);
// Starts the program (see ProgramPathInSystemFolder) with the file, quoted, as its argument;
// no argument when file is empty. True when the program started.
bool RunProgramWithFile(const std::wstring &program, const std::wstring &file, int showCmd);
// Starts the program (see ProgramPathInSystemFolder) with parameters the caller wrote itself,
// passed as they are; never give it outside input. True when the program started.
bool RunProgramWithParams(const std::wstring &program, const std::wstring &params, int showCmd);
// The file in the system's Notepad; nothing for an empty name.
bool OpenInNotepad(const std::wstring &file, int showCmd = SW_SHOWNORMAL);
