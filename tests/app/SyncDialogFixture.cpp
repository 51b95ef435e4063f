/*
 * Builds and tears down each synchronization-dialog test. SetUp gives every test a registry key
 * named after this process, a log in a temporary folder, three test servers, a recording tray
 * icon, a clock override, a scripted user and a hook that watches shown windows. TearDown then
 * checks the shown windows and dismantles the rest in a set order. TSyncUser answers the dialog's
 * Ask from its Answers table and records what the adjustment dialog would show; a 20 ms timer lets
 * OnSyncDialog act on a visible dialog. NextCase runs TearDown and then SetUp, so one test can
 * loop over a table of cases.
 */
#include "SyncDialogFixture.h"

#include "app/AdjustResultsText.h"
#include "app/AutoSync.h"
#include "classlib/Application.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "support/ButtonClicks.h"
#include "timesync/TimeServers.h"

namespace {

// Hook is static and gets no context, so it finds the recorder through this pointer. The most
// recently constructed TShownWindows takes it over, and a destructor clears it only if it still
// points at that instance.
TShownWindows *CurrentShownWindows = nullptr;

// A dialog that exists but is hidden is skipped, so the timer never acts on the hidden dialog of
// an automatic run.
TSyncDialog *ShownSyncDialog() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *form = dynamic_cast<TSyncDialog *>(Screen->Forms(i));
            form && form->HandleAllocated() && IsWindowVisible(form->Handle()))
            return form;
    return nullptr;
}

// Text longer than 255 characters is cut off. If the call fails, the zeroed buffer yields an empty
// string.
std::wstring WindowText(HWND window, bool className) {
    wchar_t text[256] = L"";
    if (className)
        GetClassNameW(window, text, 256);
    else
        GetWindowTextW(window, text, 256);
    return text;
}

} // namespace

TSyncUser::TSyncUser() {
    FTimers.StartRepeatingTimer(20, [this] { Act(); });
}

// at throws std::out_of_range for a kind missing from the table, so a test that erases a kind
// fails rather than getting a default answer.
bool TSyncUser::Answer(TSyncQuestion &question) {
    const bool answer = Answers.at(question.Kind);
    // A warning only records its text. Only the adjustment path below fills NeedAdjust and, when
    // accepted, CustomOffset, as the real dialog would hand them back.
    if (question.Kind == TSyncQuestion::Warning) {
        Messages.push_back(question.Text);
        return answer;
    }
    // What the adjustment dialog would show, and what it would hand back.
    const int minutes = OffsetEditorMinutes(question.CustomOffset);
    const TAdjustResultsTexts texts =
        AdjustResultsTexts(Now(), question.Inaccuracy, question.IsSntp, minutes != 0, minutes);
    // The entry is pushed before OnAdjustment runs, so that hook already finds this adjustment at
    // the end of Adjustments.
    Adjustments.push_back(
        {AdjustReasonText(question.Reason, SyncCfg->WarnThreshold, SyncCfg->WarnThresholdUnit),
         texts.Inaccuracy, texts.SuggestedTime});
    if (OnAdjustment) OnAdjustment();
    // NeedAdjust is set on both accept and cancel; CustomOffset changes only on accept.
    question.NeedAdjust = texts.NeedAdjust;
    if (answer) question.CustomOffset = AcceptedCustomOffset(minutes != 0, minutes);
    return answer;
}

void TSyncUser::Act() {
    // FActing guards against re-entry: if OnSyncDialog pumps messages and a timer tick arrives
    // meanwhile, the nested Act returns at once instead of acting twice.
    if (FActing || !OnSyncDialog) return;
    FActing = true;
    if (TSyncDialog *dialog = ShownSyncDialog()) OnSyncDialog(*dialog);
    FActing = false;
}

