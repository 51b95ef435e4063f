// The "Auto adjust" sheet of the "Exact time" page: the background schedule (how often, once a
// day, at start-up) and the dial-up check before it.
#pragma once

#include "app/TimeSyncSheet.h"

class TButton;
class TCheckBoxEx;
class TEditTimeFrame;
class TLabel;

class TTimeSyncAutoAdjustSheet : public TTimeSyncSheet {
public:
    explicit TTimeSyncAutoAdjustSheet(TTimeSyncOptions &page);

    void Load(const TSyncCfg &syncCfg, const TAdvancedCfg &advancedCfg) override;
    void StoreLive(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) override;
    void Store(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) override;
    void ReadChoices(TTimeSyncChoices &choices) const override;
    void ApplyStates(const TTimeSyncControlStates &states) override;
    void Arrange() override;

    TCheckBoxEx *chkTSAuto, *chkTSOnce, *chkAdjustAtStartup, *cbDialUp;
    TLabel *lbEvery;
    TEditTimeFrame *edAdjustPeriod;
    TButton *btnDialupSettings;
};
