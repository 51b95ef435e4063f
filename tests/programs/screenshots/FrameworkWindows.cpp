// Windows of framework/: the update prompt, an own balloon tip pointing at a button, the tip of
// the day with the program's own tips, the options dialog on each general page and the
// shortcut editor. One line per window, see Screenshots.h.
#include "Screenshots.h"

#include "app/OrvHelp.h"
#include "classlib/Application.h"
#include "classlib/StdCtrls.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "controls/ImageListUtils.h"
#include "framework/AppShortcuts.h"
#include "framework/AskForUpdate.h"
#include "framework/EditShortCutDialog.h"
#include "framework/HotKeysOptionsPage.h"
#include "framework/LangOptionsPage.h"
#include "framework/OptionsDialog.h"
#include "framework/ProgramImages.h"
#include "framework/ShellOptionsPage.h"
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

// The options dialog with the general pages and their icons, shown on one of them. Freeing the
// holder frees the dialog. The page list shows one shortcut (not registered).
std::unique_ptr<TComponent> ShownOptions(const wchar_t *frameClass) {
    TAppShortCuts &live = AppShortCutsManager().ShortCuts();
    if (live.Count() == 0) {
        TAppShortCut *open = live.Add();
        open->SetTitle(L"AppOpen");
        open->SetDescription(L"Show the Orvix window");
        open->SetShortCut(scWin | '0');
    }
    if (Application->Title().empty()) Application->SetTitle(L"Orvix");
    auto holder = std::make_unique<TComponent>(nullptr);
    holder->SetName(L"OptionsShots");
    auto *localizer = new TNewLocalizer(holder.get());
    localizer->SetName(L"NewLocalizer1");
    localizer->Filter().Add(L"+ScreenshotOptions.Pages.Title");
    auto *images = new TNewImageList(holder.get());
    images->SetSize(32, 32);
    AddResourceIcons(*images, {L"LANG", L"KEYS", L"SHELL"});
    auto *dialog = new TOptionsDialog2(holder.get());
    dialog->SetName(L"ScreenshotOptions");
    dialog->SetImages(images);
    dialog->SetShowHelpButton(true);
    dialog->SetModal(false);
    dialog->Pages().Add(L"Keyboard", THotKeysOptionsPageFrame::StaticClassInfo().Name(), L"keys");
    dialog->Pages().Add(L"Shell", TShellOptionsPageFrame::StaticClassInfo().Name(), L"shell");
    dialog->Pages().Add(L"Language", TLangOptionsPageFrame::StaticClassInfo().Name(), L"lang");
    dialog->SetStartPageFrameClass(frameClass);
    holder->BeginLoading(); // the page titles are translated
    holder->EndLoading();
    dialog->Execute();
    return holder;
}

const TWindowShot OptionsKeyboard(L"options-keyboard",
                                  [] { return ShownOptions(L"THotKeysOptionsPageFrame"); });
const TWindowShot OptionsShell(L"options-shell",
                               [] { return ShownOptions(L"TShellOptionsPageFrame"); });
const TWindowShot OptionsLanguage(L"options-language",
                                  [] { return ShownOptions(L"TLangOptionsPageFrame"); });
const TWindowShot EditShortcut(L"edit-shortcut", []() -> std::unique_ptr<TComponent> {
    TAppShortCuts copies;
    TAppShortCut *open = copies.Add();
    open->SetDescription(L"Show the Orvix window");
    open->SetShortCut(scWin | '0');
    EditShortCut(open);
    return nullptr;
});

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
