// Help rendering: expands every help topic of the program, builds its rich text, and shows it in
// the help view (window style, on a form that is never shown). Prints
// the time of each step per topic and in total (median of ROUNDS rounds), then shows that
// expansion grows linearly with its output: topics whose expansion doubles from one to the next.
//   help_bench.exe [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/HelpViewHost.h"
#include "app/OrvHelp.h"
#include "app/SyncHelpTexts.h"
#include "classlib/Forms.h"
#include "framework/BasicAppHelp.h"
#include "framework/ContextHelpEx.h"
#include "framework/HelpExpand.h"
#include "framework/HelpRtf.h"
#include "framework/HelpTopics.h"
#include "framework/HintHelpView.h"

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct TTopicTimes {
    std::wstring Name;
    size_t Expanded = 0;
    std::vector<double> Expand, Rtf, Show;
};

void ProgramTopics(int rounds, THintHelpView &view) {
    THelpRtfStyle window;
    window.DisplayOwnBorder = false;
    window.FontHalfPoints = 19;
    std::vector<TTopicTimes> topics;
    const TStringList &store = GlobalHelpTopics();
    for (int i = 0; i < store.Count(); ++i)
        if (!store.Get(i).empty() && store.Get(i)[0] == L'[') {
            TTopicTimes t;
            t.Name = GetHelpTopicName(i);
            topics.push_back(t);
        }
    for (int round = 0; round < rounds; ++round)
        for (TTopicTimes &t : topics) {
            double t0 = Seconds();
            std::wstring text = ExpandHelpText(t.Name, GetHelpTopicText(t.Name));
            double t1 = Seconds();
            std::vector<THelpLink> links;
            window.CurrentContext = t.Name;
            std::wstring rtf = BuildHelpRtf(text, window, &links);
            double t2 = Seconds();
            // Another text first, so that the view shows this one anew.
            view.SetDisplayHint(L"");
            view.SetCurrentContext(t.Name);
            double t3 = Seconds();
            view.SetDisplayHint(text);
            double t4 = Seconds();
            t.Expanded = text.size();
            t.Expand.push_back(t1 - t0);
            t.Rtf.push_back(t2 - t1);
            t.Show.push_back(t4 - t3);
        }
    std::printf("%-52s %6s %9s %9s %9s\n", "topic", "chars", "expand us", "rtf us", "view us");
    double expand = 0, rtf = 0, show = 0;
    for (const TTopicTimes &t : topics) {
        double e = Median(t.Expand) * 1e6, r = Median(t.Rtf) * 1e6, s = Median(t.Show) * 1e6;
        expand += e;
        rtf += r;
        show += s;
        std::printf("%-52ls %6zu %9.1f %9.1f %9.1f\n", t.Name.c_str(), t.Expanded, e, r, s);
    }
    // The view builds the rich text itself: expansion and view make the time of a topic.
    std::printf("%zu topics: expand %.0f us, rtf %.0f us (inside the view), view %.0f us, "
                "total %.2f ms (%.1f us per topic)\n\n",
                topics.size(), expand, rtf, show, (expand + show) / 1000,
                (expand + show) / static_cast<double>(topics.size()));
}

// Topic Dk includes D(k-1) twice, so each expands to twice the text of the one before, up to the
// text one expansion may insert.
void Linearity(int rounds) {
    TContextHelpEx help(nullptr);
    std::wstring lines = L"[D0]\nLine with >appname and {?OrvApp kept} and {\\b mark-up}.\n";
    const int levels = 10;
    for (int k = 1; k <= levels; ++k)
        lines += L"[D" + std::to_wstring(k) + L"]\nD" + std::to_wstring(k) + L"\n!D" +
                 std::to_wstring(k - 1) + L"\n!D" + std::to_wstring(k - 1) + L"\n";
    help.AppHelp().SetText(lines);
    std::printf("%5s %9s %11s %9s %9s %9s %9s\n", "topic", "chars", "expand us", "ns/char",
                "x prev", "rtf us", "x prev");
    double previous = 0, previousRtf = 0;
    for (int k = 5; k <= levels; ++k) {
        std::wstring name = L"D" + std::to_wstring(k);
        std::wstring text = GetHelpTopicText(name);
        std::vector<double> times, rtfTimes;
        std::wstring expanded;
        for (int round = 0; round < rounds; ++round) {
            double t0 = Seconds();
            expanded = ExpandHelpText(name, text);
            double t1 = Seconds();
            BuildHelpRtf(expanded, THelpRtfStyle(), nullptr);
            rtfTimes.push_back(Seconds() - t1);
            times.push_back(t1 - t0);
        }
        double t = Median(times) * 1e6, r = Median(rtfTimes) * 1e6;
        std::printf("%5ls %9zu %11.1f %9.2f %9.2f %9.1f %9.2f\n", name.c_str(), expanded.size(), t,
                    t * 1000 / static_cast<double>(expanded.size()),
                    previous > 0 ? t / previous : 0.0, r, previousRtf > 0 ? r / previousRtf : 0.0);
        previous = t;
        previousRtf = r;
    }
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 21;
    TBasicAppHelp basic(nullptr);
    TAppHelp app(nullptr);
    TContextHelpEx sync1(nullptr), sync2(nullptr);
    sync1.AppHelp().SetText(SyncRunHelpText);
    sync2.AppHelp().SetText(SyncOptionsHelpText);
    TViewHost host;
    ProgramTopics(rounds, *host.View);
    Linearity(rounds);
    return 0;
}
