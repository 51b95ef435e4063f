/*
 * Tests the time-server list: protocol flags and copying of items, a process-wide ping-time cache
 * shared by host without regard to case and written through to the settings store, keeping lists
 * in step with a master list by host, and loading and saving the list file with a fallback to the
 * shipped one. The fixture points AppIni at a registry key unique to the process and clears the
 * cache before and after each test, so a ping time stored or cached by one test cannot reach
 * another.
 */
#include "timesync/TimeServers.h"

#include "foundation/AppIni.h"
#include "support/ListContents.h"
#include "support/TestUtils.h"
#include "timesync/OrvCfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The settings section that holds one stored ping time per host.
const wchar_t PingSection[] = L"Time Servers Ping Time";

// The program's store pointed at a key of this test process, and an empty cache.
class TimeServers : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time in separate keys.
        FKey = L"\\OrvixTests\\Servers" + IntToStr(GetCurrentProcessId());
        AppIni->SetAppKey(FKey);
        TimeServersPingTime().Clear();
    }
    void TearDown() override {
        TimeServersPingTime().Clear();
        // The store is closed before its key tree is removed.
        AppIni->Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
    }

    // Adds an item to the list and sets its four fields; the list owns the returned item.
    static TTimeServer *AddServer(TTimeServers &list, const std::wstring &host,
                                  const std::wstring &location, bool sntp, bool dayTime) {
        TTimeServer *s = list.Add();
        s->SetHost(host);
        s->SetLocation(location);
        s->SetSupportSNTP(sntp);
        s->SetSupportDayTime(dayTime);
        return s;
    }

    std::wstring FKey;
};

} // namespace

// The negative codes map to keys just below INT_MAX, -2 to 2147483645 and -1 to 2147483646, so
// they sort after every measured time and -2 before -1; stable_sort keeps the two -1 entries in
// their order.
TEST(PingTimeOrder, MeasuredThenTimeOutsThenUnmeasured) {
    std::vector<int> times{250, -1, 30, -2, 0, -1};
    std::stable_sort(times.begin(), times.end(),
                     [](int a, int b) { return ComparePingTimes(a, b) < 0; });
    EXPECT_EQ(times, (std::vector<int>{0, 30, 250, -2, -1, -1}));
    EXPECT_EQ(PingTimeSortKey(-2), 2147483645);
    EXPECT_EQ(PingTimeSortKey(-1), 2147483646);
    EXPECT_LT(ComparePingTimes(86400000, PingTimeTimedOut), 0);
    EXPECT_GT(ComparePingTimes(PingTimeNotMeasured, 0), 0);
}

TEST_F(TimeServers, ItemsCopyAndDescribeThemselves) {
    TTimeServers list;
    TTimeServer *fresh = list.Add();
    // A new item supports SNTP and not DayTime.
    EXPECT_TRUE(fresh->SupportSNTP());
    EXPECT_FALSE(fresh->SupportDayTime());

    struct Case {
        bool sntp, dayTime;
        const wchar_t *text;
    } cases[] = {
        {true, false, L"SNTP"},
        {false, true, L"DayTime"},
        {true, true, L"SNTP, DayTime"},
        {false, false, L"(no protocols are supported)"},
    };
    for (const auto &c : cases) {
        TTimeServer *s = AddServer(list, L"h", L"", c.sntp, c.dayTime);
        EXPECT_EQ(s->GetProtocolsText(), c.text);
    }

    TTimeServer *source = AddServer(list, L"time.example", L"Here", false, true);
    TTimeServers other;
    TTimeServer *copy = other.Add();
    // Assign copies host, location and both flags, even between items of different lists.
    copy->Assign(source);
    EXPECT_EQ(copy->Host(), L"time.example");
    EXPECT_EQ(copy->Location(), L"Here");
    EXPECT_FALSE(copy->SupportSNTP());
    EXPECT_TRUE(copy->SupportDayTime());

    // FindByHost ignores case; AddServer moves an item between lists.
    EXPECT_EQ(list.FindByHost(L"TIME.Example"), source);
    EXPECT_EQ(list.FindByHost(L"time.example.org"), nullptr);
    int before = list.Count();
    // Adding an item to another list takes it out of its old one; the same pointer lands at index
    // 1 because the copy already sits at 0.
    other.AddServer(source);
    EXPECT_EQ(list.Count(), before - 1);
    EXPECT_EQ(other.GetItem(1), source);

    EXPECT_FALSE(list.IsInUse());
    // Use is counted: the list stays in use until every BeginUse has its EndUse.
    list.BeginUse();
    list.BeginUse();
    list.EndUse();
    EXPECT_TRUE(list.IsInUse());
    list.EndUse();
    EXPECT_FALSE(list.IsInUse());
}

