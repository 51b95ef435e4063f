// Which controls of the "Exact time" page are enabled or shown for the user's choices.
#include "app/TimeSyncOptionsRules.h"

#include <gtest/gtest.h>

TEST(TimeSyncOptionsRules, ServerTypeOfTheSettings) {
    EXPECT_EQ(ServerTypeOf(false, true), stSntp);
    EXPECT_EQ(ServerTypeOf(false, false), stDayTime);
    EXPECT_EQ(ServerTypeOf(true, true), stLocalServer);
    EXPECT_EQ(ServerTypeOf(true, false), stLocalServer);
}

TEST(TimeSyncOptionsRules, ControlsFollowTheChoices) {
    using S = TTimeSyncControlStates;
    auto with = [](auto change) {
        TTimeSyncChoices c;
        change(c);
        return TimeSyncControlStates(c);
    };
    // Nothing chosen: the Internet list shows, everything that depends on a box is off.
    S s = with([](TTimeSyncChoices &) {});
    EXPECT_TRUE(s.ServerList && s.UseProxy);
    EXPECT_FALSE(s.ProxySetup || s.AdjustPeriod || s.AutoAdjustOptions || s.DialUp ||
                 s.DialupSettings || s.OffsetEditor || s.WarnPeriod || s.BalloonMore ||
                 s.LocalServer || s.LogFile || s.LogLimits);

    // Automatic adjustment with the dial-up check.
    s = with([](TTimeSyncChoices &c) { c.AutoAdjust = c.CheckDialup = true; });
    EXPECT_TRUE(s.AdjustPeriod && s.AutoAdjustOptions && s.DialUp && s.DialupSettings);
    s = with([](TTimeSyncChoices &c) { c.AutoAdjust = c.OnceADay = true; });
    EXPECT_FALSE(s.AdjustPeriod) << "once a day has no period";
    EXPECT_TRUE(s.AutoAdjustOptions);
    s = with([](TTimeSyncChoices &c) { c.OnceADay = c.CheckDialup = true; });
    EXPECT_FALSE(s.AdjustPeriod || s.AutoAdjustOptions || s.DialUp || s.DialupSettings)
        << "without automatic adjustment";

    // The local server: no proxy, no dial-up, its address instead of the list.
    s = with([](TTimeSyncChoices &c) {
        c.ServerType = stLocalServer;
        c.AutoAdjust = c.CheckDialup = c.UseProxy = true;
    });
    EXPECT_FALSE(s.ServerList || s.UseProxy || s.DialUp || s.DialupSettings);
    EXPECT_TRUE(s.AdjustPeriod);
    s = with([](TTimeSyncChoices &c) {
        c.ServerType = stDayTime;
        c.UseProxy = true;
    });
    EXPECT_TRUE(s.ServerList && s.UseProxy && s.ProxySetup);

    // The log's limits need the log and the deletion of older entries.
    s = with([](TTimeSyncChoices &c) { c.DeleteOlderEntries = true; });
    EXPECT_FALSE(s.LogFile || s.LogLimits);
    s = with([](TTimeSyncChoices &c) { c.CreateLog = true; });
    EXPECT_TRUE(s.LogFile);
    EXPECT_FALSE(s.LogLimits);
    s = with([](TTimeSyncChoices &c) { c.CreateLog = c.DeleteOlderEntries = true; });
    EXPECT_TRUE(s.LogFile && s.LogLimits);

    s = with([](TTimeSyncChoices &c) {
        c.ApplyOffset = c.Warn = c.ShowBalloon = c.WorkAsServer = true;
    });
    EXPECT_TRUE(s.OffsetEditor && s.WarnPeriod && s.BalloonMore && s.LocalServer);
}
