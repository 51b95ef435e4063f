// Sorting the program's report list: a shown list of 10,000 rows with five columns (a name,
// an integer, a date, two more texts) is sorted by each column in turn, as header clicks do;
// for each sort the time and the memory it adds are printed. Then the rows are doubled twice
// (20,000, 40,000) to show that a sort grows as n log n.
//   listview_bench.exe [ROWS]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "classlib/Application.h"
#include "controls/ListViewEx.h"

namespace {

struct TMemory {
    size_t Private = 0;
    size_t PeakWorkingSet = 0;
};

TMemory Memory() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(),
                         reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters), sizeof(counters));
    return {counters.PrivateUsage, counters.PeakWorkingSetSize};
}

std::wstring DateText(std::mt19937 &random) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(1990 + random() % 35);
    st.wMonth = static_cast<WORD>(1 + random() % 12);
    st.wDay = static_cast<WORD>(1 + random() % 28);
    st.wHour = static_cast<WORD>(random() % 24);
    st.wMinute = static_cast<WORD>(random() % 60);
    wchar_t date[64], time[64];
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 64);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, 64);
    return std::wstring(date) + L" " + time;
}

// Names repeat (so that ties go to the master column), like server names of one pool.
void AddRows(TListViewEx *list, int count, std::mt19937 &random) {
    static const wchar_t *const places[] = {L"Berlin",    L"Boulder", L"Tokyo",     L"Ottawa",
                                            L"Stockholm", L"Bern",    L"Teddington"};
    list->Items().BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TListItem *item = list->Items().Add();
        item->SetCaption(L"time" + std::to_wstring(random() % 5000) + L".example.net");
        item->AddSubItem(std::to_wstring(static_cast<int>(random() % 100000) - 500));
        item->AddSubItem(DateText(random));
        item->AddSubItem(places[random() % 7]);
        item->AddSubItem(L"Stratum " + std::to_wstring(1 + random() % 4) + L", " +
                         std::to_wstring(random() % 1000) + L" ms");
    }
    list->Items().EndUpdate();
}

// One sort by Column (ascending), as a header click starts it: seconds and added memory.
struct TSortRun {
    double Seconds;
    long long PrivateDelta, PeakDelta;
};

TSortRun SortBy(TListViewEx *list, int column, bool ascending) {
    Application->ProcessMessages();
    TMemory before = Memory();
    double start = Seconds();
    list->SetSortOrder(column, ascending, -1, -1);
    double took = Seconds() - start;
    TMemory after = Memory();
    Application->ProcessMessages();
    return {took, static_cast<long long>(after.Private) - static_cast<long long>(before.Private),
            static_cast<long long>(after.PeakWorkingSet) -
                static_cast<long long>(before.PeakWorkingSet)};
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    const int rows = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10000;
    std::mt19937 random(2024);
    auto *form = new TForm(Application);
    form->SetBounds(0, 0, 800, 600);
    auto *list = new TListViewEx(form);
    list->SetParent(form);
    list->SetAlign(alClient);
    list->SetAutoStore(false);
    list->SetRowSelect(true);
    for (const wchar_t *caption : {L"Server", L"Delay", L"Checked", L"Place", L"Note"}) {
        TListColumn *column = list->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(150);
    }
    list->OnGetSortFormat = [](TObject *, int column, TSortFormat &format) {
        if (column == 1) format = sfNumericInteger;
        if (column == 2) format = sfDateTime;
    };
    static const wchar_t *const kinds[] = {L"text", L"integer", L"date", L"text", L"text"};
    form->FinishLoad();
    form->Show();
    double fillStart = Seconds();
    AddRows(list, rows, random);
    std::printf("filling %d rows: %.0f ms\n", rows, (Seconds() - fillStart) * 1000);
    list->SelectItemIndex(rows / 2);
    Application->ProcessMessages();

    std::printf("%d rows, 5 columns, shown; one sort per column (ascending, from the order the "
                "previous sort left), then descending\n",
                rows);
    std::printf("%-8s %-8s %10s %10s %14s %14s\n", "column", "format", "asc ms", "desc ms",
                "private KB", "peak WS KB");
    double worst = 0;
    for (int column = 0; column < 5; ++column) {
        TSortRun up = SortBy(list, column, true);
        TSortRun down = SortBy(list, column, false);
        worst = std::max({worst, up.Seconds, down.Seconds});
        std::printf("%-8d %-8ls %10.1f %10.1f %14lld %14lld\n", column, kinds[column],
                    up.Seconds * 1000, down.Seconds * 1000,
                    std::max(up.PrivateDelta, down.PrivateDelta) / 1024,
                    std::max(up.PeakDelta, down.PeakDelta) / 1024);
    }
    std::printf("slowest sort: %.1f ms (target under 200 ms)\n\n", worst * 1000);

    std::printf("doubling the rows (best of 3 sorts by the place column, whose ties go to the "
                "name column, and by the date column):\n");
    std::printf("%8s %10s %8s %10s %8s %10s\n", "rows", "text ms", "x prev", "date ms", "x prev",
                "n log n x");
    double previousText = 0, previousDate = 0;
    for (int n = rows; n <= rows * 4; n *= 2) {
        if (n > list->Items().Count()) AddRows(list, n - list->Items().Count(), random);
        // Each timed sort starts from the order of the random last column.
        double best = 1e9, bestDate = 1e9;
        for (int run = 0; run < 3; ++run) {
            SortBy(list, 4, run % 2 == 0);
            best = std::min(best, SortBy(list, 3, true).Seconds);
            SortBy(list, 4, run % 2 != 0);
            bestDate = std::min(bestDate, SortBy(list, 2, true).Seconds);
        }
        // A sort in n log n grows by this factor when the rows double (a quadratic one by 4).
        const double growth = 2.0 * std::log2(static_cast<double>(n)) / std::log2(n / 2.0);
        if (previousText > 0)
            std::printf("%8d %10.1f %8.2f %10.1f %8.2f %10.2f\n", n, best * 1000,
                        best / previousText, bestDate * 1000, bestDate / previousDate, growth);
        else
            std::printf("%8d %10.1f %8s %10.1f %8s %10s\n", n, best * 1000, "", bestDate * 1000, "",
                        "");
        previousText = best;
        previousDate = bestDate;
    }
    delete form;
    return 0;
}
