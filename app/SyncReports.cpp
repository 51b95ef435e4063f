/*
 * Defines the language constants of the synchronization reports, registers them once during static
 * initialization and builds texts from them: per-server and connection log lines, warning-box
 * messages, dial-up status texts and the full report of a finished run. Every text passes through
 * T, which asks GetLocalizedText on each call and caches nothing. ReportSyncRun combines three
 * rules: BalloonsApply with the per-outcome balloon flags chooses the balloon, ShowsSyncMessage
 * the warning box, and WritesLogLine whether AdjustResultLogLine is written.
 */
#include "SyncReports.h"

#include "classlib/SysUtils.h"
#include "foundation/LanguageConsts.h"
#include "timesync/ClockDifference.h"

// Each constant has the form key=text, and the whole string is what registration and
// GetLocalizedText receive.
const wchar_t *const SCantPing = L"TimeSync.CantPing=Can't get response from any server.";
const wchar_t *const SPossibleReasons =
    L"TimeSync.PossibleReasons=Possible reasons:\n"
    L"\n"
    L"- you are connected to Internet via poor quality line\n"
    L"- you have no Internet connection established\n"
    L"- proxy server settings are incorrect\n"
    L"\n"
    L"Please check \"Options|Exact time|Connection\" for details...";
const wchar_t *const SCantAdjustTime = L"TimeSync.CantAdjustTime=Can't adjust time.";
const wchar_t *const SError = L"TimeSync.Error=Error";
const wchar_t *const SAutoSync = L"TimeSync.AutoSync=Auto synchronization";
const wchar_t *const STimeServer = L"TimeSync.TimeServer=Time server";
const wchar_t *const SSyncFail = L"TimeSync.SyncFail=Sync fail";
const wchar_t *const SSyncOk = L"TimeSync.SyncOk=Sync Ok";
const wchar_t *const SInaccuracy = L"TimeSync.Inaccuracy=Local clock inaccuracy";
const wchar_t *const SPingOK = L"TimeSync.PingOK=Ping OK";
const wchar_t *const SPingTime = L"TimeSync.PingTime=Ping time";
const wchar_t *const SPingFail = L"TimeSync.PingFail=Ping fail";
const wchar_t *const STimeAdjusted = L"TimeSync.TimeAdjusted=Time adjusted";
const wchar_t *const SApplyInaccuracy = L"TimeSync.ApplyInaccuracy=local clock inaccuracy";
const wchar_t *const SCustomClockOffset = L"TimeSync.CustomClockOffset=custom clock offset";
const wchar_t *const SNewTime = L"TimeSync.NewTime=New time";
const wchar_t *const SErrorAdjustingTime =
    L"TimeSync.ErrorAdjustingTime=Error adjusting system time";
const wchar_t *const SConnToLocal = L"TimeSync.ConnToLocal=Connection to local server from";
const wchar_t *const SRequestDenied =
    L"TimeSync.RequestDenied=request denied, access from this IP is not allowed";
const wchar_t *const SConnThrough = L"TimeSync.ConnThrough=Connecting through";
const wchar_t *const SProxy = L"TimeSync.Proxy=proxy";
const wchar_t *const SVia = L"TimeSync.Via=via";
const wchar_t *const SProtocol = L"TimeSync.Protocol=protocol";
const wchar_t *const SDirectConn = L"TimeSync.DirectConn=Direct connection via";
const wchar_t *const SLocalConn = L"TimeSync.LocalConn=Connecting to local server at";
const wchar_t *const SRasStatus = L"TimeSync.RasStatus=Ras status";
const wchar_t *const SConnClosed = L"TimeSync.ConnClosed=Connection closed";
const wchar_t *const SConnOpened = L"TimeSync.ConnOpened=Connection opened";
const wchar_t *const SBalloonCaption = L"TimeSync.BalloonCaption=Orvix Synchronization";
const wchar_t *const SErrorTimeOut = L"TimeSync.ErrorTimeOut=Error: Time out";
const wchar_t *const SUnknown = L"TimeSync.Unknown=unknown";
const wchar_t *const SPingAllServers = L"TimeSync.PingAllServers=Ping all servers";
const wchar_t *const SPingSelServers = L"TimeSync.PingSelServers=Ping selected servers";
const wchar_t *const SSyncWithSelected =
    L"TimeSync.SyncWithSelected=Synchronize clock with selected servers";
