/*
 * Fills the options dialog from one table that pairs each page title with its frame's registered
 * class name, its icon title and the resource holding that icon, then sets the dialog's display
 * options.
 */
#include "OrvOptionsPages.h"

#include "app/OrvShellOptionsPage.h"
#include "app/TimeSyncOptions.h"
#include "controls/ImageListUtils.h"
#include "framework/HotKeysOptionsPage.h"
#include "framework/LangOptionsPage.h"
#include "framework/OptionsDialog.h"
#include "framework/ProgramImages.h"

#include <string>

const wchar_t *const ExactTimePageTitle = L"Exact time";

void SetupOrvOptionsDialog(TOptionsDialog2 &dialog, TNewImageList *images) {
    struct TPage {
        const wchar_t *Title;
        const std::wstring &FrameClass;
        const wchar_t *Image;
        const wchar_t *Resource;
    };
    const TPage pages[] = {
        {ExactTimePageTitle, TTimeSyncOptions::StaticClassInfo().Name(), L"sync", L"SYNC"},
        {L"Keyboard", THotKeysOptionsPageFrame::StaticClassInfo().Name(), L"keys", L"KEYS"},
        {L"Shell", TOrvShellOptionsPageFrame::StaticClassInfo().Name(), L"shell", L"SHELL"},
        {L"Language", TLangOptionsPageFrame::StaticClassInfo().Name(), L"lang", L"LANG"},
    };
    dialog.Pages().Clear();
    for (const TPage &page : pages) {
        dialog.Pages().Add(page.Title, page.FrameClass, page.Image);
        // Only icons the list lacks are added, so a list already holding "sync" gets no second
        // copy; a null list skips both the icons and SetImages.
        if (images && GetImageIndexByTitle(images, page.Image) < 0)
            AddResourceIcons(*images, {page.Resource});
    }
    if (images) dialog.SetImages(images);
    dialog.SetShowHelpButton(true);
    dialog.SetInitialHeight(490);
    dialog.SetPreCreateAllFrames(true);
}