std::function<void(TSyncDialog &)> TSyncUser::GoThenClose() {
    // The counter is shared by every copy of the returned function, so copying it does not restart
    // the sequence: 0 means Go is not yet pressed, 1 means Go is pressed, and 2 means done, after
    // which each tick does nothing.
    auto pressed = std::make_shared<int>(0);
    return [pressed](TSyncDialog &dialog) {
        // No button is pressed while a run is in progress, so Close waits until the run that Go
        // started has ended.
        if (dialog.Running()) return;
        if (*pressed == 0) {
            PostButtonClick(dialog.Button1);
            *pressed = 1;
        } else if (*pressed == 1) {
            PostButtonClick(dialog.Button2);
            *pressed = 2;
        }
    };
}

TShownWindows::TShownWindows() {
    CurrentShownWindows = this;
    // The WH_CALLWNDPROC hook on the current thread sees messages sent to this thread's windows
    // only. If installing it fails, FHook is null, nothing is recorded and the destructor skips
    // the unhook.
    FHook = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
}

TShownWindows::~TShownWindows() {
    if (FHook) UnhookWindowsHookEx(FHook);
    if (CurrentShownWindows == this) CurrentShownWindows = nullptr;
}

LRESULT CALLBACK TShownWindows::Hook(int code, WPARAM wp, LPARAM lp) {
    // Only HC_ACTION carries a message to inspect. The hook chain is continued in every case.
    if (code == HC_ACTION && CurrentShownWindows) {
        const auto *call = reinterpret_cast<const CWPSTRUCT *>(lp);
        // ShowWindow sends the first, SetWindowPos with SWP_SHOWWINDOW the second.
        if ((call->message == WM_SHOWWINDOW && call->wParam) ||
            (call->message == WM_WINDOWPOSCHANGING &&
             (reinterpret_cast<const WINDOWPOS *>(call->lParam)->flags & SWP_SHOWWINDOW)))
            CurrentShownWindows->Seen(call->hwnd);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

void TShownWindows::Seen(HWND window) {
    // A window shown more than once is recorded once, with the class name and caption it had when
    // first seen.
    if (GetAncestor(window, GA_PARENT) != GetDesktopWindow()) return; // a child, or message-only
    for (const TShown &shown : Shown)
        if (shown.Window == window) return;
    Shown.push_back({window, WindowText(window, true), WindowText(window, false)});
}

bool TRecordingTrayIcon::NotifyShell(DWORD message, NOTIFYICONDATAW &data) {
    // Only NIM_MODIFY with NIF_INFO and a non-empty text counts, so clearing a balloon or other
    // icon updates are not recorded. Success is returned without calling the shell.
    if (message == NIM_MODIFY && (data.uFlags & NIF_INFO) && data.szInfo[0])
        Balloons.push_back({data.szInfo, data.szInfoTitle, data.dwInfoFlags});
    return true;
}

void SyncDialogTest::SetUp() {
    // The process id keeps concurrently running test processes apart. The tree is deleted first to
    // drop anything a previous run left behind under the same key.
    Key = L"\\OrvixTests\\SyncRun" + std::to_wstring(GetCurrentProcessId());
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + Key).c_str());
    AppIni->SetAppKey(Key);
    TimeServersPingTime().Clear();
    LastSyncDate = 0;
    Cfg = std::make_unique<TOrvCfg>();
    TSyncCfg &sync = Cfg->Sync;
    sync.UseSntp = true;
    sync.AutoAdjust = false;
    sync.WarnOnLargeInaccuracy = false;
    TAdvancedCfg &advanced = Cfg->Advanced;
    advanced.CreateLog = true;
    advanced.WriteOnErrorOnly = false;
    advanced.LogFileName = Temp.File(L"Orvix Log.txt");
    DeleteFileW(advanced.LogFileName.c_str());
    // One second is the query time-out.
    advanced.TimeOut = 1;
    advanced.TimeOutDuration = durSeconds;
    SetServers({L"a.example", L"b.example", L"c.example"});
    Tray = std::make_unique<TRecordingTrayIcon>(nullptr);
    Tray->BeginLoading();
    Tray->SetActive(true);
    Tray->EndLoading();
    sync.TrayIcon = Tray.get();
    ClockOverride = std::make_unique<TSystemClockOverride>(Clock);
    User = std::make_unique<TSyncUser>();
    // The window hook is created last, so windows shown while the tray icon and the other parts
    // are set up are not checked.
    FShownWindows = std::make_unique<TShownWindows>();
}

