/*
 * Builds the log sheet: whether to write a log, the log file, buttons to browse, view and clear
 * it, and limits on its size and age. Two actions decide from the check box and the file name
 * whether viewing and clearing are enabled, and the buttons take their state from them. Load and
 * StoreLive move all fields between the controls and TAdvancedCfg. ReadChoices reports the two
 * check boxes that gate the rest, and ApplyStates enables controls in two tiers, LogFile and
 * LogLimits. BrowseLog, ViewLog and ClearLog act on the file named in the edit at the moment they
 * run.
 */
#include "TimeSyncLogSheet.h"

#include "app/DialogArrange.h"
#include "app/TimeSyncOptions.h"
#include "classlib/ActnList.h"
#include "classlib/Edits.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "controls/CheckBoxEx.h"
#include "controls/ControlFunctions.h"
#include "controls/DialogsEx.h"
#include "controls/NumericEdit.h"
#include "controls/OpenDialogEx.h"
#include "controls/ShellCommands.h"
#include "foundation/AppLog.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguageConsts.h"
#include "foundation/StrUtilsEx.h"
#include "timesync/DataFolders.h"
#include "timesync/OrvCfg.h"

// Each constant holds a language key and its default text joined by "=", and is passed whole to
// GetLocalizedText.
const wchar_t *const ConfirmClearLogText =
    L"TimeSync.ConfirmClearLog=Do you really want to clear the log file?";
const wchar_t *const LogIsEmptyText = L"TimeSync.LogIsEmpty=The log file is empty.";
const wchar_t *const LogFilesFilterText =
    L"TimeSync.LogFilesFilter=Log files (*.txt;*.log)|*.txt;*.log|All files (*.*)|*.*";

namespace {

// Registers the three constants once, during static initialization, before any sheet is built. The
// constructor names Registered so that the variable counts as used.
const bool Registered = [] {
    RegisterLanguageConstants({ConfirmClearLogText, LogIsEmptyText, LogFilesFilterText});
    return true;
}();

} // namespace

using namespace TimeSyncLayout;

