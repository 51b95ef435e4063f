/*
 * Adds a published ShowPlacesBar flag. Just before the base class shows the dialog, it sets the
 * dialog's extended flags to hide the places bar when the flag is off.
 */
#include "OpenDialogEx.h"

const TClassInfo &TOpenDialogEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOpenDialogEx>(L"TOpenDialogEx", TOpenDialog::StaticClassInfo())
            .Bool(L"ShowPlacesBar", &TOpenDialogEx::ShowPlacesBar, &TOpenDialogEx::ShowPlacesBar,
                  true)
            .Build();
    return info;
}

TOpenDialogEx::TOpenDialogEx(TComponent *owner) : TOpenDialog(owner) {}

BOOL TOpenDialogEx::ShowDialog(OPENFILENAMEW &dialog) {
    dialog.FlagsEx = ShowPlacesBar ? 0 : OFN_EX_NOPLACESBAR;
    return TOpenDialog::ShowDialog(dialog);
}
