// Windows of framework/: the update prompt, an own balloon tip pointing at a button, the tip of
// the day with the program's own tips, a dialog made from the generic page-control dialog, the
// progress window, the about box, the splash window, the help window and popup on the
// program's own help, the options dialog on each general page and the shortcut editor. One line
// per window, see Screenshots.h.
#include "Screenshots.h"
#include "ProgramHelp.h"

#include "app/OrvHelp.h"
#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/ImageListUtils.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "framework/AboutBox.h"
#include "framework/AppShortcuts.h"
#include "framework/AskForUpdate.h"
#include "framework/EditShortCutDialog.h"
#include "framework/HeaderAppForm.h"
#include "framework/HotKeysOptionsPage.h"
#include "framework/LangOptionsPage.h"
#include "framework/OptionsDialog.h"
#include "framework/ProgramImages.h"
#include "framework/ShellOptionsPage.h"
#include "framework/BalloonHint.h"
#include "framework/BalloonWindow.h"
#include "framework/ContextHelpEx.h"
#include "framework/HelpExpand.h"
#include "framework/HelpTopics.h"
#include "framework/HelpViewForm.h"
#include "framework/IntroBox.h"
#include "framework/MyGenericDialog.h"
#include "framework/Progress/ProgressUtils.h"
#include "framework/Progress/ProgressForm.h"
#include "framework/TipOfTheDay.h"

#include <utility>
#include <vector>

namespace {

const wchar_t *const BalloonTitle = L"Screenshots.BalloonTitle=No server answered";
const wchar_t *const BalloonText =
    L"Screenshots.BalloonText=Check the list of time servers and the connection to the network.";
const wchar_t *const ProgressText =
    L"Screenshots.ProgressText=Synchronizing the clock automatically";
const wchar_t *const HelpPopupText =
    L"Screenshots.HelpPopup=Synchronize the clock with the time servers now.";

// Written into the template with the program's constants (-dumpconstants).
const bool Registered = [] {
    RegisterLanguageConstants({BalloonTitle, BalloonText, ProgressText, HelpPopupText});
    return true;
}();

// Pixels of the text colour within a part of a window's client area (what was painted there).
int InkPixels(HWND window, const RECT &part, COLORREF ink) {
    const int width = part.right - part.left, height = part.bottom - part.top;
    if (width <= 0 || height <= 0) return 0;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int count = 0;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, part.left, part.top, SRCCOPY);
        SelectObject(memory, old);
        GdiFlush();
        const auto *pixel = static_cast<const uint32_t *>(bits);
        const uint32_t wanted = GetRValue(ink) << 16 | GetGValue(ink) << 8 | GetBValue(ink);
        for (int i = 0; i < width * height; ++i)
            count += (pixel[i] & 0xFFFFFF) == wanted;
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return count;
}

// The picture is worth taking only when the balloon is up, shows its title and text, and its
// stem ends on the button it was given.
void CheckBalloon(TBalloon &balloon, HWND button) {
    TBalloonWindow *window = balloon.BalloonWindow();
    if (!window || !window->HandleAllocated() || !IsWindowVisible(window->Handle()))
        throw Exception(L"the balloon is not shown");
    const HWND shown = window->Handle();
    if (window->Title.empty() || window->Title != balloon.Title() || window->Text != balloon.Text())
        throw Exception(L"the balloon holds another title or text than it was given");
    RECT bounds{}, target{};
    GetWindowRect(shown, &bounds);
    GetWindowRect(button, &target);
    if (!EqualRect(&bounds, &window->Placement().Bounds))
        throw Exception(L"the balloon is not where its layout puts it");
    const POINT *stem = window->Placement().Stem;
    const POINT tip{bounds.left + stem[2].x, bounds.top + stem[2].y};
    if (!PtInRect(&target, tip)) throw Exception(L"the balloon's stem does not end on the button");
    // The window's shape reaches the tip: a point of the stem near it belongs to the shape.
    const POINT nearTip{stem[2].x + ((stem[0].x + stem[1].x) / 2 - stem[2].x) / 4,
                        stem[2].y + (stem[0].y - stem[2].y) / 4};
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    const bool reaches =
        GetWindowRgn(shown, shape) != ERROR && PtInRegion(shape, nearTip.x, nearTip.y);
    DeleteObject(shape);
    if (!reaches) throw Exception(L"the balloon's shape has no stem at the button");
    // Painted: the title's line (after the icon) and the text's lines below it hold text, where
    // the window paints them.
    UpdateWindow(shown);
    const RECT title = window->PaintRects().Title, text = window->PaintRects().Text;
    const COLORREF ink = ColorToRGB(window->Font().Color());
    if (InkPixels(shown, title, ink) < 20 || InkPixels(shown, text, ink) < 40)
        throw Exception(L"the balloon does not show its title and text");
}

