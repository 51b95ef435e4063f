// Entering and leaving the busy state of the synchronization dialog.
#include "SyncDialog.h"

#include "classlib/Application.h"

TSyncDialog::TBusyScope::TBusyScope(TSyncDialog &dialog, TKind kind)
    : FDialog(dialog), FKind(kind) {
    ++FDialog.FBusyCount;
    if (FKind != Running) return;
    FDialog.FRunning = true;
    try {
        FDialog.UpdateActions();
    } catch (...) {
        Leave();
        throw;
    }
    FDialog.FCancelled = false;
}

TSyncDialog::TBusyScope::~TBusyScope() {
    Leave();
}

void TSyncDialog::TBusyScope::HoldServers() {
    FDialog.FRunServers.BeginUse();
    FHolding = true;
}

void TSyncDialog::TBusyScope::Leave() noexcept {
    // A step that fails is reported; the steps after it still run, so the dialog never stays
    // busy.
    auto step = [this](auto &&f) {
        try {
            f();
        } catch (...) {
            Application->HandleException(&FDialog);
        }
    };
    if (FHolding) {
        FHolding = false;
        step([this] { FDialog.FRunServers.EndUse(); });
    }
    if (FKind == Running) {
        FDialog.ForgetQuery();
        FDialog.FRunning = false;
        step([this] { FDialog.UpdateActions(); });
    }
    --FDialog.FBusyCount;
    if (FKind == Running && FDialog.FCloseRequested) {
        FDialog.FCloseRequested = false;
        step([this] { FDialog.CloseDialog(); });
    }
}
