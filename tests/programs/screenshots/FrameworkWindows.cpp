// Windows of framework/: the tip of the day, showing the program's own tips.
#include "Screenshots.h"

#include "app/OrvHelp.h"
#include "framework/ContextHelpEx.h"
#include "framework/HelpTopics.h"
#include "framework/TipOfTheDay.h"

namespace {

const TWindowShot TipOfTheDay(L"tip-of-the-day", []() -> std::unique_ptr<TComponent> {
    if (!HelpVariableExists(L"appname")) AddHelpVariable(L"appname", L"Orvix");
    TContextHelpEx tips(nullptr);
    tips.AppHelp().SetText(AppHelpTipsText);
    ShowTipOfTheDay(false);
    return nullptr;
});

} // namespace