const wchar_t *const SLocalServer = L"TimeSync.LocalServer=(Local server)";
const wchar_t *const SOpeningPort = L"TimeSync.OpeningPort=Opening port";
const wchar_t *const SPortOpened = L"TimeSync.PortOpened=Port opened";
const wchar_t *const SAuthenticate = L"TimeSync.Authenticate=Authenticate";
const wchar_t *const SAuthenticated = L"TimeSync.Authenticated=Authenticated";
const wchar_t *const SCantSendRequestToLocal =
    L"TimeSync.CantSendRequestToLocal=Can't send request to local server";
const wchar_t *const SCantReceiveFromLocal =
    L"TimeSync.CantReceiveFromLocal=Can't receive data from local server";
const wchar_t *const SCantConnectToLocal =
    L"TimeSync.CantConnectToLocal=Can't connect to local server";
const wchar_t *const SNoAdjustNeeded = L"TimeSync.NoAdjustNeeded=No adjustment needed";
const wchar_t *const SServerRefused = L"TimeSync.ServerRefused=refused by the server, code";

// Built on the first call, so Registered, which is itself set during static initialization, gets a
// complete list whatever the order of the file's globals.
const std::vector<const wchar_t *> &SyncReportConstants() {
    static const std::vector<const wchar_t *> constants = {
        SCantPing,
        SPossibleReasons,
        SCantAdjustTime,
        SError,
        SAutoSync,
        STimeServer,
        SSyncFail,
        SSyncOk,
        SInaccuracy,
        SPingOK,
        SPingTime,
        SPingFail,
        STimeAdjusted,
        SApplyInaccuracy,
        SCustomClockOffset,
        SNewTime,
        SErrorAdjustingTime,
        SConnToLocal,
        SRequestDenied,
        SConnThrough,
        SProxy,
        SVia,
        SProtocol,
        SDirectConn,
        SLocalConn,
        SRasStatus,
        SConnClosed,
        SConnOpened,
        SBalloonCaption,
        SErrorTimeOut,
        SUnknown,
        SPingAllServers,
        SPingSelServers,
        SSyncWithSelected,
        SLocalServer,
        SOpeningPort,
        SPortOpened,
        SAuthenticate,
        SAuthenticated,
        SCantSendRequestToLocal,
        SCantReceiveFromLocal,
        SCantConnectToLocal,
        SNoAdjustNeeded,
    };
    return constants;
}

namespace {

// Registers each constant in its own call, in list order; the lambda runs once and the flag only
// records that it ran.
const bool Registered = [] {
    for (const wchar_t *constant : SyncReportConstants())
        RegisterLanguageConstants({constant});
    RegisterLanguageConstants({SServerRefused});
    return true;
}();

std::wstring T(const wchar_t *constant) {
    (void)Registered;
    return GetLocalizedText(constant);
}

// The prefix of most per-server lines: the translated server word, the host, then " - ".
std::wstring ServerPrefix(const std::wstring &host) {
    return T(STimeServer) + L" " + host + L" - ";
}

std::wstring OffsetText(double offset) {
    return T(SCustomClockOffset) + L": " + FormatCustomClockOffset(offset);
}

// " (refused by the server, code RATE)", or nothing without a code.
std::wstring RefusalText(const std::wstring &refusalCode) {
    return refusalCode.empty() ? std::wstring()
                               : L" (" + T(SServerRefused) + L" " + refusalCode + L")";
}

std::wstring ReasonOrUnknown(const std::wstring &reason) {
    return reason.empty() ? T(SUnknown) : reason;
}

// The system's message for a socket error code; the code itself when there is none.
std::wstring SocketErrorText(int code) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address
    // into buffer, hence the cast of &buffer; that text must then be released with LocalFree.
    wchar_t *buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text;
    // Buffer stays null when the system has no message for the code, and text then stays empty.
    if (buffer) {
        text.assign(buffer, length);
        LocalFree(buffer);
    }
    // System messages end in a line break, which trimming removes; a message that is empty after
    // trimming falls back to the number, so code 12345 without a message gives "12345".
    text = TrimRight(text);
    return text.empty() ? IntToStr(code) : text;
}