TTimeSyncLogSheet::TTimeSyncLogSheet(TTimeSyncOptions &page)
    : TTimeSyncSheet(page, L"LogSheet", L"&Log", L"!App.Dialogs.Options.TimeSync.Log") {
    (void)Registered;
    // Enabled only while logging is on and the trimmed name is not blank, whether or not the file
    // exists yet.
    actViewLog = AddAction(
        L"actViewLog", L"&View log...", L"Open the log file in Notepad.",
        [this] { return chkCreateLog->Checked() && !Trim(edFileName->Text()).empty(); },
        [this] { ViewLog(); });
    // Enabled only while logging is on and the file already exists, so there is something to
    // delete.
    actClearLog = AddAction(
        L"actClearLog", L"&Clear log...", L"Delete the log file.",
        [this] { return chkCreateLog->Checked() && FileExists(edFileName->Text()); },
        [this] { ClearLog(); });

    const TDialogUnits du(Page);
    TDialogLayout layout(*Tab, SheetContentWidth);
    auto changed = [this](TObject *) { Changed(); };
    // Moves a row right by the given units and narrows it by the same amount, which keeps its
    // right edge in place.
    auto indent = [&](TBounds b, int units) {
        b.Left += du.X(units);
        b.Width -= du.X(units);
        return b;
    };
    chkCreateLog = new TCheckBoxEx(&Page, {.Parent = Tab,
                                           .Bounds = layout.Row(TDialogLayout::CheckHeight),
                                           .Caption = L"Crea&te log file",
                                           .Name = L"chkCreateLog",
                                           .Hint = L"Write the synchronizations into a log file.",
                                           .OnClick = changed});
    lbFileName =
        new TLabel(&Page, {.Parent = Tab,
                           .Bounds = indent(layout.Row(TDialogLayout::LabelHeight), Indent),
                           .Caption = L"Log file na&me:",
                           .Name = L"lbFileName"});
    // The edit takes the row's width less one button and a gap, and the button sits flush with the
    // row's right end. Arrange recomputes both of them after fitting.
    const TBounds file = indent(layout.Row(TDialogLayout::EditHeight), Indent);
    const int bw = du.X(TDialogLayout::ButtonWidth);
    edFileName =
        new TEdit(&Page, {.Parent = Tab,
                          .Bounds = {file.Left, file.Top,
                                     file.Width - bw - du.X(TDialogLayout::Spacing), file.Height},
                          .Name = L"edFileName",
                          .Hint = L"The log file; an existing file keeps its own lines.",
                          .Anchors = akLeft | akTop | akRight,
                          .OnChange = changed});
    btnBrowse = new TButton(&Page, {.Parent = Tab,
                                    .Bounds = {file.Left + file.Width - bw, file.Top, bw,
                                               du.Y(TDialogLayout::ButtonHeight)},
                                    .Caption = L"&Browse...",
                                    .Name = L"btnBrowse",
                                    .Hint = L"Choose the log file.",
                                    .Anchors = akTop | akRight,
                                    .OnClick = [this](TObject *) { BrowseLog(); }});
    const TBounds buttons = indent(layout.Row(TDialogLayout::ButtonHeight), Indent);
    // No caption is set: the button takes its caption, hint, enabled state and click from
    // actViewLog.
    btnViewLog =
        new TButton(&Page, {.Parent = Tab,
                            .Bounds = {buttons.Left, buttons.Top, bw + du.X(10), buttons.Height},
                            .Name = L"btnViewLog",
                            .Action = actViewLog});
    btnClearLog = new TButton(
        &Page, {.Parent = Tab,
                .Bounds = {btnViewLog->Left() + btnViewLog->Width() + du.X(TDialogLayout::Spacing),
                           buttons.Top, bw + du.X(10), buttons.Height},
                .Name = L"btnClearLog",
                .Action = actClearLog});
    layout.Skip(2);
    const TBounds older = indent(layout.Row(TDialogLayout::CheckHeight), Indent);
    chkDeleteOlderEntries =
        new TCheckBoxEx(&Page, {.Parent = Tab,
                                .Bounds = {older.Left, older.Top, 0, 0},
                                .Caption = L"&Delete older log entries",
                                .Name = L"chkDeleteOlderEntries",
                                .Hint = L"Keep the log short: its oldest lines go.",
                                .OnClick = changed});
    // Builds one limit row, indented twice: a label, a numeric edit limited to 1..max that starts
    // at 1 and does not wrap, and a unit label. The edit and the unit label get their lefts in
    // Arrange.
    auto numberRow = [&](const wchar_t *labelName, const wchar_t *caption, TLabel *&label,
                         const wchar_t *editName, TNumericEdit *&edit, int16_t max,
                         const wchar_t *unitName, const wchar_t *unitCaption, TLabel *&unit) {
        const TBounds b = indent(layout.Row(TDialogLayout::EditHeight), 2 * Indent);
        label = new TLabel(&Page, {.Parent = Tab,
                                   .Bounds = {b.Left, b.Top + du.Y(3), 0, 0},
                                   .Caption = caption,
                                   .Name = labelName});
        edit = new TNumericEdit(&Page, {.Parent = Tab,
                                        .Bounds = {0, b.Top, du.X(NumberWidth), b.Height},
                                        .Name = editName,
                                        .MinValue = 1,
                                        .MaxValue = max,
                                        .Value = 1,
                                        .Wrap = false,
                                        .OnChange = changed});
        unit = new TLabel(&Page, {.Parent = Tab,
                                  .Bounds = {0, b.Top + du.Y(3), 0, 0},
                                  .Caption = unitCaption,
                                  .Name = unitName});
    };
    // The size limit runs from 1 to 32767 Kb, the largest int16_t value; the age limit below runs
    // from 1 to 365 days.
    numberRow(L"lbFileSize", L"When &size is over than ", lbFileSize, L"neFileSize", neFileSize,
              32767, L"lbKb", L"Kb", lbKb);
    numberRow(L"lbDayCount", L"Entr&ies older than", lbDayCount, L"neDayCount", neDayCount, 365,
              L"lbDays", L"days", lbDays);
    const TBounds errors = indent(layout.Row(TDialogLayout::CheckHeight), Indent);
    chkWritrOnError = new TCheckBoxEx(&Page, {.Parent = Tab,
                                              .Bounds = {errors.Left, errors.Top, 0, 0},
                                              .Caption = L"Write &error messages only",
                                              .Name = L"chkWritrOnError",
                                              .Hint = L"Leave out the runs that went well.",
                                              .OnClick = changed});

    // Created once, with the page as its owner, and reused by every BrowseLog.
    OpenDialog1 = new TOpenDialogEx(&Page);
    OpenDialog1->SetName(L"OpenDialog1");
}

void TTimeSyncLogSheet::Load(const TSyncCfg &, const TAdvancedCfg &advancedCfg) {
    chkCreateLog->SetChecked(advancedCfg.CreateLog);
    edFileName->SetText(advancedCfg.LogFileName);
    chkDeleteOlderEntries->SetChecked(advancedCfg.DeleteOlderEntries);
    neFileSize->SetValue(advancedCfg.MaxFileSize);
    neDayCount->SetValue(advancedCfg.MaxEntriesAge);
    chkWritrOnError->SetChecked(advancedCfg.WriteOnErrorOnly);
}

