// The screen's pixels per inch pretended for one scope: what a test reads and stores then is as
// at that resolution. Forms made in the scope are laid out at it too.
#pragma once

#include "classlib/Application.h"

class TPretendResolution {
public:
    explicit TPretendResolution(int pixelsPerInch) { Screen->SetPixelsPerInch(pixelsPerInch); }
    ~TPretendResolution() { Screen->SetPixelsPerInch(0); }
    TPretendResolution(const TPretendResolution &) = delete;
    TPretendResolution &operator=(const TPretendResolution &) = delete;
};
