/*
 * Holds the program's help as four raw text blocks (the welcome and main window topics, how-to-use
 * topics, dialog and options topics, and tips of the day), and TAppHelp loads each block into its
 * own context-help object. The constructor does all loading between BeginLoading and EndLoading
 * and calls DataModuleCreate in between, so the variables the texts use exist by the time loading
 * ends. Topic names are dot-separated paths such as App.Main.Tray, and a text in one block may
 * link to a topic in another: the how-to-use block links to App.Main, which the welcome block
 * defines.
 */
#include "OrvHelp.h"

#include "foundation/Localizer.h"
#include "framework/ContextHelpEx.h"
#include "framework/HelpTopics.h"

// Each line is one paragraph; "[Name]" starts a topic, the line after it is the title.
// ">appname" and the other variables are set below; "{\link Name}" shows that topic's title.

const wchar_t *const AppHelpWelcomeText = LR"help([App]
Welcome to Orvix!
>appname keeps the clock of this computer exact. It asks time servers on the Internet or in your local network for the time, works out how far your clock is off and corrects it, when you ask or automatically in the background.
{\link .Main}
{\link .HowToUse.Orvix}
{\link .HowToUse}
{\b >appname} is made by Pelmora Software.
>homepage
>supportemail
[App.Main]
The Orvix window
The >appname window shows the current time of this computer and the commands of the program.
{\b Change...} opens the Windows date and time settings, where you set the date, the time or the time zone yourself.
{\b Synchronize...} opens the synchronization dialog: >appname asks the time servers how far your clock is off and corrects it when you press {\b Accept} (see {\link App.HowToUse.Orvix.Manual}).
{\b Options...} opens the settings: the time servers, automatic synchronization, the keyboard shortcuts, starting with Windows and the language (see {\link App.Dialogs.Options}).
{\b Help} shows this page. F1 shows help on the window you are in, in every window of the program.
{\b About...} shows the version and the license of >appname. {\b Web site...} stays unavailable: this product has no web address.
{\b Hide} puts the window away; >appname goes on running in the background. Closing or minimizing the window does the same.
{\b Unload} (Alt+X) ends >appname.
>linkstochilds
[App.Main.Tray]
The tray icon and its menu
While >appname runs, its icon waits in the notification area near the clock, also when the window is hidden. While a synchronization runs, the icon is animated, unless you clear {\b Show animation during synchronization} on the {\link App.Dialogs.Options.TimeSync.Connection} sheet.
Click the icon to open the >appname window. When another window of >appname is open, for example the options or the synchronization dialog, a click on the icon brings that window to the front instead.
Right-click the icon for its menu:
{\b Open Orvix} opens the window (a double-click on the icon does the same).
{\b Synchronize...} opens the synchronization dialog, and {\b Options...} the settings, as the buttons of the window do.
{\b Help} shows help on the window and this menu.
{\b Show information balloons} switches off, or on again, the balloon tips that tell where >appname went when its window hides or when it starts hidden. The balloons that report background synchronizations are set in the options (see {\link App.Dialogs.Options.TimeSync.AutoAdjust.Balloon}).
{\b Visit Orvix Web site} stays unavailable: this product has no web address.
The menu has no command that ends the program. How to end it: {\link App.Main.End}
When you have hidden the icon ({\b Show tray icon} on the {\link App.Dialogs.Options.Shell} page), open the window with Ctrl+Shift+A or by starting >appname again.
[App.Main.End]
Hiding and ending Orvix
{\b Hide}, the close button of the window and minimizing only hide the window. >appname keeps running: its tray icon and keyboard shortcuts stay, automatic synchronizations run on their schedule, and it goes on answering the computers of your network when it works as a time server.
To end the program, open the >appname window (click the tray icon or press Ctrl+Shift+A) and press {\b Unload} or Alt+X. While a synchronization runs, >appname does not end: the synchronization dialog comes to the front. Stop the synchronization or let it finish, then press {\b Unload} again.
Once the program has ended, nothing synchronizes the clock until you start it again; when it starts with Windows, it starts again at your next log-on. Tarnovel Service, which sets the clock for the program, stays installed and does nothing on its own.
Windows also ends >appname when you log off or shut down. Your settings are kept: >appname saves them when you press {\b OK} in the options and before Windows ends it.
[App.WhatsNew]
What's new in version 1.0?
This is the first version of >appname. It synchronizes the clock with time servers on the Internet over SNTP (UDP port 123) or DayTime (TCP port 13), directly or through a SOCKS5 or HTTP proxy, or with a DayTime server of your local network. It combines the answers of all active servers into one inaccuracy and corrects the clock when you accept the correction, or silently in the background on a schedule.
>appname waits in the notification area, opens its window with Ctrl+Shift+A and synchronizes in the background with Ctrl+Shift+S. It reports background synchronizations in balloon tips, and has the clock set by Tarnovel Service where your own rights are not enough.
It can answer DayTime requests from other computers of your local network, keeps an optional log file, lets you edit the list of time servers and measure how fast they answer, and shows its windows in every language for which a language file lies beside the program.)help";

