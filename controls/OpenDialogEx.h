// The file-open dialog with a switch for the places bar (the column of shortcuts such as Desktop
// and Documents on its left).
#pragma once

#include "classlib/CommonDialogs.h"

class TOpenDialogEx : public TOpenDialog {
    DECLARE_CLASS_INFO
public:
    explicit TOpenDialogEx(TComponent *owner);
    bool ShowPlacesBar = true;

protected:
    BOOL ShowDialog(OPENFILENAMEW &dialog) override;
};
