/*
 * Builds and runs the dial-up settings dialog. The constructor creates a visible sheet with the
 * entry list and the two check modes, and a tabless sheet that holds the controls of mode 2.
 * Execute copies a TSyncCfg into the controls, shows the dialog modally, and writes the controls
 * back on OK. DialupEntryChoices decides the list's items and selection, both when Execute fills
 * the list and when UpdateControls rebuilds it after a mode change. Arrange places the controls
 * whose position depends on the width of translated captions.
 */
#include "DialupSetupDialog.h"

#include "app/DialogArrange.h"
#include "app/SetupDialogLayout.h"
#include "classlib/DialogLayout.h"
#include "classlib/Lists.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/StringList.h"
#include "controls/CheckBoxEx.h"
#include "controls/ControlFunctions.h"
#include "controls/NumericEdit.h"
#include "controls/RadioButtonEx.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "timesync/DialUp.h"
#include "timesync/OrvCfg.h"

#include <algorithm>

const wchar_t *const DialupAnyText = L"TimeSync.DialupAny=(any)";

namespace {

const bool Registered = [] {
    RegisterLanguageConstants({DialupAnyText});
    return true;
}();

// Dialog units.
constexpr int SheetWidth = 230;
constexpr int SheetHeight = 66;
// Also used to place "secs." just right of the redial box.
constexpr int NumberWidth = 36;

} // namespace

// Previous matches only an exact item, and an empty Previous never counts as found, so an empty
// stored entry selects "(any)" in the check modes. With entries {"Home", "Work"}, dialMode false
// and previous "Work", the items are "(any)", "Home", "Work" and Selected is 2. The same call with
// dialMode true gives Selected 1.
TDialupEntryChoices DialupEntryChoices(const std::vector<std::wstring> &entries, bool dialMode,
                                       const std::wstring &previous, const std::wstring &anyText) {
    TDialupEntryChoices choices;
    if (!dialMode) choices.Items.push_back(anyText);
    choices.Items.insert(choices.Items.end(), entries.begin(), entries.end());
    const auto found = std::find(choices.Items.begin(), choices.Items.end(), previous);
    if (found != choices.Items.end() && !previous.empty())
        choices.Selected = static_cast<int>(found - choices.Items.begin());
    else
        choices.Selected = dialMode ? -1 : 0;
    return choices;
}

