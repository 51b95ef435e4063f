/*
 * Builds the proxy setup dialog in code on the shared setup layout. One sheet holds the SOCKS v5
 * proxy used by SNTP, with an optional user name and password; the other holds the HTTP proxy used
 * by DayTime; OK, Cancel and Help come from the layout. Execute loads a TSyncCfg into the edits
 * and shows the dialog modally, and only after OK passes CheckInput does it write the edits back.
 * Arrange lines up the labelled columns at construction and again after each translation.
 */
#include "ProxySetupDialog.h"

#include "app/ConnectionInput.h"
#include "app/DialogArrange.h"
#include "app/SetupDialogLayout.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "controls/ControlFunctions.h"
#include "controls/DialogsEx.h"
#include "controls/MyPasswordEdit.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "timesync/OrvCfg.h"

namespace {

// Dialog units: a sheet's content; inside the groups: the left margin, the first row, a row with
// its spacing.
constexpr int SheetWidth = 240;
constexpr int SheetHeight = 126;
constexpr int GroupLeft = 8;
constexpr int GroupTop = 12;
// One row step is an edit's height plus the standard spacing, so rows placed at GroupTop + n *
// RowStep never overlap.
constexpr int RowStep = TDialogLayout::EditHeight + TDialogLayout::Spacing;
constexpr int LabelWidth = 44;
constexpr int PortWidth = 40;

// These are the defaults StoreSettings hands to PortOrDefault for the SOCKS and the HTTP port.
constexpr int DefaultSocksPort = 1080;
constexpr int DefaultHttpPort = 80;

} // namespace

