/*
 * Holds the help pages of synchronization as two constant raw wide strings: one covers using
 * synchronization and the sync and adjustment dialogs, and the other covers the exact-time options
 * sheets. The raw-string form with the delimiter help keeps backslashes literal, so {\b Go}
 * reaches the reader as a backslash and b, not as a backspace escape. Quotes and parentheses also
 * need no escaping. Inside the text, >appname stands where the program name goes, >linkstochilds
 * ends a parent topic, {\b ...} marks bold words, and {\link Name} points to another topic by its
 * bracketed name. The adjustment topic pulls in MinsOnly through its !MinsOnly line.
 */
#include "SyncHelpTexts.h"

// Each line is one paragraph; "[Name]" starts a topic, the line after it is the title. Topics
// outside "App" are included by others ("!Name") or shown in control hints.

const wchar_t *const SyncRunHelpText = LR"help([App.HowToUse.Orvix]
Keeping the clock exact
>appname asks each active time server for the time, combines the answers into one inaccuracy of your clock and corrects the clock by it. Synchronize whenever you like, or let >appname do it on a schedule while it runs.
The answers combine by their middle value: >appname sorts them and takes the middle one, or the mean of the two middle ones when their number is even. One server that is far off therefore cannot move the correction; the log still shows each server's own answer.
>linkstochilds
[App.HowToUse.Orvix.Manual]
Synchronize the clock now
Press {\b Synchronize...} in the >appname window or choose it in the tray menu, then press {\b Go}. When the servers have answered, >appname shows the current time, the inaccuracy and the suggested time, and changes the clock only when you press {\b Accept}.
[App.HowToUse.Orvix.Auto]
Synchronize automatically
Tick {\b Adjust automatically} on the {\link App.Dialogs.Options.TimeSync.AutoAdjust} sheet of the options. >appname then synchronizes in the background at the interval you chose and corrects the clock silently when it is off by more than about 20 ms (SNTP) or 100 ms (DayTime). It asks you first on the first automatic synchronization, and when {\b Warn if inaccuracy more than} on the {\link App.Dialogs.Options.TimeSync.Connection} sheet is ticked and the correction reaches that limit.
[App.HowToUse.Orvix.Rights]
Setting the clock without administrator rights
On Windows Vista and later a normal user may not change the clock. When >appname cannot set it itself, it asks Tarnovel Service, a Windows service of this product, to set the clock for it. An administrator installs the service once by running tarnovel.exe -install.
[AutoSyncOnce]
Synchronize once at startup and exit
With {\b Run this program when Windows starts} and {\b Adjust at startup and exit} ticked on the {\link App.Dialogs.Options.Shell} page, >appname synchronizes the clock each time Windows starts it and then ends. It keeps running when you open its window or tray menu before the synchronization has finished, and, with {\b Wait for succesful adjust, until exit}, when the synchronization fails.
[App.Dialogs.Sync]
Synchronization
These dialogs appear when >appname synchronizes the clock or tests time servers.
>linkstochilds
[App.Dialogs.Sync.Test]
Synchronization and server test
This dialog lists the servers of a synchronization or of a response-time test. Press {\b Go} to start: >appname asks the servers one after another and shows the progress. {\b Stop} ends a running synchronization or test, and {\b Close} closes the dialog. A test only measures how fast each server answers; it never changes the clock.
[App.Dialogs.Sync.Adj]
Check time adjustment
This dialog shows the current time, the measured inaccuracy of your clock and the time the clock will be set to. Press {\b Accept} to set the clock or {\b Cancel} to leave it as it is. Tick {\b Apply custom offset} to keep the clock ahead of or behind the exact time by the hours and minutes you set.
!MinsOnly
[MinsOnly]
When the inaccuracy is close to a whole number of hours, the time zone of Windows is probably wrong: correct the time zone in the Windows date and time settings rather than the clock.)help";