// The raw-string delimiter "help" lets the texts hold quotes and backslashes, such as "{\b",
// without escapes. A literal ")help" inside a text would end the string early.
const wchar_t *const AppHelpHowToUseText = LR"help([App.HowToUse]
How to use...
The >appname window shows the current time and three commands: {\b Change...} opens the Windows date and time settings, {\b Synchronize...} corrects the clock from the time servers, and {\b Options...} opens the settings. When you close or minimize the window, >appname does not end: it keeps running in the background.
{\link App.Main}
{\link App.Main.End}
>linkstochilds
[App.HowToUse.Running]
Running the program
Start >appname from a desktop or Start menu shortcut, or let it start with Windows. Starting it while it already runs starts no second copy: the window of the running copy opens instead.
>linkstochilds
[App.HowToUse.Running.Auto]
Automatically when Windows starts
Tick {\b Run this program when Windows starts} on the {\link App.Dialogs.Options.Shell} page and press {\b OK}: >appname puts a shortcut into your Startup folder and from then on starts with Windows, hidden in the notification area. Clear the box to remove the shortcut.
[App.HowToUse.Running.AutoOnce]
!AutoSyncOnce
[App.HowToUse.Running.Manual]
Create desktop or start menu icon to launch Orvix
Tick {\b Create a desktop icon}, {\b Create a Start menu icon} or {\b Create a Quick launch icon} on the {\link App.Dialogs.Options.Shell} page and press {\b OK}: >appname creates a shortcut named Orvix there. Clearing the box removes it again.
[App.HowToUse.Running.Hide]
Hide Orvix tray icon
Clear {\b Show tray icon} on the {\link App.Dialogs.Options.Shell} page and press {\b OK} to remove the icon from the notification area. >appname keeps running: open its window with the keyboard shortcut (Ctrl+Shift+A unless you changed it on the {\link App.Dialogs.Options.Keys} page) or by starting the program again.
[App.HowToUse.Running.CplApplet]
Run Orvix from Control Panel
>appname has no Control Panel applet, so it cannot be started from the Control Panel. Start it from one of its shortcuts or let it start with Windows. The {\b Change...} button of the >appname window opens the date and time settings of the Control Panel.)help";

// The Keys topic names the defaults Ctrl+Shift+A and Ctrl+Shift+S, which OrvForm sets in
// GetAppOpenShortCut and CreateShortCuts. A changed default key also needs this text changed, as
// do the tips and the main window topics that repeat the keys.
const wchar_t *const AppHelpDialogsText = LR"help([App.Dialogs]
Dialogs and Menus
>linkstochildsrecursive
[App.Dialogs.Options]
Options Dialog
!CommonOptionsDialogHelp
The pages of >appname are {\link App.Dialogs.Options.TimeSync}, {\link App.Dialogs.Options.Keys}, {\link App.Dialogs.Options.Shell} and {\link App.Dialogs.Options.Language}.
[App.Dialogs.Options.Keys]
Keyboard Options
!CommonKeyboardOptionsHelp
>appname has two shortcuts. {\b Show the Orvix window} (Ctrl+Shift+A) opens the >appname window wherever you are working, also when the tray icon is hidden.
{\b Synchronize clock in background} (Ctrl+Shift+S) synchronizes the clock at once in the background, the way an automatic synchronization does: no window opens, the clock is corrected without a question except in the cases described under {\link App.HowToUse.Orvix.Auto}, and a balloon tip near the clock reports the result when {\b Show balloon tip on completion} is ticked on the {\link App.Dialogs.Options.TimeSync.Connection} sheet. This is so also while the >appname window or the help window is open.
Only when another window of >appname is open, for example the options, the About box or the synchronization dialog, Ctrl+Shift+S brings that window to the front and opens the synchronization dialog, where you start the synchronization and accept the correction yourself.
[App.Dialogs.Options.Shell]
Shell Options
!CommonShellOptionsHelp
>appname adds four settings. With {\b Adjust at startup and exit}, a start from the Startup shortcut synchronizes the clock and then ends the program; {\b Wait for succesful adjust, until exit} keeps it running when that synchronization fails (see {\link AutoSyncOnce}). {\b Show tray icon} shows or hides the icon in the notification area, and {\b Show the splash screen while program loads} shows a small window while >appname starts.
[App.Dialogs.Options.Language]
Language Options
!CommonLanguageOptionsHelp)help";

