/*
 * Shows usage tips one at a time in a modal dialog. ShowTipOfTheDay reads the start-up setting and
 * builds the dialog; FinishLoad runs OnCreate, which sets the translated caption, loads and
 * shuffles the tips and steps to the first one. With no tips, no dialog is shown. The Prev and
 * Next buttons step through the tips with wrap-around. When the dialog closes, the start-up box is
 * written to the settings only if it differs from the value given to SetShowOnStartup. DoShow
 * widens the dialog so that the button row, sized to the translated captions, never overlaps the
 * check box.
 */
#include "TipOfTheDay.h"

#include "ContextHelpEx.h"
#include "HelpExpand.h"
#include "HintHelpView.h"
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Icon.h"
#include "controls/AppIniFormFont.h"
#include "controls/CheckBoxEx.h"
#include "controls/IconMetrics.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/VerInfo.h"

#include <random>
#include <utility>

const wchar_t *const TipOfTheDayDialogCaption = L"TipOfTheDay.DialogCaption=%s Tip Of The Day";

namespace {

const wchar_t SettingsSection[] = L"Options";
const wchar_t SettingsName[] = L"ShowTipsOfTheDay";

std::minstd_rand &Random() {
    // Seeded once from the tick count. The registration below calls this, so seeding happens at
    // static initialization rather than when the first dialog opens.
    static std::minstd_rand random(static_cast<unsigned>(GetTickCount64()));
    return random;
}

const bool Registered = [] {
    RegisterLanguageConstants({TipOfTheDayDialogCaption});
    Random();
    return true;
}();

// The designed side of the picture beside the heading, in pixels at 96 pixels per inch.
constexpr int PictureSize = 32;

// The picture beside the heading: the program's "tip" icon at its designed size scaled with the
// form (the icon has an image for every scale), in the middle of its place.
class TTipPicture : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint(HDC dc) override {
        // Reloads the icon only when the scaled size changes, for example from 32 to 48 pixels at
        // 144 pixels per inch. If loading fails, FIcon stays empty and only the background is
        // painted.
        RECT r = ClientRect();
        FillRect(dc, &r, ColorBrush());
        const int size = ScaleDesigned(PictureSize);
        if (size != FIconSize) {
            FIcon.SetHandle(static_cast<HICON>(
                LoadImageW(GetModuleHandleW(nullptr), L"TIP", IMAGE_ICON, size, size, 0)));
            FIconSize = size;
        }
        if (!FIcon.Empty()) DrawIconCentred(dc, FIcon.Handle(), r);
    }

private:
    TIcon FIcon;
    int FIconSize = 0;
};

} // namespace

void TTipOfTheDayDialog::DoShow() {
    // The gap is TDialogLayout::Spacing dialog units in pixels. FitButtonRow returns the new left
    // edge of the row.
    const int gap = TDialogUnits(*this).X(TDialogLayout::Spacing);
    const int left = FitButtonRow({Button3, Button1, Button2}, gap);
    // The row never reaches the check box beside it: the dialog grows instead (the tip and the
    // line follow its width by their anchors).
    WidenDialog(*this, ShowOnStartupCheck->Left() + ShowOnStartupCheck->Width() + 2 * gap - left,
                {}, {Button3, Button1, Button2});
    TForm::DoShow();
}

void ShuffleTips(std::vector<std::wstring> &tips, const std::function<int(int n)> &random) {
    // With n = 3: at i = 0, random(3) = 2 swaps places 0 and 2; at i = 1, random(2) = 0 leaves it.
    // The loop stops before the last place, and a j that comes out at or past n is skipped.
    const int n = static_cast<int>(tips.size());
    for (int i = 0; i + 1 < n; ++i) {
        int j = i + random(n - i);
        if (j > i && j < n) std::swap(tips[static_cast<size_t>(i)], tips[static_cast<size_t>(j)]);
    }
}

