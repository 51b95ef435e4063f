// TSntpServer against real peers on loopback: chronyd (127.0.0.1 true time, 127.0.0.2 ten
// seconds ahead, 127.0.0.3 unsynchronized), dante (11080 open, 11081 with user name and
// password) and the fixture for replies that must not count (127.0.0.21 and up).
#include "timesync/SntpClient.h"

#include "classlib/Application.h"
#include "classlib/StdCtrls.h"
#include "classlib/Timer.h"
#include "support/FocusKeys.h"
#include "support/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using S = TSntpStage;
using P = TProxyStage;

namespace {

// The user name and password that the proxy on port 11081 accepts.
const wchar_t SocksUser[] = L"orvixsocks";
const wchar_t SocksPassword[] = L"Pw-4-socks";
// Wide enough for a loaded machine: the values to tell apart (0, -10 s, -1000 s) are far
// apart. How close a measurement comes is the benchmark's business.
constexpr double Tolerance = 0.5;

// The component reports days; 86400 seconds per day turns -10/86400 into -10.
double Seconds(double days) {
    return days * 86400;
}

// Lets the tests hang lambdas on the component's method events.
struct THandlers {
    std::function<void(S, bool &)> Progress;
    std::function<void(P, bool &)> ProxyProgress;
    std::function<void(const std::wstring &, int, bool)> Connecting;

    // The lambdas capture this, so the handler object must outlive every Execute of the client;
    // each forwards only when the matching function is set.
    void Attach(TSntpServer &client) {
        client.OnProgress = [this, &client](TObject *sender, S stage, bool &cont) {
            EXPECT_EQ(sender, &client);
            if (Progress) Progress(stage, cont);
        };
        client.OnProxyProgress = [this](TObject *, P stage, bool &cont) {
            if (ProxyProgress) ProxyProgress(stage, cont);
        };
        client.OnConnecting = [this](TObject *, const std::wstring &host, int port, bool via) {
            if (Connecting) Connecting(host, port, via);
        };
    }
};

// Records the stages (each run of equal stages once) and the announced peer.
struct TRecorder : THandlers {
    // A stage reported many times in a row, such as ssReceive during a wait, is stored once.
    std::vector<S> Stages;
    std::vector<P> ProxyStages;
    std::wstring Host;
    int Port = -1;
    bool ViaProxy = false;
    // This counter hides the inherited Connecting, which is why the constructor names
    // THandlers::Connecting.
    int Connecting = 0;

    TRecorder() {
        Progress = [this](S s, bool &) {
            if (Stages.empty() || Stages.back() != s) Stages.push_back(s);
        };
        ProxyProgress = [this](P s, bool &) {
            if (ProxyStages.empty() || ProxyStages.back() != s) ProxyStages.push_back(s);
        };
        THandlers::Connecting = [this](const std::wstring &host, int port, bool via) {
            Host = host;
            Port = port;
            ViaProxy = via;
            ++Connecting;
        };
    }
};

// Points the client at the proxy on loopback; the defaults are the credentials that the
// authenticating proxy accepts.
void UseProxy(TSntpServer &client, int port, bool auth = false,
              const std::wstring &user = SocksUser, const std::wstring &password = SocksPassword) {
    client.SocksServer = L"127.0.0.1";
    client.SocksPort = port;
    client.UseAuthentification = auth;
    client.SocksUsercode = user;
    client.SocksPassword = password;
}

// The first window and socket of a Wine process can take seconds on a busy machine (the
// desktop process starts); one measurement each way before the tests keeps that out of their
// timing checks.
class TWarmUp : public testing::Environment {
public:
    void SetUp() override {
        // Port 0 means a direct measurement; the long time-out lets a slow first start finish, and
        // the result is not checked.
        for (int port : {0, 11080}) {
            TSntpServer client;
            client.RemoteServer = L"127.0.0.1";
            client.TimeOutValue = 20000;
            if (port) UseProxy(client, port);
            client.Execute();
        }
    }
};
// Registered before any test runs; the test framework takes ownership of the environment.
const auto *const WarmUp = testing::AddGlobalTestEnvironment(new TWarmUp);

} // namespace

