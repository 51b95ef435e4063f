// The active server lists: servers moved between the active list and the master list, Cancel
// bringing the active list back while master-list edits stay and are saved, hosts the master
// list lost leaving the active list, duplicate hosts refused, and the list on the options page
// painting safely while the dialog above it frees the servers it came from.
#include "OptionsTestSteps.h"

#include "app/ActiveServerLists.h"
#include "app/ServerEditDialog.h"
#include "app/TsListView.h"
#include "classlib/Edits.h"
#include "controls/CheckBoxEx.h"
#include "controls/MyActions.h"
#include "controls/MyButtons.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtilsEx.h"
#include "timesync/DataFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using TCustomize = TCustomizeActiveTimeServerListDialog;

struct TSpec {
    const wchar_t *Host;
    int Ping;
    bool DayTime = false;
};

void Fill(TTimeServers &servers, std::initializer_list<TSpec> specs) {
    for (const TSpec &spec : specs) {
        TTimeServer *server = servers.Add();
        server->SetHost(spec.Host);
        server->SetLocation(L"Somewhere");
        server->SetSupportSNTP(true);
        server->SetSupportDayTime(spec.DayTime);
        server->SetPingTime(spec.Ping);
    }
}

std::vector<std::wstring> Hosts(const TTimeServers &servers) {
    std::vector<std::wstring> hosts;
    for (int i = 0; i < servers.Count(); ++i)
        hosts.push_back(servers.GetItem(i)->Host());
    return hosts;
}

std::vector<std::wstring> Rows(TTsListView *view) {
    std::vector<std::wstring> hosts;
    for (int i = 0; i < view->Count(); ++i)
        hosts.push_back(view->HostAt(i));
    return hosts;
}

// Selects the rows of the hosts (and only those).
void Select(TTsListView *view, std::initializer_list<const wchar_t *> hosts) {
    view->ListViewEx1->ClearSelection();
    for (int i = 0; i < view->Count(); ++i)
        for (const wchar_t *host : hosts)
            if (view->HostAt(i) == host) view->ListViewEx1->Items()[i]->SetSelected(true);
}

struct ActiveServerLists : testing::Test {
    ActiveServerLists() {
        Saved.Assign(&MasterTimeServers());
        MasterTimeServers().Clear();
        Fill(MasterTimeServers(),
             {{L"a.test", 50}, {L"b.test", 120}, {L"c.test", 35}, {L"d.test", -1}});
        Active().Clear();
        Fill(Active(), {{L"a.test", 50}});
        DeleteFileW(DataFile.c_str());
    }
    ~ActiveServerLists() override {
        MasterTimeServers().Assign(&Saved);
        DeleteFileW(DataFile.c_str());
        RemoveDirectoryW(ExtractFolder(DataFile).c_str());
    }
    TTimeServers &Active() { return Cfg.Sync.GetActiveServers(); }
    // Steps that press a button of the dialog (posted: it may open a modal window of its own).
    static TDialogScript::TStep Press(TMyActionBitBtn *TCustomize::*button) {
        return OnForm<TCustomize>([button](TCustomize &d) { PostButtonClick(d.*button); });
    }
    TTestSettingsKey Settings{L"App"};
    TOrvCfg Cfg;
    TTimeServers Saved;
    std::wstring DataFile = GetUserDataFile(L"TimeSync.dat", false);
};

} // namespace

TEST(AddServersToActive, HostsTheListHasAlreadyAreRefused) {
    TTimeServers active, master;
    Fill(active, {{L"a.test", 1}});
    Fill(master, {{L"A.TEST", 1}, {L"b.test", 1}, {L"B.Test", 1}, {L"c.test", 1}});
    std::vector<TTimeServer *> chosen;
    for (int i = 0; i < master.Count(); ++i)
        chosen.push_back(master.GetItem(i));
    chosen.push_back(nullptr);
    const std::vector<TTimeServer *> added = AddServersToActive(active, chosen);
    EXPECT_EQ(Hosts(active), (std::vector<std::wstring>{L"a.test", L"b.test", L"c.test"}));
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0], active.GetItem(1)) << "copies in the active list";
    EXPECT_NE(added[0], master.GetItem(1));
}

