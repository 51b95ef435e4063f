/*
 * Checks the settings objects (TOrvCfg with its Sync, Advanced and Appearance parts) against the
 * store behind AppIni: their defaults, a full save and load, the import of an older value layout,
 * seeding from a system proxy, fallback of the active server lists, clamping of stored values, and
 * copying with Assign. The helpers read a property's stored text through TPropsStorage, walk
 * registry keys, and write values straight into the store so that a later Load finds them. Within
 * a test, a value must be written to the store before the TOrvCfg that loads it is created or
 * loaded. Constructing a TOrvCfg points the globals OrvCfg, SyncCfg, AdvancedCfg and
 * OrvAppearanceCfg at it and its parts.
 */
#include "support/SyncSettingsFixture.h"

#include "classlib/Handles.h"
#include "foundation/PropsStorage.h"
#include "timesync/DataFolders.h"
#include "timesync/ProtectedText.h"
#include "timesync/SystemProxy.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The stored text of a published property, as the settings store would get it.
std::wstring PropText(const TObject &object, const std::wstring &name) {
    // The lookup is by published name; an unknown name returns a marker text, so a misspelt case
    // fails as a mismatch instead of dereferencing null.
    const TPropInfo *prop = object.ClassInfo().Find(name);
    if (!prop) return L"<no such property>";
    TPropsStorage storage;
    // AObject is a non-const pointer, hence the cast; this helper only asks the storage for text.
    storage.AObject = const_cast<TObject *>(&object);
    // Comparing stored texts rather than raw fields also checks the conversion, for example an
    // enum showing as durHours or a bool as True.
    return storage.PropertyText(*prop);
}

