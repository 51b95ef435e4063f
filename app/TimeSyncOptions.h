// The "Exact time" options page: the servers and protocol, the automatic schedule, the
// connection, the program's own server for the local network, and the log.
//
// It works on the live settings objects. What a test or synchronization started from the page
// must see (protocol, proxy, local server, dial-up check, time-out, log) is written into them
// as soon as a control changes, the rest when the options are accepted; Cancel puts everything
// back from copies taken when the dialog opened. Ports and host names are checked when the
// options are accepted.
#pragma once

#include "app/TimeSyncOptionsRules.h"
#include "framework/OptionsPage.h"

#include <memory>

class TAction;
class TActionList;
class TAdvancedCfg;
class TBiasEditFrame;
class TButton;
class TCheckBoxEx;
class TEdit;
class TEditTimeFrame;
class TGroupBox;
class TLabel;
class TPanel;
class TMyPopupMenu;
class TNumericEdit;
class TOpenDialogEx;
class TPageControl;
class TRadioGroupEx;
class TSyncCfg;
class TTabSheet;
class TTimeServersFrameNew;

// "TimeSync.ConfirmClearLog=...", "TimeSync.LogIsEmpty=...", and the log file filter of the
// open dialog.
extern const wchar_t *const ConfirmClearLogText;
extern const wchar_t *const LogIsEmptyText;
extern const wchar_t *const LogFilesFilterText;

class TTimeSyncOptions : public TOptionsPageFrame {
    DECLARE_CLASS_INFO
public:
    explicit TTimeSyncOptions(TComponent *owner);
    ~TTimeSyncOptions() override;

    void PageShown() override;
    void LoadOptions() override;
    void SaveOptions() override;
    void BackupOptions() override;
    void RestoreOptions() override;
    std::wstring GetHelpTopic() override;
    // Accepting checks the host names and ports in use; a refused one is named, its sheet and
    // box brought up, and the dialog stays.
    bool CanCloseDialog(int modalResult, bool &showThisPage) override;

    // The settings into the controls; these objects are the targets of every write.
    void LoadSettings(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg);
    // On OK: every control into the settings.
    void StoreSettings(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg);
    // What is written at once: protocol, proxy flag, local server, dial-up check, log, time-out.
    void StoreLiveSettings(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg);

    TPageControl *PageControl1;
    TTabSheet *ServersSheet, *AutoAdjustSheet, *ConnectionSheet, *LocalServerSheet, *LogSheet;
    // Servers
    TRadioGroupEx *cbServerType;
    TPanel *InetServersList, *LocalServerSettings;
    TLabel *lbServersList;
    TTimeServersFrameNew *TimeServersFrame1;
    TCheckBoxEx *cbUseProxy;
    TButton *btnProxySetup, *btnCustomize, *btnSync, *btnTest;
    TLabel *lbLocalServerHost, *lbLocalServerPort;
    TEdit *edLocalServerHost, *edLocalServerPort;
    TMyPopupMenu *ServersPopup;
    // Auto adjust
    TCheckBoxEx *chkTSAuto, *chkTSOnce, *chkAdjustAtStartup, *cbDialUp;
    TLabel *lbEvery;
    TEditTimeFrame *edAdjustPeriod;
    TButton *btnDialupSettings;
    // Connection
    TGroupBox *ConnectionGroup, *SyncOptionsGroup, *BackgroundGroup;
    TLabel *lbTimeOut;
    TEditTimeFrame *edTimeOutPeriod, *edWarnPeriod;
    TCheckBoxEx *ApplyCustomOffsetCheck, *chkShowAnim, *chkTSWarn30, *chkShowBalloon;
    TBiasEditFrame *CustomOffsetEdit;
    TButton *btnBalMore;
    // Local server
    TCheckBoxEx *chkWorkAsServer, *chkLogSrvAccess;
    TLabel *lbServerPort, *lbAllowedIPs;
    TEdit *edServerPort, *edAllowedIPs;
    // Log
    TCheckBoxEx *chkCreateLog, *chkDeleteOlderEntries, *chkWritrOnError;
    TLabel *lbFileName, *lbFileSize, *lbKb, *lbDayCount, *lbDays;
    TEdit *edFileName;
    TButton *btnBrowse, *btnViewLog, *btnClearLog;
    TNumericEdit *neFileSize, *neDayCount;
    TOpenDialogEx *OpenDialog1;

    TActionList *ActionList1;
    TAction *actSync, *actTest, *actCustomize, *actViewLog, *actClearLog;

private:
    void BuildServersSheet();
    void BuildAutoAdjustSheet();
    void BuildConnectionSheet();
    void BuildLocalServerSheet();
    void BuildLogSheet();
    void BuildActions();
    void Arrange();
    bool Loading() const { return FLoading; }
    TServerType ServerType() const;
    // The enable rules, each doing nothing while loading.
    void ApplyRules();
    void ServerTypeRule();
    void StoreLive();
    void LocalServerEdited();
    void BrowseLog();
    void ViewLog();
    void ClearLog();

    TSyncCfg *FSyncCfg = nullptr;
    TAdvancedCfg *FAdvancedCfg = nullptr;
    std::unique_ptr<TSyncCfg> FSyncBackup;
    std::unique_ptr<TAdvancedCfg> FAdvancedBackup;
    bool FLoading = false;
};
