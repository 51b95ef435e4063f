/*
 * Keeps the known time servers as a stored collection and fills each server's response time from a
 * cache keyed by host name. The cache is read lazily from the application ini file and written
 * back when a value changes. MasterTimeServers holds the full list and builds the ping-time cache
 * and its text constants first. The free functions copy between that master list and selection
 * lists or host-name lists, matching by host name without regard to case. Loading prefers the
 * user's file and falls back to the shipped one; loading and saving errors are swallowed.
 */
#include "timesync/TimeServers.h"

#include "foundation/AppIni.h"
#include "foundation/CollectionFile.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguageConsts.h"
#include "timesync/DataFolders.h"

#include <windows.h>

namespace {

const wchar_t PingTimeSection[] = L"Time Servers Ping Time";
const wchar_t ServerListFileName[] = L"TimeSync.dat";
const wchar_t ServerListRootName[] = L"Data";

const wchar_t SDiffTimeOut[] = L"TimeSync.Diff.TimeOut=(timeout)";
const wchar_t SDiffNoProtocols[] = L"TimeSync.Diff.NoProtocols=(no protocols are supported)";

// Host names compare ignoring case in the user's locale.
int CompareHosts(const std::wstring &a, const std::wstring &b) {
    // CompareStringW's less, equal and greater results are shifted so that equal hosts give 0 and
    // the order reads like strcmp.
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                          static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

} // namespace

const TClassInfo &TTimeServer::StaticClassInfo() {
    // Built once on first use; new items default to SNTP on and DayTime off.
    static const TClassInfo info =
        TClassInfoBuilder<TTimeServer>(L"TTimeServer", TCollectionItem::StaticClassInfo())
            .String(L"Host", &TTimeServer::Host, &TTimeServer::SetHost)
            .String(L"Location", &TTimeServer::Location, &TTimeServer::SetLocation)
            .Bool(L"SupportSNTP", &TTimeServer::SupportSNTP, &TTimeServer::SetSupportSNTP, true)
            .Bool(L"SupportDayTime", &TTimeServer::SupportDayTime, &TTimeServer::SetSupportDayTime,
                  false)
            .Build();
    return info;
}

TTimeServer::TTimeServer(TCollection *collection) : TCollectionItem(collection) {}

void TTimeServer::Assign(const TPersistent *source) {
    // The ping time is not copied, since it lives in the shared cache under the host name.
    if (auto *server = dynamic_cast<const TTimeServer *>(source)) {
        FHost = server->FHost;
        FLocation = server->FLocation;
        FSupportDayTime = server->FSupportDayTime;
        FSupportSNTP = server->FSupportSNTP;
        return;
    }
    TCollectionItem::Assign(source);
}

int TTimeServer::GetPingTime() const {
    return TimeServersPingTime().GetPingTime(FHost);
}

void TTimeServer::SetPingTime(int value) {
    // A server with no host name has no cache entry, so nothing is stored for it.
    if (!FHost.empty()) TimeServersPingTime().SetPingTime(FHost, value);
}

std::wstring TTimeServer::GetPingTimeText() const {
    int ping = GetPingTime();
    if (ping == PingTimeNotMeasured) return {};
    if (ping == PingTimeTimedOut) return GetLocalizedText(SDiffTimeOut);
    return std::to_wstring(ping);
}

std::wstring TTimeServer::GetProtocolsText() const {
    if (FSupportSNTP && FSupportDayTime) return L"SNTP, DayTime";
    if (FSupportSNTP) return L"SNTP";
    if (FSupportDayTime) return L"DayTime";
    return GetLocalizedText(SDiffNoProtocols);
}

const TClassInfo &TTimeServers::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TTimeServers>(L"TTimeServers", TCollection::StaticClassInfo()).Build();
    return info;
}

// The static lambda runs once per process, however many collections are built.
TTimeServers::TTimeServers() : TCollection(ItemFactory<TTimeServer>()) {
    // Older files carried the response time in the item; it is read and dropped.
    static const bool registered = [] {
        RegisterIgnoredProperty(TTimeServer::StaticClassInfo(), L"PingTime");
        return true;
    }();
    (void)registered;
}

TTimeServer *TTimeServers::Add() {
    return static_cast<TTimeServer *>(TCollection::Add());
}

void TTimeServers::AddServer(TTimeServer *item) {
    // The item joins this collection by being attached to it, not by being copied.
    item->SetCollection(this);
}

TTimeServer *TTimeServers::FindByHost(const std::wstring &host) const {
    // A linear scan that returns the first host equal without regard to case.
    for (int i = 0; i < Count(); ++i)
        if (CompareHosts(GetItem(i)->Host(), host) == 0) return GetItem(i);
    return nullptr;
}

TTimeServer *TTimeServers::GetItem(int index) const {
    return static_cast<TTimeServer *>(Items(index));
}

// FItems stays sorted by CompareHosts, so a binary search works. On a miss, index is where the
// host belongs: with [a, c] and host b, low ends at 1.
bool TTimeServersPingTime::Find(const std::wstring &host, size_t &index) const {
    size_t low = 0, high = FItems.size();
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        int c = CompareHosts(FItems[mid].first, host);
        if (c == 0) {
            index = mid;
            return true;
        }
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    index = low;
    return false;
}