std::wstring AdjustResultLogLine(const TSyncRunResult &result,
                                 const TSyncReportSettings &settings) {
    // A failure logs the same text as its warning box; the other ends add the correction, which is
    // already less the offset.
    if (result.End == TSyncRunEnd::Failed) return AdjustErrorMessage(result.Reason);
    std::wstring body = T(SApplyInaccuracy) + L": " +
                        FormatClockDifferenceShort(settings.UseSntp, true, result.Correction);
    if (settings.CustomClockOffset != 0)
        body += L" (" + OffsetText(settings.CustomClockOffset) + L")";
    // Adjusted names the new time, NotNeeded only says no change was needed. Declined and NoAnswer
    // never get here, because ReportSyncRun returns before its log step for them.
    if (result.End == TSyncRunEnd::Adjusted)
        return T(STimeAdjusted) + L" (" + T(SNewTime) + L": " + result.NewTime + L"), " + body;
    return T(SNoAdjustNeeded) + L", " + body;
}

} // namespace

bool WritesLogLine(bool isError, bool createLog, bool writeOnErrorOnly) {
    // Example: createLog on with writeOnErrorOnly on logs only errors; with createLog off nothing
    // is logged, error or not.
    return createLog && (isError || !writeOnErrorOnly);
}

std::wstring ConnectingLogLine(const std::wstring &host, int port, bool viaProxy, bool useSntp,
                               bool useLocalServer) {
    const std::wstring protocol = useSntp ? L"SNTP" : L"DayTime";
    const std::wstring peer = host + L":" + IntToStr(port);
    // The proxy takes precedence: with a proxy the line names it whatever useLocalServer is. The
    // local server only counts for DayTime, so SNTP without a proxy reports a direct connection.
    if (viaProxy)
        return T(SConnThrough) + L" " + (useSntp ? L"SOCKS5" : L"HTTP") + L" " + T(SProxy) + L" " +
               peer + L" " + T(SVia) + L" " + protocol + L" " + T(SProtocol);
    if (useLocalServer && !useSntp) return T(SLocalConn) + L" " + peer;
    return T(SDirectConn) + L" " + protocol + L" " + T(SProtocol);
}

std::wstring SyncOkLogLine(const std::wstring &host, bool isSntp, double inaccuracy,
                           double customOffset) {
    std::wstring line =
        ServerPrefix(host) + T(SSyncOk) + L" (" + T(SInaccuracy) + L": " +
        FormatClockDifferenceShort(isSntp, false, SubtractInaccuracy(inaccuracy, customOffset));
    // An offset of 0 is left out, so the bracket then holds only the inaccuracy.
    if (customOffset != 0) line += L", " + OffsetText(customOffset);
    return line + L")";
}

std::wstring SyncFailLogLine(const std::wstring &host, const std::wstring &refusalCode) {
    return ServerPrefix(host) + T(SSyncFail) + RefusalText(refusalCode);
}

std::wstring SocketErrorLogLine(const std::wstring &host, int code) {
    return ServerPrefix(host) + T(SError) + L": " + SocketErrorText(code);
}

std::wstring TestOkLogLine(const std::wstring &host, int ms) {
    return ServerPrefix(host) + T(SPingOK) + L" (" + T(SPingTime) + L": " + IntToStr(ms) + L")";
}

std::wstring TestFailLogLine(const std::wstring &host, const std::wstring &refusalCode) {
    // Unlike the other server lines, this one puts ": " after the server word and does not use
    // ServerPrefix.
    return T(STimeServer) + L": " + host + L" - " + T(SPingFail) + RefusalText(refusalCode);
}

std::wstring LocalServerAccessLogLine(const std::wstring &clientIP, bool denied) {
    std::wstring line = T(SConnToLocal) + L" " + clientIP;
    // A denied request gets the reason appended; an allowed one only names the client.
    if (denied) line += L", " + T(SRequestDenied);
    return line;
}

std::wstring NoAnswerMessage() {
    return T(SCantAdjustTime) + L" " + T(SPossibleReasons);
}

std::wstring NoPingAnswerMessage() {
    return T(SCantPing) + L" " + T(SPossibleReasons);
}

// Send and receive have their own texts; every other event falls to the connect text.
std::wstring LocalServerErrorText(TErrorEvent event) {
    switch (event) {
    case eeSend:
        return T(SCantSendRequestToLocal);
    case eeReceive:
        return T(SCantReceiveFromLocal);
    default:
        return T(SCantConnectToLocal);
    }
}

std::wstring AdjustErrorMessage(const std::wstring &reason) {
    return T(SErrorAdjustingTime) + L": " + ReasonOrUnknown(reason);
}

bool ShowsSyncMessage(bool automaticRun, bool forceAdjustPrompt) {
    return !automaticRun || forceAdjustPrompt;
}

std::wstring SyncMessageText(const std::wstring &text, bool automaticRun) {
    // Only automatic runs get the prefix, so a box raised by a forced prompt shows which kind of
    // run caused it.
    return automaticRun ? T(SAutoSync) + L": " + text : text;
}

