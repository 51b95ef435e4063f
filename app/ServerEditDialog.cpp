/*
 * A modal editor for one time server: the constructor builds a single sheet with the host, the
 * location and the two protocol boxes, then sizes the page control and the form around it. Execute
 * copies the server into the controls and writes them back only after OK. The OK action is enabled
 * by IsInputValid and, when run, must pass CheckHost and, if CheckProtocol is set, ConfirmProtocol
 * before the dialog closes with mrOk. EditTimeServer sets CheckProtocol, IsSntp, ServerList and
 * EditedServer after FinishLoad and before Execute, because CmdOkExecute reads them on each OK.
 */
#include "ServerEditDialog.h"

#include "app/ConnectionInput.h"
#include "app/ServerListRules.h"
#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "controls/CheckBoxEx.h"
#include "controls/DialogsEx.h"
#include "foundation/Localizer.h"
#include "timesync/TimeServers.h"

namespace {

// The sheet's content and the page control's frame around it, in dialog units.
constexpr int SheetWidth = 196;
constexpr int TabsHeight = 14;
constexpr int SheetFrame = 4;
// What the page control's own borders take from the sheet's width.
constexpr int PageBorders = 4;

} // namespace

TServerEditDialog::TServerEditDialog(TComponent *owner) : TClockGenForm(owner) {
    SetName(L"ServerEditDialog");
    FormLocalizer->SetDesignOwnerName(L"ServerEditDialog");
    SetCaption(L"Add new time server...");
    SetHint(L"!App.Dialogs.Options.TimeSync.Servers.Customize.Add");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);

    // OK is an action rather than a plain button, so that OnUpdate can keep its enabled state tied
    // to IsInputValid while the dialog is idle.
    CmdOk = new TAction(this);
    CmdOk->SetName(L"CmdOk");
    CmdOk->SetCaption(L"OK");
    CmdOk->SetHint(L"Add new server and close the dialog.");
    CmdOk->OnExecute = [this](TObject *) { CmdOkExecute(); };
    CmdOk->OnUpdate = [this](TObject *) { CmdOk->SetEnabled(IsInputValid()); };
    CmdOk->SetActionList(FormActionList);

    // The sheet is laid out first; the page control then takes the sheet's height plus its
    // tabs and frame.
    PageControl1 = new TPageControl(this, {.Parent = this, .Name = L"PageControl1"});
    PageControl1->SetTabStop(false);
    TabSheet1 = new TTabSheet(
        this, {.PageControl = PageControl1, .Caption = L"Time server", .Name = L"TabSheet1"});
    // du converts dialog units of this form's font into pixels, and the sheet layout hands out
    // rows of SheetWidth units inside a SheetFrame margin, top down in creation order.
    const TDialogUnits du(*this);
    TDialogLayout sheet(*TabSheet1, SheetWidth, SheetFrame);
    auto bold = [](TLabel *label) {
        label->Font().SetStyle(fsBold);
        return label;
    };
    Label13 = bold(new TLabel(this, {.Parent = TabSheet1,
                                     .Bounds = sheet.Row(TDialogLayout::LabelHeight),
                                     .Caption = L"&Host",
                                     .Name = L"Label13"}));
    Label29 = new TLabel(this, {.Parent = TabSheet1,
                                .Bounds = sheet.Row(TDialogLayout::LabelHeight),
                                .Caption = L"Time server URL",
                                .Name = L"Label29"});
    HostEdit = new TEdit(this, {.Parent = TabSheet1,
                                .Bounds = sheet.Row(TDialogLayout::EditHeight),
                                .Name = L"HostEdit",
                                .Hint = L"The host name of the time server.",
                                // OK follows at once, not only at the next idle update.
                                .OnChange = [this](TObject *) { CmdOk->Update(); }});
    // A four-unit gap between the host group and the location group.
    sheet.Skip(4);
    Label1 = bold(new TLabel(this, {.Parent = TabSheet1,
                                    .Bounds = sheet.Row(TDialogLayout::LabelHeight),
                                    .Caption = L"&Location",
                                    .Name = L"Label1"}));
    Label2 = new TLabel(this, {.Parent = TabSheet1,
                               .Bounds = sheet.Row(TDialogLayout::LabelHeight),
                               .Caption = L"Time server geographic location",
                               .Name = L"Label2"});
    LocationEdit =
        new TEdit(this, {.Parent = TabSheet1,
                         .Bounds = sheet.Row(TDialogLayout::EditHeight),
                         .Name = L"LocationEdit",
                         .Hint = L"Optionally specify a geographic location of the time server."});
    sheet.Skip(4);
    GroupBox1 = new TGroupBox(this, {.Parent = TabSheet1,
                                     .Bounds = sheet.Row(28),
                                     .Caption = L" Protocols ",
                                     .Name = L"GroupBox1"});
    // The SNTP box sits 8 units in and 12 down inside the group box, and is 80 units wide.
    const TBounds sntpBox = du.Bounds(8, 12, 80, TDialogLayout::CheckHeight);
    chkSntp = new TCheckBoxEx(this, {.Parent = GroupBox1,
                                     .Bounds = sntpBox,
                                     .Caption = L"&SNTP",
                                     .Name = L"chkSntp",
                                     .Hint = L"This server supports SNTP protocol.\r\n!Protocols",
                                     .OnClick = [this](TObject *) { CmdOk->Update(); }});
    // DayTime takes the SNTP box's size and top, shifted 92 units right. That puts it at 100 units
    // from the group's edge, 12 units past the end of the SNTP box.
    chkDayTime = new TCheckBoxEx(
        this, {.Parent = GroupBox1,
               .Bounds = {sntpBox.Left + du.X(92), sntpBox.Top, sntpBox.Width, sntpBox.Height},
               .Caption = L"&Daytime",
               .Name = L"chkDayTime",
               .Hint = L"This server supports DayTime protocol.\r\n!Protocols",
               .OnClick = [this](TObject *) { CmdOk->Update(); }});
    // In pixels: the bottom of the group box, the last control on the sheet, plus the sheet's
    // bottom margin.
    const int sheetHeight = GroupBox1->Top() + GroupBox1->Height() + du.Y(SheetFrame);

    // The form's rows are as wide as the sheet plus its frame on both sides and the page borders:
    // 196 + 2*4 + 4 = 208 units.
    TDialogLayout layout(*this, SheetWidth + 2 * SheetFrame + PageBorders);
    // Converts the pixel height back to vertical dialog units (eight per base height), rounding up
    // so the sheet is never cut off. Example: 131 px with BaseY 16 gives (1048 + 15) / 16 = 66
    // units, where plain division would give 65.
    const int heightUnits = (sheetHeight * 8 + du.BaseY() - 1) / du.BaseY();
    PageControl1->Place(layout.Row(heightUnits + TabsHeight + SheetFrame));

    // Three button bounds from the layout's bottom row, used in order as OK, Cancel and Help.
    const std::vector<TBounds> buttons = layout.ButtonRow(3);
    OKBtn = new TButton(
        this,
        {.Parent = this, .Bounds = buttons[0], .Name = L"OKBtn", .Default = true, .Action = CmdOk});
    Button2 = new TButton(this, {.Parent = this,
                                 .Bounds = buttons[1],
                                 .Caption = L"Cancel",
                                 .Name = L"Button2",
                                 .Hint = L"Close the dialog and abandon all changes.",
                                 .Cancel = true,
                                 .ModalResult = mrCancel});
    Button1 = new TButton(
        this, {.Parent = this, .Bounds = buttons[2], .Name = L"Button1", .Action = FormHelp});
    // Sizes the form around every row laid out so far, so this must come after the buttons.
    layout.FitContainer();
    SetActiveControl(HostEdit);
}