TEST_F(TimeServers, PingTimesAreSharedByHostAndWrittenThrough) {
    // The value is stored before the items exist, and "Stored.Example" still finds it, so items in
    // different lists with hosts differing only in case share one cache entry.
    AppIni->WriteInteger(PingSection, L"stored.example", 77);
    TTimeServers a, b;
    TTimeServer *inA = AddServer(a, L"Stored.Example", L"", true, false);
    TTimeServer *inB = AddServer(b, L"stored.example", L"", true, false);
    EXPECT_EQ(inA->GetPingTime(), 77);

    // A change made through one list shows in the other and is written to the store at once.
    inB->SetPingTime(PingTimeTimedOut);
    EXPECT_EQ(inA->GetPingTime(), PingTimeTimedOut);
    EXPECT_EQ(inA->GetPingTimeText(), L"(timeout)");
    EXPECT_EQ(AppIni->ReadInteger(PingSection, L"stored.example", 0), PingTimeTimedOut);

    TTimeServer *unknown = AddServer(a, L"new.example", L"", true, false);
    // A host with nothing cached or stored reads as not measured, with an empty text.
    EXPECT_EQ(unknown->GetPingTime(), PingTimeNotMeasured);
    EXPECT_EQ(unknown->GetPingTimeText(), L"");
    unknown->SetPingTime(42);
    EXPECT_EQ(unknown->GetPingTimeText(), L"42");

    // Setting the cached value again leaves the store alone.
    AppIni->DeleteKey(PingSection, L"new.example");
    // After the stored value is deleted, setting the same 42 again writes nothing because the
    // cache already holds 42; only the change to 43 reaches the store.
    unknown->SetPingTime(42);
    EXPECT_FALSE(AppIni->ValueExists(PingSection, L"new.example"));
    unknown->SetPingTime(43);
    EXPECT_EQ(AppIni->ReadInteger(PingSection, L"new.example", 0), 43);

    // An item without host has no place in the cache.
    TTimeServer *blank = a.Add();
    // An item with an empty host writes no value under an empty name.
    blank->SetPingTime(5);
    EXPECT_FALSE(AppIni->ValueExists(PingSection, L""));

    // Many hosts in any order stay findable (the cache keeps them sorted).
    for (int i = 20; i > 0; --i)
        TimeServersPingTime().SetPingTime(L"h" + IntToStr(i * 7 % 20), i);
    // For i from 20 down to 1, i*7%20 visits each of 0..19 exactly once in scrambled order (20
    // gives 0, 19 gives 13, 18 gives 6), and the lookups use "H" so case is ignored.
    for (int i = 20; i > 0; --i)
        EXPECT_EQ(TimeServersPingTime().GetPingTime(L"H" + IntToStr(i * 7 % 20)), i);
}

TEST_F(TimeServers, ListsFollowTheMasterByHost) {
    TTimeServers master;
    AddServer(master, L"a.example", L"A", true, false);
    AddServer(master, L"b.example", L"B", true, true);
    AddServer(master, L"c.example", L"C", false, true);

    TStringList hosts;
    for (const wchar_t *h : {L"c.example", L"gone.example", L"A.EXAMPLE"})
        hosts.Add(h);
    TTimeServers list;
    AddServer(list, L"old.example", L"", true, false);
    // Without append the list is replaced by the master's items for the given hosts, in the hosts'
    // order, matched regardless of case; unknown hosts are skipped, and details such as Location
    // come from the master.
    HostsToServerList(master, hosts, list, false);
    EXPECT_EQ(HostsOf(list), (std::vector<std::wstring>{L"c.example", L"a.example"}));
    EXPECT_EQ(list.GetItem(0)->Location(), L"C");

    hosts.Clear();
    hosts.Add(L"b.example");
    // With append the new host is added behind the items already there.
    HostsToServerList(master, hosts, list, true);
    EXPECT_EQ(HostsOf(list), (std::vector<std::wstring>{L"c.example", L"a.example", L"b.example"}));

    // The master loses a host and changes another: refreshing follows both.
    master.Delete(0);
    master.GetItem(1)->SetLocation(L"C2");
    master.GetItem(1)->SetSupportSNTP(true);
    // After the delete the master holds b and c, so a leaves the list and c takes on its new
    // location and SNTP flag.
    RefreshServerList(master, list);
    EXPECT_EQ(HostsOf(list), (std::vector<std::wstring>{L"c.example", L"b.example"}));
    EXPECT_EQ(list.GetItem(0)->Location(), L"C2");
    EXPECT_TRUE(list.GetItem(0)->SupportSNTP());

    AddServer(list, L"stranger.example", L"", true, false);
    TStringList out;
    out.Add(L"stale");
    // The output is replaced, not appended to ("stale" goes), and holds the list's hosts in order,
    // only those the master also has.
    ServerListToHosts(master, list, out);
    EXPECT_EQ(LinesOf(out), (std::vector<std::wstring>{L"c.example", L"b.example"}));
}

