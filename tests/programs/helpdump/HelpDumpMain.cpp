// Creates the program's help modules the way the start-up does, and links the help windows'
// units, so that "-dumpconstants" writes the constants of the help units beside this program.
#include "app/OrvHelp.h"
#include "framework/BasicAppHelp.h"
#include "framework/HelpTopics.h"
#include "framework/TipOfTheDay.h"

int wmain() {
    TAppHelp appHelp(nullptr);
    TBasicAppHelp basicAppHelp(nullptr);
    return FindHelpTopic(L"App") >= 0 && TipOfTheDayDialogCaption ? 0 : 1;
}