// Tips of the day: each begins with "{\b" and its heading on a line of its own.
const wchar_t *const AppHelpTipsText = LR"help([App.Tips]
Tips of the day
{\b Open the window from the notification area}
Click the >appname icon near the clock to open the window; closing or minimizing the window hides it there again.
{\b Synchronize without opening the window}
Press Ctrl+Shift+S to synchronize the clock in the background, wherever you are working.
{\b Open the window with a key}
Press Ctrl+Shift+A to open the >appname window, also when its tray icon is hidden.
{\b Start with Windows}
Tick {\i Run this program when Windows starts} on the Shell page of the options, and >appname starts hidden in the notification area with Windows.
{\b Choose your own keys}
The Keyboard page of the options switches the shortcuts off or gives them other keys.
{\b Pick your language}
The Language page of the options lists every language file beside the program and translates the windows at once.
{\b Find fast servers}
Press {\i Test...} on the Servers sheet of the options to measure how fast each time server answers.)help";

namespace {

// Expanded wherever the texts write ">appname". Several titles and captions in the texts spell the
// name out instead, so renaming the product means changing both this constant and those lines.
const wchar_t ProductName[] = L"Orvix";

// The product's web and mail addresses. Empty until the project has addresses of its own: an
// empty address expands to nothing in help texts, and the actions that would open it are off.
const wchar_t HomePage[] = L"";
const wchar_t AppPage[] = L"";
const wchar_t SupportEmail[] = L"";
const wchar_t SupportLink[] = L"";

// The help object is owned by owner and is freed with it; each one gets its own name.
TContextHelpEx *NewHelp(TComponent *owner, const wchar_t *name) {
    auto *help = new TContextHelpEx(owner);
    help->SetName(name);
    return help;
}

// An existing variable is left as it is, so a value defined earlier wins and a second TAppHelp
// adds no duplicates.
void DefineHelpVariable(const wchar_t *name, const wchar_t *value) {
    if (!HelpVariableExists(name)) AddHelpVariable(name, value);
}

} // namespace

// Built once on first call, with TComponent's info as its base.
const TClassInfo &TAppHelp::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TAppHelp>(L"TAppHelp", TComponent::StaticClassInfo()).Build();
    return info;
}

TAppHelp::TAppHelp(TComponent *owner) : TComponent(owner) {
    SetName(L"AppHelp");
    // One help object per text block; all four are owned by this component and freed with it.
    ContextHelpEx1 = NewHelp(this, L"ContextHelpEx1");
    ContextHelpEx2 = NewHelp(this, L"ContextHelpEx2");
    ContextHelpEx3 = NewHelp(this, L"ContextHelpEx3");
    ContextHelpEx4 = NewHelp(this, L"ContextHelpEx4");
    // Both localizers are created before BeginLoading, so they exist when the help texts and the
    // filter are set.
    GlobalLocalizer1 = new TGlobalLocalizer(this);
    GlobalLocalizer1->SetName(L"GlobalLocalizer1");
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    // Built like a loaded module: the lines join the store once, when loading ends, and the
    // last language is restored after that.
    BeginLoading();
    ContextHelpEx1->AppHelp().SetText(AppHelpWelcomeText);
    ContextHelpEx2->AppHelp().SetText(AppHelpHowToUseText);
    ContextHelpEx3->AppHelp().SetText(AppHelpDialogsText);
    ContextHelpEx4->AppHelp().SetText(AppHelpTipsText);
    // The filter is added during loading as well, together with the texts it applies to.
    NewLocalizer1->Filter().Add(L"+AppHelp");
    // Called inside the loading bracket, so the variables are defined before EndLoading, when the
    // lines join the store.
    DataModuleCreate();
    EndLoading();
}

// Variables are defined by their bare names; the texts use them with ">" in front, so "appname"
// answers to ">appname". Each definition goes through DefineHelpVariable and never overwrites a
// value already there.
void TAppHelp::DataModuleCreate() {
    DefineHelpVariable(L"OrvApp", L"");
    DefineHelpVariable(L"appname", ProductName);
    DefineHelpVariable(L"homepage", HomePage);
    DefineHelpVariable(L"apppage", AppPage);
    DefineHelpVariable(L"supportemail", SupportEmail);
    DefineHelpVariable(L"supportlink", SupportLink);
}
