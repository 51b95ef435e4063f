/*
 * Defines the program's settings objects and the tables that map their fields to named rows in the
 * store. There are time-sync options, logging and time-out options, appearance options, and an
 * application object that nests all three as Sync, Advanced and Appearance and publishes the four
 * global pointers. AfterLoad clamps hand-edited values and turns stored host names into active
 * server lists, falling back to built-in hosts; BeforeSave turns the active lists back into names.
 * SetDefaults imports older keys, and Save drops an imported clear-text password once its
 * protected copy is in the store.
 */
#include "timesync/OrvCfg.h"

#include "foundation/AppIni.h"
#include "timesync/DataFolders.h"
#include "timesync/ProtectedText.h"
#include "timesync/SystemProxy.h"

#include <algorithm>
#include <cmath>

// The TOrvCfg constructor sets these to the newest instance and its parts, and its destructor
// clears them. They are null before any instance exists.
TOrvCfg *OrvCfg = nullptr;
TSyncCfg *SyncCfg = nullptr;
TAdvancedCfg *AdvancedCfg = nullptr;
TOrvAppearanceCfg *OrvAppearanceCfg = nullptr;

// Public servers of national time laboratories; none of them smears leap seconds, so the
// answers of a fallback list never disagree around a leap second.
const wchar_t *const BuiltInSntpHosts[3] = {L"time.nist.gov", L"ptbtime1.ptb.de",
                                            L"ntp1.npl.co.uk"};
// BuildActiveList uses these, like the SNTP list, only when no stored host maps to a server that
// supports the protocol.
const wchar_t *const BuiltInDayTimeHosts[3] = {L"time.nist.gov", L"time-a-wwv.nist.gov",
                                               L"time-a-b.nist.gov"};

