// Which servers a list shows and how their rows look, and the texts of the list's questions.
#include "app/ServerListRules.h"

#include <gtest/gtest.h>

namespace {

// Owns a TTimeServers list. Add appends a server, sets its host and its two protocol flags, and
// returns the pointer into the list, so a case can name the same server again later.
struct TServerSet {
    TTimeServers Servers;
    TTimeServer *Add(const wchar_t *host, bool sntp, bool dayTime) {
        TTimeServer *server = Servers.Add();
        server->SetHost(host);
        server->SetSupportSNTP(sntp);
        server->SetSupportDayTime(dayTime);
        return server;
    }
};

} // namespace

TEST(ServerListRules, WhichRowsShowAndHowTheyLook) {
    TServerSet set, excluded;
    TTimeServer *sntp = set.Add(L"sntp.test", true, false);
    TTimeServer *dayTime = set.Add(L"daytime.test", false, true);
    // The excluded list holds the SNTP server's host in other letter case. The Excluded
    // expectation for sntp.test therefore relies on host matching that ignores case.
    excluded.Add(L"SNTP.Test", true, true);
    using F = TServerRowFilter;
    // Each case runs one server through FilterServerRow. WithExclusions passes the excluded list
    // or nullptr. dayTime with ShowCompatible and UseSntp is Incompatible, and the same server
    // without ShowCompatible is Shown. In the last case sntp.test is on the excluded list yet
    // comes out Incompatible, so that result wins when both apply.
    struct {
        TTimeServer *Server;
        bool ShowCompatible, UseSntp, WithExclusions;
        F Expected;
    } filters[] = {
        {dayTime, true, true, false, F::Incompatible}, {dayTime, false, true, false, F::Shown},
        {dayTime, true, false, false, F::Shown},       {sntp, true, false, false, F::Incompatible},
        {sntp, false, true, true, F::Excluded},        {dayTime, false, true, true, F::Shown},
        {sntp, true, false, true, F::Incompatible},
    };
    // On failure the host and the flags are printed, since the table does not number its cases.
    for (const auto &c : filters)
        EXPECT_EQ(FilterServerRow(*c.Server, c.ShowCompatible, c.UseSntp,
                                  c.WithExclusions ? &excluded.Servers : nullptr),
                  c.Expected)
            << testing::PrintToString(c.Server->Host()) << c.ShowCompatible << c.UseSntp;

    // Covers each scheme with and without a supported protocol. dsWithRed turns an unsupported row
    // red, dsWithBold makes a supported row bold, and dsWithGray greys both. A row without a
    // server is plain black and not bold under every scheme listed.
    struct {
        TDrawScheme Scheme;
        bool HasServer, Supports, Bold;
        TColor Color;
    } looks[] = {
        {dsWithRed, true, true, false, clBlack},     {dsWithRed, true, false, false, clRed},
        {dsWithBold, true, true, true, clBlack},     {dsWithBold, true, false, false, clBlack},
        {dsWithGray, true, true, false, clGrayText}, {dsWithGray, true, false, false, clGrayText},
        {dsWithRed, false, false, false, clBlack},   {dsWithBold, false, true, false, clBlack},
    };
    for (const auto &c : looks) {
        const TServerRowLook look = ServerRowLook(c.Scheme, c.HasServer, c.Supports);
        EXPECT_EQ(look.Bold, c.Bold) << c.Scheme << c.HasServer << c.Supports;
        EXPECT_EQ(look.Color, c.Color) << c.Scheme << c.HasServer << c.Supports;
    }
}

TEST(ServerListRules, QuestionsAndWarnings) {
    // With one server the dialog names it in quotes.
    EXPECT_EQ(ConfirmDeleteServersText(1, L"time.test"),
              L"Do you really want to delete server \"time.test\" from the list?");
    // Only the place holder is replaced, never a "%s" the host brings along.
    EXPECT_EQ(ConfirmDeleteServersText(1, L"a%sb"),
              L"Do you really want to delete server \"a%sb\" from the list?");
    // With two or more servers only the count is named, and the host passed along is ignored.
    EXPECT_EQ(ConfirmDeleteServersText(2, L"time.test"),
              L"Do you really want to delete 2 servers from the list?");

    // Both protocol questions share this ending and differ only in the protocol they name.
    const std::wstring tail =
        L" protocol, currently selected for synchronization. As a result this server will not "
        L"appear in the list of available time servers.\n\nDo you want to correct this?";
    EXPECT_EQ(ProtocolNotSupportedQuestion(true, false, true),
              L"You have specified that this server does not support SNTP" + tail);
    EXPECT_EQ(ProtocolNotSupportedQuestion(false, true, false),
              L"You have specified that this server does not support DayTime" + tail);
    // These argument combinations give an empty string, meaning no question is asked.
    EXPECT_EQ(ProtocolNotSupportedQuestion(true, true, false), L"");
    EXPECT_EQ(ProtocolNotSupportedQuestion(false, false, true), L"");

    // The third argument of DuplicateHostWarning is the server being edited. nullptr stands for a
    // new server, and passing the matching server itself exempts its own host.
    TServerSet set;
    TTimeServer *time = set.Add(L"time.test", true, false);
    const std::wstring exists = L"The server with this URL is already present in the time server "
                                L"list. Please enter another server.";
    EXPECT_EQ(DuplicateHostWarning(set.Servers, L"TIME.test", nullptr), exists);
    EXPECT_EQ(DuplicateHostWarning(set.Servers, L"TIME.test", time), L"");
    EXPECT_EQ(DuplicateHostWarning(set.Servers, L"other.test", nullptr), L"");

    // Valid input needs a non-empty host and at least one ticked protocol; either protocol alone
    // is enough.
    EXPECT_FALSE(IsServerInputValid(L"", true, true));
    EXPECT_FALSE(IsServerInputValid(L"time.test", false, false));
    EXPECT_TRUE(IsServerInputValid(L"time.test", false, true));
}
