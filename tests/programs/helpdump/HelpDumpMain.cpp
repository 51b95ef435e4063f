// Creates the program's help modules the way the start-up does, so that "-dumpconstants" writes
// the constants of the help units beside this program.
#include "app/OrvHelp.h"
#include "framework/BasicAppHelp.h"
#include "framework/HelpTopics.h"

int wmain() {
    TAppHelp appHelp(nullptr);
    TBasicAppHelp basicAppHelp(nullptr);
    return FindHelpTopic(L"App") >= 0 ? 0 : 1;
}