namespace {

const TEnumInfo DurationInfo{
    {L"durMilliseconds", L"durSeconds", L"durMinutes", L"durHours", L"durDays", L"durWeeks"}, 0};
const TEnumInfo WallpaperDrawStyleInfo{{L"wdCenter", L"wdTile", L"wdStretch"}, 0};

// Written by the first full save of the current layout; without it the older layout is read.
const wchar_t LayoutMarkIdent[] = L"Settings Layout";
// CanLoad lets stored settings load only when the mark exists. NotLoaded writes this value when
// the stored mark is missing or differs.
constexpr int CurrentLayout = 2;
const wchar_t SyncPrefix[] = L"Sync";
const wchar_t OldPasswordIdent[] = L"Time Sync Password";

// What the option pages can show: a period of 1 to 99 seconds, minutes, hours or days, and an
// offset of less than a day in whole minutes.
constexpr int MinPeriod = 1;
constexpr int MaxPeriod = 99;
// A day is 1.0 here, so the limit is 23:59 on either side.
constexpr double MaxClockOffset = 1439.0 / 1440.0;

// Gives the table a non-const pointer to a held sub-object, reached through a const reference to
// its owner.
template <class C, class T> auto Held(T C::*field) {
    return [field](const C &c) { return const_cast<T *>(&(c.*field)); };
}
// Copies into the held object with its Assign. The value arrives as TObject and is cast to
// TPersistent, which gives null for other types.
template <class C, class T> auto AssignField(T C::*field) {
    return [field](C &c, TObject *v) { (c.*field).Assign(dynamic_cast<TPersistent *>(v)); };
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TSyncCfg

const TClassInfo &TSyncCfg::StaticClassInfo() {
    using C = TSyncCfg;
    // The table is built once on first use. Each row names a store key, its getter and setter and,
    // for most rows, a default. LocalServerHost goes through its setter, so loading a different
    // host also resets the ping.
    static const TClassInfo info =
        TClassInfoBuilder<C>(L"TSyncCfg", TCommonCfgObject::StaticClassInfo())
            .Bool(L"UseSntp", &C::UseSntp, &C::UseSntp, true)
            .Bool(L"UseLocalServer", &C::UseLocalServer, &C::UseLocalServer, false)
            .String(L"LocalServerHost", &C::LocalServerHost, &C::SetLocalServerHost)
            .Integer(L"LocalServerPort", &C::LocalServerPort, &C::LocalServerPort, 13)
            .Integer(L"LocalServerPing", &C::LocalServerPing, &C::LocalServerPing,
                     PingTimeNotMeasured)
            .Bool(L"UseProxy", &C::UseProxy, &C::UseProxy, false)
            .String(L"SocksHost", &C::SocksHost, &C::SocksHost)
            .Integer(L"SocksPort", &C::SocksPort, &C::SocksPort, 1080)
            .Bool(L"SocksAuthentication", &C::SocksAuthentication, &C::SocksAuthentication, false)
            .String(L"SocksUser", &C::SocksUser, &C::SocksUser)
            // Only the protected form ever reaches the store.
            .String(
                L"SocksPassword", [](const C &c) { return ProtectText(c.FSocksPassword); },
                [](C &c, const std::wstring &v) { c.FSocksPassword = UnprotectText(v); })
            .String(L"WebProxyHost", &C::WebProxyHost, &C::WebProxyHost)
            .Integer(L"WebProxyPort", &C::WebProxyPort, &C::WebProxyPort, 80)
            .Bool(L"AutoAdjust", &C::AutoAdjust, &C::AutoAdjust, false)
            .Bool(L"OnceADay", &C::OnceADay, &C::OnceADay, false)
            .Integer(L"AutoAdjustPeriod", &C::AutoAdjustPeriod, &C::AutoAdjustPeriod, 1)
            .Enum(L"AutoAdjustPeriodUnit", DurationInfo, &C::AutoAdjustPeriodUnit,
                  &C::AutoAdjustPeriodUnit, durHours)
            .Bool(L"AdjustOnStartup", &C::AdjustOnStartup, &C::AdjustOnStartup, false)
            .Bool(L"WarnOnLargeInaccuracy", &C::WarnOnLargeInaccuracy, &C::WarnOnLargeInaccuracy,
                  true)
            .Integer(L"WarnThreshold", &C::WarnThreshold, &C::WarnThreshold, 30)
            .Enum(L"WarnThresholdUnit", DurationInfo, &C::WarnThresholdUnit, &C::WarnThresholdUnit,
                  durMinutes)
            .Bool(L"ShowAnimation", &C::ShowAnimation, &C::ShowAnimation, true)
            .Bool(L"ShowBalloon", &C::ShowBalloon, &C::ShowBalloon, true)
            .Bool(L"BalloonOnSuccess", &C::BalloonOnSuccess, &C::BalloonOnSuccess, true)
            .Bool(L"BalloonOnNoAdjustment", &C::BalloonOnNoAdjustment, &C::BalloonOnNoAdjustment,
                  true)
            .Bool(L"BalloonOnError", &C::BalloonOnError, &C::BalloonOnError, true)
            .Bool(L"CheckDialup", &C::CheckDialup, &C::CheckDialup, false)
            .Integer(L"DialupMode", &C::DialupMode, &C::DialupMode, 0)
            .String(L"DialupEntry", &C::DialupEntry, &C::DialupEntry)
            .Integer(L"KeepTryingInterval", &C::KeepTryingInterval, &C::KeepTryingInterval, 5)
            .Integer(L"DialTries", &C::DialTries, &C::DialTries, 10)
            .Integer(L"RedialAfter", &C::RedialAfter, &C::RedialAfter, 60)
            .Bool(L"HangUpAfterSync", &C::HangUpAfterSync, &C::HangUpAfterSync, false)
            .Bool(L"ActAsServer", &C::ActAsServer, &C::ActAsServer, false)
            .Integer(L"ServerPort", &C::ServerPort, &C::ServerPort, 13)
            .String(L"AllowedIPs", &C::AllowedIPs, &C::AllowedIPs, DefaultAllowedIPs)
            .Bool(L"LogServerAccess", &C::LogServerAccess, &C::LogServerAccess, true)
            .Float(L"CustomClockOffset", &C::CustomClockOffset, &C::CustomClockOffset, 0.0)
            .Object(L"SntpHosts", Held(&C::SntpHosts), AssignField(&C::SntpHosts))
            .Object(L"DayTimeHosts", Held(&C::DayTimeHosts), AssignField(&C::DayTimeHosts))
            .Object(L"AllHosts", Held(&C::AllHosts), AssignField(&C::AllHosts))
            .Build();
    return info;
}

// Starts from the system's HTTP and SOCKS proxy addresses, then builds the server lists at once so
// the object has them before any load.
TSyncCfg::TSyncCfg(TCommonCfgManager *owner) : TCommonCfgObject(owner) {
    ApplySystemProxy(GetSystemProxy(ppHttp), GetSystemProxy(ppSocks));
    try {
        AfterLoad();
    } catch (const std::exception &) {
        // the lists stay as far as they got; GetUsableServerCount tells
    }
}

void TSyncCfg::ApplySystemProxy(const std::wstring &httpProxy, const std::wstring &socksProxy) {
    ApplyProxyAddress(httpProxy, WebProxyHost, WebProxyPort);
    ApplyProxyAddress(socksProxy, SocksHost, SocksPort);
    // The addresses are filled in, but proxy use is switched off and SNTP on, whatever these
    // fields held before.
    UseProxy = false;
    UseSntp = true;
}

void TSyncCfg::Assign(const TPersistent *source) {
    auto *s = dynamic_cast<const TSyncCfg *>(source);
    // A source of another type goes to the base Assign.
    if (!s) {
        TCommonCfgObject::Assign(source);
        return;
    }
    // The password as it is held: its row stores the protected form.
    AssignPublished(*s, {L"SocksPassword"});
    // The held clear password is copied directly, as are the active lists and TrayIcon, none of
    // which go through the table here.
    FSocksPassword = s->FSocksPassword;
    ActiveSntpServers.Assign(&s->ActiveSntpServers);
    ActiveDayTimeServers.Assign(&s->ActiveDayTimeServers);
    TrayIcon = s->TrayIcon;
}

void TSyncCfg::SetLocalServerHost(const std::wstring &value) {
    // Setting the same host keeps the measured ping. Any other host marks the ping
    // PingTimeNotMeasured.
    if (value == FLocalServerHost) return;
    FLocalServerHost = value;
    LocalServerPing = PingTimeNotMeasured;
}

void TSyncCfg::ClampToEditableRanges() {
    // A value edited by hand in the store must not reach a dialog that cannot show it.
    if (AutoAdjustPeriodUnit == durMilliseconds) {
        // Milliseconds become whole seconds rounded up: 1500 gives 2, and 0 gives 0, which the
        // clamp below then raises to 1.
        AutoAdjustPeriod = (AutoAdjustPeriod + 999) / 1000;
        AutoAdjustPeriodUnit = durSeconds;
    } else if (AutoAdjustPeriodUnit == durWeeks) {
        // Weeks become days in 64-bit arithmetic capped at MaxPeriod, so the product cannot
        // overflow int. For example, 20 weeks gives 140, cut to 99.
        AutoAdjustPeriod = static_cast<int>(std::min<long long>(AutoAdjustPeriod * 7LL, MaxPeriod));
        AutoAdjustPeriodUnit = durDays;
    }
    // Whatever the unit, the period ends up within 1..99.
    AutoAdjustPeriod = std::clamp(AutoAdjustPeriod, MinPeriod, MaxPeriod);
    // NaN would pass through std::clamp unchanged because its comparisons are false, so non-finite
    // values are reset to 0 first.
    if (!std::isfinite(CustomClockOffset)) CustomClockOffset = 0;
    CustomClockOffset = std::clamp(CustomClockOffset, -MaxClockOffset, MaxClockOffset);
}

void TSyncCfg::BuildActiveList(TStringList &hosts, bool &hostsLoaded, TTimeServers &active,
                               bool sntp) {
    // A list that was not loaded, or is empty, starts over. An unloaded list is seeded from
    // AllHosts when that list was loaded; an empty loaded list stays empty.
    if (!hostsLoaded || hosts.Count() == 0) {
        hosts.Clear();
        if (!hostsLoaded && FAllHostsLoaded) hosts.Assign(&AllHosts);
    }
    const TTimeServers &master = MasterTimeServers();
    // Maps the names onto servers of the master list. The loop then drops the servers lacking the
    // protocol, going back to front so deletions do not shift indices still to visit.
    HostsToServerList(master, hosts, active, false);
    for (int i = active.Count() - 1; i >= 0; --i) {
        TTimeServer *server = active.GetItem(i);
        if (!(sntp ? server->SupportSNTP() : server->SupportDayTime())) active.Delete(i);
    }
    // When nothing is left, the stored names are replaced by the three built-in ones and mapped
    // again, this time without the protocol filter.
    if (active.Count() == 0) {
        hosts.Clear();
        for (const wchar_t *host : sntp ? BuiltInSntpHosts : BuiltInDayTimeHosts)
            hosts.Add(host);
        HostsToServerList(master, hosts, active, false);
    }
}

void TSyncCfg::AfterLoad() {
    ClampToEditableRanges();
    // Both lists are rebuilt from names, so the server objects they held are discarded first.
    ActiveSntpServers.Clear();
    ActiveDayTimeServers.Clear();
    BuildActiveList(SntpHosts, FSntpHostsLoaded, ActiveSntpServers, true);
    BuildActiveList(DayTimeHosts, FDayTimeHostsLoaded, ActiveDayTimeServers, false);
    // AllHosts is made only when it is empty. The sorted, duplicate-ignoring pass merges the two
    // lists without repeats, so {a,b} and {b,c} give a,b,c; sorting is then switched off again.
    if (AllHosts.Count() == 0) {
        AllHosts.SetDuplicates(dupIgnore);
        AllHosts.SetSorted(true);
        AllHosts.AddStrings(SntpHosts);
        AllHosts.AddStrings(DayTimeHosts);
        AllHosts.SetSorted(false);
    }
    // After this, BuildActiveList no longer seeds an empty list from AllHosts and goes to the
    // built-in fallback when mapping leaves nothing.
    FSntpHostsLoaded = FDayTimeHostsLoaded = FAllHostsLoaded = true;
}

void TSyncCfg::BeforeSave() {
    const TTimeServers &master = MasterTimeServers();
    // The stored name lists are rewritten from the active server lists, so changes to the active
    // lists reach the store only through this step.
    ServerListToHosts(master, ActiveSntpServers, SntpHosts);
    ServerListToHosts(master, ActiveDayTimeServers, DayTimeHosts);
}

void TSyncCfg::SetDefaults() {
    // Reads older keys from the owner's section, or from "Options" when there is no owner. Each
    // read falls back to the value already held, so a missing key changes nothing.
    const std::wstring section = Owner() ? Owner()->Section() : L"Options";
    UseProxy = AppIni->ReadBool(section, L"Time Sync Use proxy", UseProxy);
    WarnOnLargeInaccuracy = AppIni->ReadBool(section, L"Time Sync Warn 30", WarnOnLargeInaccuracy);
    SocksAuthentication = AppIni->ReadBool(section, L"Time Sync Auth", SocksAuthentication);
    AutoAdjust = AppIni->ReadBool(section, L"Time Sync Auto", AutoAdjust);
    ShowAnimation = AppIni->ReadBool(section, L"Show animation", ShowAnimation);
    OnceADay = AppIni->ReadBool(section, L"Time Sync Once", OnceADay);
    AutoAdjustPeriod =
        std::clamp(AppIni->ReadInteger(section, L"Time Sync Hours", AutoAdjustPeriod), 1, 24);
    SocksPort = AppIni->ReadInteger(section, L"Time Sync Port", SocksPort);
    // Records that a clear-text password came in, so TOrvCfg::Save can delete the old key once the
    // protected copy is stored.
    FClearPasswordImported = AppIni->ValueExists(section, OldPasswordIdent);
    FSocksPassword = AppIni->ReadString(section, OldPasswordIdent, FSocksPassword);
    SocksUser = AppIni->ReadString(section, L"Time Sync Username", SocksUser);
    SocksHost = AppIni->ReadString(section, L"Time Sync Host", SocksHost);
}

int TSyncCfg::GetUsableServerCount() {
    // With a local server, only its host counts: 1 when it is set, else 0.
    if (UseLocalServer) return HasLocalServerHost() ? 1 : 0;
    return GetActiveServers().Count();
}

void TSyncCfg::RefreshActiveServers() {
    const TTimeServers &master = MasterTimeServers();
    RefreshServerList(master, ActiveSntpServers);
    RefreshServerList(master, ActiveDayTimeServers);
}

std::wstring FormatCustomClockOffset(double offset) {
    // Zero gives no sign. Otherwise the sign is written and the magnitude is decoded as a fraction
    // of a day, dropping seconds; for example, -0.0625 gives "-01:30".
    if (offset == 0) return L"00:00";
    int hour = 0, min = 0, sec = 0, msec = 0;
    DecodeTime(std::fabs(offset), hour, min, sec, msec);
    return Format(L"%ls%02d:%02d", offset > 0 ? L"+" : L"-", hour, min);
}

std::wstring TSyncCfg::GetCustomClockOffsetText() const {
    return FormatCustomClockOffset(CustomClockOffset);
}

// ---------------------------------------------------------------------------------------------
// TAdvancedCfg

const TClassInfo &TAdvancedCfg::StaticClassInfo() {
    using C = TAdvancedCfg;
    static const TClassInfo info =
        TClassInfoBuilder<C>(L"TAdvancedCfg", TCommonCfgObject::StaticClassInfo())
            .Bool(L"CreateLog", &C::CreateLog, &C::CreateLog, false)
            .String(L"LogFileName", &C::LogFileName, &C::LogFileName)
            .DefaultFn([](const C &) { return DefaultLogFileName(); })
            .Bool(L"DeleteOlderEntries", &C::DeleteOlderEntries, &C::DeleteOlderEntries, true)
            .Integer(L"MaxFileSize", &C::MaxFileSize, &C::MaxFileSize, 200)
            .Integer(L"MaxEntriesAge", &C::MaxEntriesAge, &C::MaxEntriesAge, 30)
            .Bool(L"WriteOnErrorOnly", &C::WriteOnErrorOnly, &C::WriteOnErrorOnly, false)
            .Integer(L"TimeOut", &C::TimeOut, &C::TimeOut, 3)
            .Enum(L"TimeOutDuration", DurationInfo, &C::TimeOutDuration, &C::TimeOutDuration,
                  durSeconds)
            .Build();
    return info;
}

TAdvancedCfg::TAdvancedCfg(TCommonCfgManager *owner)
    : TCommonCfgObject(owner), LogFileName(DefaultLogFileName()) {}

std::wstring TAdvancedCfg::DefaultLogFileName() {
    try {
        // When the user data file cannot be resolved, the bare file name is used, which is
        // relative to the current directory.
        return GetUserDataFile(L"Orvix Log.txt", false);
    } catch (const std::exception &) {
        return L"Orvix Log.txt";
    }
}

void TAdvancedCfg::Assign(const TPersistent *source) {
    auto *s = dynamic_cast<const TAdvancedCfg *>(source);
    if (!s) {
        TCommonCfgObject::Assign(source);
        return;
    }
    AssignPublished(*s);
    // UserInteracted has no row, so it is copied by hand and never stored.
    UserInteracted = s->UserInteracted;
}

// ---------------------------------------------------------------------------------------------
// TOrvAppearanceCfg

const TClassInfo &TOrvAppearanceCfg::StaticClassInfo() {
    using C = TOrvAppearanceCfg;
    static const TClassInfo info =
        TClassInfoBuilder<C>(L"TOrvAppearanceCfg", TCommonCfgObject::StaticClassInfo())
            .Bool(L"ShowButtonImages", &C::ShowButtonImages, &C::ShowButtonImages, true)
            .Bool(L"TransparentHeader", &C::TransparentHeader, &C::TransparentHeader, true)
            .String(L"BackgroundImageFileName", &C::BackgroundImageFileName,
                    &C::BackgroundImageFileName)
            .DefaultFn([](const C &) { return DefaultBackgroundImageFileName(); })
            .Bool(L"UsePictureBackground", &C::UsePictureBackground, &C::UsePictureBackground,
                  false)
            .Enum(L"PictureDrawStyle", WallpaperDrawStyleInfo, &C::PictureDrawStyle,
                  &C::PictureDrawStyle, wdTile)
            .Integer(L"FontColor", &C::FontColor, &C::FontColor, DefaultFontColor)
            .Integer(L"FillColor", &C::FillColor, &C::FillColor, DefaultFillColor)
            .Build();
    return info;
}

TOrvAppearanceCfg::TOrvAppearanceCfg(TCommonCfgManager *owner)
    : TCommonCfgObject(owner), BackgroundImageFileName(DefaultBackgroundImageFileName()) {}

std::wstring TOrvAppearanceCfg::DefaultBackgroundImageFileName() {
    wchar_t folder[MAX_PATH] = L"";
    UINT n = GetWindowsDirectoryW(folder, MAX_PATH);
    // GetWindowsDirectoryW returns 0 on failure and the needed size when the buffer is too short,
    // so only a length of 1..MAX_PATH-1 is used. Otherwise C:\Windows is assumed.
    std::wstring windows = n > 0 && n < MAX_PATH ? std::wstring(folder, n) : L"C:\\Windows";
    return windows + L"\\Web\\Wallpaper\\Windows\\img0.jpg";
}

void TOrvAppearanceCfg::Assign(const TPersistent *source) {
    auto *s = dynamic_cast<const TOrvAppearanceCfg *>(source);
    if (!s) {
        TCommonCfgObject::Assign(source);
        return;
    }
    AssignPublished(*s);
}

// ---------------------------------------------------------------------------------------------
// TOrvCfg

const TClassInfo &TOrvCfg::StaticClassInfo() {
    using C = TOrvCfg;
    static const TClassInfo info =
        TClassInfoBuilder<C>(L"TOrvCfg", TCommonAppCfg::StaticClassInfo())
            .Bool(L"ShowTrayIcon", &C::ShowTrayIcon, &C::ShowTrayIcon, true)
            .Bool(L"ShowSplash", &C::ShowSplash, &C::ShowSplash, true)
            .Bool(L"AdjustOnStartupAndExit", &C::AdjustOnStartupAndExit, &C::AdjustOnStartupAndExit,
                  false)
            .Bool(L"WaitForSuccessfulAdjust", &C::WaitForSuccessfulAdjust,
                  &C::WaitForSuccessfulAdjust, true)
            .Object(SyncPrefix, Held(&C::Sync), AssignField(&C::Sync))
            .Object(L"Advanced", Held(&C::Advanced), AssignField(&C::Advanced))
            .Object(L"Appearance", Held(&C::Appearance), AssignField(&C::Appearance))
            .Build();
    return info;
}

// The sub-objects get this object as owner, so their SetDefaults read this section. The four
// globals then point at this instance.
TOrvCfg::TOrvCfg(std::wstring section)
    : TCommonAppCfg(std::move(section)), Sync(this), Advanced(this), Appearance(this) {
    OrvCfg = this;
    SyncCfg = &Sync;
    AdvancedCfg = &Advanced;
    OrvAppearanceCfg = &Appearance;
}

TOrvCfg::~TOrvCfg() {
    // Only the instance the globals point at clears them, so destroying an older instance leaves a
    // newer one's pointers in place.
    if (OrvCfg == this) {
        OrvCfg = nullptr;
        SyncCfg = nullptr;
        AdvancedCfg = nullptr;
        OrvAppearanceCfg = nullptr;
    }
}

bool TOrvCfg::CanLoad() {
    // Stored settings are read only when the layout mark exists.
    return AppIni->ValueExists(Section(), LayoutMarkIdent);
}

void TOrvCfg::NotLoaded() {
    // The mark is written only when it is absent or different, so an unchanged store is not
    // written.
    if (AppIni->ReadInteger(Section(), LayoutMarkIdent, 0) != CurrentLayout)
        AppIni->WriteInteger(Section(), LayoutMarkIdent, CurrentLayout);
}

void TOrvCfg::Save(const std::wstring &propName) {
    TCommonAppCfg::Save(propName);
    // There is nothing to do unless SetDefaults imported the clear password.
    if (!Sync.FClearPasswordImported) return;
    // The imported clear text goes once its protected copy is in the store.
    std::wstring stored =
        AppIni->ReadString(Section(), std::wstring(SyncPrefix) + L".SocksPassword", L"");
    // The old key is deleted only when the stored protected value decodes to the held password. A
    // save that did not write the password row keeps the key for a later save.
    if (UnprotectText(stored) == Sync.FSocksPassword) {
        AppIni->DeleteKey(Section(), OldPasswordIdent);
        Sync.FClearPasswordImported = false;
    }
}