// The description of the program's "AppOpen" shortcut, translated as the program translates it.
std::wstring AppOpenDescription() {
    return SubstituteS(GetLocalizedText(L"KeyboardShortcuts.AppOpen=Show the %s window"), L"Orvix");
}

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
    CheckBalloon(*balloon, button->Handle());
    return holder;
}

// The options dialog with the general pages and their icons, shown on one of them. Freeing the
// holder frees the dialog. The page list shows one shortcut (not registered).
std::unique_ptr<TComponent> ShownOptions(const wchar_t *frameClass) {
    TAppShortCuts &live = AppShortCutsManager().ShortCuts();
    if (live.Count() == 0) {
        TAppShortCut *open = live.Add();
        open->SetTitle(L"AppOpen");
        open->SetDescription(AppOpenDescription());
        open->SetShortCut(scWin | '0');
    }
    if (Application->Title().empty()) Application->SetTitle(L"Orvix");
    auto holder = std::make_unique<TComponent>(nullptr);
    holder->SetName(L"OptionsShots");
    auto *localizer = new TNewLocalizer(holder.get());
    localizer->SetName(L"NewLocalizer1");
    localizer->Filter().Add(L"+ScreenshotOptions.Pages.Title");
    auto *images = new TNewImageList(holder.get());
    // As the program's forms scale theirs: 32 pixels at 96 pixels per inch.
    const int iconSize = MulDiv(32, Screen->PixelsPerInch(), 96);
    images->SetSize(iconSize, iconSize);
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

// The main window's base with its header; no tray icon, help, tip or update prompt around it.
class TShotHeaderForm : public THeaderAppForm {
public:
    using THeaderAppForm::THeaderAppForm;

protected:
    void InitAppProps() override {
        SetAppProps(DefaultCommonAppProps &
                    ~(CommonAppProp(caTrayIcon) | CommonAppProp(caShowIntro) |
                      CommonAppProp(caAskForUpdate) | CommonAppProp(caTipOfTheDay)));
    }
};

const TWindowShot HeaderAppForm(L"header-app-form", [] {
    if (Application->Title().empty()) Application->SetTitle(L"Orvix");
    return ShownForm<TShotHeaderForm>();
});
const TWindowShot OptionsKeyboard(L"options-keyboard",
                                  [] { return ShownOptions(L"THotKeysOptionsPageFrame"); });
const TWindowShot OptionsShell(L"options-shell",
                               [] { return ShownOptions(L"TShellOptionsPageFrame"); });
const TWindowShot OptionsLanguage(L"options-language",
                                  [] { return ShownOptions(L"TLangOptionsPageFrame"); });
const TWindowShot EditShortcut(L"edit-shortcut", []() -> std::unique_ptr<TComponent> {
    TAppShortCuts copies;
    TAppShortCut *open = copies.Add();
    open->SetDescription(AppOpenDescription());
    open->SetShortCut(scWin | '0');
    EditShortCut(open);
    return nullptr;
});

const TWindowShot UpdatePrompt(L"update-prompt", [] { return ShownForm<TAskForUpdateDialog>(); });
const TWindowShot Balloon(L"balloon", ShownBalloon);

const TWindowShot TipOfTheDay(L"tip-of-the-day", []() -> std::unique_ptr<TComponent> {
    if (!HelpVariableExists(L"appname")) AddHelpVariable(L"appname", L"Orvix");
    // The tips as the program holds them: translated from [AppHelp] of the language file. The
    // module's other lines come along, so that a template written here holds the whole section.
    TComponent help(nullptr);
    help.SetName(L"AppHelp");
    std::vector<std::pair<TContextHelpEx *, const wchar_t *>> modules;
    for (auto [name, text] : {std::pair{L"ContextHelpEx1", AppHelpWelcomeText},
                              std::pair{L"ContextHelpEx2", AppHelpHowToUseText},
                              std::pair{L"ContextHelpEx3", AppHelpDialogsText},
                              std::pair{L"ContextHelpEx4", AppHelpTipsText}}) {
        modules.emplace_back(new TContextHelpEx(&help), text);
        modules.back().first->SetName(name);
    }
    auto *localizer = new TNewLocalizer(&help);
    localizer->SetName(L"NewLocalizer1");
    localizer->Filter().Add(L"+AppHelp");
    help.BeginLoading();
    for (auto [lines, text] : modules)
        lines->AppHelp().SetText(text);
    help.EndLoading();
    ShowTipOfTheDay(false);
    return nullptr;
});

// What a dialog of the program makes of the page-control base: its controls on the main sheet,
// OK and Cancel left of Help.
class TGenericPageDialog : public TMyGenericPageControlDialog {
public:
    explicit TGenericPageDialog(TComponent *owner) : TMyGenericPageControlDialog(owner) {
        SetName(L"GenericPageDialog");
        FormLocalizer->SetDesignOwnerName(L"GenericPageDialog");
        SetCaption(L"Time server");
        MainSheet->SetCaption(L"General");
        TDialogLayout sheet(*MainSheet, 200);
        new TLabel(this, {.Parent = MainSheet,
                          .Bounds = sheet.Row(TDialogLayout::LabelHeight),
                          .Caption = L"The generic dialog's main sheet.",
                          .Name = L"lblSheet"});
        const TBounds help = Bounds(btnHelp);
        const int step = help.Width + TDialogUnits(*this).X(TDialogLayout::Spacing);
        for (auto [action, left] :
             {std::pair{AcceptForm, help.Left - 2 * step}, std::pair{CancelForm, help.Left - step}})
            new TButton(this, {.Parent = this,
                               .Bounds = {left, help.Top, help.Width, help.Height},
                               .Anchors = akRight | akBottom,
                               .Action = action});
    }

private:
    static TBounds Bounds(TWinControl *control) {
        return {control->Left(), control->Top(), control->Width(), control->Height()};
    }
};

std::unique_ptr<TComponent> ShownProgress() {
    auto form = std::make_unique<TProgressForm>(nullptr);
    form->FinishLoad();
    form->SetProgressText(GetLocalizedText(ProgressText));
    return Shown(form.release());
}

// The splash window goes the way the start-up takes it away.
struct TSplashHolder : TComponent {
    TSplashHolder() : TComponent(nullptr) { ShowSplashWindow(false); }
    ~TSplashHolder() override { HideSplashWindow(false, nullptr); }
};

// The program's help for a help request; the help form goes with the holder.
class THelpHolder : public TComponent {
public:
    THelpHolder(const std::wstring &reference, POINT point) : TComponent(nullptr) {
        InstallHelpViewForm();
        ShowHelpTopic(reference, point, false, L"", false);
    }
    ~THelpHolder() override { delete HelpViewForm(); }
    // The Search page with the topics that hold the words. The progress window stays hidden:
    // the picture is of the help window.
    void Search(const std::wstring &words) {
        THelpViewForm *form = HelpViewForm();
        form->ProgressDialog1->SetAutoProcessMessages(false);
        form->ProgressDialog1->SetShowOnFirstProcessMessage(true);
        form->Search->Execute();
        form->SearchKeywordsEdit->SetText(words);
        form->FindTopics();
        form->ActionList1->UpdateActions(); // the runner's waiting has no idle moments
    }

private:
    TProgramHelp FHelp;
};

const TWindowShot HelpWindow(L"help-window",
                             [] { return std::make_unique<THelpHolder>(L"!App", NoHelpPoint); });
const TWindowShot HelpSearch(L"help-search", [] {
    auto holder = std::make_unique<THelpHolder>(L"!App", NoHelpPoint);
    // Words that the help holds in any language, however its words are made: the first two of
    // a topic's title as the help of the language writes it, typed as a user types keywords (a
    // whole title of a long language is longer than the box, which then scrolls).
    const std::wstring title = GetHelpTopicTitle(FindHelpTopic(L"App.Main.Tray"));
    const size_t second = title.find(L' ', title.find(L' ') + 1);
    holder->Search(title.substr(0, second));
    return holder;
});
const TWindowShot HelpPopup(L"help-popup", [] {
    return std::make_unique<THelpHolder>(GetLocalizedText(HelpPopupText), POINT{512, 300});
});
const TWindowShot AboutBox(L"about-box", [] {
    ShowAboutBox(nullptr);
    return nullptr;
});
const TWindowShot Splash(L"splash", [] { return std::make_unique<TSplashHolder>(); });
const TWindowShot GenericPageDialog(L"generic-page-dialog",
                                    [] { return ShownForm<TGenericPageDialog>(); });
const TWindowShot Progress(L"progress", ShownProgress);

} // namespace
