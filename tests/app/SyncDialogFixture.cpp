#include "SyncDialogFixture.h"

#include "app/AdjustResultsDialog.h"
#include "app/AutoSync.h"
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/StdCtrls.h"
#include "controls/DialogsEx.h"
#include "foundation/AppIni.h"
#include "support/ButtonClicks.h"
#include "timesync/TimeServers.h"

namespace {

TScreenUser *CurrentUser = nullptr;

template <class T> T *VisibleForm() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *form = dynamic_cast<T *>(Screen->Forms(i));
            form && form->HandleAllocated() && IsWindowVisible(form->Handle()))
            return form;
    return nullptr;
}

std::wstring TextOf(TControl *control) {
    return control ? control->Caption() : L"";
}

} // namespace

TScreenUser::TScreenUser() {
    CurrentUser = this;
    FTimer = SetTimer(nullptr, 0, 20, Tick);
}

TScreenUser::~TScreenUser() {
    KillTimer(nullptr, FTimer);
    if (CurrentUser == this) CurrentUser = nullptr;
}

void CALLBACK TScreenUser::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (CurrentUser) CurrentUser->Act();
}

void TScreenUser::Act() {
    // The answer goes out as a posted click; until its window goes it is not answered again.
    if (FActing) return;
    FActing = true;
    if (FAnswered && IsWindow(FAnswered) && IsWindowVisible(FAnswered)) {
        FActing = false;
        return;
    }
    FAnswered = nullptr;
    if (auto *box = VisibleForm<TMyMessageForm>()) {
        Messages.push_back(TextOf(dynamic_cast<TControl *>(box->FindComponent(L"Message"))));
        if (auto *ok = dynamic_cast<TButton *>(box->FindComponent(L"OK"))) PostButtonClick(ok);
        FAnswered = box->Handle();
    } else if (auto *adjust = VisibleForm<TAdjustResultsDialog>()) {
        Adjustments.push_back({adjust->MsgPanel->Visible() ? adjust->MsgLabel->Caption() : L"",
                               adjust->lbInaccuracy->Caption(), adjust->lbSuggTime->Caption()});
        if (OnAdjustment) OnAdjustment();
        PostButtonClick(AcceptAdjustment ? adjust->Button1 : adjust->Button2);
        FAnswered = adjust->Handle();
    } else if (auto *sync = VisibleForm<TSyncDialog>()) {
        if (OnSyncDialog) OnSyncDialog(*sync);
    }
    FActing = false;
}

std::function<void(TSyncDialog &)> TScreenUser::GoThenClose() {
    auto pressed = std::make_shared<int>(0);
    return [pressed](TSyncDialog &dialog) {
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

bool TRecordingTrayIcon::NotifyShell(DWORD message, NOTIFYICONDATAW &data) {
    if (message == NIM_MODIFY && (data.uFlags & NIF_INFO) && data.szInfo[0])
        Balloons.push_back({data.szInfo, data.szInfoTitle, data.dwInfoFlags});
    return true;
}

void SyncDialogTest::SetUp() {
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
    advanced.TimeOut = 1;
    advanced.TimeOutDuration = durSeconds;
    SetServers({L"a.example", L"b.example", L"c.example"});
    Tray = std::make_unique<TRecordingTrayIcon>(nullptr);
    Tray->BeginLoading();
    Tray->SetActive(true);
    Tray->EndLoading();
    sync.TrayIcon = Tray.get();
    ClockOverride = std::make_unique<TSystemClockOverride>(Clock);
    User = std::make_unique<TScreenUser>();
}

void SyncDialogTest::TearDown() {
    User.reset();
    Dialog.reset();
    ClockOverride.reset();
    if (Cfg) Cfg->Sync.TrayIcon = nullptr;
    Tray.reset();
    Cfg.reset();
    LastSyncDate = 0;
    TimeServersPingTime().Clear();
    AppIni->Close();
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + Key).c_str());
}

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
    Dialog = std::make_unique<TSyncDialog>(nullptr);
    Dialog->SetTimeQueries(&Sntp, &DayTime);
    Dialog->SetOnSyncFinish([this](TObject *) { ++RunsFinished; });
    Dialog->FinishLoad();
    return *Dialog;
}

std::vector<std::wstring> SyncDialogTest::LogLines() const {
    std::vector<std::wstring> lines;
    std::wstring text = Utf8ToWide(ReadFileBytes(Cfg->Advanced.LogFileName));
    size_t start = 0;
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
    User->OnSyncDialog = TScreenUser::GoThenClose();
    Dialog->StartSync(false, false, true, true);
    User->OnSyncDialog = nullptr;
}
