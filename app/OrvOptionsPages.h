// The options dialog of orvix: its pages in their order, "Exact time" (the synchronization),
// "Keyboard", "Shell" (with the program's own settings) and "Language", and the dialog's
// settings. The main window calls SetupOrvOptionsDialog once on its options dialog component:
//
//     SetupOrvOptionsDialog(*AppOptionsDialog, AppOptionsImages);
//
// Naming the page classes here also links their units, whose start-up registers them by name.
#pragma once

class TNewImageList;
class TOptionsDialog2;

// The page titles (the dialog's localizer translates them as "AppOptionsDialog.Pages.Title").
extern const wchar_t *const ExactTimePageTitle; // "Exact time"

// Replaces the dialog's pages by the program's four, adds the icons they name to Images
// ("sync", "keys", "shell", "lang"; those it has already stay), and sets the dialog as the
// program shows it: Help button, initial client height 490, every page made in advance.
void SetupOrvOptionsDialog(TOptionsDialog2 &dialog, TNewImageList *images);
