// The program's settings: the root configuration in section "Options" and its synchronization,
// advanced and appearance settings, loaded and saved through the configuration objects.
#pragma once

#include "classlib/MethodList.h"
#include "classlib/StringList.h"
#include "foundation/CfgObjects.h"
#include "foundation/WallpaperDrawStyle.h"
#include "timesync/TimeServers.h"
#include "timesync/TimeSpans.h"

#include <string>

// Servers, protocol, proxies, schedule, dial-up, local-network server, balloons, clock offset.
class TSyncCfg : public TCommonCfgObject {
    DECLARE_CLASS_INFO
public:
    explicit TSyncCfg(TCommonCfgManager *owner);

    // Every stored setting but the host lists, the active lists item by item, and TrayIcon.
    void Assign(const TPersistent *source) override;
    // Builds the active lists from the host lists through the master list.
    void AfterLoad() override;
    void BeforeSave() override;
    // Imports the settings of the older layout.
    void SetDefaults() override;

    TTimeServers &GetActiveServers() { return UseSntp ? ActiveSntpServers : ActiveDayTimeServers; }
    int GetUsableServerCount();
    bool HasLocalServerHost() const { return !FLocalServerHost.empty(); }
    void RefreshActiveServers();
    // The offset the user accepted with an adjustment: OnCustomOffsetStored lets the program
    // save it at once.
    void StoreCustomClockOffset(double value) {
        CustomClockOffset = value;
        if (OnCustomOffsetStored) OnCustomOffsetStored(this);
    }
    // "+hh:nn" or "-hh:nn"; "00:00" without an offset.
    std::wstring GetCustomClockOffsetText() const;

    const std::wstring &LocalServerHost() const { return FLocalServerHost; }
    // Another host has not been measured yet.
    void SetLocalServerHost(const std::wstring &value);
    const std::wstring &SocksPassword() const { return FSocksPassword; }
    void SetSocksPassword(const std::wstring &value) { FSocksPassword = value; }

    // Seeds the proxies from the system's settings ("host:port" each; empty: none).
    void ApplySystemProxy(const std::wstring &httpProxy, const std::wstring &socksProxy);

    bool UseSntp = true;
    bool UseLocalServer = false;
    int LocalServerPort = 13;
    int LocalServerPing = PingTimeNotMeasured;
    bool UseProxy = false;
    std::wstring SocksHost;
    int SocksPort = 1080;
    bool SocksAuthentication = false;
    std::wstring SocksUser;
    std::wstring WebProxyHost;
    int WebProxyPort = 80;
    bool AutoAdjust = false;
    bool OnceADay = false;
    int AutoAdjustPeriod = 1;
    TDuration AutoAdjustPeriodUnit = durHours;
    bool AdjustOnStartup = false;
    bool WarnOnLargeInaccuracy = true;
    int WarnThreshold = 30;
    TDuration WarnThresholdUnit = durMinutes;
    bool ShowAnimation = true;
    bool ShowBalloon = true;
    bool BalloonOnSuccess = true;
    bool BalloonOnNoAdjustment = true;
    bool BalloonOnError = true;
    bool CheckDialup = false;
    int DialupMode = 0; // 0 only when connected, 1 keep trying, 2 dial
    std::wstring DialupEntry;
    int KeepTryingInterval = 5;
    int DialTries = 10;
    int RedialAfter = 60;
    bool HangUpAfterSync = false;
    bool ActAsServer = false;
    int ServerPort = 13;
    std::wstring AllowedIPs = DefaultAllowedIPs;
    bool LogServerAccess = true;
    double CustomClockOffset = 0; // days
    TStringList SntpHosts;
    TStringList DayTimeHosts;
    TStringList AllHosts;

    TTimeServers ActiveSntpServers;
    TTimeServers ActiveDayTimeServers;
    TComponent *TrayIcon = nullptr;      // the main window's, for balloons; not owned
    TNotifyHandler OnCustomOffsetStored; // not copied by Assign

    static constexpr const wchar_t *DefaultAllowedIPs = L"127.0.0.1, 10.*.*.*, 192.168.*.*";

private:
    friend class TOrvCfg;
    void ClampToEditableRanges();
    void BuildActiveList(TStringList &hosts, bool &hostsLoaded, TTimeServers &active, bool sntp);

    std::wstring FLocalServerHost;
    std::wstring FSocksPassword;
    bool FSntpHostsLoaded = false;
    bool FDayTimeHostsLoaded = false;
    bool FAllHostsLoaded = false;
    bool FClearPasswordImported = false;
};

// The log file and the time-out of each query.
class TAdvancedCfg : public TCommonCfgObject {
    DECLARE_CLASS_INFO
public:
    explicit TAdvancedCfg(TCommonCfgManager *owner);
    void Assign(const TPersistent *source) override;

    static std::wstring DefaultLogFileName();

    bool CreateLog = false;
    std::wstring LogFileName;
    bool DeleteOlderEntries = true;
    int MaxFileSize = 200;  // KB
    int MaxEntriesAge = 30; // days
    bool WriteOnErrorOnly = false;
    int TimeOut = 3;
    TDuration TimeOutDuration = durSeconds;
    // The user opened the main window or the tray menu since start-up; not stored.
    bool UserInteracted = false;
};

// The main window's look.
class TOrvAppearanceCfg : public TCommonCfgObject {
    DECLARE_CLASS_INFO
public:
    explicit TOrvAppearanceCfg(TCommonCfgManager *owner);
    void Assign(const TPersistent *source) override;

    static std::wstring DefaultBackgroundImageFileName();

    // Colours: RGB, or 0xFF000000 | a system colour index.
    static constexpr int DefaultFontColor = static_cast<int>(0xFF000000u | COLOR_WINDOWTEXT);
    static constexpr int DefaultFillColor = static_cast<int>(0xFF000000u | COLOR_BTNFACE);

    bool ShowButtonImages = true;
    bool TransparentHeader = true;
    std::wstring BackgroundImageFileName;
    bool UsePictureBackground = false;
    TWallpaperDrawStyle PictureDrawStyle = wdTile;
    int FontColor = DefaultFontColor;
    int FillColor = DefaultFillColor;
};

// The root configuration; owns its three children and publishes them as Sync, Advanced and
// Appearance.
class TOrvCfg : public TCommonAppCfg {
    DECLARE_CLASS_INFO
public:
    explicit TOrvCfg(std::wstring section = L"Options");
    ~TOrvCfg() override;

    void Save(const std::wstring &propName = L"") override;

    bool ShowTrayIcon = true;
    bool ShowSplash = true;
    bool AdjustOnStartupAndExit = false;
    bool WaitForSuccessfulAdjust = true;

    TSyncCfg Sync;
    TAdvancedCfg Advanced;
    TOrvAppearanceCfg Appearance;

protected:
    // The current layout is in the store once a full save has marked it; until then the
    // settings of the older layout are imported.
    bool CanLoad() override;
    void NotLoaded() override;
};

// The process-wide instances, set while a root configuration exists.
extern TOrvCfg *OrvCfg;
extern TSyncCfg *SyncCfg;
extern TAdvancedCfg *AdvancedCfg;
extern TOrvAppearanceCfg *OrvAppearanceCfg;

// A custom clock offset (days) as "+hh:nn" or "-hh:nn"; "00:00" without an offset.
std::wstring FormatCustomClockOffset(double offset);

// The built-in servers of each protocol, used when a list has none the master list knows.
extern const wchar_t *const BuiltInSntpHosts[3];
extern const wchar_t *const BuiltInDayTimeHosts[3];
