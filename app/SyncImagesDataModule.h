// The images and help texts of the synchronization windows: the server rows' picture and the
// help topics of synchronizing, its dialogs and the "Exact time" options page. Created once at
// start-up, after the main window.
#pragma once

#include "classlib/Component.h"

class TContextHelpEx;
class TNewImageList;
class TNewLocalizer;

class TSyncImagesDataModule : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TSyncImagesDataModule(TComponent *owner);
    ~TSyncImagesDataModule() override;

    TNewImageList *NewImageList1;   // six images; "web" marks every server row
    TContextHelpEx *ContextHelpEx1; // synchronization runs and their dialogs
    TContextHelpEx *ContextHelpEx2; // the "Exact time" page, its sheets and dialogs
    TNewLocalizer *NewLocalizer1;

private:
    void DataModuleCreate();
};

// The module of the program, while it exists.
extern TSyncImagesDataModule *SyncImagesDataModule;
// The index of the image titled "web" in the module's list; -1 when there is none.
extern int WebImageIndex;
