// Windows of framework/: the update prompt, an own balloon tip pointing at a button, and the tip
// of the day with the program's own tips. One line per window, see Screenshots.h.
#include "Screenshots.h"

#include "app/OrvHelp.h"
#include "classlib/StdCtrls.h"
#include "foundation/LanguageConsts.h"
#include "framework/AskForUpdate.h"
#include "framework/BalloonHint.h"
#include "framework/ContextHelpEx.h"
#include "framework/HelpTopics.h"
#include "framework/TipOfTheDay.h"

namespace {

const wchar_t *const BalloonTitle = L"Screenshots.BalloonTitle=No server answered";
const wchar_t *const BalloonText =
    L"Screenshots.BalloonText=Check the list of time servers and the connection to the network.";

// A dialog with a button and the balloon that points at it. Neither takes the activation, so
// the runner pictures the new window in front: the balloon. Freeing the holder frees both.
std::unique_ptr<TComponent> ShownBalloon() {
    auto holder = std::make_unique<TComponent>(nullptr);
    auto *form = new TForm(holder.get());
    form->SetCaption(L"Orvix");
    form->SetBounds(362, 300, 300, 130);
    auto *button = new TButton(form);
    button->SetParent(form);
    button->SetCaption(L"OK");
    button->SetBounds(110, 60, 80, 25);
    form->FinishLoad();
    form->HandleNeeded();
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    auto *balloon = new TBalloon(holder.get());
    balloon->SetTitle(GetLocalizedText(BalloonTitle));
    balloon->SetText(GetLocalizedText(BalloonText));
    balloon->SetTimeOut(30);
    balloon->SetOffsetX(10);
    balloon->SetOffsetY(5);
    balloon->SetTargetWindow(button->Handle());
    balloon->Show(false);
    return holder;
}

const TWindowShot UpdatePrompt(L"update-prompt", [] { return ShownForm<TAskForUpdateDialog>(); });
const TWindowShot Balloon(L"balloon", ShownBalloon);

const TWindowShot TipOfTheDay(L"tip-of-the-day", []() -> std::unique_ptr<TComponent> {
    if (!HelpVariableExists(L"appname")) AddHelpVariable(L"appname", L"Orvix");
    TContextHelpEx tips(nullptr);
    tips.AppHelp().SetText(AppHelpTipsText);
    ShowTipOfTheDay(false);
    return nullptr;
});

} // namespace