TTipOfTheDayDialog::TTipOfTheDayDialog(TComponent *owner) : TForm(owner) {
    SetName(L"TipOfTheDayDialog");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Font().SetName(L"Tahoma");

    TDialogLayout layout(*this, 300);
    const TBounds heading = layout.Row(22);
    auto *picture = new TTipPicture(this);
    picture->SetName(L"Image1");
    picture->SetParent(this);
    picture->Place(
        {heading.Left, heading.Top + (heading.Height - PictureSize) / 2, PictureSize, PictureSize});
    Label1 = new TLabel(this, {.Parent = this, .Caption = L"Did you know...", .Name = L"Label1"});
    // A negative height gives a character height of 16 rather than a cell height.
    Label1->Font().SetHeight(-16);
    Label1->Font().SetStyle(fsBold);
    Label1->Place({heading.Left + PictureSize + layout.Units().X(TDialogLayout::Spacing),
                   heading.Top + (heading.Height - Label1->Height()) / 2, 0, 0});
    TBounds line = layout.Row(1);
    // The row is at least one unit tall, but the sunken line itself is drawn 2 pixels high.
    line.Height = 2;
    // The line and the tip fill the dialog's width however far a translation widens it.
    Bevel1 = new TPanel(this, {.Parent = this,
                               .Bounds = line,
                               .Name = L"Bevel1",
                               .Anchors = akLeft | akTop | akRight,
                               .BevelOuter = bvLowered});

    HintHelpView1 = new THintHelpView(this);
    HintHelpView1->SetName(L"HintHelpView1");
    HintHelpView1->Place(layout.Row(96));
    HintHelpView1->SetAnchors(akLeft | akTop | akRight);
    HintHelpView1->SetParent(this);
    HintHelpView1->SetDisplayOwnBorder(false);
    HintHelpView1->SetControlBorder(true);
    HintHelpView1->SetHintBackColor(clInfoBk);
    HintHelpView1->SetBigFirstLine(false);
    HintHelpView1->SetUseControlFont(true);
    HintHelpView1->SetHint(L"Tip on product usage. You may print it using a context menu.");
    HintHelpView1->OnNavigate = [this](TObject *, const std::wstring &topic) {
        ContextHelpEx1->ShowTopic(L"!" + topic, true, L"");
    };

    layout.Skip(3);
    const std::vector<TBounds> buttons = layout.ButtonRow(3);
    Button3 = new TButton(this, {.Parent = this,
                                 .Bounds = buttons[0],
                                 .Caption = L"&Prev Tip",
                                 .Name = L"Button3",
                                 .Hint = L"Show previous tip.",
                                 .OnClick = [this](TObject *) { StepTip(-1); }});
    Button1 = new TButton(this, {.Parent = this,
                                 .Bounds = buttons[1],
                                 .Caption = L"&Next Tip",
                                 .Name = L"Button1",
                                 .Hint = L"Show next tip.",
                                 .OnClick = [this](TObject *) { StepTip(1); }});
    // Default and Cancel together let both Enter and Esc close the dialog with mrCancel.
    Button2 = new TButton(this, {.Parent = this,
                                 .Bounds = buttons[2],
                                 .Caption = L"&Close",
                                 .Name = L"Button2",
                                 .Hint = L"Close the window.",
                                 .Default = true,
                                 .Cancel = true,
                                 .ModalResult = mrCancel});
    // The box takes the row's left part, centred on the buttons.
    const int checkHeight = layout.Units().Y(TDialogLayout::CheckHeight);
    ShowOnStartupCheck = new TCheckBoxEx(
        this, {.Parent = this,
               .Bounds = {line.Left, buttons[0].Top + (buttons[0].Height - checkHeight) / 2, 0,
                          checkHeight},
               .Caption = L"&Show tips on startup",
               .Name = L"ShowOnStartupCheck",
               .Hint = L"If this option is turned on, then tips are shown on application "
                       L"startup."});
    layout.FitContainer();

    ContextHelpEx1 = new TContextHelpEx(this);
    ContextHelpEx1->SetName(L"ContextHelpEx1");
    AppIniFormFont1 = new TAppIniFormFont(this);
    AppIniFormFont1->SetName(L"AppIniFormFont1");
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    for (const wchar_t *filter : {L"+Caption", L"+Hint"})
        NewLocalizer1->Filter().Add(filter);
    NewLocalizer1->SetDesignOwnerName(L"TipOfTheDayDialog");

    OnClose = [this](TObject *, TCloseAction &) {
        const bool checked = ShowOnStartupCheck->Checked();
        // A box left as it opened writes nothing, so a missing setting stays missing and keeps its
        // default of true.
        if (checked != FInitialCheck) AppIni->WriteBool(SettingsSection, SettingsName, checked);
    };
    // Focus starts on Close, so Enter closes the dialog and does not toggle the check box.
    SetActiveControl(Button2);
    OnCreate = [this](TObject *) {
        SetCaption(SubstituteS(GetLocalizedText(TipOfTheDayDialogCaption), GetAppProductName()));
        LoadTips();
        StepTip(1);
    };
}

void TTipOfTheDayDialog::LoadTips() {
    FTips = GetHelpTips(false);
    ShuffleTips(FTips,
                [](int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random()); });
    FIndex = -1;
}

void TTipOfTheDayDialog::StepTip(int delta) {
    // With no tips, the view is cleared and FIndex is left unchanged.
    if (FTips.empty()) {
        HintHelpView1->SetDisplayHint(L"");
        return;
    }
    const int count = static_cast<int>(FTips.size());
    FIndex += delta;
    // A step past either end lands on the other end rather than wrapping by modulo: with 5 tips,
    // index 4 plus 1 gives 0, and 0 minus 1 gives 4.
    if (FIndex < 0) FIndex = count - 1;
    if (FIndex >= count) FIndex = 0;
    HintHelpView1->SetDisplayHint(FTips[static_cast<size_t>(FIndex)]);
}

void TTipOfTheDayDialog::SetShowOnStartup(bool value) {
    FInitialCheck = value;
    ShowOnStartupCheck->SetChecked(value);
}

void ShowTipOfTheDay(bool atStartup) {
    // A missing setting counts as true. An explicit call, with atStartup false, shows the dialog
    // whatever the setting says.
    const bool showAtStartup = AppIni->ReadBool(SettingsSection, SettingsName, true);
    if (atStartup && !showAtStartup) return;
    // The dialog has no owner and lives on the stack, so it is destroyed when this function
    // returns.
    TTipOfTheDayDialog dialog(nullptr);
    dialog.FinishLoad();
    // Returns before any dialog is shown when the help has no tips.
    if (dialog.Tips().empty()) return;
    dialog.SetShowOnStartup(showAtStartup);
    dialog.ShowModal();
}