TEST_F(TimeServers, MasterListFallsBackToTheShippedFile) {
    TTempDir dir;
    const std::wstring user = dir.File(L"user.dat"), shipped = dir.File(L"shipped.dat");
    // Writes a text object file whose Data property wraps the given items in angle brackets.
    auto write = [](const std::wstring &file, const std::string &hosts) {
        WriteFileBytes(file, "object Data: TObjectFile\r\n  Data = <" + hosts + ">\r\nend\r\n");
    };
    auto item = [](const std::string &host) {
        return "\r\n    item\r\n      Host = '" + host + "'\r\n    end";
    };
    TTimeServers master;
    AddServer(master, L"stale.example", L"", true, false);

    // With neither file present the list ends up empty; the old item does not survive.
    LoadTimeServerList(master, user, shipped); // neither file exists
    EXPECT_EQ(master.Count(), 0);

    write(shipped, item("shipped.example"));
    LoadTimeServerList(master, user, shipped);
    EXPECT_EQ(HostsOf(master), std::vector<std::wstring>{L"shipped.example"});

    WriteFileBytes(user, "object Data: TObjectFile\r\n  Data = <\r\n    item\r\n      Host = ");
    // A truncated user file makes the load fall back to the shipped file.
    LoadTimeServerList(master, user, shipped); // unreadable copy of the user
    EXPECT_EQ(HostsOf(master), std::vector<std::wstring>{L"shipped.example"});

    // An item of an older file with its response time loads; the cache keeps its own.
    TimeServersPingTime().SetPingTime(L"user.example", 15);
    // The second host is quoted with #39 standing for the apostrophe, and it carries an old
    // PingTime of 99 that loads without reaching the cache.
    write(user, item("user.example") +
                    "\r\n    item\r\n      Host = 'o'#39'brien.example'\r\n      PingTime = 99"
                    "\r\n    end");
    LoadTimeServerList(master, user, shipped);
    EXPECT_EQ(HostsOf(master), (std::vector<std::wstring>{L"user.example", L"o'brien.example"}));
    EXPECT_EQ(master.GetItem(1)->GetPingTime(), PingTimeNotMeasured);
    EXPECT_EQ(master.GetItem(0)->GetPingTime(), 15);

    // Saving goes to the user's file and reads back the same.
    master.GetItem(1)->SetSupportDayTime(true);
    // A location with a comma and 70 more characters checks that longer quoted text survives a
    // save and a load.
    master.GetItem(1)->SetLocation(L"Somewhere, " + std::wstring(70, L'x'));
    SaveTimeServerList(master, user);
    TTimeServers again;
    LoadTimeServerList(again, user, shipped);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.GetItem(1)->Host(), L"o'brien.example");
    EXPECT_EQ(again.GetItem(1)->Location(), master.GetItem(1)->Location());
    EXPECT_TRUE(again.GetItem(1)->SupportDayTime());
    // Ping times live only in the cache and the store, never in the saved file.
    EXPECT_EQ(ReadFileBytes(user).find("PingTime"), std::string::npos);

    // A save that cannot be written keeps quiet.
    SaveTimeServerList(master, dir.File(L"missing\\folder\\user.dat"));
}

TEST_F(TimeServers, ShippedListHoldsTheBuiltInHosts) {
    TTimeServers shipped;
    LoadTimeServerList(shipped, L"", BuildPath("app/TimeSync.dat"));
    ASSERT_GT(shipped.Count(), 10);
    // Every built-in SNTP and DayTime host has to be in the shipped file with the matching
    // protocol flag.
    for (const wchar_t *host : BuiltInSntpHosts) {
        TTimeServer *s = shipped.FindByHost(host);
        ASSERT_NE(s, nullptr) << host;
        EXPECT_TRUE(s->SupportSNTP()) << host;
    }
    for (const wchar_t *host : BuiltInDayTimeHosts) {
        TTimeServer *s = shipped.FindByHost(host);
        ASSERT_NE(s, nullptr) << host;
        EXPECT_TRUE(s->SupportDayTime()) << host;
    }
    for (int i = 0; i < shipped.Count(); ++i) {
        const TTimeServer *s = shipped.GetItem(i);
        EXPECT_FALSE(s->Location().empty()) << s->Host();
        EXPECT_TRUE(s->SupportSNTP() || s->SupportDayTime()) << s->Host();
        EXPECT_EQ(s->Host().find(L"pool.ntp.org"), std::wstring::npos) << s->Host();
        // DayTime answers in the NIST format come from NIST's servers only.
        if (s->SupportDayTime()) {
            EXPECT_TRUE(s->Host().ends_with(L".nist.gov") || s->Host().ends_with(L".colorado.edu"))
                << s->Host();
        }
    }
}
