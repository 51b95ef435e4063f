#include "ProxySetupDialog.h"

#include "app/ConnectionInput.h"
#include "app/DialogArrange.h"
#include "app/SetupDialogButtons.h"
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "controls/ControlFunctions.h"
#include "controls/DialogsEx.h"
#include "controls/MyPasswordEdit.h"
#include "foundation/Localizer.h"
#include "timesync/OrvCfg.h"

namespace {

// Dialog units: the sheets' content, the tabs and the page control's frame around a sheet.
constexpr int SheetWidth = 240;
constexpr int SheetHeight = 126;
constexpr int TabsHeight = 14;
constexpr int SheetFrame = 4;
// Inside the groups: the left margin, the first row, a row with its spacing.
constexpr int GroupLeft = 8;
constexpr int GroupTop = 12;
constexpr int RowStep = TDialogLayout::EditHeight + TDialogLayout::Spacing;
constexpr int LabelWidth = 44;
constexpr int PortWidth = 40;

constexpr int DefaultSocksPort = 1080;
constexpr int DefaultHttpPort = 80;

} // namespace

TProxySetupDialog::TProxySetupDialog(TComponent *owner) : TClockGenForm(owner) {
    SetName(L"ProxySetupDialog");
    FormLocalizer->SetDesignOwnerName(L"ProxySetupDialog");
    SetCaption(L"Firewall/proxy server setup");
    SetHint(L"!App.Dialogs.Options.TimeSync.Servers.Proxy");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);

    const TDialogUnits du(*this);
    TDialogLayout layout(*this, SheetWidth + 2 * SheetFrame);
    PageControl1 =
        new TPageControl(this, {.Parent = this,
                                .Bounds = layout.Row(SheetHeight + TabsHeight + SheetFrame),
                                .Name = L"PageControl1"});
    PageControl1->SetTabStop(false);
    SocksSheet = new TTabSheet(
        this, {.PageControl = PageControl1, .Caption = L"SNTP proxy", .Name = L"SocksSheet"});
    HttpSheet = new TTabSheet(
        this, {.PageControl = PageControl1, .Caption = L"DayTime proxy", .Name = L"HttpSheet"});

    // A host row and a port row of a group, from its top Row (dialog units).
    auto hostAndPort = [&](TGroupBox *group, int row, TLabel *&hostLabel, TEdit *&host,
                           TLabel *&portLabel, TEdit *&port, const wchar_t *prefix) {
        const int inner = group->Width() * 4 / du.BaseX() - 2 * GroupLeft;
        hostLabel = new TLabel(this, {.Parent = group,
                                      .Bounds = du.Bounds(GroupLeft, row + 3, LabelWidth, 8),
                                      .Caption = L"H&ost:",
                                      .Name = std::wstring(L"lb") + prefix + L"Host"});
        host = new TEdit(this, {.Parent = group,
                                .Bounds = du.Bounds(GroupLeft + LabelWidth, row, inner - LabelWidth,
                                                    TDialogLayout::EditHeight),
                                .Hint = L"The host name of the proxy server."});
        portLabel =
            new TLabel(this, {.Parent = group,
                              .Bounds = du.Bounds(GroupLeft, row + RowStep + 3, LabelWidth, 8),
                              .Caption = L"&Port:",
                              .Name = std::wstring(L"lb") + prefix + L"Port"});
        port = new TEdit(this, {.Parent = group,
                                .Bounds = du.Bounds(GroupLeft + LabelWidth, row + RowStep,
                                                    PortWidth, TDialogLayout::EditHeight),
                                .Hint = L"The port of the proxy server (1 to 65535)."});
    };

    TDialogLayout socks(*SocksSheet, SheetWidth, SheetFrame);
    lbSocksInfo = new TLabel(this, {.Parent = SocksSheet,
                                    .Bounds = socks.Row(TDialogLayout::LabelHeight),
                                    .Caption = L"SNTP protocol uses SOCKS v5 proxy",
                                    .Name = L"lbSocksInfo"});
    SocksGroup = new TGroupBox(this, {.Parent = SocksSheet,
                                      .Bounds = socks.Row(GroupTop + 5 * RowStep + 4),
                                      .Caption = L" SOCKS v5 proxy server ",
                                      .Name = L"SocksGroup"});
    hostAndPort(SocksGroup, GroupTop, lbProxyHost, ProxyHostEdit, lbProxyPort, ProxyPortEdit,
                L"Proxy");
    ProxyHostEdit->SetName(L"ProxyHostEdit");
    ProxyPortEdit->SetName(L"ProxyPortEdit");
    AuthenticationCBox =
        new TCheckBoxEx(this, {.Parent = SocksGroup,
                               .Bounds = du.Bounds(GroupLeft, GroupTop + 2 * RowStep + 2, 0, 0),
                               .Caption = L"Use auth&entication",
                               .Name = L"AuthenticationCBox",
                               .Hint = L"The proxy server asks for a user name and a password.",
                               .OnClick = [this](TObject *) { UpdateAuthentication(); }});
    const int groupInner = SocksGroup->Width() * 4 / du.BaseX() - 2 * GroupLeft;
    AuthGroupBox = new TPanel(
        this, {.Parent = SocksGroup,
               .Bounds = du.Bounds(GroupLeft, GroupTop + 3 * RowStep, groupInner, 2 * RowStep),
               .Name = L"AuthGroupBox",
               .BevelOuter = bvNone});
    lbUsername = new TLabel(this, {.Parent = AuthGroupBox,
                                   .Bounds = du.Bounds(0, 3, LabelWidth, 8),
                                   .Caption = L"Use&rname:",
                                   .Name = L"lbUsername"});
    UsernameEdit = new TEdit(this, {.Parent = AuthGroupBox,
                                    .Bounds = du.Bounds(LabelWidth, 0, groupInner - LabelWidth,
                                                        TDialogLayout::EditHeight),
                                    .Name = L"UsernameEdit",
                                    .Hint = L"The user name at the proxy server."});
    lbPassword = new TLabel(this, {.Parent = AuthGroupBox,
                                   .Bounds = du.Bounds(0, RowStep + 3, LabelWidth, 8),
                                   .Caption = L"Pass&word:",
                                   .Name = L"lbPassword"});
    PasswordEdit =
        new TMyPasswordEdit(this, {.Parent = AuthGroupBox,
                                   .Bounds = du.Bounds(LabelWidth, RowStep, groupInner - LabelWidth,
                                                       TDialogLayout::EditHeight),
                                   .Name = L"PasswordEdit",
                                   .Hint = L"The password at the proxy server."});

    TDialogLayout http(*HttpSheet, SheetWidth, SheetFrame);
    lbHttpInfo = new TLabel(this, {.Parent = HttpSheet,
                                   .Bounds = http.Row(TDialogLayout::LabelHeight),
                                   .Caption = L"DayTime protocol uses HTTP proxy",
                                   .Name = L"lbHttpInfo"});
    HttpGroup = new TGroupBox(this, {.Parent = HttpSheet,
                                     .Bounds = http.Row(GroupTop + 2 * RowStep + 2),
                                     .Caption = L" HTTP proxy server ",
                                     .Name = L"HttpGroup"});
    hostAndPort(HttpGroup, GroupTop, lbHttpHost, edHttpProxyHost, lbHttpPort, edHttpProxyPort,
                L"Http");
    edHttpProxyHost->SetName(L"edHttpProxyHost");
    edHttpProxyPort->SetName(L"edHttpProxyPort");

    const TSetupDialogButtons buttons =
        AddSetupDialogButtons(this, layout.ButtonRow(3), [this](TObject *) {
            if (CheckInput()) SetModalResult(mrOk);
        });
    OKBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;
    layout.FitContainer();

    FormLocalizer->OnLocalize = [this](TObject *) { Arrange(); };
    Arrange();
}

