// Time servers: the master list read from "TimeSync.dat", the lists that copy its items, and
// the response times kept per host apart from the items, so that every list shows the same.
#pragma once

#include "classlib/Collection.h"
#include "classlib/StringList.h"

#include <string>
#include <utility>
#include <vector>

// Response times: milliseconds, or one of these.
constexpr int PingTimeNotMeasured = -1;
constexpr int PingTimeTimedOut = -2;

class TTimeServer : public TCollectionItem {
    DECLARE_CLASS_INFO
public:
    explicit TTimeServer(TCollection *collection);

    void Assign(const TPersistent *source) override;

    const std::wstring &Host() const { return FHost; }
    void SetHost(const std::wstring &value) { FHost = value; }
    const std::wstring &Location() const { return FLocation; }
    void SetLocation(const std::wstring &value) { FLocation = value; }
    bool SupportSNTP() const { return FSupportSNTP; }
    void SetSupportSNTP(bool value) { FSupportSNTP = value; }
    bool SupportDayTime() const { return FSupportDayTime; }
    void SetSupportDayTime(bool value) { FSupportDayTime = value; }

    // The cached response time of Host; setting it for an empty host does nothing.
    int GetPingTime() const;
    void SetPingTime(int value);
    std::wstring GetPingTimeText() const;
    std::wstring GetProtocolsText() const;

private:
    std::wstring FHost;
    std::wstring FLocation;
    bool FSupportSNTP = true;
    bool FSupportDayTime = false;
};

class TTimeServers : public TCollection {
    DECLARE_CLASS_INFO
public:
    TTimeServers();

    TTimeServer *Add();
    // Moves item from its collection to the end of this one.
    void AddServer(TTimeServer *item);
    // The first item whose host equals Host ignoring case, or none.
    TTimeServer *FindByHost(const std::wstring &host) const;
    TTimeServer *GetItem(int index) const;

    // A run holds the list while it works on it.
    bool IsInUse() const { return FInUse > 0; }
    void BeginUse() { ++FInUse; }
    void EndUse() { --FInUse; }

private:
    int FInUse = 0;
};

// Host names in ascending order (ignoring case), each with its response time; a cache in front
// of the settings section "Time Servers Ping Time".
class TTimeServersPingTime {
public:
    int GetPingTime(const std::wstring &host);
    // Writes through to the store, unless the cache already holds the value.
    void SetPingTime(const std::wstring &host, int value);
    // Forgets what was read, so that the next look-ups ask the store again.
    void Clear() { FItems.clear(); }

private:
    bool Find(const std::wstring &host, size_t &index) const;
    std::vector<std::pair<std::wstring, int>> FItems;
};

// The process-wide cache and master list, created on first use; the first use registers the
// unit's language constants.
TTimeServersPingTime &TimeServersPingTime();
TTimeServers &MasterTimeServers();

// Measured times ascending, then time-outs, then hosts not measured yet.
int PingTimeSortKey(int value);
int ComparePingTimes(int a, int b);

// The hosts of List's items in list order, leaving out hosts that Master does not have.
void ServerListToHosts(const TTimeServers &master, const TTimeServers &list, TStrings &hosts);
// Copies of the master items of the hosts, in their order; unknown hosts are skipped.
void HostsToServerList(const TTimeServers &master, const TStrings &hosts, TTimeServers &list,
                       bool append);
// Items take the master's current values; items whose host the master lost are removed.
void RefreshServerList(const TTimeServers &master, TTimeServers &list);

// The per-user file, else (also when it cannot be read) the one beside the program.
void LoadTimeServerList();
void LoadTimeServerList(TTimeServers &master, const std::wstring &userFile,
                        const std::wstring &programFile);
// Writes the master list to the per-user file; errors leave the previous file.
void SaveTimeServerList();
void SaveTimeServerList(const TTimeServers &master, const std::wstring &userFile);