std::wstring RasStatusText(const std::wstring &text) {
    return T(SRasStatus) + L": " + text + L"...";
}

std::wstring RasNotifyText(unsigned state, unsigned error) {
    // Any error gives an empty text, whatever the state.
    if (error != 0) return {};
    // Only four states have a text; every other state gives an empty string.
    switch (state) {
    case 0:
        return T(SOpeningPort);
    case 1:
        return T(SPortOpened);
    case 5:
        return T(SAuthenticate);
    case 14:
        return T(SAuthenticated);
    default:
        return {};
    }
}

// Copies only the fields the reports read: the log flags come from the advanced settings, all the
// others from the sync settings.
TSyncReportSettings TSyncReportSettings::From(const TSyncCfg &sync, const TAdvancedCfg &advanced) {
    TSyncReportSettings s;
    s.UseSntp = sync.UseSntp;
    s.CustomClockOffset = sync.CustomClockOffset;
    s.ShowBalloon = sync.ShowBalloon;
    s.BalloonOnSuccess = sync.BalloonOnSuccess;
    s.BalloonOnNoAdjustment = sync.BalloonOnNoAdjustment;
    s.BalloonOnError = sync.BalloonOnError;
    s.CreateLog = advanced.CreateLog;
    s.WriteOnErrorOnly = advanced.WriteOnErrorOnly;
    return s;
}

bool BalloonsApply(bool automaticRun, bool forceAdjustPrompt, bool showBalloon) {
    // Example: an automatic run with the prompt forced shows no balloon even with showBalloon on,
    // and a manual run never shows one.
    return automaticRun && !forceAdjustPrompt && showBalloon;
}

TSyncRunReport ReportSyncRun(const TSyncRunResult &result, const TSyncReportSettings &settings) {
    TSyncRunReport report;
    const bool balloons =
        BalloonsApply(result.AutomaticRun, result.ForceAdjustPrompt, settings.ShowBalloon);
    switch (result.End) {
    case TSyncRunEnd::Declined:
        // A declined adjustment returns an empty report: no balloon, no box and no log line.
        return report;
    case TSyncRunEnd::NoAnswer:
        if (balloons && settings.BalloonOnError) {
            report.Balloon = T(SErrorTimeOut);
            report.BalloonIsError = true;
        }
        // Still automatic here: no adjustment dialog came between.
        if (ShowsSyncMessage(result.AutomaticRun, result.ForceAdjustPrompt))
            report.Message = SyncMessageText(NoAnswerMessage(), result.AutomaticRun);
        // NoAnswer returns here as well, so it never writes a log line.
        return report;
    case TSyncRunEnd::Failed:
        if (balloons && settings.BalloonOnError) {
            // An empty reason becomes the translated "unknown", as in the box.
            report.Balloon = T(SError) + L": " + ReasonOrUnknown(result.Reason);
            report.BalloonIsError = true;
        }
        // Every run counts as manual once the decision is made: the box always shows.
        report.Message = AdjustErrorMessage(result.Reason);
        break;
    case TSyncRunEnd::Adjusted:
    case TSyncRunEnd::NotNeeded: {
        bool adjusted = result.End == TSyncRunEnd::Adjusted;
        // Example: NotNeeded with BalloonOnSuccess on and BalloonOnNoAdjustment off shows no
        // balloon, while Adjusted needs only BalloonOnSuccess.
        if (balloons && settings.BalloonOnSuccess && (adjusted || settings.BalloonOnNoAdjustment)) {
            std::wstring detail =
                L" (" + T(SApplyInaccuracy) + L": " +
                FormatClockDifferenceShort(settings.UseSntp, true, result.Correction);
            if (settings.CustomClockOffset != 0)
                detail += L", " + OffsetText(settings.CustomClockOffset);
            // The detail matches the log line's body, except that here the offset follows a comma
            // inside the one bracket instead of taking a bracket of its own.
            report.Balloon = T(adjusted ? STimeAdjusted : SNoAdjustNeeded) + detail + L")";
        }
        break;
    }
    }
    // Only Failed counts as an error, so with WriteOnErrorOnly set, Adjusted and NotNeeded runs
    // write no log line.
    bool isError = result.End == TSyncRunEnd::Failed;
    if (WritesLogLine(isError, settings.CreateLog, settings.WriteOnErrorOnly))
        report.LogLine = AdjustResultLogLine(result, settings);
    return report;
}
