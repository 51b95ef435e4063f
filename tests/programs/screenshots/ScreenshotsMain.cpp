// Pictures the programs' windows (see Screenshots.h): makes and shows each one, gives it time
// to paint, saves it as "<name>.png" into the folder ORVIX_SCREENSHOT_DIR names and closes it.
//
//   screenshots.exe [-language Name] [-dumpconstants] [part of a window name ...]
//
// The language is a language file beside the program. A window that fails is named on the
// output and makes the exit code 1; the others are still pictured. -dumpconstants writes the
// English texts of the pictures into Default.lng beside the program (see SaveTemplates). At 96
// pixels per inch each window's sizes, fonts and images are kept beside its picture; at another
// DPI the folder ORVIX_SCALE_RECORDS names holds the 96-DPI ones to compare with (see
// support/ScaleCheck.h).
#include "Screenshots.h"

#include "EnglishTexts.h"
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "classlib/SysUtils.h"
#include "foundation/LanguageConsts.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "support/LetterInk.h"
#include "support/ScaleCheck.h"
#include "support/Screenshot.h"
#include "support/SettingsKey.h"
#include "support/TestUtils.h"
#include "support/WindowFit.h"
#include "support/WindowScale.h"
#include "support/WindowTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

struct TShotEntry {
    std::wstring Name;
    TWindowMaker Make;
};

std::vector<TShotEntry> &Shots() {
    static std::vector<TShotEntry> shots;
    return shots;
}

// How long a window may take to come up, and how long it is then given to paint.
constexpr DWORD AppearTimeOutMs = 10000;
constexpr DWORD PaintMs = 500;
constexpr UINT TickMs = 50;

// One window on its way to its picture. A thread timer moves it on, so that it also ticks in
// the modal loop of the window itself.
struct TWatch {
    std::wstring Name;
    std::vector<HWND> Before; // the thread's visible windows before the window was made
    bool InsideMake = false;
    HWND Window = nullptr;
    DWORD Started = GetTickCount();
    DWORD Appeared = 0;
    bool Busy = false;
    bool Done = false;
    std::wstring Error;
    std::vector<TFitFault> Faults; // what does not fit, on any of its sheets
    TInkTally Ink;                 // what the ink check looked at
    std::vector<TShownText> Texts; // what the picture shows to read
    bool Measured = false;         // Scale holds the window's fonts and size
    TWindowScale Scale;
};

TWatch *Current = nullptr;

// The texts of a translated run that are still English, one per line, beside its pictures.
const wchar_t LeftEnglishFile[] = L"left-english.txt";

BOOL CALLBACK AddVisible(HWND window, LPARAM list) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> VisibleWindows() {
    std::vector<HWND> list;
    EnumThreadWindows(GetCurrentThreadId(), AddVisible, reinterpret_cast<LPARAM>(&list));
    return list;
}

// The window that came up since the watch began: the active one when it is new, else the first
// new one that is neither a tool tip nor a menu.
HWND NewWindow(const std::vector<HWND> &before) {
    std::vector<HWND> found;
    for (HWND window : VisibleWindows()) {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::find(before.begin(), before.end(), window) == before.end() &&
            lstrcmpiW(name, L"tooltips_class32") != 0 && lstrcmpW(name, L"#32768") != 0)
            found.push_back(window);
    }
    if (found.empty()) return nullptr;
    HWND active = GetActiveWindow();
    return std::find(found.begin(), found.end(), active) != found.end() ? active : found.front();
}

// The language unit writes every constant into Default.lng in dump mode; the texts of each
// window, frame and help module alive at a picture join them, as their localizers save them,
// so that the file holds every English text the pictures show.
// A form written just before it was first shown keeps those texts: showing may change them (the
// update prompt puts the program's name before its caption).
std::set<const TNewLocalizer *> WrittenBeforeShown;

void SaveTemplates() {
    if (IsDumpConstantsMode())
        ForEachLocalizer([](TNewLocalizer &localizer) {
            if (!WrittenBeforeShown.count(&localizer)) localizer.SaveTemplate();
        });
}

