// Which controls of the "Exact time" options page are enabled or shown, from the choices the
// user made on it.
#pragma once

// The time server type of the page: Internet servers by SNTP or DayTime, or one local server.
enum TServerType { stSntp = 0, stDayTime = 1, stLocalServer = 2 };
TServerType ServerTypeOf(bool useLocalServer, bool useSntp);

struct TTimeSyncChoices {
    TServerType ServerType = stSntp;
    bool UseProxy = false;
    bool AutoAdjust = false;
    bool OnceADay = false;
    bool CheckDialup = false;
    bool ApplyOffset = false;
    bool Warn = false;
    bool ShowBalloon = false;
    bool WorkAsServer = false;
    bool CreateLog = false;
    bool DeleteOlderEntries = false;
};

struct TTimeSyncControlStates {
    bool ServerList = true;  // the Internet servers' list shown (else the local server's host)
    bool UseProxy = true;    // "Use proxy server" enabled
    bool ProxySetup = false; // "Proxy settings..."
    bool AdjustPeriod = false;
    bool AutoAdjustOptions = false; // "Once a day", the "Every" label, "Adjust at startup"
    bool DialUp = false;            // "Check dial-up connection..."
    bool DialupSettings = false;
    bool OffsetEditor = false; // shown
    bool WarnPeriod = false;
    bool BalloonMore = false;
    bool LocalServer = false; // port, allowed addresses, access log
    bool LogFile = false;     // name, browse, delete older entries, errors only
    bool LogLimits = false;   // size and age
};

TTimeSyncControlStates TimeSyncControlStates(const TTimeSyncChoices &choices);