// Bounds come from the layout's row helpers in the order the calls are made. Controls whose left
// edge depends on a caption get a provisional left here, and Arrange sets their real position.
TTimeSyncDialupSetupDialog::TTimeSyncDialupSetupDialog(TComponent *owner) : TClockGenForm(owner) {
    (void)Registered;
    TSetupDialogLayout layout(*this,
                              {.Name = L"TimeSyncDialupSetupDialog",
                               .Caption = L"Dial-up settings",
                               .HelpTopic = L"!App.Dialogs.Options.TimeSync.AutoAdjust.DialUp",
                               .Width = SheetWidth,
                               .SheetHeight = SheetHeight});
    const TDialogUnits &du = layout.Units();
    PageControl1 = layout.Pages();
    DialupSheet = new TTabSheet(
        this,
        {.PageControl = PageControl1, .Caption = L"Dial-up settings", .Name = L"DialupSheet"});
    // The controls of dialling by itself: never shown, they carry their settings through.
    DialSheet = new TTabSheet(
        this, {.PageControl = PageControl1, .Name = L"DialSheet", .TabVisible = false});

    TDialogLayout sheet = layout.SheetRows(*DialupSheet);
    const TDialogLayout::TPair entry = sheet.LabelAndControl(80);
    lbDialupEntry = new TLabel(this, {.Parent = DialupSheet,
                                      .Bounds = entry.Label,
                                      .Caption = L"Check dial-up &entry",
                                      .Name = L"lbDialupEntry"});
    cbDialupEntry = new TComboBox(
        this, {.Parent = DialupSheet,
               .Bounds = entry.Control,
               .Name = L"cbDialupEntry",
               .Hint = L"The dial-up connection that must be open for a synchronization.",
               .Style = csDropDownList,
               .DropDownCount = 12});
    sheet.Skip(2);
    rbAdjustIfDialup =
        new TRadioButtonEx(this, {.Parent = DialupSheet,
                                  .Bounds = sheet.Row(TDialogLayout::CheckHeight),
                                  .Caption = L"&Adjust only if connection is established",
                                  .Name = L"rbAdjustIfDialup",
                                  .OnClick = [this](TObject *) { ModeClicked(rbAdjustIfDialup); }});
    const TBounds keep = sheet.Row(TDialogLayout::EditHeight);
    // The radio button sits du.Y(2) below the top of the edit row, so that it lines up with the
    // taller number box beside it.
    rbKeepTrying = new TRadioButtonEx(
        this, {.Parent = DialupSheet,
               .Bounds = {keep.Left, keep.Top + du.Y(2), 0, du.Y(TDialogLayout::CheckHeight)},
               .Caption = L"Keep tr&ying, until connection is established, every ",
               .Name = L"rbKeepTrying",
               .OnClick = [this](TObject *) { ModeClicked(rbKeepTrying); }});
    // Left 0 is provisional: Arrange moves the box to just after rbKeepTrying's caption.
    edKeepTrying = new TNumericEdit(this, {.Parent = DialupSheet,
                                           .Bounds = {0, keep.Top, du.X(NumberWidth), keep.Height},
                                           .Name = L"edKeepTrying",
                                           .MinValue = 1,
                                           .MaxValue = 999,
                                           .Value = 5,
                                           .Wrap = false});
    rbKeepTrying->SetFocusControl(edKeepTrying);
    // Left 0 is provisional: Arrange puts "mins." after the interval box.
    lbMins = new TLabel(this, {.Parent = DialupSheet,
                               .Bounds = {0, keep.Top + du.Y(3), 0, 0},
                               .Caption = L"mins.",
                               .Name = L"lbMins"});

    TDialogLayout dial = layout.SheetRows(*DialSheet);
    rbDialAuto = new TRadioButtonEx(this, {.Parent = DialSheet,
                                           .Bounds = dial.Row(TDialogLayout::CheckHeight),
                                           .Caption = L"Dial automatically",
                                           .Name = L"rbDialAuto"});
    // A label and a number box on the next row of the dialling sheet; the row's bounds.
    auto labelledNumber = [&](TLabel *&label, TNumericEdit *&edit, const wchar_t *caption,
                              const wchar_t *labelName, const wchar_t *editName, int16_t min,
                              int value) {
        // Each call takes the next row of the hidden sheet, so the tries row is created above the
        // redial row. The edit keeps the row's position but gets NumberWidth as its width.
        const TDialogLayout::TPair row = dial.LabelAndControl(60);
        label = new TLabel(
            this,
            {.Parent = DialSheet, .Bounds = row.Label, .Caption = caption, .Name = labelName});
        edit = new TNumericEdit(this, {.Parent = DialSheet,
                                       .Bounds = {row.Control.Left, row.Control.Top,
                                                  du.X(NumberWidth), row.Control.Height},
                                       .Name = editName,
                                       .MinValue = min,
                                       .MaxValue = 9999,
                                       .Value = value,
                                       .Wrap = false});
        return row;
    };
    labelledNumber(lbNumOfTries, edNumOfTries, L"Number of tries:", L"lbNumOfTries",
                   L"edNumOfTries", 1, 10);
    // Only the redial row's bounds are kept, to put "secs." beside its box at the label's height.
    const TDialogLayout::TPair redial = labelledNumber(
        lbRedialAfter, edRedialAfter, L"Redial after:", L"lbRedialAfter", L"edRedialAfter", 0, 60);
    // NumberWidth + 4 dialog units from the box's left edge puts the label 4 units right of the
    // box. Arrange does not move it.
    lbSecs = new TLabel(
        this, {.Parent = DialSheet,
               .Bounds = {redial.Control.Left + du.X(NumberWidth + 4), redial.Label.Top, 0, 0},
               .Caption = L"secs.",
               .Name = L"lbSecs"});
    chkHangUp = new TCheckBoxEx(this, {.Parent = DialSheet,
                                       .Bounds = dial.Row(TDialogLayout::CheckHeight),
                                       .Caption = L"hang up after synchronization",
                                       .Name = L"chkHangUp"});

    // The tie assigns the returned buttons in the order OK, Cancel, Help, which Arrange relies on
    // when it shifts them.
    std::tie(OKBtn, CancelBtn, HelpBtn) = layout.AddButtons();
    PageControl1->SetActivePage(DialupSheet);

    // A change of language changes caption widths, so every localization repeats Arrange. The
    // direct call below places the controls for the initial captions.
    FormLocalizer->OnLocalize = [this](TObject *) { Arrange(); };
    Arrange();
}