int TTimeServersPingTime::GetPingTime(const std::wstring &host) {
    size_t index;
    if (Find(host, index)) return FItems[index].second;
    // A miss reads the ini file once and caches the result, even the not-measured default, so
    // later calls for that host skip the file.
    int value = AppIni->ReadInteger(PingTimeSection, host, PingTimeNotMeasured);
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(index), {host, value});
    return value;
}

void TTimeServersPingTime::SetPingTime(const std::wstring &host, int value) {
    size_t index;
    if (Find(host, index)) {
        // An unchanged value skips the ini write.
        if (FItems[index].second == value) return;
        FItems[index].second = value;
    } else {
        FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(index), {host, value});
    }
    AppIni->WriteInteger(PingTimeSection, host, value);
}

TTimeServersPingTime &TimeServersPingTime() {
    static const bool registered = [] {
        RegisterLanguageConstants({
            L"TimeSync.LessThan50=Less than 1/50s (20ms)",
            L"TimeSync.LessThan20ms=< 20ms",
            L"TimeSync.LessThan10=Less than 1/10s (100ms)",
            L"TimeSync.LessThan10ms=< 100ms",
            L"TimeSync.Diff.Days=day(s)",
            L"TimeSync.Diff.Hours=hour(s)",
            L"TimeSync.Diff.Minutes=minute(s)",
            L"TimeSync.Diff.Seconds=second(s)",
            L"TimeSync.Diff.Ms=ms",
            SDiffTimeOut,
            SDiffNoProtocols,
        });
        return true;
    }();
    (void)registered;
    // Built only after the constants above are registered.
    static TTimeServersPingTime cache;
    return cache;
}

TTimeServers &MasterTimeServers() {
    static const bool registered = [] {
        TimeServersPingTime(); // the cache comes first
        RegisterLanguageConstants({L"TimeSync.DialupAny=(any)"});
        return true;
    }();
    (void)registered;
    static TTimeServers master;
    return master;
}

int PingTimeSortKey(int value) {
    // Negative sentinels sort after every measured time: -1 becomes 2147483646, while 150 stays
    // 150.
    return value < 0 ? value + 0x7FFFFFFF : value;
}

int ComparePingTimes(int a, int b) {
    return PingTimeSortKey(a) - PingTimeSortKey(b);
}

// Keeps only the hosts the master list still holds, in the list's order; EndUpdate runs on both
// the normal and the exception path.
void ServerListToHosts(const TTimeServers &master, const TTimeServers &list, TStrings &hosts) {
    hosts.BeginUpdate();
    try {
        hosts.Clear();
        for (int i = 0; i < list.Count(); ++i) {
            const std::wstring &host = list.GetItem(i)->Host();
            if (master.FindByHost(host)) hosts.Add(host);
        }
    } catch (...) {
        hosts.EndUpdate();
        throw;
    }
    hosts.EndUpdate();
}

void HostsToServerList(const TTimeServers &master, const TStrings &hosts, TTimeServers &list,
                       bool append) {
    list.BeginUpdate();
    try {
        if (!append) list.Clear();
        for (int i = 0; i < hosts.Count(); ++i)
            if (TTimeServer *server = master.FindByHost(hosts.Get(i))) list.Add()->Assign(server);
    } catch (...) {
        list.EndUpdate();
        throw;
    }
    list.EndUpdate();
}

void RefreshServerList(const TTimeServers &master, TTimeServers &list) {
    list.BeginUpdate();
    try {
        // Walks backwards so that Delete never shifts an item not yet visited.
        for (int i = list.Count() - 1; i >= 0; --i) {
            TTimeServer *item = list.GetItem(i);
            if (TTimeServer *server = master.FindByHost(item->Host()))
                item->Assign(server);
            else
                list.Delete(i);
        }
    } catch (...) {
        list.EndUpdate();
        throw;
    }
    list.EndUpdate();
}

void LoadTimeServerList(TTimeServers &master, const std::wstring &userFile,
                        const std::wstring &programFile) {
    // Clearing first means entries from an earlier load never mix with the new ones.
    master.Clear();
    if (FileExists(userFile)) {
        try {
            LoadCollectionFromFile(userFile, master);
            // A user file that loaded stops here; the shipped list is read only if this one is
            // missing or throws.
            return;
        } catch (const std::exception &) {
            // an unreadable copy of the user falls back to the shipped list
        }
    }
    try {
        LoadCollectionFromFile(programFile, master);
    } catch (const std::exception &) {
    }
}

void LoadTimeServerList() {
    LoadTimeServerList(MasterTimeServers(), GetUserDataFile(ServerListFileName, false),
                       GetCommonDataFile(ServerListFileName, false));
}

void SaveTimeServerList(const TTimeServers &master, const std::wstring &userFile) {
    try {
        // A save failure is ignored; the list in memory stays as it is.
        SaveCollectionToFile(userFile, master, ServerListRootName);
    } catch (const std::exception &) {
    }
}

void SaveTimeServerList() {
    try {
        // This also ignores failures while working out the user's file path.
        SaveTimeServerList(MasterTimeServers(), GetUserDataFile(ServerListFileName, true));
    } catch (const std::exception &) {
    }
}