// Every text value below a registry key, sub-keys included.
void CollectTexts(HKEY parent, const std::wstring &path, std::vector<std::wstring> &texts) {
    TRegKey key;
    // A key that cannot be opened adds nothing, which also ends the recursion on that branch.
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return;
    // Values are enumerated by index until RegEnumValueW fails; running out of items and any other
    // error both end the loop.
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // The first call passes no data buffer, so it only reports the type and the byte size;
        // nameLen is in and out and must start at the buffer's 256 characters.
        DWORD nameLen = 256, type = 0, size = 0;
        if (RegEnumValueW(key.Get(), i, name, &nameLen, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            break;
        // Value names are collected as well, so a secret stored as a name would also be found.
        texts.push_back(name);
        if (type == REG_SZ) {
            // One character beyond size/2 guarantees a terminating null even when the stored bytes
            // lack one: 12 bytes give a buffer of 7 characters.
            std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
            DWORD bytes = size;
            // The first call overwrote nameLen with the name's length, so it is reset before the
            // second call reads the data.
            nameLen = 256;
            RegEnumValueW(key.Get(), i, name, &nameLen, nullptr, nullptr,
                          reinterpret_cast<BYTE *>(value.data()), &bytes);
            // Building from c_str() cuts the text at the first null and drops the unused tail of
            // the buffer.
            texts.push_back(value.c_str());
        }
    }
    // Sub-keys are enumerated the same way after the values, each opened by a name relative to
    // this key.
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLen = 256;
        if (RegEnumKeyExW(key.Get(), i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        CollectTexts(key.Get(), name, texts);
    }
}

// Names only of the values directly under one key of HKEY_CURRENT_USER, without data or sub-keys;
// empty when the key cannot be opened.
std::vector<std::wstring> ValueNames(const std::wstring &keyPath) {
    std::vector<std::wstring> names;
    TRegKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLen = 256;
        if (RegEnumValueW(key.Get(), i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    return names;
}

// One expected stored text for the published property of that name.
struct TPropCase {
    const wchar_t *name;
    std::wstring text;
};

// A failure names the class and property, since one call checks many properties.
void ExpectTexts(const TObject &object, std::initializer_list<TPropCase> cases) {
    for (const auto &c : cases)
        EXPECT_EQ(PropText(object, c.name), c.text) << object.ClassName() << "." << c.name;
}

// Sets the stored settings of the current layout directly in the store.
void StoreCurrent(std::initializer_list<std::pair<const wchar_t *, const wchar_t *>> values) {
    // The layout mark tells Load that the values are in the current layout, so it reads the Sync.*
    // idents instead of importing the older Time Sync values; the import test shows that deleting
    // the mark makes the import run again.
    AppIni->WriteInteger(L"Options", L"Settings Layout", 2);
    // Values go in as text, so Load parses them exactly as it would a saved value.
    for (const auto &[ident, value] : values)
        AppIni->WriteString(L"Options", ident, value);
}

// Writes a list in the form the host lists use: a Count and then Item0 up to Item(Count-1); an
// empty list writes Count 0 and no items.
void StoreList(const std::wstring &section, std::initializer_list<const wchar_t *> items) {
    AppIni->WriteString(section, L"Count", IntToStr(static_cast<long long>(items.size())));
    int i = 0;
    for (const wchar_t *item : items)
        AppIni->WriteString(section, L"Item" + IntToStr(i++), item);
}

} // namespace

// A new object carries every declared default, so saving it writes only the layout mark and the
// host lists.
TEST_F(SyncSettings, DefaultsAndAFreshSaveLeavesOnlyTheLists) {
    TOrvCfg cfg;
    // Creating the object points the globals at it and its parts.
    EXPECT_EQ(OrvCfg, &cfg);
    EXPECT_EQ(SyncCfg, &cfg.Sync);
    EXPECT_EQ(AdvancedCfg, &cfg.Advanced);
    EXPECT_EQ(OrvAppearanceCfg, &cfg.Appearance);
    EXPECT_EQ(cfg.Section(), L"Options");

    ExpectTexts(cfg, {{L"ShowTrayIcon", L"True"},
                      {L"ShowSplash", L"True"},
                      {L"AdjustOnStartupAndExit", L"False"},
                      {L"WaitForSuccessfulAdjust", L"True"}});
    // LocalServerPing starts at -1 and CustomClockOffset at 0.
    ExpectTexts(cfg.Sync, {{L"UseSntp", L"True"},
                           {L"UseLocalServer", L"False"},
                           {L"LocalServerHost", L""},
                           {L"LocalServerPort", L"13"},
                           {L"LocalServerPing", L"-1"},
                           {L"UseProxy", L"False"},
                           {L"SocksPort", L"1080"},
                           {L"SocksAuthentication", L"False"},
                           {L"SocksUser", L""},
                           {L"SocksPassword", L""},
                           {L"WebProxyPort", L"80"},
                           {L"AutoAdjust", L"False"},
                           {L"OnceADay", L"False"},
                           {L"AutoAdjustPeriod", L"1"},
                           {L"AutoAdjustPeriodUnit", L"durHours"},
                           {L"AdjustOnStartup", L"False"},
                           {L"WarnOnLargeInaccuracy", L"True"},
                           {L"WarnThreshold", L"30"},
                           {L"WarnThresholdUnit", L"durMinutes"},
                           {L"ShowAnimation", L"True"},
                           {L"ShowBalloon", L"True"},
                           {L"BalloonOnSuccess", L"True"},
                           {L"BalloonOnNoAdjustment", L"True"},
                           {L"BalloonOnError", L"True"},
                           {L"CheckDialup", L"False"},
                           {L"DialupMode", L"0"},
                           {L"DialupEntry", L""},
                           {L"KeepTryingInterval", L"5"},
                           {L"DialTries", L"10"},
                           {L"RedialAfter", L"60"},
                           {L"HangUpAfterSync", L"False"},
                           {L"ActAsServer", L"False"},
                           {L"ServerPort", L"13"},
                           {L"AllowedIPs", L"127.0.0.1, 10.*.*.*, 192.168.*.*"},
                           {L"LogServerAccess", L"True"},
                           {L"CustomClockOffset", L"0"}});
    ExpectTexts(cfg.Advanced, {{L"CreateLog", L"False"},
                               {L"DeleteOlderEntries", L"True"},
                               {L"MaxFileSize", L"200"},
                               {L"MaxEntriesAge", L"30"},
                               {L"WriteOnErrorOnly", L"False"},
                               {L"TimeOut", L"3"},
                               {L"TimeOutDuration", L"durSeconds"}});
    // The log file name is compared with the user data path rather than through the property
    // table.
    EXPECT_EQ(cfg.Advanced.LogFileName, GetUserDataFile(L"Orvix Log.txt", false));
    EXPECT_FALSE(cfg.Advanced.UserInteracted);
    // The colours are 0xFF000000 combined with a system colour index and stored as a signed int:
    // COLOR_WINDOWTEXT is 8, giving -16777208.
    ExpectTexts(cfg.Appearance, {{L"ShowButtonImages", L"True"},
                                 {L"TransparentHeader", L"True"},
                                 {L"UsePictureBackground", L"False"},
                                 {L"PictureDrawStyle", L"wdTile"},
                                 {L"FontColor", IntToStr(int(0xFF000000u | COLOR_WINDOWTEXT))},
                                 {L"FillColor", IntToStr(int(0xFF000000u | COLOR_BTNFACE))}});
    // Only a path fragment is checked, since the rest of the default depends on the machine.
    EXPECT_NE(cfg.Appearance.BackgroundImageFileName.find(L"\\Web\\Wallpaper\\"),
              std::wstring::npos);

    // Without stored lists every list holds the built-in hosts.
    EXPECT_EQ(HostsOf(cfg.Sync.ActiveSntpServers),
              (std::vector<std::wstring>{L"time.nist.gov", L"ptbtime1.ptb.de", L"ntp1.npl.co.uk"}));
    EXPECT_EQ(HostsOf(cfg.Sync.ActiveDayTimeServers),
              (std::vector<std::wstring>{L"time.nist.gov", L"time-a-wwv.nist.gov",
                                         L"time-a-b.nist.gov"}));
    // Sorted in the user's locale, which weighs hyphens lightly.
    EXPECT_EQ(LinesOf(cfg.Sync.AllHosts),
              (std::vector<std::wstring>{L"ntp1.npl.co.uk", L"ptbtime1.ptb.de", L"time.nist.gov",
                                         L"time-a-b.nist.gov", L"time-a-wwv.nist.gov"}));
    // With UseSntp on and no local server in use, the count equals the three active SNTP hosts.
    EXPECT_EQ(cfg.Sync.GetUsableServerCount(), 3);

    // Every declared default equals the value the objects start with: a save writes nothing
    // but the layout mark (the host lists go to their own sections).
    cfg.Save();
    // Exactly one value name under Options shows that no property differed from its default.
    EXPECT_EQ(ValueNames(L"Software" + FKey + L"\\Options"),
              std::vector<std::wstring>{L"Settings Layout"});
    // The SNTP host list is saved in its own section with its three built-in items.
    EXPECT_EQ(AppIni->ReadString(L"Options.Sync.SntpHosts", L"Count", L""), L"3");
}

// Every setting is given a value other than its default, saved, and read back by a second object;
// both must give the same stored texts.
TEST_F(SyncSettings, WholeConfigurationRoundTripsThroughTheRegistry) {
    TOrvCfg saved;
    saved.ShowTrayIcon = false;
    saved.ShowSplash = false;
    saved.AdjustOnStartupAndExit = true;
    saved.WaitForSuccessfulAdjust = false;
    TSyncCfg &s = saved.Sync;
    s.UseSntp = false;
    s.UseLocalServer = true;
    // The host is set before the ping because setting a new host resets the ping to
    // PingTimeNotMeasured.
    s.SetLocalServerHost(L"lan.example");
    s.LocalServerPort = 1313;
    s.LocalServerPing = 12;
    s.UseProxy = true;
    s.SocksHost = L"socks.example";
    s.SocksPort = 1081;
    s.SocksAuthentication = true;
    s.SocksUser = L"user";
    // Quotes, a semicolon, a space and a non-ASCII letter exercise how the protected text is
    // stored.
    s.SetSocksPassword(L"p\u00e4ss 'w\"rd;");
    s.WebProxyHost = L"web.example";
    s.WebProxyPort = 8080;
    s.AutoAdjust = true;
    s.OnceADay = true;
    s.AutoAdjustPeriod = 12;
    s.AutoAdjustPeriodUnit = durMinutes;
    s.AdjustOnStartup = true;
    s.WarnOnLargeInaccuracy = false;
    s.WarnThreshold = 5;
    s.WarnThresholdUnit = durSeconds;
    s.ShowAnimation = false;
    s.ShowBalloon = false;
    s.BalloonOnSuccess = false;
    s.BalloonOnNoAdjustment = false;
    s.BalloonOnError = false;
    s.CheckDialup = true;
    s.DialupMode = 2;
    s.DialupEntry = L"Modem";
    s.KeepTryingInterval = 7;
    s.DialTries = 3;
    s.RedialAfter = 30;
    s.HangUpAfterSync = true;
    s.ActAsServer = true;
    s.ServerPort = 1314;
    s.AllowedIPs = L""; // differs from the default: an empty list must stay empty
    s.LogServerAccess = false;
    // The offset is in days: -30/1440 is minus thirty minutes, read back as -00:30.
    s.StoreCustomClockOffset(-30.0 / 1440);
    // The stored host lists are set directly, and AfterLoad is run on them as after a load, before
    // saving.
    SetLines(s.SntpHosts, {L"sntp.example", L"ptbtime1.ptb.de"});
    SetLines(s.DayTimeHosts, {L"daytime.example"});
    s.AfterLoad();
    TAdvancedCfg &a = saved.Advanced;
    a.CreateLog = true;
    a.LogFileName = L"C:\\Logs\\sync.txt";
    a.DeleteOlderEntries = false;
    a.MaxFileSize = 1000;
    a.MaxEntriesAge = 7;
    a.WriteOnErrorOnly = true;
    a.TimeOut = 500;
    a.TimeOutDuration = durMilliseconds;
    TOrvAppearanceCfg &p = saved.Appearance;
    p.ShowButtonImages = false;
    p.TransparentHeader = false;
    p.BackgroundImageFileName = L"C:\\Pictures\\back.bmp";
    p.UsePictureBackground = true;
    p.PictureDrawStyle = wdStretch;
    p.FontColor = 0x123456;
    p.FillColor = 0;
    saved.Save();

    TOrvCfg loaded;
    // The layout mark written by the save makes this a load of the current layout, which Loaded()
    // reports.
    loaded.Load();
    ASSERT_TRUE(loaded.Loaded());
    const std::pair<const TObject *, const TObject *> objects[] = {
        {&saved, &loaded},
        {&saved.Sync, &loaded.Sync},
        {&saved.Advanced, &loaded.Advanced},
        {&saved.Appearance, &loaded.Appearance}};
    for (const auto &[before, after] : objects) {
        // Class-typed properties hold sub-objects rather than values and are compared as their own
        // pairs.
        TPropInfoList props(*before, tkProperties & ~KindBit(tkClass));
        for (int i = 0; i < props.Count(); ++i) {
            const std::wstring &name = props.Items(i).Name;
            // The password is compared by its clear value below, not by its stored text.
            if (name != L"SocksPassword") {
                EXPECT_EQ(PropText(*after, name), PropText(*before, name))
                    << before->ClassName() << "." << name;
            }
        }
    }
    EXPECT_EQ(loaded.Sync.SocksPassword(), L"p\u00e4ss 'w\"rd;");
    EXPECT_EQ(HostsOf(loaded.Sync.ActiveSntpServers),
              (std::vector<std::wstring>{L"sntp.example", L"ptbtime1.ptb.de"}));
    EXPECT_EQ(HostsOf(loaded.Sync.ActiveDayTimeServers),
              std::vector<std::wstring>{L"daytime.example"});
    EXPECT_EQ(loaded.Sync.GetCustomClockOffsetText(), L"-00:30");

    // The password is nowhere in the store as clear text.
    std::vector<std::wstring> texts;
    // Every value under the program's key is gathered, sub-keys included.
    CollectTexts(HKEY_CURRENT_USER, L"Software" + FKey, texts);
    // A non-empty list makes sure the search below actually ran over something.
    ASSERT_FALSE(texts.empty());
    for (const auto &t : texts)
        EXPECT_EQ(t.find(L"ss 'w"), std::wstring::npos) << t;
}

// Only values of the older layout are written, with no layout mark, so Load imports them.
TEST_F(SyncSettings, OlderLayoutIsImportedOnceAndItsClearPasswordRemoved) {
    AppIni->WriteBool(L"Options", L"Time Sync Use proxy", true);
    AppIni->WriteBool(L"Options", L"Time Sync Warn 30", false);
    AppIni->WriteBool(L"Options", L"Time Sync Auth", true);
    AppIni->WriteInteger(L"Options", L"Time Sync Auto", 1); // a DWORD reads as well
    AppIni->WriteBool(L"Options", L"Show animation", false);
    AppIni->WriteBool(L"Options", L"Time Sync Once", true);
    // Thirty hours lies outside 1..24 and is read as 24.
    AppIni->WriteInteger(L"Options", L"Time Sync Hours", 30);
    AppIni->WriteInteger(L"Options", L"Time Sync Port", 1090);
    AppIni->WriteString(L"Options", L"Time Sync Password", L"old secret");
    AppIni->WriteString(L"Options", L"Time Sync Username", L"olduser");
    AppIni->WriteString(L"Options", L"Time Sync Host", L"oldsocks");

    {
        TOrvCfg cfg;
        cfg.Load();
        // An imported configuration does not count as loaded.
        EXPECT_FALSE(cfg.Loaded());
        const TSyncCfg &s = cfg.Sync;
        EXPECT_TRUE(s.UseProxy);
        EXPECT_FALSE(s.WarnOnLargeInaccuracy);
        EXPECT_TRUE(s.SocksAuthentication);
        EXPECT_TRUE(s.AutoAdjust);
        EXPECT_FALSE(s.ShowAnimation);
        EXPECT_TRUE(s.OnceADay);
        EXPECT_EQ(s.AutoAdjustPeriod, 24);
        EXPECT_EQ(s.SocksPort, 1090);
        EXPECT_EQ(s.SocksPassword(), L"old secret");
        EXPECT_EQ(s.SocksUser, L"olduser");
        EXPECT_EQ(s.SocksHost, L"oldsocks");

        // Stored at once in the current layout; the clear text is gone, the rest is kept.
        EXPECT_FALSE(AppIni->ValueExists(L"Options", L"Time Sync Password"));
        // The imported password is saved in protected form: the clear text is absent, yet
        // UnprotectText returns it.
        std::wstring stored = AppIni->ReadString(L"Options", L"Sync.SocksPassword", L"");
        EXPECT_EQ(stored.find(L"old secret"), std::wstring::npos);
        EXPECT_EQ(UnprotectText(stored), L"old secret");
        EXPECT_EQ(AppIni->ReadString(L"Options", L"Sync.SocksHost", L""), L"oldsocks");
        // Old values other than the password stay in the store.
        EXPECT_TRUE(AppIni->ValueExists(L"Options", L"Time Sync Host"));
        // Changing the host and saving shows whether a second load imports the old host again.
        cfg.Sync.SocksHost = L"newsocks";
        cfg.Save();
    }
    {
        TOrvCfg cfg;
        cfg.Load();
        // The save wrote the layout mark, so this load reads the current layout.
        EXPECT_TRUE(cfg.Loaded());
        EXPECT_EQ(cfg.Sync.SocksHost, L"newsocks"); // not imported again
        EXPECT_EQ(cfg.Sync.SocksPassword(), L"old secret");
    }
    // Without the current layout the import runs again; the old period is kept in 1..24.
    AppIni->DeleteKey(L"Options", L"Settings Layout");
    AppIni->WriteInteger(L"Options", L"Time Sync Hours", 0);
    TOrvCfg cfg;
    cfg.Load();
    EXPECT_EQ(cfg.Sync.AutoAdjustPeriod, 1);
    EXPECT_EQ(cfg.Sync.SocksHost, L"oldsocks");
}

// ApplySystemProxy takes the http and socks entries of a proxy list as hosts and ports; a missing
// port gives 80 or 1080, and an entry without a protocol counts for http only.
TEST_F(SyncSettings, SystemProxySeedsTheProxyDefaults) {
    struct Case {
        const wchar_t *list;
        const wchar_t *webHost;
        int webPort;
        const wchar_t *socksHost;
        int socksPort;
    } cases[] = {
        {L"http=proxy1:8080;socks=sock1:1080", L"proxy1", 8080, L"sock1", 1080},
        {L"http=proxy1:8081;socks=sock1:1081", L"proxy1", 8081, L"sock1", 1081},
        {L"proxy2:3128", L"proxy2", 3128, L"", 1080},
        {L"http=proxy3;socks=sock3", L"proxy3", 80, L"sock3", 1080},
        {L"", L"", 80, L"", 1080},
    };
    for (const auto &c : cases) {
        TOrvCfg cfg;
        // Both flags are set against their defaults and both hosts are cleared beforehand, so the
        // checks below show what ApplySystemProxy itself sets.
        cfg.Sync.UseProxy = true;
        cfg.Sync.UseSntp = false;
        cfg.Sync.WebProxyHost.clear();
        cfg.Sync.SocksHost.clear();
        // For "proxy2:3128" the http lookup gives proxy2:3128 while the socks lookup gives
        // nothing, so the socks host stays empty at port 1080.
        cfg.Sync.ApplySystemProxy(GetProxyFromList(c.list, ppHttp),
                                  GetProxyFromList(c.list, ppSocks));
        EXPECT_EQ(cfg.Sync.WebProxyHost, c.webHost) << c.list;
        EXPECT_EQ(cfg.Sync.WebProxyPort, c.webPort) << c.list;
        EXPECT_EQ(cfg.Sync.SocksHost, c.socksHost) << c.list;
        EXPECT_EQ(cfg.Sync.SocksPort, c.socksPort) << c.list;
        // In every case UseProxy ends false and UseSntp true, whatever they were before.
        EXPECT_FALSE(cfg.Sync.UseProxy) << c.list;
        EXPECT_TRUE(cfg.Sync.UseSntp) << c.list;
    }
}

// A host stays in an active list only when the master list knows it and it offers that list's
// protocol; when none remains, the built-in hosts are used.
TEST_F(SyncSettings, ActiveListsFallBackToTheBuiltInHosts) {
    struct Case {
        std::initializer_list<const wchar_t *> sntp, dayTime;
        std::vector<std::wstring> activeSntp, activeDayTime;
    } cases[] = {
        // Hosts without the protocol or unknown to the master list leave nothing: built-ins.
        {{L"daytime.example", L"gone.example"},
         {L"sntp.example"},
         {L"time.nist.gov", L"ptbtime1.ptb.de", L"ntp1.npl.co.uk"},
         {L"time.nist.gov", L"time-a-wwv.nist.gov", L"time-a-b.nist.gov"}},
        // Usable hosts stay, in their order; the others are dropped.
        {{L"gone.example", L"sntp.example", L"daytime.example", L"TIME.NIST.GOV"},
         {L"daytime.example", L"sntp.example"},
         {L"sntp.example", L"time.nist.gov"},
         {L"daytime.example"}},
    };
    for (const auto &c : cases) {
        // Both sections are erased so that a list from the previous case cannot remain.
        AppIni->EraseSection(L"Options.Sync.SntpHosts");
        AppIni->EraseSection(L"Options.Sync.DayTimeHosts");
        // Only the layout mark is written, so Load reads the lists as current settings.
        StoreCurrent({});
        StoreList(L"Options.Sync.SntpHosts", c.sntp);
        StoreList(L"Options.Sync.DayTimeHosts", c.dayTime);
        TOrvCfg cfg;
        cfg.Load();
        // In the second case TIME.NIST.GOV is matched without regard to case and comes back as
        // time.nist.gov.
        EXPECT_EQ(HostsOf(cfg.Sync.ActiveSntpServers), c.activeSntp);
        EXPECT_EQ(HostsOf(cfg.Sync.ActiveDayTimeServers), c.activeDayTime);
        // With SNTP off, GetActiveServers hands out the daytime list itself, not a copy.
        cfg.Sync.UseSntp = false;
        EXPECT_EQ(&cfg.Sync.GetActiveServers(), &cfg.Sync.ActiveDayTimeServers);
        // Saving keeps only hosts the master list knows.
        cfg.Save();
        // The saved SNTP list has as many items as the active list: 3 built-ins in the first case,
        // 2 in the second.
        EXPECT_EQ(AppIni->ReadString(L"Options.Sync.SntpHosts", L"Count", L""),
                  IntToStr(static_cast<long long>(c.activeSntp.size())));
    }

    // An empty master list knows no built-in host either: nothing is usable.
    MasterTimeServers().Clear();
    TOrvCfg empty;
    EXPECT_EQ(empty.Sync.ActiveSntpServers.Count(), 0);
    EXPECT_EQ(empty.Sync.GetUsableServerCount(), 0);
}

// Loaded values outside the ranges the settings allow are brought back into them; units past days
// turn into days and milliseconds into seconds.
TEST_F(SyncSettings, StoredValuesOutsideTheEditableRangesAreClamped) {
    struct Case {
        const wchar_t *offset, *period, *unit;
        const wchar_t *offsetText, *periodText, *unitText;
    } cases[] = {
        {L"0.0625", L"12", L"durMinutes", L"0.0625", L"12", L"durMinutes"},
        {L"5", L"100", L"durHours", L"0.999305555555556", L"99", L"durHours"},
        {L"-3.5", L"0", L"durDays", L"-0.999305555555556", L"1", L"durDays"},
        {L"-1", L"-5", L"durSeconds", L"-0.999305555555556", L"1", L"durSeconds"},
        {L"0.99999", L"2", L"durWeeks", L"0.999305555555556", L"14", L"durDays"},
        {L"0", L"20", L"durWeeks", L"0", L"99", L"durDays"},
        {L"0", L"1500", L"durMilliseconds", L"0", L"2", L"durSeconds"},
    };
    // Case traces: an offset of 5 days is cut to 1439/1440 day (0.999305555555556, 23:59), and
    // -3.5 to its negative; a period of 100 becomes 99 and 0 or -5 become 1; 2 weeks become 14
    // days, 20 weeks (140 days) become 99 days, and 1500 ms become 2 seconds.
    for (const auto &c : cases) {
        StoreCurrent({{L"Sync.CustomClockOffset", c.offset},
                      {L"Sync.AutoAdjustPeriod", c.period},
                      {L"Sync.AutoAdjustPeriodUnit", c.unit}});
        TOrvCfg cfg;
        cfg.Load();
        ExpectTexts(cfg.Sync, {{L"CustomClockOffset", c.offsetText},
                               {L"AutoAdjustPeriod", c.periodText},
                               {L"AutoAdjustPeriodUnit", c.unitText}});
        // Whatever was stored, the loaded offset rounds to at most 1439 minutes either way, less
        // than a day.
        EXPECT_LE(std::abs(std::lround(cfg.Sync.CustomClockOffset * 1440)), 1439) << c.offset;
    }
}

TEST_F(SyncSettings, OffsetTextServerCountAndLocalServer) {
    TOrvCfg cfg;
    TSyncCfg &s = cfg.Sync;
    struct Case {
        double offset;
        const wchar_t *text;
    } cases[] = {
        {1.5 / 24, L"+01:30"},      {-30.0 / 1440, L"-00:30"}, {0, L"00:00"},
        {1439.0 / 1440, L"+23:59"}, {-1.0 / 1440, L"-00:01"},
    };
    // The offset text is signed hours and minutes, with no sign for zero: 1.5/24 day reads +01:30.
    for (const auto &c : cases) {
        s.StoreCustomClockOffset(c.offset);
        EXPECT_EQ(s.GetCustomClockOffsetText(), c.text) << c.offset;
    }

    // Setting the host it already has (empty here) keeps the measured ping.
    s.LocalServerPing = 20;
    s.SetLocalServerHost(L"");
    EXPECT_EQ(s.LocalServerPing, 20);
    s.UseLocalServer = true;
    EXPECT_FALSE(s.HasLocalServerHost());
    // With the local server chosen but no host, nothing is usable; the active list is not counted
    // instead.
    EXPECT_EQ(s.GetUsableServerCount(), 0); // the active list does not count
    s.SetLocalServerHost(L"lan.example");
    // A different host drops the ping measured for the previous one.
    EXPECT_EQ(s.LocalServerPing, PingTimeNotMeasured);
    EXPECT_EQ(s.GetUsableServerCount(), 1);
    s.LocalServerPing = 15;
    // The same host again keeps the ping.
    s.SetLocalServerHost(L"lan.example");
    EXPECT_EQ(s.LocalServerPing, 15);

    // A copy takes the settings and the active lists, not the stored host lists.
    TOrvCfg other;
    SetLines(other.Sync.SntpHosts, {L"keep.example"});
    // Removing the first active host makes the source's active list differ from a freshly built
    // one, so the comparison below shows it was copied.
    s.ActiveSntpServers.Delete(0);
    other.Sync.Assign(&s);
    EXPECT_EQ(other.Sync.LocalServerHost(), L"lan.example");
    EXPECT_EQ(other.Sync.LocalServerPing, 15);
    EXPECT_TRUE(other.Sync.UseLocalServer);
    EXPECT_EQ(HostsOf(other.Sync.ActiveSntpServers), HostsOf(s.ActiveSntpServers));
    // The target keeps its own stored host list.
    EXPECT_EQ(LinesOf(other.Sync.SntpHosts), std::vector<std::wstring>{L"keep.example"});

    // Refreshing follows the master list.
    MasterTimeServers().Delete(1); // ptbtime1.ptb.de
    // After the deletion above the active list was ptbtime1.ptb.de and ntp1.npl.co.uk; with the
    // first gone from the master list, refreshing keeps only the second.
    other.Sync.RefreshActiveServers();
    EXPECT_EQ(HostsOf(other.Sync.ActiveSntpServers), std::vector<std::wstring>{L"ntp1.npl.co.uk"});
}

// A copy takes every setting of the tables, each changed from what the target holds, and what
// is held beside them: the password as it is, whether the user interacted, the tray icon.
TEST_F(SyncSettings, ACopyTakesEverySettingOfTheTablesAndWhatIsHeldBesideThem) {
    TOrvCfg source, target;
    // Each published property is moved off its current value: a plain ordinal by 7, an enum to its
    // next name with the highest wrapping to the lowest, a float by a quarter of an hour in days,
    // a string by a suffix.
    auto change = [](TObject &object) {
        for (const TPropInfo &prop : object.ClassInfo().Properties()) {
            // The password is set by its own setter below.
            if (prop.Name == L"SocksPassword") continue;
            if (prop.GetOrd && prop.SetOrd) {
                const long long value = prop.GetOrd(object);
                const TEnumInfo *names = prop.EnumInfo;
                prop.SetOrd(object, !names                  ? value + 7
                                    : value < names->High() ? value + 1
                                                            : names->Low);
            } else if (prop.GetFloat && prop.SetFloat) {
                prop.SetFloat(object, prop.GetFloat(object) + 0.25 / 24);
            } else if (prop.GetStr && prop.SetStr) {
                prop.SetStr(object, prop.GetStr(object) + L"-copied");
            }
        }
    };
    // The component serves only as a distinct pointer to see whether TrayIcon is copied.
    TComponent trayIcon(nullptr);
    TObject *const parts[][2] = {{&source.Sync, &target.Sync},
                                 {&source.Advanced, &target.Advanced},
                                 {&source.Appearance, &target.Appearance}};
    // Only the source objects are changed, so every compared property differs between source and
    // target before the copy.
    for (const auto &part : parts)
        change(*part[0]);
    source.Sync.SetSocksPassword(L"held secret");
    source.Sync.TrayIcon = &trayIcon;
    source.Advanced.UserInteracted = true;

    // Each part is assigned on its own; the top-level object is not copied.
    target.Sync.Assign(&source.Sync);
    target.Advanced.Assign(&source.Advanced);
    target.Appearance.Assign(&source.Appearance);
    for (const auto &part : parts)
        for (const TPropInfo &prop : part[0]->ClassInfo().Properties()) {
            // Class-typed properties and the password are checked separately.
            if (prop.Kind == tkClass || prop.Name == L"SocksPassword") continue;
            EXPECT_EQ(PropText(*part[1], prop.Name), PropText(*part[0], prop.Name))
                << part[0]->ClassName() << "." << prop.Name;
        }
    // The password, the tray icon and UserInteracted are held outside the property tables, yet the
    // copy takes them too.
    EXPECT_EQ(target.Sync.SocksPassword(), L"held secret");
    EXPECT_EQ(target.Sync.TrayIcon, &trayIcon);
    EXPECT_TRUE(target.Advanced.UserInteracted);
}
