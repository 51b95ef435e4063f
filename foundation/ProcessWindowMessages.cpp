// Apart from WinUtils.cpp: the service links WinUtils and must not pull in the window layer.
#include "foundation/WinUtils.h"

#include "classlib/Application.h"

void ProcessWindowMessages(HWND window) {
    Application->ProcessMessages(window);
}
