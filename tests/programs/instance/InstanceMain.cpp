// A second copy of a program for the single-instance tests. With a running copy of the
// instance id in ORVIX_TEST_INSTANCE_ID it hands that copy its command line and ends with 0;
// it ends with 2 when no copy runs and with 1 when the hand-over failed.
#include "framework/SingleInstance.h"

#include <windows.h>

int wmain() {
    wchar_t id[256] = L"";
    if (!GetEnvironmentVariableW(L"ORVIX_TEST_INSTANCE_ID", id, 256)) return 3;
    if (!CheckPreviousLocalInstance(id)) return 2;
    return ActivatePreviousInstance() ? 0 : 1;
}