// Both ways and a new and a deleted master server, then Cancel: the active list is back
// exactly; the master list keeps its edits and they are saved to the user's "TimeSync.dat".
TEST_F(ActiveServerLists, CancelRestoresTheActiveListAndMasterEditsAreSaved) {
    std::vector<std::wstring> active, available, counts;
    std::wstring question;
    int width = 0, height = 0;
    TDialogScript script(
        {OnForm<TCustomize>([&](TCustomize &d) {
             width = d.Width();
             height = d.Height();
             counts.push_back(d.lbActiveCount->Caption() + L"/" + d.lbAvailableCount->Caption());
             Select(d.AvailableServersView, {L"b.test", L"c.test"});
             d.AddToActive->Execute();
             Select(d.ActiveServersView, {L"a.test"});
             d.RemoveFromActive->Execute();
             counts.push_back(d.lbActiveCount->Caption() + L"/" + d.lbAvailableCount->Caption());
             // Sorted by response time, the fastest first.
             active = Rows(d.ActiveServersView);
         }),
         Press(&TCustomize::btnAddServer), OnForm<TServerEditDialog>([](TServerEditDialog &e) {
             e.HostEdit->SetText(L"new.test");
             ClickButton(&e, L"OKBtn");
         }),
         OnForm<TCustomize>([](TCustomize &d) {
             Select(d.AvailableServersView, {L"d.test"});
             PostButtonClick(d.btnRemoveServer);
         }),
         AnswerMessage(L"Yes", &question), OnForm<TCustomize>([&](TCustomize &d) {
             if (!d.MasterChanged) return false;
             available = Rows(d.AvailableServersView);
             std::sort(available.begin(), available.end());
             ClickButton(&d, L"btnCancel");
             return true;
         })});
    EXPECT_FALSE(CustomizeActiveServers());
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_EQ(counts, (std::vector<std::wstring>{L"1/3", L"2/2"}));
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // The first showing takes 75 % of the work area's width, or of its height where the
    // dialog's proportion would make it taller than that.
    const int shareWidth = (area.right - area.left) * 3 / 4;
    const int shareHeight = (area.bottom - area.top) * 3 / 4;
    EXPECT_LE(height, shareHeight + 1);
    EXPECT_TRUE(std::abs(width - shareWidth) <= 16 || std::abs(height - shareHeight) <= 1)
        << width << "x" << height;
    EXPECT_EQ(active, (std::vector<std::wstring>{L"c.test", L"b.test"}));
    EXPECT_EQ(question, L"Do you really want to delete server \"d.test\" from the list?");
    EXPECT_EQ(available, (std::vector<std::wstring>{L"a.test", L"new.test"}));

    EXPECT_EQ(Hosts(Active()), (std::vector<std::wstring>{L"a.test"}));
    EXPECT_EQ(Hosts(MasterTimeServers()),
              (std::vector<std::wstring>{L"a.test", L"b.test", L"c.test", L"new.test"}));
    TTimeServers saved;
    LoadTimeServerList(saved, DataFile, L"");
    EXPECT_EQ(Hosts(saved), Hosts(MasterTimeServers()));
}

TEST_F(ActiveServerLists, OkKeepsTheMovesAndTheMasterListIsSavedOnlyWhenChanged) {
    TDialogScript script({OnForm<TCustomize>([](TCustomize &d) {
        Select(d.AvailableServersView, {L"d.test"});
        d.AddToActive->Execute();
        Select(d.ActiveServersView, {L"a.test"});
        d.RemoveFromActive->Execute();
        ClickButton(&d, L"btnOk");
    })});
    EXPECT_TRUE(CustomizeActiveServers());
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_EQ(Hosts(Active()), (std::vector<std::wstring>{L"d.test"}));
    EXPECT_FALSE(FileExists(DataFile));
    // The active list is saved by host with the settings.
    const std::unique_ptr<TOrvCfg> loaded = SavedAndLoaded(Cfg);
    EXPECT_EQ(Hosts(loaded->Sync.GetActiveServers()), (std::vector<std::wstring>{L"d.test"}));
}

// A server moved back and deleted from the master list is gone from the active list after the
// dialog, although Cancel brought the active list back.
TEST_F(ActiveServerLists, AnActiveServerTheMasterListLostLeavesTheActiveList) {
    TDialogScript script({OnForm<TCustomize>([](TCustomize &d) {
                              Select(d.ActiveServersView, {L"a.test"});
                              d.RemoveFromActive->Execute();
                              Select(d.AvailableServersView, {L"a.test"});
                              PostButtonClick(d.btnRemoveServer);
                          }),
                          AnswerMessage(L"Yes"), OnForm<TCustomize>([](TCustomize &d) {
                              if (!d.MasterChanged) return false;
                              ClickButton(&d, L"btnCancel");
                              return true;
                          })});
    EXPECT_FALSE(CustomizeActiveServers());
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_TRUE(Hosts(Active()).empty());
    EXPECT_EQ(MasterTimeServers().FindByHost(L"a.test"), nullptr);
}

// The options page's list shows the live active list; the dialog above it frees those servers.
// The list keeps painting its own copies; after the dialog it shows the list as it is then.
TEST_F(ActiveServerLists, TheListBehindTheDialogPaintsSafelyWhileItsServersAreFreed) {
    Fill(Active(), {{L"b.test", 120}, {L"c.test", 35}});
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(L"OptionsPageHost");
    form->SetClientWidth(520);
    form->SetClientHeight(200);
    auto *frame = new TTimeServersFrameNew(form.get());
    frame->SetName(L"TimeServersFrame1");
    frame->SetAlign(alClient);
    frame->SetParent(form.get());
    frame->TsListView1->ListViewEx1->SetAutoStore(false);
    form->FinishLoad();
    frame->Init();
    form->Show();
    Application->ProcessMessages(); // the list gets ready and fills itself (posted)
    ASSERT_EQ(Rows(frame->TsListView1),
              (std::vector<std::wstring>{L"c.test", L"a.test", L"b.test"}));

    std::vector<std::wstring> behind;
    TDialogScript script({OnForm<TCustomize>([&](TCustomize &d) {
        Select(d.ActiveServersView, {L"a.test", L"b.test", L"c.test"});
        d.RemoveFromActive->Execute(); // every active server freed
        // Repaints behind the dialog draw the rows now.
        HWND list = frame->TsListView1->ListViewEx1->Handle();
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        behind = Rows(frame->TsListView1);
        frame->TsListView1->RefreshAllRows();
        frame->TsListView1->ListViewEx1->Items()[0]->SetSelected(true);
        (void)frame->TsListView1->SelectedServers();
        ClickButton(&d, L"btnOk");
    })});
    frame->Customize();
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_EQ(behind, (std::vector<std::wstring>{L"c.test", L"a.test", L"b.test"}));
    EXPECT_TRUE(Hosts(Active()).empty());
    EXPECT_FALSE(frame->HasServers()) << "the last active server removed empties the list";
}
