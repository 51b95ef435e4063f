// The program's whole help as the running program holds it: its own topics, the framework's
// common topics and those of synchronizing, each translated from the pictured language.
#pragma once

#include "app/OrvHelp.h"
#include "app/SyncImagesDataModule.h"
#include "framework/BasicAppHelp.h"

class TProgramHelp {
private:
    TAppHelp FHelp{nullptr};
    TBasicAppHelp FBasic{nullptr};
    TSyncImagesDataModule FSync{nullptr};
};
