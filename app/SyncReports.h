// What a synchronization or a test tells the user and writes to the log: message boxes,
// balloon tips and log lines, as texts made from the run's results in the program's language.
#pragma once

#include <string>
#include <vector>

#include "classlib/AsyncSocket.h"
#include "classlib/DateTime.h"
#include "timesync/OrvCfg.h"

// The language constants of the synchronization dialog, in the order they are registered.
extern const wchar_t *const SCantPing;
extern const wchar_t *const SPossibleReasons;
extern const wchar_t *const SCantAdjustTime;
extern const wchar_t *const SError;
extern const wchar_t *const SAutoSync;
extern const wchar_t *const STimeServer;
extern const wchar_t *const SSyncFail;
extern const wchar_t *const SSyncOk;
extern const wchar_t *const SInaccuracy;
extern const wchar_t *const SPingOK;
extern const wchar_t *const SPingTime;
extern const wchar_t *const SPingFail;
extern const wchar_t *const STimeAdjusted;
extern const wchar_t *const SApplyInaccuracy;
extern const wchar_t *const SCustomClockOffset;
extern const wchar_t *const SNewTime;
extern const wchar_t *const SErrorAdjustingTime;
extern const wchar_t *const SConnToLocal;
extern const wchar_t *const SRequestDenied;
extern const wchar_t *const SConnThrough;
extern const wchar_t *const SProxy;
extern const wchar_t *const SVia;
extern const wchar_t *const SProtocol;
extern const wchar_t *const SDirectConn;
extern const wchar_t *const SLocalConn;
extern const wchar_t *const SRasStatus;
extern const wchar_t *const SConnClosed;
extern const wchar_t *const SConnOpened;
extern const wchar_t *const SBalloonCaption;
extern const wchar_t *const SErrorTimeOut;
extern const wchar_t *const SUnknown;
extern const wchar_t *const SPingAllServers;
extern const wchar_t *const SPingSelServers;
extern const wchar_t *const SSyncWithSelected;
extern const wchar_t *const SLocalServer;
extern const wchar_t *const SOpeningPort;
extern const wchar_t *const SPortOpened;
extern const wchar_t *const SAuthenticate;
extern const wchar_t *const SAuthenticated;
extern const wchar_t *const SCantSendRequestToLocal;
extern const wchar_t *const SCantReceiveFromLocal;
extern const wchar_t *const SCantConnectToLocal;
extern const wchar_t *const SNoAdjustNeeded;
// Registered on its own, after the list below.
extern const wchar_t *const SServerRefused;

// All of them, in that order.
const std::vector<const wchar_t *> &SyncReportConstants();

// ---- Log lines of each server and connection ------------------------------------------------

// Failures are logged whenever the log is on, everything else unless only errors are wanted.
bool WritesLogLine(bool isError, bool createLog, bool writeOnErrorOnly);

// The peer a client contacts first: through the proxy (SOCKS5 for SNTP, HTTP for DayTime),
// the server in the local network, or a direct connection.
std::wstring ConnectingLogLine(const std::wstring &host, int port, bool viaProxy, bool useSntp,
                               bool useLocalServer);
// Inaccuracy (days) is the server's answer; the line shows it less the custom offset.
std::wstring SyncOkLogLine(const std::wstring &host, bool isSntp, double inaccuracy,
                           double customOffset);
// An error line. RefusalCode: the code of a server that refused to answer (kiss-o'-death),
// named in the line so that the user sees why; empty for any other failure.
std::wstring SyncFailLogLine(const std::wstring &host, const std::wstring &refusalCode = {});
// The system's text for a socket error code, or the code when the system has none. An error
// line.
std::wstring SocketErrorLogLine(const std::wstring &host, int code);
std::wstring TestOkLogLine(const std::wstring &host, int ms);
// An error line; RefusalCode as for SyncFailLogLine.
std::wstring TestFailLogLine(const std::wstring &host, const std::wstring &refusalCode = {});
// A client of the program's own DayTime server; written whenever the log is on.
std::wstring LocalServerAccessLogLine(const std::wstring &clientIP, bool denied);

// ---- Messages ------------------------------------------------------------------------------

// No server answered a synchronization.
std::wstring NoAnswerMessage();
// No server answered a test.
std::wstring NoPingAnswerMessage();
// The local server failed in a manual run: the failing step (send, receive, anything else).
std::wstring LocalServerErrorText(TErrorEvent event);
// A correction that failed: "Error adjusting system time: " + the reason ("unknown" when
// there is none).
std::wstring AdjustErrorMessage(const std::wstring &reason);

// The run's warning box is shown for manual runs and for automatic runs while the prompt is
// forced; the latter say so in front of the text.
bool ShowsSyncMessage(bool automaticRun, bool forceAdjustPrompt);
std::wstring SyncMessageText(const std::wstring &text, bool automaticRun);

// ---- Dial-up status --------------------------------------------------------------------------

// "Ras status: " + Text + "...", for the dialog's status bar.
std::wstring RasStatusText(const std::wstring &text);
// The status of a dialling step: only for known states without an error; else empty.
std::wstring RasNotifyText(unsigned state, unsigned error);

// ---- The result of a synchronization -----------------------------------------------------------

// The settings the reports read, at the moment of use.
struct TSyncReportSettings {
    bool UseSntp = true;
    double CustomClockOffset = 0; // days
    bool ShowBalloon = true;
    bool BalloonOnSuccess = true;
    bool BalloonOnNoAdjustment = true;
    bool BalloonOnError = true;
    bool CreateLog = false;
    bool WriteOnErrorOnly = false;

    static TSyncReportSettings From(const TSyncCfg &sync, const TAdvancedCfg &advanced);
};

// Only automatic runs show balloons, and only while the prompt is not forced.
bool BalloonsApply(bool automaticRun, bool forceAdjustPrompt, bool showBalloon);

enum class TSyncRunEnd {
    NoAnswer,  // no server answered
    Declined,  // the user cancelled the adjustment dialog
    Adjusted,  // the clock was corrected
    NotNeeded, // the correction was within the protocol's threshold
    Failed,    // the correction failed
};

struct TSyncRunResult {
    TSyncRunEnd End = TSyncRunEnd::NoAnswer;
    bool AutomaticRun = false;      // as it was when the queries ended
    bool ForceAdjustPrompt = false; // after the result: a success has cleared it
    double Correction = 0;          // days: the inaccuracy less the custom offset
    std::wstring Reason;            // Failed: why
    std::wstring NewTime;           // Adjusted: the time after the correction, LongTimeText
};

struct TSyncRunReport {
    std::wstring Message; // the warning box; empty: none
    std::wstring Balloon; // empty: none
    bool BalloonIsError = false;
    std::wstring LogLine; // empty: none
};

// Everything the end of a synchronization shows and writes. A run that was cancelled reports
// nothing and does not come here.
TSyncRunReport ReportSyncRun(const TSyncRunResult &result, const TSyncReportSettings &settings);
