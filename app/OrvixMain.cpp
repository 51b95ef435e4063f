// orvix: what runs before the first window, the switches "help" and "tray", the hand-over to a
// copy that already runs, the splash screen, the program's forms in their fixed order, and the
// message loop. Every unit registers its language constants while the program starts, so
// "-dumpconstants" has written the template language file by the time this runs.
#include "app/OrvForm.h"
#include "app/OrvHelp.h"
#include "app/ProgramSettings.h"
#include "app/SyncDialog.h"
#include "app/SyncImagesDataModule.h"
#include "app/TsListView.h"
#include "classlib/Application.h"
#include "controls/ImageListUtils.h"
#include "foundation/LanguageFile.h"
#include "framework/BasicAppHelp.h"
#include "framework/HelpRequest.h"
#include "framework/HelpViewForm.h"
#include "framework/IntroBox.h"
#include "framework/SingleInstance.h"
#include "timesync/OrvCfg.h"

#include <ole2.h>

namespace {

// The switch "help" was given: only the help window.
bool HelpOnly = false;

// Frees the program's forms and modules, newest first, while the settings still exist.
void FreeProgramForms() {
    while (Application->ComponentCount() > 0)
        delete Application->Components(Application->ComponentCount() - 1);
}

// The forms and modules in their order; the first form is the main form.
void CreateProgramForms() {
    if (!HelpOnly) Application->CreateForm<TOrvForm>();
    new TSyncImagesDataModule(Application);
    if (!HelpOnly) {
        Application->CreateForm<TSyncDialog>();
        SyncDialog->TsListView1->SetImages(SyncImagesDataModule->NewImageList1);
        SyncDialog->TsListView1->SetImageIndex(WebImageIndex);
    }
    new TAppHelp(Application);
    new TBasicAppHelp(Application);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The help viewer answers every request for help.
    InstallHelpViewForm();
    try {
        CreateProgramSettings();
    } catch (...) {
        Application->HandleException(nullptr);
        return 1;
    }
    const bool ole = SUCCEEDED(OleInitialize(nullptr));

    HelpOnly = FindCmdSwitch(L"help");
    if (!HelpOnly && CheckPreviousLocalInstance(OrvixInstanceId)) {
        // The running copy decides what to show; this one leaves no trace, its settings unsaved.
        ActivatePreviousInstance();
        FreeProgramSettings();
        if (ole) OleUninitialize();
        return 0;
    }
    if (FindCmdSwitch(L"tray")) Application->SetShowMainForm(false);
    const bool splash = OrvCfg->ShowSplash && !HelpOnly;
    if (splash) ShowSplashWindow(!Application->ShowMainForm());
    Application->SetTitle(L"Orvix");
    bool started = false;
    try {
        CreateProgramForms();
        started = true;
    } catch (...) {
        if (splash) HideSplashWindow(false, nullptr);
        Application->HandleException(nullptr);
    }
    if (started) {
        if (splash) HideSplashWindow(false, nullptr);
        if (HelpOnly)
            ShowHelpTopic(L"!App", NoHelpPoint, true, L"", true);
        else
            OrvForm->ConnectSyncDialog();
        Application->Run();
        // Only a program that ran its window keeps its settings: the help window alone must not
        // write back what a running copy may have changed meanwhile.
        if (!HelpOnly) SaveProgramSettings();
    }
    FreeProgramForms();
    FreeProgramSettings();
    if (ole) OleUninitialize();
    return started ? 0 : 1;
}
