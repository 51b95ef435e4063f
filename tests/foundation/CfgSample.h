// Settings classes with one property of every kind, shared by the configuration tests.
#pragma once

#include "classlib/Collection.h"
#include "classlib/StringList.h"
#include "foundation/CfgObjects.h"
#include "foundation/PropsStorage.h"

#include <map>
#include <optional>

enum TUnit { durSeconds, durMinutes, durHours };
enum TOpt { oA, oB, oC };
extern const TEnumInfo UnitInfo;
extern const TEnumInfo OptInfo;

// Collection item made by TServers; Port starts at 123, the same value its class info gives as the
// default.
class TServer : public TCollectionItem {
    DECLARE_CLASS_INFO
    using TCollectionItem::TCollectionItem;
    std::wstring Host;
    int Port = 123;
};

class TServers : public TCollection {
public:
    // The factory makes the collection create TServer items, which is what lets Item use
    // static_cast.
    TServers() : TCollection(ItemFactory<TServer>()) {}
    TServer *Item(int i) const { return static_cast<TServer *>(Items(i)); }
};

class TAdvanced : public TCommonCfgObject {
    DECLARE_CLASS_INFO
    using TCommonCfgObject::TCommonCfgObject;
    bool CreateLog = false;
    std::wstring LogFileName = DefaultLogFile();
    TStringList Extra;
    // Counters that the lifecycle hooks below raise, so tests can see how often loading, saving
    // and defaulting reached this object.
    int AfterLoads = 0, BeforeSaves = 0, Defaults = 0;
    static std::wstring DefaultLogFile() { return L"C:\\Data\\Log.txt"; }
    void AfterLoad() override { ++AfterLoads; }
    void BeforeSave() override { ++BeforeSaves; }
    void SetDefaults() override { ++Defaults; }
};

class TSample : public TCommonCfgManager {
    DECLARE_CLASS_INFO
    explicit TSample(std::wstring section = L"Options")
        : TCommonCfgManager(std::move(section)), Advanced(this) {
        // Hosts starts with one entry, so a fresh object's Hosts is not an empty list.
        Hosts.Add(L"pool.ntp.org");
    }
    int Port = 13;
    bool Flag = true;
    bool CreateLog = false;
    TUnit Unit = durHours;
    unsigned Options = 1u << oA;
    double Ratio = 0;
    double Offset = 1.5;
    std::wstring Name;
    std::wstring AllowedIPs = L"127.0.0.1, 10.*.*.*, 192.168.*.*";
    wchar_t Sep = L',';
    long long Big = 0;
    // Registered without a setter in the class info.
    int ReadOnly = 1;
    // Read by the Stored callback of Secret to decide whether Secret is stored.
    bool KeepSecret = true;
    std::wstring Secret;
    TStringList Hosts;
    TServers Servers;
    // Receives this sample as its constructor argument in the initializer list.
    TAdvanced Advanced;
    TComponent *Ref = nullptr;

    // Test hooks: CanLoad returns AllowLoad, and NotLoaded counts its calls here.
    int NotLoadedCalls = 0;
    bool AllowLoad = true;

protected:
    bool CanLoad() override { return AllowLoad; }
    void NotLoaded() override { ++NotLoadedCalls; }
};

// Sections of values in memory, bound to a storage's callbacks.
struct TMemStore {
    // Maps a section name to its ident-to-value map; std::map keeps both levels sorted by name.
    std::map<std::wstring, std::map<std::wstring, std::wstring>> Sections;

    void Bind(TPropsStorage &s);
    std::optional<std::wstring> Get(const std::wstring &section, const std::wstring &ident) const;
};