void Step(TWatch &w) {
    DWORD now = GetTickCount();
    if (!w.Window) {
        w.Window = NewWindow(w.Before);
        if (w.Window) {
            w.Appeared = now;
        } else if (now - w.Started > AppearTimeOutMs) {
            w.Error = L"no window came up";
            w.Done = true;
        }
        return;
    }
    if (!IsWindow(w.Window) || !IsWindowVisible(w.Window)) {
        w.Error = L"the window went away before its picture";
        w.Done = true;
        return;
    }
    if (now - w.Appeared < PaintMs) return;
    // The system's own dialogs are laid out by the system, in its language.
    if (TWinControl::FindControl(w.Window))
        w.Faults = WindowFitFaultsOnEverySheet(w.Window, &w.Ink);
    // Drawn as active whatever the desktop's state, so that pictures of one window compare.
    SendMessageW(w.Window, WM_NCACTIVATE, TRUE, 0);
    RedrawWindow(w.Window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (!SaveWindowScreenshot(w.Window, w.Name)) w.Error = L"the picture could not be saved";
    if (TWinControl::FindControl(w.Window)) {
        w.Texts = ShownTexts(w.Window);
        // After the picture: reading a rich edit's sizes moves its selection for a moment.
        w.Scale = MeasureWindowScale(w.Window);
        w.Measured = true;
    }
    SaveTemplates();
    w.Done = true;
    if (w.InsideMake) PostMessageW(w.Window, WM_CLOSE, 0, 0);
}

void Tick() {
    if (!Current || Current->Done || Current->Busy) return;
    Current->Busy = true;
    Step(*Current);
    Current->Busy = false;
}

std::wstring ErrorText(const std::exception &e) {
    if (auto *own = dynamic_cast<const Exception *>(&e)) return own->Message();
    std::string what = e.what();
    return std::wstring(what.begin(), what.end());
}

// Runs one window: the watch tells whether its picture was saved (no Error), and what it found.
TWatch Picture(const TShotEntry &shot) {
    TWatch watch;
    watch.Name = shot.Name;
    watch.Before = VisibleWindows();
    Current = &watch;
    std::unique_ptr<TComponent> window;
    try {
        watch.InsideMake = true;
        window = shot.Make();
        watch.InsideMake = false;
        Application->WaitUntil([&watch] { return watch.Done; }, AppearTimeOutMs + PaintMs + 5000);
    } catch (const std::exception &e) {
        watch.Error = L"raised: " + ErrorText(e);
    }
    if (!watch.Done && watch.Error.empty()) watch.Error = L"timed out";
    Current = nullptr;
    window.reset();
    WrittenBeforeShown.clear();
    Application->ProcessMessages();
    return watch;
}

// "2 controls do not fit, 3 differences from 96 DPI"
std::string FailureSummary(size_t misfits, size_t differences) {
    std::string text;
    if (misfits) text = std::to_string(misfits) + " controls do not fit";
    if (misfits && differences) text += ", ";
    if (differences)
        text += std::to_string(differences) +
                (differences == 1 ? " difference from 96 DPI" : " differences from 96 DPI");
    return text;
}

bool Matches(const std::wstring &name, const std::vector<std::wstring> &parts) {
    if (parts.empty()) return true;
    for (const std::wstring &part : parts)
        if (name.find(part) != std::wstring::npos) return true;
    return false;
}

LONG WINAPI DieOnCrash(EXCEPTION_POINTERS *info) {
    std::fprintf(stderr, "screenshots: crashed (exception 0x%08lx)%s%s\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                 Current ? " in window " : "", Current ? WideToUtf8(Current->Name).c_str() : "");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

int Run(int argc, wchar_t **argv) {
    std::wstring language;
    std::vector<std::wstring> parts;
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        if ((arg == L"-language" || arg == L"/language") && i + 1 < argc)
            language = argv[++i];
        else if (arg != L"-dumpconstants") // read by the language unit
            parts.push_back(arg);
    }
    const char *folder = std::getenv("ORVIX_SCREENSHOT_DIR");
    if (!folder || !*folder) {
        std::fprintf(stderr, "screenshots: ORVIX_SCREENSHOT_DIR names no folder\n");
        return 2;
    }

    // Settings of a run of its own: what an earlier run or language saved (a dialog's size, a
    // column's width) would otherwise shape these pictures, and hide what does not fit.
    const TTestSettingsKey settings(L"Screenshots");
    TComponent module(nullptr);
    auto *localizer = new TGlobalLocalizer(&module);
    if (!language.empty()) {
        localizer->SetActiveLanguage(language);
        if (localizer->ActiveLanguage() != language) {
            std::fprintf(stderr, "screenshots: no language file %s\n",
                         WideToUtf8(GetLanguageFileName(language)).c_str());
            return 2;
        }
    }
    // An error inside a window's own loop belongs to that window; never a message box here.
    Application->OnException = [](TObject *, const std::exception &e) {
        if (Current && Current->Error.empty()) Current->Error = L"raised: " + ErrorText(e);
    };

    const std::wstring languageName = language.empty() ? L"English" : language;
    const std::wstring out = folder[0] == '/' ? HostPathToWindows(folder) : Utf8ToWide(folder);
    const std::wstring englishFolder = out + L"\\..\\English";
    // The 96-DPI pictures of this language, which another DPI is compared with.
    const char *records96 = std::getenv("ORVIX_SCALE_RECORDS");
    TScaleCheck scaleCheck(Screen->PixelsPerInch(), out,
                           !records96 || !*records96 ? std::wstring()
                           : records96[0] == '/'     ? HostPathToWindows(records96)
                                                     : Utf8ToWide(records96),
                           ProgramBuild());
    std::vector<std::wstring> leftEnglish;

    std::vector<TShotEntry> &shots = Shots();
    std::sort(shots.begin(), shots.end(),
              [](const TShotEntry &a, const TShotEntry &b) { return a.Name < b.Name; });
    int failures = 0, taken = 0, pictured = 0;
    size_t inkTexts = 0, inkNotChecked = 0;
    for (size_t i = 1; i < shots.size(); ++i)
        if (shots[i].Name == shots[i - 1].Name) {
            std::printf("%-36s FAILED: the name is given twice\n",
                        (WideToUtf8(shots[i].Name) + ".png").c_str());
            ++failures;
        }
    // The pictures show what the prefix's faces draw (scripts/wine-tahoma.py): the English run,
    // which every run has, checks first that they draw every letter whole and in its weight.
    if (language.empty())
        for (const std::string &fault : FaceFaults(L"Tahoma")) {
            std::printf("%-36s FAILED: %s\n", "Tahoma", fault.c_str());
            ++failures;
        }
    THiddenWindow timers(nullptr);
    timers.StartRepeatingTimer(TickMs, Tick);
    for (const TShotEntry &shot : shots) {
        if (!Matches(shot.Name, parts)) continue;
        // The name first: a window that hangs is named by the last line.
        std::printf("%-36s ", (WideToUtf8(shot.Name) + ".png").c_str());
        std::fflush(stdout);
        const TWatch result = Picture(shot);
        inkTexts += result.Ink.Texts.size();
        inkNotChecked += result.Ink.NotChecked.size();
        std::vector<TScaleDifference> differences;
        if (result.Error.empty()) {
            ++pictured;
            if (result.Measured)
                differences = scaleCheck.Check(shot.Name, result.Scale);
            else
                scaleCheck.NotOurs();
        }
        if (!result.Error.empty()) {
            std::printf("FAILED: %s\n", WideToUtf8(result.Error).c_str());
            ++failures;
        } else if (!result.Faults.empty() || !differences.empty()) {
            // One line per fault, each naming the window, the language and the control.
            std::printf("FAILED: %s\n",
                        FailureSummary(result.Faults.size(), differences.size()).c_str());
            const std::string where = WideToUtf8(shot.Name) + " in " + WideToUtf8(languageName);
            for (const TFitFault &fault : result.Faults)
                std::printf("  %s: %s\n", where.c_str(), WideToUtf8(fault.Text()).c_str());
            for (const TScaleDifference &difference : differences)
                std::printf("  %s: %s: %s\n", where.c_str(), WideToUtf8(difference.Control).c_str(),
                            WideToUtf8(difference.Problem).c_str());
            ++failures;
        } else {
            std::printf("ok\n");
            ++taken;
        }
        std::fflush(stdout);
        if (language.empty())
            SaveEnglishTexts(out + L"\\" + shot.Name + L".texts", result.Texts);
        else
            for (const std::wstring &text :
                 TextsLeftEnglish(englishFolder + L"\\" + shot.Name + L".texts", result.Texts))
                leftEnglish.push_back(shot.Name + L": " + text);
    }
    std::printf("%d pictures in %s at %d DPI, %d failed\n", taken, folder, Screen->PixelsPerInch(),
                failures);
    std::printf("%s", scaleCheck.Summary(pictured).c_str());
    if (!scaleCheck.AddsUp(pictured)) ++failures;
    std::printf("ink check: %zu texts checked, %zu controls with text not checked\n", inkTexts,
                inkNotChecked);
    // scripts/screenshots.sh lists them at the end of its run, for every language.
    if (!leftEnglish.empty()) {
        std::printf("%d texts of the %s pictures are still their English texts\n",
                    static_cast<int>(leftEnglish.size()), WideToUtf8(languageName).c_str());
        std::string lines;
        for (const std::wstring &line : leftEnglish)
            lines += WideToUtf8(line) + "\n";
        WriteFileBytes(out + L"\\" + LeftEnglishFile, lines);
    }
    return failures || !taken ? 1 : 0;
}

} // namespace

TWindowShot::TWindowShot(const wchar_t *name, TWindowMaker make) {
    Shots().push_back({name, std::move(make)});
}

std::unique_ptr<TComponent> Shown(TCustomForm *form) {
    std::unique_ptr<TComponent> owner(form);
    SaveTemplates();
    if (IsDumpConstantsMode())
        ForEachLocalizer([](TNewLocalizer &localizer) { WrittenBeforeShown.insert(&localizer); });
    form->Show();
    return owner;
}

int wmain(int argc, wchar_t **argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(DieOnCrash);
    try {
        return Run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "screenshots: %s\n", WideToUtf8(ErrorText(e)).c_str());
        return 2;
    }
}