TEST(SntpClient, MeasuresChronyDirectly) {
    struct Case {
        const wchar_t *server;
        double inaccuracy; // seconds
        std::vector<S> stages;
    } cases[] = {
        {L"127.0.0.1", 0, {S::ssInit, S::ssSend, S::ssReceive, S::ssFinish}},
        {L"127.0.0.2", -10, {S::ssInit, S::ssSend, S::ssReceive, S::ssFinish}},
        {L"localhost", 0, {S::ssInit, S::ssGetHost, S::ssSend, S::ssReceive, S::ssFinish}},
    };
    for (const auto &c : cases) {
        TSntpServer client;
        TRecorder rec;
        rec.Attach(client);
        client.RemoteServer = c.server;
        client.TimeOutValue = 3000;
        const DWORD start = GetTickCount();
        ASSERT_TRUE(client.Execute()) << c.server;
        // The reported time consumed cannot exceed the wall time measured around Execute.
        EXPECT_LE(client.TimeConsumed(), GetTickCount() - start);
        EXPECT_NEAR(Seconds(client.LocalClockInaccuracy()), c.inaccuracy, Tolerance) << c.server;
        // Only the name localhost adds ssGetHost; an address literal skips the lookup.
        EXPECT_EQ(rec.Stages, c.stages) << c.server;
        EXPECT_TRUE(rec.ProxyStages.empty());
        EXPECT_EQ(rec.Connecting, 1);
        EXPECT_EQ(rec.Host, c.server);
        // A direct measurement announces the time server itself at port 123, exactly once.
        EXPECT_EQ(rec.Port, 123);
        EXPECT_FALSE(rec.ViaProxy);
    }
}

TEST(SntpClient, MeasuresThroughDante) {
    // 256 characters are one more than a length byte can hold.
    const std::wstring longUser(256, L'u');
    struct Case {
        const char *what;
        int port;
        bool auth;
        std::wstring user, password;
        const wchar_t *server;
        bool ok;
        std::vector<P> stages;
    } cases[] = {
        {"open proxy",
         11080,
         false,
         SocksUser,
         SocksPassword,
         L"127.0.0.2",
         true,
         {P::psOpen, P::psAuthNeg, P::psUDPAss, P::psClose}},
        {"open proxy, authentication offered but skipped",
         11080,
         true,
         SocksUser,
         SocksPassword,
         L"127.0.0.2",
         true,
         {P::psOpen, P::psAuthNeg, P::psUDPAss, P::psClose}},
        {"name resolved by the proxy",
         11080,
         false,
         SocksUser,
         SocksPassword,
         L"localhost",
         true,
         {P::psOpen, P::psAuthNeg, P::psUDPAss, P::psClose}},
        {"user name and password",
         11081,
         true,
         SocksUser,
         SocksPassword,
         L"127.0.0.2",
         true,
         {P::psOpen, P::psAuthNeg, P::psAuth, P::psUDPAss, P::psClose}},
        {"wrong password",
         11081,
         true,
         SocksUser,
         L"wrong",
         L"127.0.0.2",
         false,
         {P::psOpen, P::psAuthNeg, P::psAuth, P::psClose}},
        {"authentication needed but not offered",
         11081,
         false,
         SocksUser,
         SocksPassword,
         L"127.0.0.2",
         false,
         {P::psOpen, P::psAuthNeg, P::psClose}},
        {"user name too long for its length byte",
         11081,
         true,
         longUser,
         SocksPassword,
         L"127.0.0.2",
         false,
         {P::psOpen, P::psAuthNeg, P::psClose}},
        {"no proxy on the port",
         11099,
         false,
         SocksUser,
         SocksPassword,
         L"127.0.0.2",
         false,
         {P::psOpen, P::psClose}},
    };
    for (const auto &c : cases) {
        TSntpServer client;
        TRecorder rec;
        rec.Attach(client);
        client.RemoteServer = c.server;
        client.TimeOutValue = 3000;
        UseProxy(client, c.port, c.auth, c.user, c.password);
        const bool ok = client.Execute();
        EXPECT_EQ(ok, c.ok) << c.what;
        if (ok) {
            const double expected = std::wstring(c.server) == L"localhost" ? 0 : -10;
            EXPECT_NEAR(Seconds(client.LocalClockInaccuracy()), expected, Tolerance) << c.what;
            EXPECT_EQ(rec.Stages, (std::vector<S>{S::ssInit, S::ssSend, S::ssReceive, S::ssFinish}))
                << c.what;
        } else {
            // A failed measurement reports no time consumed.
            EXPECT_EQ(client.TimeConsumed(), 0u) << c.what;
        }
        EXPECT_EQ(rec.ProxyStages, c.stages) << c.what;
        // Through a proxy the announced peer is the proxy's address and port, not the time server.
        EXPECT_EQ(rec.Host, L"127.0.0.1") << c.what;
        EXPECT_EQ(rec.Port, c.port) << c.what;
        EXPECT_TRUE(rec.ViaProxy) << c.what;
    }
}

