#include "TipOfTheDay.h"

#include "ContextHelpEx.h"
#include "HelpExpand.h"
#include "HintHelpView.h"
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Icon.h"
#include "controls/CheckBoxEx.h"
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
    static std::minstd_rand random(static_cast<unsigned>(GetTickCount64()));
    return random;
}

const bool Registered = [] {
    RegisterLanguageConstants({TipOfTheDayDialogCaption});
    Random();
    return true;
}();

// The picture beside the heading: the program's "tip" icon at 32 x 32.
class TTipPicture : public TCustomControl {
public:
    explicit TTipPicture(TComponent *owner) : TCustomControl(owner) {
        SetBounds(0, 0, 32, 32);
        FIcon.SetHandle(static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), L"TIP", IMAGE_ICON, 32, 32, 0)));
    }

protected:
    void Paint(HDC dc) override {
        RECT r = ClientRect();
        FillRect(dc, &r, ColorBrush());
        if (!FIcon.Empty()) DrawIconEx(dc, 0, 0, FIcon.Handle(), 32, 32, 0, nullptr, DI_NORMAL);
    }

private:
    TIcon FIcon;
};

} // namespace

void ShuffleTips(std::vector<std::wstring> &tips, const std::function<int(int n)> &random) {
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
    SetClientWidth(480);
    SetClientHeight(262);

    auto *picture = new TTipPicture(this);
    picture->SetName(L"Image1");
    picture->SetParent(this);
    picture->SetBounds(12, 10, 32, 32);
    Label1 = new TLabel(this);
    Label1->SetName(L"Label1");
    Label1->SetParent(this);
    Label1->Font().SetName(L"Tahoma");
    Label1->Font().SetHeight(-16);
    Label1->Font().SetStyle(fsBold);
    Label1->SetCaption(L"Did you know...");
    Label1->SetLeft(54);
    Label1->SetTop(17);
    auto *line = new TPanel(this);
    line->SetName(L"Bevel1");
    line->SetParent(this);
    line->SetBevelOuter(bvLowered);
    line->SetBounds(12, 48, 456, 2);

    HintHelpView1 = new THintHelpView(this);
    HintHelpView1->SetName(L"HintHelpView1");
    HintHelpView1->SetParent(this);
    HintHelpView1->SetBounds(12, 58, 456, 150);
    HintHelpView1->SetDisplayOwnBorder(false);
    HintHelpView1->SetControlBorder(true);
    HintHelpView1->SetHintBackColor(clInfoBk);
    HintHelpView1->SetBigFirstLine(false);
    HintHelpView1->SetUseControlFont(true);
    HintHelpView1->SetHint(L"Tip on product usage. You may print it using a context menu.");
    HintHelpView1->OnNavigate = [this](TObject *, const std::wstring &topic) {
        ContextHelpEx1->ShowTopic(L"!" + topic, true, L"");
    };

    ShowOnStartupCheck = new TCheckBoxEx(this);
    ShowOnStartupCheck->SetName(L"ShowOnStartupCheck");
    ShowOnStartupCheck->SetParent(this);
    ShowOnStartupCheck->SetCaption(L"&Show tips on startup");
    ShowOnStartupCheck->SetHint(
        L"If this option is turned on, then tips are shown on application startup.");
    ShowOnStartupCheck->SetBounds(12, 226, 200, 17);

    auto button = [this](TButton *&field, const wchar_t *name, const wchar_t *caption,
                         const wchar_t *hint, int left) {
        field = new TButton(this);
        field->SetName(name);
        field->SetParent(this);
        field->SetCaption(caption);
        field->SetHint(hint);
        field->SetBounds(left, 222, 75, 25);
    };
    button(Button3, L"Button3", L"&Prev Tip", L"Show previous tip.", 231);
    button(Button1, L"Button1", L"&Next Tip", L"Show next tip.", 312);
    button(Button2, L"Button2", L"&Close", L"Close the window.", 393);
    Button1->OnClick = [this](TObject *) { StepTip(1); };
    Button3->OnClick = [this](TObject *) { StepTip(-1); };
    Button2->SetDefault(true);
    Button2->SetCancel(true);
    Button2->SetModalResult(mrCancel);

    ContextHelpEx1 = new TContextHelpEx(this);
    ContextHelpEx1->SetName(L"ContextHelpEx1");
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    for (const wchar_t *filter : {L"+Caption", L"+Hint"})
        NewLocalizer1->Filter().Add(filter);
    NewLocalizer1->SetDesignOwnerName(L"TipOfTheDayDialog");

    OnClose = [this](TObject *, TCloseAction &) {
        const bool checked = ShowOnStartupCheck->Checked();
        if (checked != FInitialCheck) AppIni->WriteBool(SettingsSection, SettingsName, checked);
    };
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
    if (FTips.empty()) {
        HintHelpView1->SetDisplayHint(L"");
        return;
    }
    const int count = static_cast<int>(FTips.size());
    FIndex += delta;
    if (FIndex < 0) FIndex = count - 1;
    if (FIndex >= count) FIndex = 0;
    HintHelpView1->SetDisplayHint(FTips[static_cast<size_t>(FIndex)]);
}

void TTipOfTheDayDialog::SetShowOnStartup(bool value) {
    FInitialCheck = value;
    ShowOnStartupCheck->SetChecked(value);
}

void ShowTipOfTheDay(bool atStartup) {
    const bool showAtStartup = AppIni->ReadBool(SettingsSection, SettingsName, true);
    if (atStartup && !showAtStartup) return;
    TTipOfTheDayDialog dialog(nullptr);
    dialog.FinishLoad();
    if (dialog.Tips().empty()) return;
    dialog.SetShowOnStartup(showAtStartup);
    dialog.ShowModal();
}