// The options topics follow the pages and sheets under App.Dialogs.Options.TimeSync. Two shared
// topics sit outside App: the Servers topic includes ConnectionTypes, and the add-or-edit server
// topic includes Protocols. A topic here is renamed or moved only together with every {\link} and
// ! line that names it, in either string.
const wchar_t *const SyncOptionsHelpText = LR"help([App.Dialogs.Options.TimeSync]
Exact Time Options
The {\b Exact time} page holds the synchronization settings on five sheets. Settings that a test or synchronization started from this page needs take effect at once; {\b Cancel} still restores everything as it was when the options dialog opened.
>linkstochilds
[App.Dialogs.Options.TimeSync.Servers]
Servers
Choose where >appname gets the time. For Internet servers the list shows the active servers of the chosen protocol: {\b Customize...} changes the list, {\b Use proxy server} with {\b Proxy settings...} sends the queries through a proxy, {\b Test...} measures how fast the servers answer, and {\b Synchronize...} corrects the clock now. For a server in your local network, enter its host and port.
!ConnectionTypes
[ConnectionTypes]
{\b Internet time servers via SNTP (UDP)} asks servers on UDP port 123, directly or through a SOCKS5 proxy. {\b Internet time servers via DayTime (TCP/IP)} asks servers on TCP port 13, directly or through an HTTP proxy. {\b Time server in the local network} asks one DayTime server of your network, for example another computer on which >appname works as a server.
[Protocols]
SNTP is the simple network time protocol on UDP port 123; DayTime sends the time as a line of text over TCP port 13. A server is asked only when it supports the protocol chosen on the Servers sheet of the options.
[App.Dialogs.Options.TimeSync.Servers.Customize]
Customize time servers list
{\b Active servers} are the servers that a synchronization asks; {\b Available servers} are the other known servers. Double-click a server, or use {\b Add to active} and {\b Remove}, to move it from one list to the other. {\b Add...}, {\b Edit...} and {\b Delete...} change the known servers, which are saved when the dialog closes; the active list changes only when you press {\b OK}.
[App.Dialogs.Options.TimeSync.Servers.Customize.Add]
Add or edit a time server
Enter the host name of the time server, optionally its location, and tick the protocols it supports. A host can be in a list only once, and >appname warns you before it saves a server that lacks the protocol in use.
!Protocols
[App.Dialogs.Options.TimeSync.Servers.Customize.Popup]
Server list menu
Right-click a server list for its commands: move the selected servers to or from the active list, test the response time of the selected servers or of the whole list, synchronize with the active servers, and add, edit or delete known servers.
[App.Dialogs.Options.TimeSync.Servers.Proxy]
Firewall/proxy server setup
SNTP queries can go through a SOCKS v5 proxy, with a user name and password when the proxy asks for them; DayTime queries can go through an HTTP proxy. Enter the host and port of each proxy on its sheet. The password box shows only that a password is stored, never the password itself.
[App.Dialogs.Options.TimeSync.AutoAdjust]
Auto adjust
Tick {\b Adjust automatically} to let >appname synchronize in the background at the interval you set, or {\b Once a day}; {\b Adjust at startup} also synchronizes when >appname starts. With {\b Check dial-up connection before synchronization}, automatic synchronizations first check a dial-up connection as set under {\b Settings...}.
[App.Dialogs.Options.TimeSync.AutoAdjust.DialUp]
Dial-up settings
Choose the dial-up entry to check, or (any) for any connection. {\b Adjust only if connection is established} skips an automatic synchronization while no connection is up; {\b Keep trying, until connection is established} checks again every given number of minutes and synchronizes once a connection is up. Synchronizations that you start yourself are never held back.
[App.Dialogs.Options.TimeSync.AutoAdjust.Balloon]
Balloon Options
Choose when a background synchronization reports its result in a balloon tip near the clock: on errors, after the clock was corrected, and when no correction was needed.
[App.Dialogs.Options.TimeSync.Connection]
Connection
{\b Timeout after} sets how long >appname waits for the answer of a server. {\b Apply custom offset} keeps the clock ahead of or behind the exact time by the hours and minutes you set. {\b Show animation during synchronization} animates the tray icon while a synchronization runs. For background synchronizations, {\b Warn if inaccuracy more than} asks you before a larger correction, and {\b Show balloon tip on completion} reports the result near the clock; {\b More...} chooses when.
[App.Dialogs.Options.TimeSync.LocalServer]
Local server
Tick {\b Work as a server in the local network} to let other computers ask this one for the time over DayTime. Set the port (13 by default) and the addresses that may ask, for example 127.0.0.1, 10.*.*.*, 192.168.*.*; requests from other addresses are refused. {\b Log server access} writes each request into the log file.
[App.Dialogs.Options.TimeSync.Log]
Log
Tick {\b Create log file} to record synchronizations, tests and errors in a text file, by default Orvix Log.txt in your application data folder. {\b View log...} opens it in Notepad and {\b Clear log...} deletes it. Old entries can be dropped when the file grows past a size or the entries pass an age, and {\b Write error messages only} leaves successful runs out.)help";