// Each fixture address first sends a reply that must not count, with a clock 1000 s ahead,
// then the true reply: taking the bad one would show about -1000 s.
TEST(SntpClient, IgnoresRepliesThatMustNotCountAndWaitsForTheRightOne) {
    struct Case {
        const wchar_t *server;
        const char *what;
        bool throughProxy;
    } cases[] = {
        {L"127.0.0.22", "from another port", false},
        {L"127.0.0.23", "47 bytes", false},
        {L"127.0.0.24", "another originate timestamp", false},
        {L"127.0.0.25", "transmit timestamp zero", false},
        {L"127.0.0.36", "kiss-o'-death from another port", false},
        {L"127.0.0.37", "kiss-o'-death with another originate timestamp", false},
        {L"127.0.0.38", "stratum 0 with an address as reference id", false},
        {L"127.0.0.27", "leap indicator 3", false},
        {L"127.0.0.28", "mode 3", false},
        {L"127.0.0.29", "version 0", false},
        {L"127.0.0.30", "version 5", false},
        {L"127.0.0.31", "stratum 16", false},
        {L"127.0.0.32", "a second good reply comes later", false},
        {L"127.0.0.33", "68 bytes: extension fields are fine", false},
        {L"127.0.0.22", "from another port, relayed", true},
        {L"127.0.0.24", "another originate timestamp, relayed", true},
        {L"127.0.0.36", "kiss-o'-death from another port, relayed", true},
    };
    for (const auto &c : cases) {
        TSntpServer client;
        client.RemoteServer = c.server;
        client.TimeOutValue = 3000;
        if (c.throughProxy) UseProxy(client, 11080);
        EXPECT_TRUE(client.Execute()) << c.what;
        // Each case expects about 0 s, so having taken the bad reply would show about -1000 s.
        EXPECT_NEAR(Seconds(client.LocalClockInaccuracy()), 0, Tolerance) << c.what;
    }
}

TEST(SntpClient, FailuresKeepTheLastInaccuracy) {
    struct Case {
        const wchar_t *server;
        const char *what;
        // TimedOut for a wait that ran out, 0 for a failure that came before the time-out.
        uint32_t consumed;
    } cases[] = {
        {L"127.0.0.21", "silent", TSntpServer::TimedOut},
        {L"127.0.0.3", "chronyd unsynchronized", 0},
    };
    for (const auto &c : cases) {
        TSntpServer client;
        client.RemoteServer = L"127.0.0.2";
        // A good measurement first sets a known inaccuracy of about -10 s, which the failure must
        // leave as it is.
        ASSERT_TRUE(client.Execute());
        const double before = client.LocalClockInaccuracy();
        client.RemoteServer = c.server;
        client.TimeOutValue = 1000;
        const DWORD start = GetTickCount();
        EXPECT_FALSE(client.Execute()) << c.what;
        const DWORD elapsed = GetTickCount() - start;
        EXPECT_EQ(client.TimeConsumed(), c.consumed) << c.what;
        EXPECT_EQ(client.LocalClockInaccuracy(), before) << c.what;
        // Noticed by the once-a-second timer: after the time-out, within about a second.
        EXPECT_GE(elapsed, 1000u) << c.what;
        EXPECT_LT(elapsed, 4000u) << c.what;
    }
}

