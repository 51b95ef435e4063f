// The dial-up gate of automatic runs: whether a run may query servers now, waits for a
// connection, or dials one first; and the dialling itself, with every wait bounded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class TDialupGateAction {
    Go,   // query the servers
    Stop, // end the run silently
    Dial, // dial the entry first; the run goes on only when that connects
};

// What happens to the timer that looks for a connection every few minutes.
enum class TKeepTrying { Keep, Start, Stop };

struct TDialupGateInput {
    bool CheckDialup = false; // the setting
    int DialupMode = 0;       // 0 only when connected, 1 keep trying, 2 dial
    bool DialupCheck = true;  // false for tests and background hot-key runs
    bool AutomaticRun = false;
};

struct TDialupGate {
    TDialupGateAction Action = TDialupGateAction::Go;
    TKeepTrying KeepTrying = TKeepTrying::Keep;
};

// Manual runs and runs without the check always go. IsConnected is asked only when the
// answer depends on it.
TDialupGate DecideDialupGate(const TDialupGateInput &input,
                             const std::function<bool()> &isConnected);

enum class TKeepTryingTick {
    Wait,       // no connection yet, or the dialog cannot start a run now
    RequestRun, // the connection is there: the postponed run is wanted now
    StopTimer,  // the settings no longer keep trying
};

TKeepTryingTick DecideKeepTryingTick(bool checkDialup, int dialupMode, bool canStartRun,
                                     const std::function<bool()> &isConnected);

// After the queries of a run or test that was not cancelled: hang up in mode 2 when asked to.
bool HangsUpAfterSync(bool checkDialup, int dialupMode, bool hangUpAfterSync);

// How the wait for the result of one dial ended.
enum class TDialEvent { Connected, Disconnected, Cancelled, TimedOut };

// The steps of dialling, done by the dialog with its dialer and the application's wait.
struct TDialupOps {
    // Starts dialling the entry; false when dialling did not start.
    std::function<bool()> Dial;
    // Waits for the dialer's connect or disconnect, Stop, or Limit ms.
    std::function<TDialEvent(uint32_t limit)> WaitForEvent;
    // Waits Ms; true when Stop ended the wait.
    std::function<bool(uint32_t ms)> PauseOrCancel;
    std::function<void()> HangUp;
};

// How long one try may take to connect, in ms. A modem or VPN dial takes tens of seconds, far
// longer than a server's answer, and a hidden run must still end.
constexpr uint32_t DialAnswerLimit = 90000;

struct TDialupPlan {
    std::wstring Entry; // empty: nothing is dialled
    int Tries = 10;
    int RedialAfter = 60;                 // seconds between tries
    uint32_t WaitLimit = DialAnswerLimit; // ms for each try
};

// Dials until a try connects (true) or the tries are used up, Stop is pressed or dialling
// cannot start (false). A try that brings no answer within WaitLimit is hung up and counts as
// failed, so a hidden run never waits for ever.
bool DialUp(const TDialupPlan &plan, const TDialupOps &ops);
