// Settings objects: a manager loads and saves its published properties, and those of its
// settings sub-objects, from one section of the settings store without per-setting code.
#pragma once

#include "classlib/Component.h"

#include <initializer_list>
#include <string>
#include <string_view>

// The owner of a section of settings. Load and Save walk the published properties in
// declaration order; failures are swallowed. A sub-object published as a property gets
// BeforeSave before it is stored and AfterLoad after it is loaded (or SetDefaults instead of
// loading when CanLoad said no).
class TCommonCfgManager : public TPersistent {
    DECLARE_CLASS_INFO
public:
    explicit TCommonCfgManager(std::wstring section);

    const std::wstring &Section() const { return FSection; }
    bool Loaded() const { return FLoaded; } // CanLoad at the last Load

    // An empty name: every property; else the one of that name, ignoring case.
    virtual void Load(const std::wstring &propName = L"");
    virtual void Save(const std::wstring &propName = L"");

protected:
    virtual void ProcessProperties(TObject *instance, bool save, const std::wstring &propName,
                                   const std::wstring &section);
    virtual void BeforeLoad() {}
    virtual bool CanLoad() { return true; }
    virtual void NotLoaded() {}

private:
    std::wstring FSection;
    bool FLoaded = false;
};

// The manager of the application's root settings; the first one created is AppCfg.
class TCommonAppCfg : public TCommonCfgManager {
    DECLARE_CLASS_INFO
public:
    explicit TCommonAppCfg(std::wstring section);
    ~TCommonAppCfg() override;
};

extern TCommonAppCfg *AppCfg;

// A group of settings published by a manager; its keys are the property name, ".", and its
// own property names.
class TCommonCfgObject : public TPersistent {
    DECLARE_CLASS_INFO
public:
    explicit TCommonCfgObject(TCommonCfgManager *owner) : FOwner(owner) {}
    TCommonCfgManager *Owner() const { return FOwner; }
    TPersistent *GetOwner() const override { return FOwner; }

    virtual void AfterLoad() {}
    virtual void BeforeSave() {}
    virtual void SetDefaults() {}

protected:
    // Copies the published values of Source, an object of this class, through the class's table
    // in its order (a setter may reset a value listed after it): numbers, enumerations, floats
    // and strings, but no objects and none of the names in Apart. An Assign calls it and copies
    // by hand only what the table cannot, so that a new setting is one row of the table.
    void AssignPublished(const TCommonCfgObject &source,
                         std::initializer_list<std::wstring_view> apart = {});

private:
    TCommonCfgManager *FOwner;
};
