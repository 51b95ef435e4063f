// Shortcut files ("links") of the program in the shell's folders: where each kind of link
// lives, and making or removing one through the shell's link object. The unit initializes COM
// for the start-up thread; call it from that thread.
#pragma once

#include <functional>
#include <string>

// The folders a link can live in (the kind's high bit is ignored).
enum TLinkFolderKind : int {
    lfDesktop = 0,
    lfStartMenu = 1,
    lfStartup = 2,
    lfPrograms = 3,
    lfCommonPrograms = 4,
    lfCommonStartup = 5,
    lfQuickLaunch = 6, // the user's, only while that folder exists
    lfCommonDesktop = 7,
    lfCommonStartMenu = 8,
};

// "Orvix.lnk": the name of the program's link in every folder.
extern const wchar_t *const LinkFileName;
// The arguments of the link in the Startup folder: the program starts hidden in the tray.
extern const wchar_t *const StartupLinkArguments;

// The folder of a kind; empty for an unknown kind or a folder the shell does not give.
std::wstring GetShellFolder(int kind);
// The folder's "Orvix.lnk"; empty when the folder is unknown.
std::wstring GetLinkPath(int kind);
// The folder is known and holds "Orvix.lnk".
bool LinkExists(int kind);

// Saves a link to Target (with Arguments when not empty) as Folder\LinkName. True only when the
// file was written; any failing step, an empty folder or target leaves no file.
bool CreateShellLink(const std::wstring &folder, const std::wstring &linkName,
                     const std::wstring &target, const std::wstring &arguments);
// The kind's "Orvix.lnk" to the running program's file (its full path), with "-tray" when
// asked. Nothing is done when the link is there already. True when the link exists afterwards.
bool CreateLink(int kind, bool withTrayArgument);
// Removes the kind's "Orvix.lnk". True when no such link is there afterwards (also when the
// folder is unknown).
bool DeleteLink(int kind);

// Where the folders come from: the shell by default. Tests put their own folders in; an empty
// source gives the shell's back. Returns the previous source.
using TLinkFolderSource = std::function<std::wstring(int kind)>;
TLinkFolderSource SetLinkFolderSource(TLinkFolderSource source);
