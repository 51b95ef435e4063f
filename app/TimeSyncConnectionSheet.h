// The "Connection" sheet of the "Exact time" page: the time-out, a custom offset of the clock,
// the animation, and the warning and balloon of background runs.
#pragma once

#include "app/TimeSyncSheet.h"

class TBiasEditFrame;
class TButton;
class TCheckBoxEx;
class TEditTimeFrame;
class TGroupBox;
class TLabel;

class TTimeSyncConnectionSheet : public TTimeSyncSheet {
public:
    explicit TTimeSyncConnectionSheet(TTimeSyncOptions &page);

    void Load(const TSyncCfg &syncCfg, const TAdvancedCfg &advancedCfg) override;
    void StoreLive(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) override;
    void Store(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) override;
    void ReadChoices(TTimeSyncChoices &choices) const override;
    void ApplyStates(const TTimeSyncControlStates &states) override;
    void Arrange() override;

    TGroupBox *ConnectionGroup, *SyncOptionsGroup, *BackgroundGroup;
    TLabel *lbTimeOut;
    TEditTimeFrame *edTimeOutPeriod, *edWarnPeriod;
    TCheckBoxEx *ApplyCustomOffsetCheck, *chkShowAnim, *chkTSWarn30, *chkShowBalloon;
    TBiasEditFrame *CustomOffsetEdit;
    TButton *btnBalMore;
};
