// Help texts of the synchronization features, held by the two help components of the image
// data module: how synchronization works, its dialogs, and the "Exact time" options page with
// its sheets and setup dialogs. Each is one text with LF between the lines.
#pragma once

// Synchronization runs and their dialogs (the first help component).
extern const wchar_t *const SyncRunHelpText;
// The "Exact time" options page, its sheets and dialogs (the second help component).
extern const wchar_t *const SyncOptionsHelpText;
