// The program's whole help as the running program holds it: its own topics, the framework's
// common topics and those of synchronizing, each translated from the pictured language.
#pragma once

#include "app/OrvHelp.h"
#include "app/SyncImagesDataModule.h"
#include "foundation/Localizer.h"
#include "framework/BasicAppHelp.h"

class TProgramHelp {
public:
    TProgramHelp() {
        // The module's own localizer does not translate its help lines, as those of the other
        // help modules do: the pictures translate them the same way.
        FSync.NewLocalizer1->Filter().Add(L"+AppHelp");
        FSync.NewLocalizer1->Localize();
    }

private:
    TAppHelp FHelp{nullptr};
    TBasicAppHelp FBasic{nullptr};
    TSyncImagesDataModule FSync{nullptr};
};