void TProxySetupDialog::Arrange() {
    const int gap = TDialogUnits(*this).X(TDialogLayout::Spacing);
    AlignLabelledColumn({{lbProxyHost, ProxyHostEdit},
                         {lbProxyPort, ProxyPortEdit, false},
                         {lbUsername, UsernameEdit},
                         {lbPassword, PasswordEdit}},
                        gap);
    AlignLabelledColumn({{lbHttpHost, edHttpProxyHost}, {lbHttpPort, edHttpProxyPort, false}}, gap);
}

void TProxySetupDialog::UpdateAuthentication() {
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
    const TCheck checks[] = {
        {SocksSheet, ProxyHostEdit, HostInputError(ProxyHostEdit->Text())},
        {SocksSheet, ProxyPortEdit, PortInputError(ProxyPortEdit->Text())},
        {HttpSheet, edHttpProxyHost, HostInputError(edHttpProxyHost->Text())},
        {HttpSheet, edHttpProxyPort, PortInputError(edHttpProxyPort->Text())},
    };
    for (const TCheck &check : checks) {
        if (check.Error.empty()) continue;
        PageControl1->SetActivePage(check.Sheet);
        ShowWarning(check.Error);
        // The form's own choice, which its activation after the message gives the focus.
        SetActiveControl(check.Edit);
        check.Edit->SelectAll();
        return false;
    }
    return true;
}

bool TProxySetupDialog::Execute(TSyncCfg &cfg, bool httpPage) {
    LoadSettings(cfg);
    PageControl1->SetActivePage(httpPage ? HttpSheet : SocksSheet);
    SetActiveControl(httpPage ? edHttpProxyHost : ProxyHostEdit);
    if (ShowModal() != mrOk) return false;
    StoreSettings(cfg);
    return true;
}

bool EditProxySettings(TSyncCfg &cfg, bool httpPage) {
    TProxySetupDialog dialog(Application);
    dialog.FinishLoad();
    return dialog.Execute(cfg, httpPage);
}