TProxySetupDialog::TProxySetupDialog(TComponent *owner) : TClockGenForm(owner) {
    TSetupDialogLayout layout(*this, {.Name = L"ProxySetupDialog",
                                      .Caption = L"Firewall/proxy server setup",
                                      .HelpTopic = L"!App.Dialogs.Options.TimeSync.Servers.Proxy",
                                      .Width = SheetWidth,
                                      .SheetHeight = SheetHeight});
    const TDialogUnits &du = layout.Units();
    PageControl1 = layout.Pages();
    SocksSheet = new TTabSheet(
        this, {.PageControl = PageControl1, .Caption = L"SNTP proxy", .Name = L"SocksSheet"});
    HttpSheet = new TTabSheet(
        this, {.PageControl = PageControl1, .Caption = L"DayTime proxy", .Name = L"HttpSheet"});

    // A label and its edit on a row of Parent, Row units wide from Left and Top units down; the
    // edit takes Width units (the rest of the row: 0).
    auto labelled = [&]<class TBox>(TWinControl *parent, int left, int top, int row, int width,
                                    TLabel *&label, TBox *&edit, const wchar_t *caption,
                                    const wchar_t *labelName, const wchar_t *editName,
                                    const wchar_t *hint) {
        // The label starts 3 units below its edit's top, so that its 8-unit text sits level with
        // the text in the edit.
        label = new TLabel(this, {.Parent = parent,
                                  .Bounds = du.Bounds(left, top + 3, LabelWidth, 8),
                                  .Caption = caption,
                                  .Name = labelName});
        // A zero width makes the edit fill the rest of the row: in a 200-unit row it is 200 - 44 =
        // 156 units wide and starts 44 units right of the label.
        edit = new TBox(
            this, {.Parent = parent,
                   .Bounds = du.Bounds(left + LabelWidth, top, width ? width : row - LabelWidth,
                                       TDialogLayout::EditHeight),
                   .Name = editName,
                   .Hint = hint});
    };
    // A sheet's text and the group of the proxy server under it, Height units high; the width
    // of the group's rows in dialog units.
    auto serverGroup = [&](TTabSheet *sheet, TLabel *&info, const wchar_t *infoText,
                           const wchar_t *infoName, TGroupBox *&group, const wchar_t *caption,
                           const wchar_t *groupName, int height) {
        // Each call takes a fresh row layout of its sheet, so the info label and the group stack
        // downward from the sheet's top.
        TDialogLayout rows = layout.SheetRows(*sheet);
        info = new TLabel(this, {.Parent = sheet,
                                 .Bounds = rows.Row(TDialogLayout::LabelHeight),
                                 .Caption = infoText,
                                 .Name = infoName});
        group = new TGroupBox(
            this,
            {.Parent = sheet, .Bounds = rows.Row(height), .Caption = caption, .Name = groupName});
        // Converts the group's pixel width back to dialog units (4 per base unit) and takes off
        // both margins: a 360-pixel group with a base width of 6 gives 360 * 4 / 6 - 16 = 224
        // units for its rows.
        return group->Width() * 4 / du.BaseX() - 2 * GroupLeft;
    };
    // The host row and the port row at the top of a group whose rows are Row units wide.
    auto hostAndPort = [&](TGroupBox *group, int row, TLabel *&hostLabel, TEdit *&host,
                           const wchar_t *hostLabelName, const wchar_t *hostName,
                           TLabel *&portLabel, TEdit *&port, const wchar_t *portLabelName,
                           const wchar_t *portName) {
        // The host edit fills its row, while the port edit, one step lower, keeps a fixed width of
        // 40 units.
        labelled(group, GroupLeft, GroupTop, row, 0, hostLabel, host, L"H&ost:", hostLabelName,
                 hostName, L"The host name of the proxy server.");
        labelled(group, GroupLeft, GroupTop + RowStep, row, PortWidth, portLabel, port, L"&Port:",
                 portLabelName, portName, L"The port of the proxy server (1 to 65535).");
    };

    // The height covers the host, port and authentication rows, the two rows of the credentials
    // panel, and 4 units of bottom margin.
    const int socksInner = serverGroup(
        SocksSheet, lbSocksInfo, L"SNTP protocol uses SOCKS v5 proxy", L"lbSocksInfo", SocksGroup,
        L" SOCKS v5 proxy server ", L"SocksGroup", GroupTop + 5 * RowStep + 4);
    hostAndPort(SocksGroup, socksInner, lbProxyHost, ProxyHostEdit, L"lbProxyHost",
                L"ProxyHostEdit", lbProxyPort, ProxyPortEdit, L"lbProxyPort", L"ProxyPortEdit");
    AuthenticationCBox =
        new TCheckBoxEx(this, {.Parent = SocksGroup,
                               .Bounds = du.Bounds(GroupLeft, GroupTop + 2 * RowStep + 2, 0, 0),
                               .Caption = L"Use auth&entication",
                               .Name = L"AuthenticationCBox",
                               .Hint = L"The proxy server asks for a user name and a password.",
                               .OnClick = [this](TObject *) { UpdateAuthentication(); }});
    // The credentials sit on a borderless panel, so EnableControlsByCheckBox can switch both rows
    // at once through their common parent.
    AuthGroupBox = new TPanel(
        this, {.Parent = SocksGroup,
               .Bounds = du.Bounds(GroupLeft, GroupTop + 3 * RowStep, socksInner, 2 * RowStep),
               .Name = L"AuthGroupBox",
               .BevelOuter = bvNone});
    // Positions here start at 0, 0 because the panel itself already carries the group's left
    // margin and row.
    labelled(AuthGroupBox, 0, 0, socksInner, 0, lbUsername, UsernameEdit, L"Use&rname:",
             L"lbUsername", L"UsernameEdit", L"The user name at the proxy server.");
    labelled(AuthGroupBox, 0, RowStep, socksInner, 0, lbPassword, PasswordEdit, L"Pass&word:",
             L"lbPassword", L"PasswordEdit", L"The password at the proxy server.");

    // The HTTP group has only the host and port rows, plus 2 units of margin, because this proxy
    // asks for no authentication.
    const int httpInner =
        serverGroup(HttpSheet, lbHttpInfo, L"DayTime protocol uses HTTP proxy", L"lbHttpInfo",
                    HttpGroup, L" HTTP proxy server ", L"HttpGroup", GroupTop + 2 * RowStep + 2);
    hostAndPort(HttpGroup, httpInner, lbHttpHost, edHttpProxyHost, L"lbHttpHost",
                L"edHttpProxyHost", lbHttpPort, edHttpProxyPort, L"lbHttpPort", L"edHttpProxyPort");

    // OK sets the modal result only when CheckInput passes, so a bad entry keeps the dialog open
    // with the faulty edit focused.
    std::tie(OKBtn, CancelBtn, HelpBtn) = layout.AddButtons([this](TObject *) {
        if (CheckInput()) SetModalResult(mrOk);
    });

    // What a longer text widens (the prompt of a saved password, DialogLayout.h) widens the
    // whole column with it: the groups, their rows and the texts above them.
    for (TWinControl *control : std::initializer_list<TWinControl *>{
             lbSocksInfo, SocksGroup, AuthGroupBox, ProxyHostEdit, UsernameEdit, PasswordEdit,
             lbHttpInfo, HttpGroup, edHttpProxyHost})
        control->SetAnchors(akLeft | akTop | akRight);
    // A translation changes the label widths, so the columns are lined up again after every
    // localization, and once here for the untranslated texts.
    FormLocalizer->OnLocalize = [this](TObject *) { Arrange(); };
    Arrange();
}