// The interval box follows rbKeepTrying's caption, and "mins." follows the box. The entry list
// moves past its label. Then the form grows by however far "mins." would overflow the sheet.
// Because only a positive grow is applied, repeated calls can widen the dialog but never narrow
// it.
void TTimeSyncDialupSetupDialog::Arrange() {
    const TDialogUnits du(*this);
    const int gap = du.X(2);
    const int right = PlaceAfterCaption(rbKeepTrying, edKeepTrying, gap);
    lbMins->SetLeft(right + du.X(TDialogLayout::Spacing));
    // In a one-row column, the combo box moves to Spacing after its own label's caption and keeps
    // its right edge, so it grows or shrinks.
    AlignLabelledColumn({{lbDialupEntry, cbDialupEntry}}, du.X(TDialogLayout::Spacing));
    // A long translation widens the dialog rather than cutting the unit off.
    const int needed =
        lbMins->Left() + CaptionExtent(lbMins) + du.X(TSetupDialogLayout::SheetFrame + 2);
    // The sheet's width, also before the page control has a window to say it.
    const int grow = needed - (PageControl1->Width() - du.X(TSetupDialogLayout::PageBorders));
    // For example, if needed is 320 px and the page control minus its borders is 300 px, grow is
    // 20. The form, the page control and the list each gain 20 px, and the three buttons shift 20
    // px right.
    if (grow > 0) {
        SetClientWidth(ClientWidth() + grow);
        PageControl1->SetWidth(PageControl1->Width() + grow);
        cbDialupEntry->SetWidth(cbDialupEntry->Width() + grow);
        for (TButton *button : {OKBtn, CancelBtn, HelpBtn})
            button->SetLeft(button->Left() + grow);
    }
}

// Any state with neither visible button checked counts as 2, whether or not rbDialAuto is checked.
int TTimeSyncDialupSetupDialog::Mode() const {
    if (rbAdjustIfDialup->Checked()) return 0;
    if (rbKeepTrying->Checked()) return 1;
    return 2;
}

std::wstring TTimeSyncDialupSetupDialog::SelectedEntry() const {
    auto *list = cbDialupEntry;
    const int index = list->ItemIndex();
    if (index < 0) return {};
    const std::wstring text = list->Items().Strings(index);
    // Index 0 is "(any)" only outside mode 2. In mode 2 the list has no such item, so the first
    // item is a real entry and is returned.
    return index == 0 && Mode() != 2 ? std::wstring() : text;
}

// Unchecking the hidden button ensures that, once a visible choice is made, no button is left
// claiming mode 2 before UpdateControls rebuilds the list.
void TTimeSyncDialupSetupDialog::ModeClicked(TRadioButtonEx *button) {
    // The visible choices leave dialling by itself, whose button sits on the hidden sheet.
    if (button != rbDialAuto) rbDialAuto->SetChecked(false);
    UpdateControls();
}