// The server asked refuses: the measurement ends at once with its code, however long the
// time-out, and the good reply the fixture sends 50 ms later is not waited for.
TEST(SntpClient, AKissOfDeathEndsTheMeasurementAtOnce) {
    struct Case {
        const wchar_t *server;
        const char *what;
        bool throughProxy;
        const wchar_t *code;
    } cases[] = {
        {L"127.0.0.26", "RATE, a good reply follows", false, L"RATE"},
        {L"127.0.0.34", "DENY", false, L"DENY"},
        {L"127.0.0.35", "RSTR with leap 3 and no transmit time", false, L"RSTR"},
        {L"127.0.0.26", "RATE, relayed", true, L"RATE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TSntpServer client;
        client.RemoteServer = L"127.0.0.2";
        ASSERT_TRUE(client.Execute());
        const double before = client.LocalClockInaccuracy();
        client.RemoteServer = c.server;
        client.TimeOutValue = 10000;
        if (c.throughProxy) UseProxy(client, 11080);
        const DWORD start = GetTickCount();
        EXPECT_FALSE(client.Execute());
        // One second against a time-out of ten shows the refusal ended the wait.
        EXPECT_LT(GetTickCount() - start, 1000u);
        EXPECT_EQ(client.RefusalCode(), c.code);
        EXPECT_EQ(client.TimeConsumed(), 0u); // refused, not timed out
        EXPECT_EQ(client.LocalClockInaccuracy(), before);
        // The next measurement starts without the refusal.
        client.RemoteServer = L"127.0.0.1";
        EXPECT_TRUE(client.Execute());
        // The next successful measurement clears the refusal code.
        EXPECT_EQ(client.RefusalCode(), L"");
    }
}

// Clearing cont at one stage ends Execute at once, with no further measurement stages; through the
// proxy, psClose still follows once.
TEST(SntpClient, ClearingContinueCancels) {
    struct Case {
        const wchar_t *server;
        bool proxy;
        S stopAt;
        P proxyStopAt;
        bool stopInProxy;
    } cases[] = {
        {L"127.0.0.1", false, S::ssInit, P::psOpen, false},
        {L"localhost", false, S::ssGetHost, P::psOpen, false},
        {L"127.0.0.1", false, S::ssSend, P::psOpen, false},
        {L"127.0.0.21", false, S::ssReceive, P::psOpen, false},
        {L"127.0.0.21", true, S::ssReceive, P::psOpen, false},
        {L"127.0.0.1", true, S::ssInit, P::psOpen, true},
        {L"127.0.0.1", true, S::ssInit, P::psAuthNeg, true},
        {L"127.0.0.1", true, S::ssInit, P::psUDPAss, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        TSntpServer client;
        client.RemoteServer = c.server;
        client.TimeOutValue = 5000;
        if (c.proxy) UseProxy(client, 11080);
        std::vector<S> after;
        std::vector<P> proxyAfter;
        bool stopped = false;
        THandlers h;
        // Only the first matching stage clears cont; every stage reported after that is recorded
        // and must not occur.
        h.Progress = [&](S s, bool &cont) {
            if (stopped)
                after.push_back(s);
            else if (!c.stopInProxy && s == c.stopAt)
                cont = false, stopped = true;
        };
        h.ProxyProgress = [&](P s, bool &cont) {
            if (stopped)
                proxyAfter.push_back(s);
            else if (c.stopInProxy && s == c.proxyStopAt)
                cont = false, stopped = true;
        };
        h.Attach(client);
        const DWORD start = GetTickCount();
        EXPECT_FALSE(client.Execute());
        EXPECT_LT(GetTickCount() - start, 1000u);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(client.TimeConsumed(), 0u);
        EXPECT_TRUE(after.empty());
        // A cancel inside the proxy stages or after them still closes the relay, shown by psClose.
        EXPECT_EQ(proxyAfter, c.proxy ? std::vector<P>{P::psClose} : std::vector<P>{});
    }
}

TEST(SntpClient, EmptyServerAndReentry) {
    TSntpServer client;
    int events = 0;
    THandlers h;
    h.Progress = [&](S, bool &) { ++events; };
    h.Connecting = [&](const std::wstring &, int, bool) { ++events; };
    h.Attach(client);
    // With no server name Execute fails before reporting any stage or connection.
    EXPECT_FALSE(client.Execute());
    EXPECT_EQ(events, 0);

    // A message handled inside a wait may start another measurement on the same client.
    client.RemoteServer = L"127.0.0.2";
    bool nested = true;
    // nested stays true until the inner call returns, so only that call's result decides it; the
    // test expects the inner Execute to fail while the outer one still measures about -10 s.
    h.Progress = [&](S s, bool &) {
        if (s == S::ssReceive && nested) nested = client.Execute();
    };
    ASSERT_TRUE(client.Execute());
    EXPECT_FALSE(nested);
    EXPECT_NEAR(Seconds(client.LocalClockInaccuracy()), -10, Tolerance);
}

TEST(SntpClient, QuitMessageEndsTheWaitAndStaysQueued) {
    TSntpServer client;
    client.RemoteServer = L"127.0.0.21";
    client.TimeOutValue = 5000;
    THandlers h;
    h.Progress = [](S s, bool &) {
        // The quit message is posted during the reply wait, which must end, yet WM_QUIT must stay
        // in the queue.
        if (s == S::ssReceive) PostQuitMessage(7);
    };
    h.Attach(client);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(client.Execute());
    EXPECT_LT(GetTickCount() - start, 1000u);
    MSG msg;
    // Removing it here keeps the quit message from reaching later tests.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

// The relay lives only as long as the control connection: a proxy that ends it after a good
// UDP ASSOCIATE ends the measurement at once, as a failure, whatever the time-out.
TEST(SntpClient, AClosedControlConnectionEndsTheMeasurementAtOnce) {
    struct Case {
        const char *what;
        int port;
        DWORD closedAfterMs;
    } cases[] = {
        {"closed right after the answer", 11082, 0},
        {"closed while the reply is awaited", 11083, 300},
    };
    // Both time-outs lie far beyond the bound checked, so only the closed connection can end the
    // wait in time.
    for (uint32_t timeOut : {3000u, 10000u})
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", time-out " << timeOut);
            TSntpServer client;
            TRecorder rec;
            rec.Attach(client);
            client.RemoteServer = L"127.0.0.1";
            client.TimeOutValue = timeOut;
            UseProxy(client, c.port);
            const DWORD start = GetTickCount();
            EXPECT_FALSE(client.Execute());
            // The measurement must end within half a second of the proxy closing the control
            // connection.
            EXPECT_LT(GetTickCount() - start, c.closedAfterMs + 500);
            EXPECT_EQ(client.TimeConsumed(), 0u); // failed, not timed out
            EXPECT_EQ(rec.ProxyStages,
                      (std::vector<P>{P::psOpen, P::psAuthNeg, P::psUDPAss, P::psClose}));
        }
}

// A flood of relayed datagrams that answer nothing keeps every message slot busy (WM_TIMER
// never comes), yet the reply wait ends at its time-out, and the flood costs no memory.
TEST(SntpClient, AFloodOfDatagramsDoesNotHoldTheWait) {
    TSntpServer client;
    client.RemoteServer = L"127.0.0.1";
    client.TimeOutValue = 1000;
    UseProxy(client, 11084);
    // Memory is sampled around Execute; 1u << 20 allows 1048576 bytes of growth.
    const TProcessMemory before = ProcessMemory();
    const DWORD start = GetTickCount();
    EXPECT_FALSE(client.Execute());
    const DWORD elapsed = GetTickCount() - start;
    const TProcessMemory after = ProcessMemory();
    EXPECT_EQ(client.TimeConsumed(), TSntpServer::TimedOut);
    EXPECT_GE(elapsed, 1000u);
    EXPECT_LT(elapsed, 2000u); // the flood lasts 4 s
    EXPECT_LT(after.PrivateBytes, before.PrivateBytes + (1u << 20));
    EXPECT_LT(after.WorkingSet, before.WorkingSet + (1u << 20));
}

TEST(SntpClient, NamesTooLongForTheRelayHeaderAreRefused) {
    TSntpServer client;
    TRecorder rec;
    rec.Attach(client);
    // 256 characters do not fit the relay header's length byte, so Execute refuses before
    // contacting the proxy.
    client.RemoteServer = std::wstring(256, L'a');
    UseProxy(client, 11080);
    EXPECT_FALSE(client.Execute());
    EXPECT_TRUE(rec.ProxyStages.empty()); // the proxy was never contacted
}

// A measurement started from a modal form waits against a silent server: meanwhile Tab moves
// the focus, and Esc closes the form, whose end cancels the measurement.
TEST(SntpClient, ModalFormKeepsItsKeysWhileAMeasurementWaits) {
    TForm form(nullptr);
    auto *first = new TButton(&form);
    first->SetParent(&form);
    auto *second = new TButton(&form);
    second->SetParent(&form);
    second->SetTop(40);
    auto *cancel = new TButton(&form);
    cancel->SetParent(&form);
    cancel->SetTop(80);
    // The cancel button makes Esc close the form with mrCancel.
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto *starter = new TTimer(&form);
    // The timer fires inside ShowModal's message loop, so the measurement runs while the form is
    // modal.
    starter->SetInterval(10);
    form.FinishLoad();

    TSntpServer client;
    client.RemoteServer = L"127.0.0.21"; // never answers
    client.TimeOutValue = 10000;
    bool tabMoved = false;
    HWND focusBeforeTab = nullptr;
    std::unique_ptr<TFocusWatch> reached;
    client.OnProgress = [&](TObject *, S stage, bool &cont) {
        // cont follows the form: once Esc has set a modal result, the next progress call cancels
        // the measurement.
        cont = form.ModalResult() == mrNone;
        if (stage != S::ssReceive || tabMoved) return;
        // On the first reply wait the focus goes to the first button and a Tab is posted; later
        // calls check whether the second button got the focus and then post Esc once.
        if (!reached) {
            first->SetFocus();
            focusBeforeTab = GetFocus();
            reached = std::make_unique<TFocusWatch>(second);
            PostMessageW(first->Handle(), WM_KEYDOWN, VK_TAB, 1);
        } else if (reached->Gained) {
            tabMoved = true;
            reached.reset();
            PostMessageW(second->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
        }
    };
    bool executed = false, result = true;
    DWORD elapsed = 0;
    starter->OnTimer = [&](TObject *) {
        // Disabling the timer keeps the measurement from being started twice.
        starter->SetEnabled(false);
        const DWORD start = GetTickCount();
        result = client.Execute();
        elapsed = GetTickCount() - start;
        executed = true;
        // A measurement that ended while the form was still open forces a result, so ShowModal
        // returns and the test fails rather than hangs.
        if (form.ModalResult() == mrNone) form.SetModalResult(mrAbort); // fail, do not hang
    };
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(executed);
    EXPECT_FALSE(result);
    // Well under the ten-second time-out, so the form's close, not the time-out, ended the wait.
    EXPECT_LT(elapsed, 3000u); // cancelled, not timed out
    EXPECT_EQ(client.TimeConsumed(), 0u);
    EXPECT_EQ(focusBeforeTab, first->Handle());
    EXPECT_TRUE(tabMoved);
    EXPECT_FALSE(form.Visible());
}