// The edits of a column start right of its widest label, which the layout rules do not do.
void TProxySetupDialog::Arrange() {
    // The gap between a label and its edit is the layout spacing converted to this form's pixels.
    const int gap = TDialogUnits(*this).X(TDialogLayout::Spacing);
    // The SOCKS host, port and credential rows line up as one column; the HTTP rows form their own
    // column.
    AlignLabelledColumn({{lbProxyHost, ProxyHostEdit},
                         {lbProxyPort, ProxyPortEdit, false},
                         {lbUsername, UsernameEdit},
                         {lbPassword, PasswordEdit}},
                        gap);
    AlignLabelledColumn({{lbHttpHost, edHttpProxyHost}, {lbHttpPort, edHttpProxyPort, false}}, gap);
}

void TProxySetupDialog::UpdateAuthentication() {
    // Called on each click and after loading, so the panel's edits match the stored setting before
    // the user touches anything.
    EnableControlsByCheckBox(AuthGroupBox, AuthenticationCBox);
}

void TProxySetupDialog::LoadSettings(const TSyncCfg &cfg) {
    ProxyHostEdit->SetText(cfg.SocksHost);
    ProxyPortEdit->SetText(std::to_wstring(cfg.SocksPort));
    AuthenticationCBox->SetChecked(cfg.SocksAuthentication);
    UsernameEdit->SetText(cfg.SocksUser);
    PasswordEdit->SetPassword(cfg.SocksPassword());
    edHttpProxyHost->SetText(cfg.WebProxyHost);
    edHttpProxyPort->SetText(std::to_wstring(cfg.WebProxyPort));
    UpdateAuthentication();
}

void TProxySetupDialog::StoreSettings(TSyncCfg &cfg) const {
    cfg.SocksHost = ProxyHostEdit->Text();
    // The credentials are stored even while authentication is off, so unticking the box does not
    // clear the user name or the password.
    cfg.SocksPort = PortOrDefault(ProxyPortEdit->Text(), DefaultSocksPort);
    cfg.SocksAuthentication = AuthenticationCBox->Checked();
    cfg.SocksUser = UsernameEdit->Text();
    cfg.SetSocksPassword(PasswordEdit->Password());
    cfg.WebProxyHost = edHttpProxyHost->Text();
    cfg.WebProxyPort = PortOrDefault(edHttpProxyPort->Text(), DefaultHttpPort);
}

bool TProxySetupDialog::CheckInput() {
    struct TCheck {
        TTabSheet *Sheet;
        TEdit *Edit;
        std::wstring Error;
    };
    // All four errors are computed up front, but only the first one found is reported, in the
    // order SOCKS host, SOCKS port, HTTP host, HTTP port; the credentials are not checked.
    const TCheck checks[] = {
        {SocksSheet, ProxyHostEdit, HostInputError(ProxyHostEdit->Text())},
        {SocksSheet, ProxyPortEdit, PortInputError(ProxyPortEdit->Text())},
        {HttpSheet, edHttpProxyHost, HostInputError(edHttpProxyHost->Text())},
        {HttpSheet, edHttpProxyPort, PortInputError(edHttpProxyPort->Text())},
    };
    for (const TCheck &check : checks) {
        if (check.Error.empty()) continue;
        // The sheet that holds the faulty edit comes forward before the warning, so the user sees
        // which field is meant.
        PageControl1->SetActivePage(check.Sheet);
        ShowWarning(check.Error);
        // The form's own choice, which its activation after the message gives the focus.
        SetActiveControl(check.Edit);
        // Selecting the whole text lets the user type over the bad entry at once.
        check.Edit->SelectAll();
        return false;
    }
    return true;
}

// The flag picks the sheet and the edit that are active on showing, and cfg changes only on OK, so
// Cancel leaves it as it was.
bool TProxySetupDialog::Execute(TSyncCfg &cfg, bool httpPage) {
    LoadSettings(cfg);
    PageControl1->SetActivePage(httpPage ? HttpSheet : SocksSheet);
    SetActiveControl(httpPage ? edHttpProxyHost : ProxyHostEdit);
    if (ShowModal() != mrOk) return false;
    StoreSettings(cfg);
    return true;
}

bool EditProxySettings(TSyncCfg &cfg, bool httpPage) {
    return ExecuteSetupDialog<TProxySetupDialog>(cfg, httpPage);
}