void TTimeSyncDialupSetupDialog::UpdateControls() {
    // Execute sets the controls before the form is visible, and FormShow calls this again after
    // showing. The early return therefore only skips work that is redone then.
    if (!Visible()) return;
    const bool keepTrying = rbKeepTrying->Checked();
    EnableControlWithColor(edKeepTrying, keepTrying);
    lbMins->SetEnabled(keepTrying);
    // The mode 2 controls sit on the tabless sheet, yet their enabled state still follows the
    // mode.
    const bool dial = Mode() == 2;
    for (TWinControl *control : std::initializer_list<TWinControl *>{
             edNumOfTries, edRedialAfter, chkHangUp, lbNumOfTries, lbRedialAfter, lbSecs})
        EnableControlWithColor(control, dial);

    // The shown text, even "(any)", is carried over as Previous. After a switch into mode 2,
    // "(any)" no longer exists and nothing is selected. A real entry stays selected in every mode.
    const int index = cbDialupEntry->ItemIndex();
    const std::wstring previous =
        index >= 0 ? cbDialupEntry->Items().Strings(index) : std::wstring();
    const TDialupEntryChoices choices =
        DialupEntryChoices(FEntries, dial, previous, GetLocalizedText(DialupAnyText));
    TStrings &items = cbDialupEntry->Items();
    // The update bracket keeps the list from reacting to each Clear and Add separately.
    items.BeginUpdate();
    items.Clear();
    for (const std::wstring &item : choices.Items)
        items.Add(item);
    items.EndUpdate();
    // The value -1 leaves the list without a selection, which SelectedEntry reads as empty.
    cbDialupEntry->SetItemIndex(choices.Selected);
}

void TTimeSyncDialupSetupDialog::FormShow(TObject *sender) {
    TClockGenForm::FormShow(sender);
    UpdateControls();
}

bool TTimeSyncDialupSetupDialog::Execute(TSyncCfg &cfg, const std::vector<std::wstring> &entries) {
    FEntries = entries;
    // The entries are ordered by character code, which is how std::sort compares wide strings, not
    // by the user's locale.
    std::sort(FEntries.begin(), FEntries.end());
    const int mode = cfg.DialupMode;
    rbAdjustIfDialup->SetChecked(mode == 0);
    rbKeepTrying->SetChecked(mode == 1);
    // Any stored mode other than 0 or 1, including an unexpected value, checks the hidden dialling
    // button, and Mode() then reports 2.
    rbDialAuto->SetChecked(mode != 0 && mode != 1);
    edKeepTrying->SetValue(cfg.KeepTryingInterval);
    edNumOfTries->SetValue(cfg.DialTries);
    edRedialAfter->SetValue(cfg.RedialAfter);
    chkHangUp->SetChecked(cfg.HangUpAfterSync);
    // The stored entry when the phone book still has it, else "(any)" (rebuilt when shown).
    const TDialupEntryChoices choices = DialupEntryChoices(
        FEntries, mode != 0 && mode != 1, cfg.DialupEntry, GetLocalizedText(DialupAnyText));
    // FormShow's UpdateControls later clears this list and rebuilds it from the same entries and
    // the current selection.
    for (const std::wstring &item : choices.Items)
        cbDialupEntry->Items().Add(item);
    cbDialupEntry->SetItemIndex(choices.Selected);
    SetActiveControl(cbDialupEntry);

    // Any result but mrOk, such as Cancel or closing the window, leaves cfg untouched.
    if (ShowModal() != mrOk) return false;
    // The mode 2 values are read back from the hidden controls that were filled from cfg above, so
    // they return unchanged unless mode 2 was the stored mode.
    cfg.DialupMode = Mode();
    cfg.DialupEntry = SelectedEntry();
    cfg.HangUpAfterSync = chkHangUp->Checked();
    cfg.DialTries = edNumOfTries->Value();
    cfg.RedialAfter = edRedialAfter->Value();
    cfg.KeepTryingInterval = edKeepTrying->Value();
    return true;
}

// Copies the phone book's entry names out of the string list into a vector for Execute. Creating
// and disposing of the dialog is left to ExecuteSetupDialog.
bool EditDialupSettings(TSyncCfg &cfg) {
    TStringList entries;
    GetRasEntries(entries);
    std::vector<std::wstring> names;
    for (int i = 0; i < entries.Count(); ++i)
        names.push_back(entries.Strings(i));
    return ExecuteSetupDialog<TTimeSyncDialupSetupDialog>(cfg, names);
}
