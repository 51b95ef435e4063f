// Help mark-up from outside (language files): for each kind of hostile input, the time of its
// expansion and of its rich text (one budget for both, as for one topic), of planning and
// applying its links, and of showing it in the help view, at n, 2n, 4n and 8n (median of three
// rounds), with the sizes of what comes out and the ratio of the time per doubling (2: linear,
// 4: quadratic). Then the help window opened on the main topic of a hostile language file of
// nearly the largest size a language file may have.
//   help_growth_bench.exe [SCALE [VIEW [NAME]]]   (SCALE divides every n, default 1; VIEW 0
//   leaves the view out; NAME runs only the cases whose name holds it, "window" the window)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/OrvHelp.h"
#include "bench/BenchClock.h"
#include "bench/HelpViewHost.h"
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "framework/ContextHelpEx.h"
#include "framework/HelpExpand.h"
#include "framework/HelpRtf.h"
#include "framework/HelpTopics.h"
#include "framework/HelpRequest.h"
#include "framework/HelpViewForm.h"
#include "framework/HintHelpView.h"
#include "framework/RichEditEx.h"
#include "tests/framework/HelpHostileMarkup.h"

namespace {

// One input: the topic lines for the store (LF between lines), the topic it is expanded as and
// its mark-up.
struct TInput {
    std::wstring Store;
    std::wstring Topic;
    std::wstring Markup;
};

struct TCase {
    const char *Name;
    size_t N;
    std::function<TInput(size_t n)> Make;
};

std::wstring Repeat(const std::wstring &s, size_t n) {
    std::wstring r;
    r.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        r += s;
    return r;
}

std::wstring Num(size_t i) {
    return std::to_wstring(i);
}

const std::vector<TCase> &Cases() {
    static const std::vector<TCase> cases = {
        {"nested true conditions", 2000,
         [](size_t n) {
             return TInput{L"", L"", Repeat(L"{?!Nope ", n) + Repeat(L"}", n)};
         }},
        {"unclosed true conditions", 2000,
         [](size_t n) {
             return TInput{L"", L"", Repeat(L"{?!Nope x ", n)};
         }},
        {"linkstochilds n times, n children", 250,
         [](size_t n) {
             std::wstring store = L"[P]\nParent\n";
             for (size_t i = 0; i < n; ++i)
                 store += L"[P.C" + Num(i) + L"]\nChild " + Num(i) + L"\n";
             return TInput{store, L"P", Repeat(L">linkstochilds\r\n", n)};
         }},
        {"linkstochildsrecursive, chain n deep", 100,
         [](size_t n) {
             std::wstring store = L"[R]\nRoot\n", name = L"R";
             for (size_t i = 0; i < n; ++i) {
                 name += L".a";
                 store += L"[" + name + L"]\nLevel " + Num(i) + L"\n";
             }
             return TInput{store, L"R", L"Title\r\n>linkstochildsrecursive"};
         }},
        {"alias chain of n topics", 2000,
         [](size_t n) {
             std::wstring store;
             for (size_t i = 0; i < n; ++i)
                 store += L"[A" + Num(i) + L"]\n!A" + Num(i + 1) + L"\n";
             store += L"[A" + Num(n) + L"]\nEnd of the chain\n";
             return TInput{store, L"", L">!A0 {\\link A0}"};
         }},
        {"1.1 MB topic included n times", 4,
         [](size_t n) {
             return TInput{L"[Big]\n" + std::wstring(1100000, L'x') + L"\n", L"",
                           Repeat(L">!Big ", n)};
         }},
        {"one line of n words", 250,
         [](size_t n) {
             return TInput{L"", L"", Repeat(L"word ", n)};
         }},
        {"n lines of one word", 2000,
         [](size_t n) {
             return TInput{L"", L"", Repeat(L"word\r\n", n)};
         }},
        {"n links, title n characters", 250,
         [](size_t n) {
             return TInput{L"[T]\n" + std::wstring(n, L't') + L"\n", L"",
                           Repeat(L"{\\link T} ", n)};
         }},
    };
    return cases;
}

struct TResult {
    size_t Input = 0, Expanded = 0, Rtf = 0, Shown = 0, Links = 0;
    double Expand = 0, Build = 0, Plan = 0, Show = 0;
    double Total() const { return Expand + Build + Plan + Show; }
};

// The loaded text that a rich text control shows for the document: only what the links'
// placing needs (each placeholder, in order, between ordinary text).
std::wstring LoadedText(const std::vector<THelpLink> &links) {
    std::wstring text;
    for (size_t k = 0; k < links.size(); ++k)
        text += L"text " + HelpLinkPlaceholder(k) + L" ";
    return text;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TResult MeasureOnce(const TInput &input, THintHelpView *view) {
    TContextHelpEx help(nullptr);
    help.AppHelp().SetText(input.Store);
    FindHelpTopic(L""); // the store's index, built once for every topic shown
    TResult r;
    r.Input = input.Store.size() + input.Markup.size();
    THelpBudget budget;
    double t0 = Seconds();
    std::wstring expanded = ExpandHelpText(input.Topic, input.Markup, budget);
    double t1 = Seconds();
    THelpRtfStyle window;
    window.DisplayOwnBorder = false;
    window.FontHalfPoints = 19;
    window.CurrentContext = input.Topic;
    std::vector<THelpLink> links;
    std::wstring rtf = BuildHelpRtf(expanded, window, &links, budget);
    double t2 = Seconds();
    std::wstring loaded = LoadedText(links);
    double t3 = Seconds();
    auto plan = PlanHelpLinks(loaded, links);
    std::wstring shown = ApplyHelpLinks(loaded, plan, links);
    double t4 = Seconds();
    r.Expanded = expanded.size();
    r.Rtf = rtf.size();
    r.Links = links.size();
    r.Expand = t1 - t0;
    r.Build = t2 - t1;
    r.Plan = t4 - t3;
    if (view) {
        view->SetDisplayHint(L"");
        view->SetCurrentContext(input.Topic);
        double t5 = Seconds();
        view->SetDisplayHint(expanded);
        r.Show = Seconds() - t5;
        r.Shown = view->RichEdit1->ShownText().size();
    }
    return r;
}

TResult Measure(const TInput &input, THintHelpView *view) {
    std::vector<TResult> rounds;
    for (int i = 0; i < 3; ++i)
        rounds.push_back(MeasureOnce(input, view));
    TResult r = rounds.back();
    auto median = [&](double TResult::*field) {
        std::vector<double> v;
        for (const TResult &round : rounds)
            v.push_back(round.*field);
        r.*field = Median(v);
    };
    median(&TResult::Expand);
    median(&TResult::Build);
    median(&TResult::Plan);
    median(&TResult::Show);
    return r;
}

// The help window on the main topic of a hostile language file: the time to load the language,
// and the time from the request until the window is shown and has painted (median of three
// windows, each opened anew).
void HostileLanguageWindow() {
    const std::wstring language = L"HostileBench";
    const std::wstring file = GetLanguageFileName(language);
    const std::string bytes = HostileLanguageFile();
    WriteFileBytesThrough(file, bytes);
    ClearLanguageFileCache();
    TAppHelp help(nullptr);
    SetHelpRequestHandler(ShowHelpViewForm);
    double t0 = Seconds();
    help.GlobalLocalizer1->SetActiveLanguage(language);
    FindHelpTopic(L"App");
    const double load = Seconds() - t0;
    std::vector<double> windows;
    size_t shown = 0, links = 0;
    for (int round = 0; round < 3; ++round) {
        double t1 = Seconds();
        ShowHelpTopic(L"!App", NoHelpPoint, true, L"", false);
        THelpViewForm *form = HelpViewForm();
        if (form) UpdateWindow(form->Handle());
        Application->ProcessMessages();
        windows.push_back(Seconds() - t1);
        if (form) {
            shown = form->HintHelpView1->RichEdit1->ShownText().size();
            links = form->HintHelpView1->Links().size();
        }
        delete form;
        Application->ProcessMessages();
    }
    std::printf("\nhelp window on a hostile language file of %.0f KB (limit %.0f KB):\n"
                "  language loaded in %.0f ms; window shown and painted in %.0f ms "
                "(rounds %.0f, %.0f, %.0f ms)\n"
                "  shown text %.0f KB with %zu links (bound %.0f KB)\n",
                static_cast<double>(bytes.size()) / 1024,
                static_cast<double>(MaxLanguageFileSize) / 1024, load * 1000,
                Median(windows) * 1000, windows[0] * 1000, windows[1] * 1000, windows[2] * 1000,
                static_cast<double>(shown) / 1024, links,
                static_cast<double>(MaxHelpTopicSize) / 1024);
    DeleteFileW(file.c_str());
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    size_t scale = argc > 1 ? static_cast<size_t>(std::max(1, _wtoi(argv[1]))) : 1;
    bool show = argc <= 2 || _wtoi(argv[2]) != 0;
    std::string only;
    if (argc > 3)
        for (const wchar_t *c = argv[3]; *c; ++c)
            only += static_cast<char>(*c);
    TViewHost host;
    std::printf("%-36s %6s %8s %8s %8s %8s %8s %8s %8s %7s %8s %6s\n", "case", "n", "input KB",
                "expand", "rtf ms", "links ms", "view ms", "text KB", "rtf KB", "links", "shown KB",
                "x prev");
    for (const TCase &c : Cases()) {
        if (!only.empty() && std::string(c.Name).find(only) == std::string::npos) continue;
        double previous = 0;
        for (size_t k = 1; k <= 8; k *= 2) {
            size_t n = std::max<size_t>(1, c.N * k / scale);
            TResult r = Measure(c.Make(n), show ? host.View : nullptr);
            std::printf("%-36s %6zu %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %7zu %8.1f %6.2f\n",
                        c.Name, n, static_cast<double>(r.Input) / 1024, r.Expand * 1000,
                        r.Build * 1000, r.Plan * 1000, r.Show * 1000,
                        static_cast<double>(r.Expanded) / 1024, static_cast<double>(r.Rtf) / 1024,
                        r.Links, static_cast<double>(r.Shown) / 1024,
                        previous > 0 ? r.Total() / previous : 0.0);
            std::fflush(stdout);
            previous = r.Total();
        }
    }
    if (only.empty() || only == "window") HostileLanguageWindow();
    return 0;
}