// Every log setting is written here; this sheet has no Store override.
void TTimeSyncLogSheet::StoreLive(TSyncCfg &, TAdvancedCfg &advancedCfg) {
    advancedCfg.CreateLog = chkCreateLog->Checked();
    advancedCfg.LogFileName = edFileName->Text();
    advancedCfg.DeleteOlderEntries = chkDeleteOlderEntries->Checked();
    advancedCfg.MaxFileSize = neFileSize->Value();
    advancedCfg.MaxEntriesAge = neDayCount->Value();
    advancedCfg.WriteOnErrorOnly = chkWritrOnError->Checked();
}

void TTimeSyncLogSheet::ReadChoices(TTimeSyncChoices &choices) const {
    choices.CreateLog = chkCreateLog->Checked();
    choices.DeleteOlderEntries = chkDeleteOlderEntries->Checked();
}

// LogFile covers the file name and the options under it. LogLimits covers only the two numeric
// rows, so those rows can be off while the file options are on.
void TTimeSyncLogSheet::ApplyStates(const TTimeSyncControlStates &s) {
    for (TWinControl *c :
         {static_cast<TWinControl *>(lbFileName), static_cast<TWinControl *>(btnBrowse),
          static_cast<TWinControl *>(chkDeleteOlderEntries),
          static_cast<TWinControl *>(chkWritrOnError)})
        c->SetEnabled(s.LogFile);
    EnableControlWithColor(edFileName, s.LogFile);
    for (TWinControl *c :
         {static_cast<TWinControl *>(lbFileSize), static_cast<TWinControl *>(lbKb),
          static_cast<TWinControl *>(lbDayCount), static_cast<TWinControl *>(lbDays)})
        c->SetEnabled(s.LogLimits);
    EnableControlWithColor(neFileSize, s.LogLimits);
    EnableControlWithColor(neDayCount, s.LogLimits);
}

void TTimeSyncLogSheet::Arrange() {
    const TDialogUnits du(Page);
    const int gap = du.X(TDialogLayout::Spacing);
    AlignLabelledColumn({{lbFileSize, neFileSize, false}, {lbDayCount, neDayCount, false}}, gap);
    PlaceAfterCaption(neFileSize, lbKb, gap);
    PlaceAfterCaption(neDayCount, lbDays, gap);
    // The buttons are fitted first. The clear button is then put back one gap after the view
    // button, and the edit is stretched to end one gap before Browse, whose position may differ
    // after fitting.
    FitToCaptions({btnBrowse, btnViewLog, btnClearLog});
    btnClearLog->SetLeft(btnViewLog->Left() + btnViewLog->Width() + gap);
    edFileName->SetWidth(btnBrowse->Left() - gap - edFileName->Left());
}

void TTimeSyncLogSheet::BrowseLog() {
    // The trimmed text is split into a folder and a bare name for the dialog.
    const std::wstring current = Trim(edFileName->Text());
    const std::wstring folder = ExtractFolder(current);
    OpenDialog1->Filter = GetLocalizedText(LogFilesFilterText);
    OpenDialog1->DefaultExt = L".txt";
    OpenDialog1->Options = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    // A name without a folder starts the dialog in the program folder.
    OpenDialog1->InitialDir = folder.empty() ? GetProgramFolder(false) : folder;
    // Example: when the text is C:\Logs\sync.txt and the folder comes back as C:\Logs, the rest is
    // \sync.txt. The next step drops its leading backslash, giving sync.txt.
    OpenDialog1->FileName = current.empty() ? std::wstring() : current.substr(folder.size());
    if (!OpenDialog1->FileName.empty() && OpenDialog1->FileName[0] == L'\\')
        OpenDialog1->FileName.erase(0, 1);
    // Cancelling the dialog leaves the edit untouched; a chosen file replaces its text.
    if (OpenDialog1->Execute()) edFileName->SetText(OpenDialog1->FileName);
}

void TTimeSyncLogSheet::ViewLog() {
    const std::wstring name = Trim(edFileName->Text());
    // A missing log is reported with a message instead of being opened in Notepad.
    if (IsLogFileMissing(name))
        ShowInformationEx(GetLocalizedText(LogIsEmptyText), 0);
    else
        OpenInNotepad(name, SW_SHOWNORMAL);
}

void TTimeSyncLogSheet::ClearLog() {
    // Without a file there is no prompt, and the file is deleted only after a yes.
    const std::wstring name = edFileName->Text();
    if (!FileExists(name)) return;
    if (AskYesNoOnce(GetLocalizedText(ConfirmClearLogText), L"")) DeleteLogFile(name);
}
