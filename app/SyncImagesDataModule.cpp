/*
 * Builds the synchronization module's components in code: an image list filled from six resource
 * icons, two context-help components that carry the run and options help texts, and a localizer
 * whose filter also takes help lines. The constructor names each component, loads both help texts,
 * looks up the "web" image and only then publishes the instance through the global pointer. The
 * destructor undoes both globals.
 */
#include "SyncImagesDataModule.h"

#include "app/SyncHelpTexts.h"
#include "controls/ImageListUtils.h"
#include "foundation/Localizer.h"
#include "framework/ContextHelpEx.h"
#include "framework/ProgramImages.h"

TSyncImagesDataModule *SyncImagesDataModule = nullptr;
int WebImageIndex = -1;

const TClassInfo &TSyncImagesDataModule::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TSyncImagesDataModule>(
                                       L"TSyncImagesDataModule", TComponent::StaticClassInfo())
                                       .Build();
    return info;
}

TSyncImagesDataModule::TSyncImagesDataModule(TComponent *owner) : TComponent(owner) {
    SetName(L"SyncImagesDataModule");
    NewImageList1 = new TNewImageList(this);
    NewImageList1->SetName(L"NewImageList1");
    // The position of each name in this list sets the index of its image.
    AddResourceIcons(*NewImageList1, {L"SYNC", L"TEST", L"ADD", L"EDIT", L"WEB", L"DELETE"});
    ContextHelpEx1 = new TContextHelpEx(this);
    ContextHelpEx1->SetName(L"ContextHelpEx1");
    ContextHelpEx2 = new TContextHelpEx(this);
    ContextHelpEx2->SetName(L"ContextHelpEx2");
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    // The help lines follow the language too, as those of the other help modules do.
    for (const wchar_t *filter : {L"+Caption", L"+Text", L"+Hint", L"+Lines", L"+AppHelp"})
        NewLocalizer1->Filter().Add(filter);
    NewLocalizer1->SetDesignOwnerName(L"SyncImagesDataModule");
    // Built like a loaded module: the help lines join the store once, when loading ends.
    BeginLoading();
    ContextHelpEx1->AppHelp().SetText(SyncRunHelpText);
    ContextHelpEx2->AppHelp().SetText(SyncOptionsHelpText);
    EndLoading();
    // Runs after the image list is filled, since the lookup by title needs the images in place.
    DataModuleCreate();
    SyncImagesDataModule = this;
}

TSyncImagesDataModule::~TSyncImagesDataModule() {
    // Only the published instance clears the globals, so destroying a second module leaves the
    // first one's pointer and index untouched.
    if (SyncImagesDataModule == this) {
        SyncImagesDataModule = nullptr;
        WebImageIndex = -1;
    }
}

void TSyncImagesDataModule::DataModuleCreate() {
    WebImageIndex = GetImageIndexByTitle(NewImageList1, L"web");
}
