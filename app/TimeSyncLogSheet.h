// The "Log" sheet of the "Exact time" page: the log file, its limits, and the commands that
// view or clear it.
#pragma once

#include "app/TimeSyncSheet.h"

class TButton;
class TCheckBoxEx;
class TLabel;
class TNumericEdit;
class TOpenDialogEx;

// "TimeSync.ConfirmClearLog=...", "TimeSync.LogIsEmpty=...", and the log file filter of the
// open dialog.
extern const wchar_t *const ConfirmClearLogText;
extern const wchar_t *const LogIsEmptyText;
extern const wchar_t *const LogFilesFilterText;

class TTimeSyncLogSheet : public TTimeSyncSheet {
public:
    explicit TTimeSyncLogSheet(TTimeSyncOptions &page);

    void Load(const TSyncCfg &syncCfg, const TAdvancedCfg &advancedCfg) override;
    void StoreLive(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) override;
    void ReadChoices(TTimeSyncChoices &choices) const override;
    void ApplyStates(const TTimeSyncControlStates &states) override;
    void Arrange() override;

    TAction *actViewLog, *actClearLog;
    TCheckBoxEx *chkCreateLog, *chkDeleteOlderEntries, *chkWritrOnError;
    TLabel *lbFileName, *lbFileSize, *lbKb, *lbDayCount, *lbDays;
    TEdit *edFileName;
    TButton *btnBrowse, *btnViewLog, *btnClearLog;
    TNumericEdit *neFileSize, *neDayCount;
    TOpenDialogEx *OpenDialog1;

private:
    void BrowseLog();
    void ViewLog();
    void ClearLog();
};
