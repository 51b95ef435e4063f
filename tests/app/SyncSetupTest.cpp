/*
 * Checks how the sync settings become query parameters: a count and unit turned into a time-out in
 * milliseconds, the proxy each protocol takes, the local server asked without a proxy, and the
 * servers kept for one protocol.
 */
#include "support/SyncSettingsFixture.h"

#include "app/SyncSetup.h"

// Each case goes through QueryTimeOut: 3 s gives 3000 ms and 2 min gives 120000 ms, zero stays
// zero, and a negative count gives FallbackQueryTimeOut. 50 days would be 4,320,000,000 ms, above
// what 32 bits hold, and the table expects 0xFFFFFFFE for it.
TEST(SyncSetup, TimeOutInMilliseconds) {
    struct Case {
        int count;
        TDuration unit;
        uint32_t ms;
    } cases[] = {
        {3, durSeconds, 3000},
        {1500, durMilliseconds, 1500},
        {2, durMinutes, 120000},
        {0, durSeconds, 0},
        {-5, durSeconds, FallbackQueryTimeOut},
        {50, durDays, 0xFFFFFFFE}, // beyond what the clients can wait
    };
    for (const auto &c : cases)
        EXPECT_EQ(QueryTimeOut(c.count, c.unit), c.ms) << c.count << " " << c.unit;
}

// One set of proxy settings serves every case; only the three flags change. SNTP queries take the
// SOCKS host, the other protocol takes the web proxy, and nothing is set without UseProxy.
TEST_F(SyncSettings, QueriesTakeTheProxyOfTheirProtocol) {
    TOrvCfg cfg;
    TSyncCfg &s = cfg.Sync;
    s.SocksHost = L"socks.example";
    s.SocksPort = 1081;
    s.SocksUser = L"user";
    s.SetSocksPassword(L"secret");
    s.WebProxyHost = L"web.example";
    s.WebProxyPort = 3128;
    cfg.Advanced.TimeOut = 2;
    cfg.Advanced.TimeOutDuration = durSeconds;
    struct Case {
        bool sntp, proxy, auth;
        const wchar_t *proxyHost;
        int proxyPort;
        const wchar_t *user;
    } cases[] = {
        {true, false, true, L"", 0, L""},
        {true, true, false, L"socks.example", 1081, L""},
        {true, true, true, L"socks.example", 1081, L"user"},
        {false, true, true, L"web.example", 3128, L""},
        {false, false, false, L"", 0, L""},
    };
    for (const auto &c : cases) {
        s.UseSntp = c.sntp;
        s.UseProxy = c.proxy;
        s.SocksAuthentication = c.auth;
        // The 2 s time-out comes out as 2000 ms in every case. Authentication, user and password
        // are filled only when SNTP, proxy and authentication are all on, so the web proxy never
        // gets the SOCKS user.
        TTimeQueryRequest r = InternetQueryRequest(s, cfg.Advanced, L"time.example");
        EXPECT_EQ(r.Host, L"time.example");
        EXPECT_EQ(r.Port, 0); // the protocol's own
        EXPECT_EQ(r.TimeOut, 2000u);
        EXPECT_EQ(r.Proxy.Host, c.proxyHost) << (&c - cases);
        EXPECT_EQ(r.Proxy.Port, c.proxyPort) << (&c - cases);
        EXPECT_EQ(r.Proxy.Authenticate, c.sntp && c.proxy && c.auth) << (&c - cases);
        EXPECT_EQ(r.Proxy.User, c.user) << (&c - cases);
        EXPECT_EQ(r.Proxy.Password, *c.user ? L"secret" : L"") << (&c - cases);
    }

    // The server in the local network is asked directly, whatever the proxy settings say.
    s.UseLocalServer = true;
    s.SetLocalServerHost(L"lan.example");
    s.LocalServerPort = 1013;
    s.UseProxy = true;
    // Host and port come from the local-server settings, and the time-out is the same 2000 ms as
    // the Internet queries.
    TTimeQueryRequest local = LocalServerQueryRequest(s, cfg.Advanced);
    EXPECT_EQ(local.Host, L"lan.example");
    EXPECT_EQ(local.Port, 1013);
    EXPECT_EQ(local.TimeOut, 2000u);
    EXPECT_TRUE(local.Proxy.Host.empty());
}

// Host b is added before a, so an alphabetical result would fail. With true only hosts with SNTP
// are kept (b, a); with false only hosts with DayTime (a, c).
TEST_F(SyncSettings, CompatibleHostsKeepTheListOrder) {
    TTimeServers list;
    for (auto [host, sntp, dayTime] :
         {std::tuple{L"b.example", true, false}, std::tuple{L"a.example", true, true},
          std::tuple{L"c.example", false, true}}) {
        TTimeServer *s = list.Add();
        s->SetHost(host);
        s->SetSupportSNTP(sntp);
        s->SetSupportDayTime(dayTime);
    }
    EXPECT_EQ(CompatibleHosts(list, true), (std::vector<std::wstring>{L"b.example", L"a.example"}));
    EXPECT_EQ(CompatibleHosts(list, false),
              (std::vector<std::wstring>{L"a.example", L"c.example"}));
}
