/*
 * Checks the decisions around dial-up for synchronization runs: whether a run goes, stops or dials
 * first, what each tick of the keep-trying timer does, when the line is hung up after a sync, and
 * the dial loop itself. The dial loop runs against TFakeDialer, whose callbacks answer from a
 * script and write each step as a word, so a case compares the whole sequence of dialling,
 * waiting, hanging up and pausing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DialupGate.h"

namespace {

using A = TDialupGateAction;
using K = TKeepTrying;

// Dialling with scripted answers: records each step as a word.
struct TFakeDialer {
    // Consumed one per wait, in order; a wait past its end makes at() throw, so a loop that waits
    // more often than scripted fails the test.
    std::vector<TDialEvent> Events; // the outcome of each try, in order
    bool DialStarts = true;
    bool StopInPause = false;
    std::vector<std::wstring> Steps;
    std::vector<uint32_t> Limits;

    TDialupOps Ops() {
        TDialupOps ops;
        ops.Dial = [this] {
            Steps.push_back(L"dial");
            return DialStarts;
        };
        ops.WaitForEvent = [this](uint32_t limit) {
            Limits.push_back(limit);
            // Limits has just grown by one, so its size minus one is the index of this wait.
            TDialEvent e = Events.at(Limits.size() - 1);
            Steps.push_back(e == TDialEvent::Connected      ? L"connected"
                            : e == TDialEvent::Disconnected ? L"disconnected"
                            : e == TDialEvent::Cancelled    ? L"stop"
                                                            : L"no answer");
            return e;
        };
        ops.PauseOrCancel = [this](uint32_t ms) {
            Steps.push_back(L"pause " + std::to_wstring(ms));
            // Answering true stops the dialling during the pause.
            return StopInPause;
        };
        ops.HangUp = [this] { Steps.push_back(L"hang up"); };
        return ops;
    }
};

} // namespace

TEST(DialupGate, WhenAutomaticRunsGoStopOrDial) {
    struct Case {
        bool check;
        int mode;
        bool dialupCheck, automatic, connected;
        A action;
        K keepTrying;
        bool asksConnection;
    } cases[] = {
        {false, 1, true, true, false, A::Go, K::Stop, false}, // the check is off
        {true, 0, true, false, false, A::Go, K::Stop, false}, // manual runs are never gated
        {true, 1, false, true, false, A::Go, K::Keep, false}, // tests, background hot key
        {true, 0, true, true, true, A::Go, K::Stop, true},
        {true, 0, true, true, false, A::Stop, K::Stop, true},
        {true, 1, true, true, true, A::Go, K::Stop, true},
        {true, 1, true, true, false, A::Stop, K::Start, true},
        {true, 2, true, true, true, A::Go, K::Stop, true},
        {true, 2, true, true, false, A::Dial, K::Stop, true},
        {true, 7, true, true, false, A::Go, K::Stop, false},
    };
    // The callback only records that it was asked: the cases expect the connection to be queried
    // only when the check, the dial-up check and an automatic run all hold and the mode is 0, 1 or
    // 2.
    for (const auto &c : cases) {
        bool asked = false;
        TDialupGate gate = DecideDialupGate({c.check, c.mode, c.dialupCheck, c.automatic}, [&] {
            asked = true;
            return c.connected;
        });
        // (&c - cases) is the index of the failing case.
        EXPECT_EQ(gate.Action, c.action) << (&c - cases);
        EXPECT_EQ(gate.KeepTrying, c.keepTrying) << (&c - cases);
        EXPECT_EQ(asked, c.asksConnection) << (&c - cases);
    }
}

TEST(DialupGate, KeepTryingAndHangingUp) {
    auto connected = [] { return true; };
    auto offline = [] { return false; };
    // By these cases, a false first argument or mode 0 stops the timer, being offline or a false
    // third argument waits, and only all of them holding requests a run.
    EXPECT_EQ(DecideKeepTryingTick(false, 1, true, connected), TKeepTryingTick::StopTimer);
    EXPECT_EQ(DecideKeepTryingTick(true, 0, true, connected), TKeepTryingTick::StopTimer);
    EXPECT_EQ(DecideKeepTryingTick(true, 1, true, offline), TKeepTryingTick::Wait);
    EXPECT_EQ(DecideKeepTryingTick(true, 1, false, connected), TKeepTryingTick::Wait);
    EXPECT_EQ(DecideKeepTryingTick(true, 1, true, connected), TKeepTryingTick::RequestRun);

    // Only mode 2 with both flags true hangs up.
    EXPECT_TRUE(HangsUpAfterSync(true, 2, true));
    EXPECT_FALSE(HangsUpAfterSync(true, 1, true));
    EXPECT_FALSE(HangsUpAfterSync(false, 2, true));
    EXPECT_FALSE(HangsUpAfterSync(true, 2, false));
}

TEST(DialupGate, EveryTryEndsWithinTheTimeOut) {
    using E = TDialEvent;
    struct Case {
        const char *what;
        std::wstring entry;
        std::vector<E> events;
        bool dialStarts, stopInPause, connects;
        std::vector<std::wstring> steps;
    } cases[] = {
        {"connects at once", L"ISP", {E::Connected}, true, false, true, {L"dial", L"connected"}},
        {"no entry: nothing is dialled", L"", {}, true, false, false, {}},
        {"dialling cannot start", L"ISP", {}, false, false, false, {L"dial"}},
        // A dial that never answers is hung up and counts as a failed try.
        {"no answer, then connected",
         L"ISP",
         {E::TimedOut, E::Connected},
         true,
         false,
         true,
         {L"dial", L"no answer", L"hang up", L"pause 5000", L"dial", L"connected"}},
        {"busy line twice",
         L"ISP",
         {E::Disconnected, E::Disconnected},
         true,
         false,
         false,
         {L"dial", L"disconnected", L"pause 5000", L"dial", L"disconnected", L"pause 5000"}},
        {"every try unanswered",
         L"ISP",
         {E::TimedOut, E::TimedOut},
         true,
         false,
         false,
         {L"dial", L"no answer", L"hang up", L"pause 5000", L"dial", L"no answer", L"hang up",
          L"pause 5000"}},
        {"stop while dialling",
         L"ISP",
         {E::Cancelled},
         true,
         false,
         false,
         {L"dial", L"stop", L"hang up"}},
        {"stop during the pause",
         L"ISP",
         {E::Disconnected},
         true,
         true,
         false,
         {L"dial", L"disconnected", L"pause 5000", L"hang up"}},
    };
    for (const auto &c : cases) {
        TFakeDialer dialer;
        dialer.Events = c.events;
        dialer.DialStarts = c.dialStarts;
        dialer.StopInPause = c.stopInPause;
        // With this plan each wait gets 3000 as its limit, each try that ends unanswered or
        // disconnected is followed by a pause of 5000, even the last, and the cases expect at most
        // two dials; a cancel hangs up with no pause, and an unanswered dial is hung up before its
        // pause.
        TDialupPlan plan{c.entry, 2, 5, 3000};
        // An empty entry dials nothing and returns false.
        EXPECT_EQ(DialUp(plan, dialer.Ops()), c.connects) << c.what;
        EXPECT_EQ(dialer.Steps, c.steps) << c.what;
        for (uint32_t limit : dialer.Limits)
            EXPECT_EQ(limit, 3000u) << c.what;
    }
}
