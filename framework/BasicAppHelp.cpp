/*
 * Provides the framework's shared help topics: the component owns a help store filled with
 * BasicAppHelpText and a localizer, and fills both during a load bracket.
 */
#include "BasicAppHelp.h"

#include "ContextHelpEx.h"
#include "foundation/Localizer.h"

// Each line is one paragraph; "[Name]" starts a topic. The blocks are written for any program
// built on the framework, so they name no program.
const wchar_t *const BasicAppHelpText = LR"help([CommonOptionsDialogHelp]
The options dialog shows the categories of settings as a column of icons on the left and the page of the selected category on the right. Click an icon, or press Ctrl+PgDn and Ctrl+PgUp, to change the page. {\b OK} keeps the changes of every page, {\b Cancel} drops them, and {\b Help} shows help on the page that is open.
[CommonKeyboardOptionsHelp]
The {\b Keyboard} page lists the program's system-wide keyboard shortcuts, which work even while the program is hidden in the notification area. Clear a check box to switch a shortcut off. Double-click a shortcut, or select it and press {\b Change...} or F2, to choose its keys. The shortcuts change when you press {\b OK} in the options dialog; {\b Cancel} leaves them as they were.
[CommonShellOptionsHelp]
The {\b Shell} page creates and removes shortcuts to the program: in your Startup folder ({\b Run this program when Windows starts}: the program then starts with Windows, hidden in the notification area), on the desktop, in the Start menu and in the Quick Launch bar. The Quick Launch box is available only when that folder exists. The shortcuts are created or removed when you press {\b OK}.
[CommonLanguageOptionsHelp]
The {\b Language} page lists the languages whose language files lie in the program's folder. Choose one and press {\b OK}: every open window is translated at once, and the program starts in that language from then on. {\b Cancel} keeps the current language.
[App.Dialogs.Options.Keys.EditShortcut]
Edit keyboard shortcut
This dialog changes one keyboard shortcut. {\b Enabled} switches it on or off. Tick {\b Shift +}, {\b Ctrl +}, {\b Alt +} or {\b Win +} for the keys to hold down and press the main key in the box, which takes that key alone. {\b OK} keeps the change for the options dialog, {\b Cancel} drops it.)help";

// Built on the first call and kept in a function-local static, so every caller gets the same
// record naming the class and linking it under TComponent's record.
const TClassInfo &TBasicAppHelp::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TBasicAppHelp>(L"TBasicAppHelp", TComponent::StaticClassInfo()).Build();
    return info;
}

// Both children are owned by this component, so they and the topics they hold go away with it.
TBasicAppHelp::TBasicAppHelp(TComponent *owner) : TComponent(owner) {
    SetName(L"BasicAppHelp");
    ContextHelpEx1 = new TContextHelpEx(this);
    ContextHelpEx1->SetName(L"ContextHelpEx1");
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    // Built like a loaded module: the lines join the store once, when loading ends.
    BeginLoading();
    // The text has to be set between BeginLoading and EndLoading. Outside that bracket its lines
    // would not join the store in a single step at the end of loading.
    ContextHelpEx1->AppHelp().SetText(BasicAppHelpText);
    // The "+" entry adds the AppHelp lines to the set this localizer translates, so the topics
    // follow the chosen language.
    NewLocalizer1->Filter().Add(L"+AppHelp");
    EndLoading();
}
