// Once-per-second timer: how long after each change of the clock's second its ticks land.
// Runs the timer for TICKS ticks (default 60) through the program's message loop and prints
// the median and the worst lateness, and any tick that came before its second began.
//   once_per_second_bench.exe [TICKS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "classlib/Application.h"
#include "controls/OncePerSecondTimer.h"

int wmain(int argc, wchar_t **argv) {
    const int ticks = argc > 1 ? std::max(2, _wtoi(argv[1])) : 60;
    std::vector<int> lateness; // ms after the second began; negative: before it
    SYSTEMTIME previous{};
    int sameSecond = 0;
    TMyOncePerSecondTimer timer(nullptr);
    timer.SetStartImmediately(false);
    timer.OnTimer = [&](TObject *) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        // A tick a little before the boundary shows the old second once more.
        const int ms = now.wMilliseconds;
        lateness.push_back(ms < 500 ? ms : ms - 1000);
        if (lateness.size() > 1 && now.wSecond == previous.wSecond) ++sameSecond;
        previous = now;
    };
    timer.SetEnabled(true);
    Application->WaitUntil([&] { return static_cast<int>(lateness.size()) >= ticks; },
                           static_cast<DWORD>(ticks + 5) * 1000);
    timer.SetEnabled(false);
    if (lateness.empty()) {
        std::printf("no ticks\n");
        return 1;
    }
    std::vector<int> sorted = lateness;
    std::sort(sorted.begin(), sorted.end());
    const int early =
        static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [](int v) { return v < 0; }));
    std::vector<int> magnitude;
    for (int v : sorted)
        magnitude.push_back(std::abs(v));
    std::sort(magnitude.begin(), magnitude.end());
    std::printf("ticks                %zu\n", lateness.size());
    std::printf("median lateness      %d ms\n", sorted[sorted.size() / 2]);
    std::printf("worst lateness       %d ms\n", magnitude.back());
    std::printf("ticks before second  %d\n", early);
    std::printf("second shown twice   %d\n", sameSecond);
    return 0;
}
