/*
 * Maps the page's choices to control states as plain functions with no access to any control, so
 * each sheet reads and applies only its own fields.
 */
#include "TimeSyncOptionsRules.h"

TServerType ServerTypeOf(bool useLocalServer, bool useSntp) {
    // The local server flag wins over the SNTP flag: (true, true) gives stLocalServer.
    if (useLocalServer) return stLocalServer;
    return useSntp ? stSntp : stDayTime;
}

TTimeSyncControlStates TimeSyncControlStates(const TTimeSyncChoices &c) {
    TTimeSyncControlStates s;
    const bool local = c.ServerType == stLocalServer;
    s.ServerList = !local;
    s.UseProxy = !local;
    s.ProxySetup = c.UseProxy;
    s.AutoAdjustOptions = c.AutoAdjust;
    // The period edit needs automatic adjustment on and "once a day" off.
    s.AdjustPeriod = c.AutoAdjust && !c.OnceADay;
    // A local server is reached without dialling.
    s.DialUp = c.AutoAdjust && !local;
    s.DialupSettings = s.DialUp && c.CheckDialup;
    s.OffsetEditor = c.ApplyOffset;
    s.WarnPeriod = c.Warn;
    s.BalloonMore = c.ShowBalloon;
    s.LocalServer = c.WorkAsServer;
    s.LogFile = c.CreateLog;
    // The size and age limits need both the log and "delete older entries" on.
    s.LogLimits = c.CreateLog && c.DeleteOlderEntries;
    return s;
}
