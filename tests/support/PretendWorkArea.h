// A work area pretended for one scope (a narrow screen, a short one): forms sized to the screen
// and layouts that grow within it take it for every monitor's.
#pragma once

#include "classlib/Application.h"

class TPretendWorkArea {
public:
    explicit TPretendWorkArea(const RECT &area) { Screen->SetWorkAreaRect(area); }
    ~TPretendWorkArea() { Screen->SetWorkAreaRect({}); }
    TPretendWorkArea(const TPretendWorkArea &) = delete;
    TPretendWorkArea &operator=(const TPretendWorkArea &) = delete;
};
