// The proxy servers of the two protocols: SNTP goes through a SOCKS v5 proxy (with an optional
// login), DayTime through an HTTP proxy. Opened from the "Exact time" options page.
#pragma once

#include "framework/ClockGenForm.h"

#include <string>

class TButton;
class TCheckBoxEx;
class TEdit;
class TGroupBox;
class TLabel;
class TMyPasswordEdit;
class TPageControl;
class TPanel;
class TSyncCfg;
class TTabSheet;

class TProxySetupDialog : public TClockGenForm {
public:
    explicit TProxySetupDialog(TComponent *owner);

    // The settings into the controls; the stored password stays inside the password box, which
    // shows only that one is saved.
    void LoadSettings(const TSyncCfg &cfg);
    // The controls into the settings (ports that are blank take 1080 and 80).
    void StoreSettings(TSyncCfg &cfg) const;
    // Shows the sheet of the protocol (HttpPage: DayTime) modally; only OK writes the settings.
    bool Execute(TSyncCfg &cfg, bool httpPage);
    // Every control inside AuthGroupBox follows "Use authentication".
    void UpdateAuthentication();

    TPageControl *PageControl1;
    TTabSheet *SocksSheet, *HttpSheet;
    TLabel *lbSocksInfo, *lbHttpInfo;
    TGroupBox *SocksGroup, *HttpGroup;
    TLabel *lbProxyHost, *lbProxyPort, *lbUsername, *lbPassword, *lbHttpHost, *lbHttpPort;
    TEdit *ProxyHostEdit, *ProxyPortEdit, *edHttpProxyHost, *edHttpProxyPort;
    TCheckBoxEx *AuthenticationCBox;
    TPanel *AuthGroupBox;
    TEdit *UsernameEdit;
    TMyPasswordEdit *PasswordEdit;
    TButton *OKBtn, *CancelBtn, *HelpBtn;

private:
    // The first refused host or port: its message shown, its sheet and box brought up; false.
    bool CheckInput();
    void Arrange();
};

// The proxy dialog over Cfg; true when the user accepted (the settings are then written).
bool EditProxySettings(TSyncCfg &cfg, bool httpPage);
