/*
 * Loads and saves a configuration object's published properties through the global AppIni store,
 * all under the manager's own section, walking the property list of its class info. Load runs
 * BeforeLoad, records CanLoad, then reads every matching property. When CanLoad is false,
 * sub-objects take their defaults, NotLoaded runs, and the whole object is written back at once.
 * Exceptions from the hooks and from storage are swallowed, so Load and Save never raise. The
 * first TCommonAppCfg built becomes the global AppCfg until it is destroyed.
 */
#include "CfgObjects.h"

#include "AppIni.h"
#include "PropsStorage.h"

#include <algorithm>

TCommonAppCfg *AppCfg = nullptr;

namespace {

// Case-insensitive comparison under the user's locale, with both lengths passed explicitly.
bool SameTextInLocale(const std::wstring &a, const std::wstring &b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                          static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

} // namespace

const TClassInfo &TCommonCfgManager::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCommonCfgManager>(L"TCommonCfgManager", TPersistent::StaticClassInfo())
            .Build();
    return info;
}

TCommonCfgManager::TCommonCfgManager(std::wstring section) : FSection(std::move(section)) {}

void TCommonCfgManager::Load(const std::wstring &propName) {
    try {
        BeforeLoad();
    } catch (...) {
    }
    // Must be set before ProcessProperties, which reads FLoaded to decide between defaults and
    // stored values.
    FLoaded = CanLoad();
    try {
        ProcessProperties(this, false, propName, FSection);
    } catch (...) {
    }
    // Save() with no name stores every property, not only propName, so the store holds the
    // defaults the next time it is read.
    if (!FLoaded) {
        NotLoaded();
        Save();
    }
}

void TCommonCfgManager::Save(const std::wstring &propName) {
    try {
        ProcessProperties(this, true, propName, FSection);
    } catch (...) {
    }
}

void TCommonCfgManager::ProcessProperties(TObject *instance, bool save,
                                          const std::wstring &propName,
                                          const std::wstring &section) {
    TPropsStorage storage;
    storage.AObject = instance;
    storage.Section = section;
    storage.OnReadString = [](const std::wstring &s, const std::wstring &i, const std::wstring &d) {
        return AppIni->ReadString(s, i, d);
    };
    storage.OnWriteString = [](const std::wstring &s, const std::wstring &i,
                               const std::wstring &v) { AppIni->WriteString(s, i, v); };
    storage.OnEraseSection = [](const std::wstring &s) { AppIni->EraseSection(s); };
    storage.OnDeleteKey = [](const std::wstring &s, const std::wstring &i) {
        AppIni->DeleteKey(s, i);
    };

    // An empty propName selects all properties; otherwise only the one whose name matches,
    // ignoring case.
    for (const TPropInfo &prop : instance->ClassInfo().Properties()) {
        if (!propName.empty() && !SameTextInLocale(prop.Name, propName)) continue;
        TCommonCfgObject *sub = nullptr;
        if (prop.Kind == tkClass && prop.GetObj)
            sub = dynamic_cast<TCommonCfgObject *>(prop.GetObj(*instance));
        if (save) {
            if (sub) sub->BeforeSave();
            storage.StoreProperty(prop);
            if (!FLoaded) NotLoaded();
        } else {
            // When nothing could be loaded, a sub-object sets its own defaults instead of reading
            // the store; AfterLoad runs in both cases.
            if (sub && !FLoaded)
                sub->SetDefaults();
            else
                storage.LoadProperty(prop);
            if (sub) sub->AfterLoad();
        }
    }
}

const TClassInfo &TCommonAppCfg::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCommonAppCfg>(L"TCommonAppCfg", TCommonCfgManager::StaticClassInfo())
            .Build();
    return info;
}

TCommonAppCfg::TCommonAppCfg(std::wstring section) : TCommonCfgManager(std::move(section)) {
    // Only the first instance registers itself; the destructor clears AppCfg only when this
    // instance is the registered one.
    if (!AppCfg) AppCfg = this;
}

TCommonAppCfg::~TCommonAppCfg() {
    if (AppCfg == this) AppCfg = nullptr;
}

const TClassInfo &TCommonCfgObject::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCommonCfgObject>(L"TCommonCfgObject", TPersistent::StaticClassInfo())
            .Build();
    return info;
}

void TCommonCfgObject::AssignPublished(const TCommonCfgObject &source,
                                       std::initializer_list<std::wstring_view> apart) {
    for (const TPropInfo &prop : ClassInfo().Properties()) {
        // Names in apart are skipped. The first accessor pair that has both getter and setter is
        // used, tried as ordinal, then float, then string; properties with none of these pairs are
        // not copied.
        if (std::find(apart.begin(), apart.end(), prop.Name) != apart.end()) continue;
        if (prop.GetOrd && prop.SetOrd)
            prop.SetOrd(*this, prop.GetOrd(source));
        else if (prop.GetFloat && prop.SetFloat)
            prop.SetFloat(*this, prop.GetFloat(source));
        else if (prop.GetStr && prop.SetStr)
            prop.SetStr(*this, prop.GetStr(source));
    }
}
