// The "Exact time" options page: the servers and protocol, the automatic schedule, the
// connection, the program's own server for the local network, and the log, each a sheet of its
// own (TimeSyncSheet.h).
//
// It works on the live settings objects. What a test or synchronization started from the page
// must see (protocol, proxy, local server, dial-up check, time-out, log) is written into them
// as soon as a control changes, the rest when the options are accepted; Cancel puts everything
// back from copies taken when the dialog opened. Ports and host names are checked when the
// options are accepted.
#pragma once

#include "app/TimeSyncSheet.h"
#include "framework/OptionsPage.h"

#include <memory>
#include <stdexcept>
#include <vector>

class TActionList;
class TAdvancedCfg;
class TPageControl;
class TSyncCfg;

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

    // The sheet of class T; each class is made once.
    template <class T> T &Sheet() const {
        for (const auto &sheet : FSheets)
            if (auto *found = dynamic_cast<T *>(sheet.get())) return *found;
        throw std::logic_error("the page has no such sheet");
    }

    TPageControl *PageControl1;
    // The commands of every sheet.
    TActionList *ActionList1;

private:
    friend class TTimeSyncSheet;

    bool Loading() const { return FLoading; }
    // The enable rules, doing nothing while loading.
    void ApplyRules();
    // The live settings from the controls, then the rules; nothing while loading.
    void StoreLive();
    void Arrange();

    std::vector<std::unique_ptr<TTimeSyncSheet>> FSheets;
    TSyncCfg *FSyncCfg = nullptr;
    TAdvancedCfg *FAdvancedCfg = nullptr;
    std::unique_ptr<TSyncCfg> FSyncBackup;
    std::unique_ptr<TAdvancedCfg> FAdvancedBackup;
    bool FLoading = false;
};