bool TServerEditDialog::IsInputValid() const {
    // Host() is trimmed first, so a host of only blanks counts as empty and keeps OK disabled.
    return IsServerInputValid(Host(), chkSntp->Checked(), chkDayTime->Checked());
}

std::wstring TServerEditDialog::Host() const {
    return Trim(HostEdit->Text());
}

bool TServerEditDialog::Execute(TTimeServer *server) {
    // The controls show the server as it is; nothing is written to it until the dialog ends with
    // mrOk.
    HostEdit->SetText(server->Host());
    LocationEdit->SetText(server->Location());
    chkSntp->SetChecked(server->SupportSNTP());
    chkDayTime->SetChecked(server->SupportDayTime());
    // If the caller gave no list entry, the edited server itself is the one whose own host is not
    // a duplicate.
    if (!EditedServer) EditedServer = server;
    if (ShowModal() != mrOk) return false;
    // The host is saved trimmed, but the location is saved exactly as typed.
    server->SetHost(Host());
    server->SetLocation(LocationEdit->Text());
    server->SetSupportSNTP(chkSntp->Checked());
    server->SetSupportDayTime(chkDayTime->Checked());
    return true;
}

bool TServerEditDialog::CheckHost() {
    // The host-input check runs first; the duplicate search runs only when it found nothing to
    // complain about. Only the first warning found is shown.
    std::wstring warning = HostInputError(Host());
    if (warning.empty()) warning = DuplicateHostWarning(*ServerList, Host(), EditedServer);
    if (warning.empty()) return true;
    ShowWarning(warning);
    HostEdit->SetFocus();
    return false;
}

bool TServerEditDialog::ConfirmProtocol() {
    const std::wstring question =
        ProtocolNotSupportedQuestion(IsSntp, chkSntp->Checked(), chkDayTime->Checked());
    // Yes corrects the choice and Cancel goes back to it; only No keeps the server as it is.
    return question.empty() || AskWarningYesNoCancel(question) == mrNo;
}

void TServerEditDialog::CmdOkExecute() {
    // Also checks IsInputValid here, because OK can be triggered before the action's next idle
    // update has disabled it. Without a ServerList the duplicate check cannot run, so the dialog
    // stays open.
    if (!IsInputValid() || !ServerList || !CheckHost()) return;
    // The protocol question is asked only after the host has passed, and only when the caller
    // asked for it.
    if (CheckProtocol && !ConfirmProtocol()) return;
    SetModalResult(mrOk);
}

bool EditTimeServer(TTimeServer *server, bool checkProtocol, bool isSntp, TTimeServers *serverList,
                    const TTimeServer *listEntry) {
    TServerEditDialog dialog(Application);
    // FinishLoad comes before the fields are set, so the dialog's texts are in the program's
    // language when it is shown.
    dialog.FinishLoad();
    dialog.CheckProtocol = checkProtocol;
    dialog.IsSntp = isSntp;
    dialog.ServerList = serverList;
    // A null listEntry is replaced in Execute by the server being edited.
    dialog.EditedServer = listEntry;
    return dialog.Execute(server);
}