void SyncDialogTest::TearDown() {
    if (FShownWindows) {
        const HWND dialog = Dialog && Dialog->HandleAllocated() ? Dialog->Handle() : nullptr;
        bool dialogSeen = false;
        for (const TShownWindows::TShown &shown : FShownWindows->Shown) {
            // Only the fixture's own dialog, and only after ShowsTheDialog, is exempt. Any other
            // shown window fails the test, and so does the dialog in a test that did not call
            // ShowsTheDialog.
            if (FDialogShown && shown.Window == dialog) {
                dialogSeen = true;
                continue;
            }
            ADD_FAILURE() << "a window was shown: " << WideToUtf8(shown.ClassName) << " \""
                          << WideToUtf8(shown.Caption) << "\"";
        }
        if (FDialogShown) {
            EXPECT_TRUE(dialogSeen) << "the shown dialog was not seen";
        }
        FShownWindows.reset();
    }
    // User goes before Dialog, so its timer stops before the dialog it may act on is destroyed.
    User.reset();
    Dialog.reset();
    ClockOverride.reset();
    // The config's pointer to the tray is cleared before the tray is destroyed, so the config
    // never points at a freed icon.
    if (Cfg) Cfg->Sync.TrayIcon = nullptr;
    Tray.reset();
    Cfg.reset();
    LastSyncDate = 0;
    TimeServersPingTime().Clear();
    AppIni->Close();
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + Key).c_str());
}

// TearDown runs its shown-window checks here too, so every case of a table is checked. The fakes
// are reset between TearDown and SetUp because SetUp wraps Clock in a new override and Open hands
// Sntp and DayTime to the dialog.
void SyncDialogTest::NextCase() {
    TearDown();
    Sntp = TFakeTimeQuery(true);
    DayTime = TFakeTimeQuery(false);
    Clock = TFakeClock();
    RunsFinished = 0;
    SetUp();
}

void SyncDialogTest::SetServers(std::initializer_list<const wchar_t *> hosts) {
    TTimeServers &list = Cfg->Sync.ActiveSntpServers;
    // The list is replaced, not appended to. Every host supports both SNTP and DayTime.
    list.Clear();
    for (const wchar_t *host : hosts) {
        TTimeServer *server = list.Add();
        server->SetHost(host);
        server->SetLocation(L"Test");
        server->SetSupportSNTP(true);
        server->SetSupportDayTime(true);
    }
}

TSyncDialog &SyncDialogTest::Open() {
    // Assigning Dialog destroys any earlier dialog. The fake queries, the finish counter and Ask
    // are wired before FinishLoad, so its start already uses them.
    Dialog = std::make_unique<TSyncDialog>(nullptr);
    Dialog->SetTimeQueries(&Sntp, &DayTime);
    Dialog->SetOnSyncFinish([this](TObject *) { ++RunsFinished; });
    Dialog->Ask = [this](TSyncQuestion &question) { return User->Answer(question); };
    Dialog->FinishLoad();
    return *Dialog;
}

std::vector<std::wstring> SyncDialogTest::LogLines() const {
    std::vector<std::wstring> lines;
    std::wstring text = Utf8ToWide(ReadFileBytes(Cfg->Advanced.LogFileName));
    size_t start = 0;
    // Each stamp is 22 characters: 19 for the date and time plus " - ". Lines of 22 or fewer
    // characters, empty ones included, are dropped. A last line without CRLF is still taken, and
    // start then jumps past the end, which ends the loop.
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        // "yyyy-mm-dd hh:nn:ss - "
        if (line.size() > 22) lines.push_back(line.substr(22));
        start = end + 2;
    }
    return lines;
}

std::vector<long long> SyncDialogTest::CorrectionsMs() const {
    std::vector<long long> corrections;
    for (const SYSTEMTIME &set : Clock.Sets)
        corrections.push_back(MsBetween(set, Clock.Now) /* read - set */);
    return corrections;
}

void SyncDialogTest::ManualRun() {
    Dialog->PrepareRun(rmSynchronize, nullptr);
    Dialog->ExecuteRun();
}
