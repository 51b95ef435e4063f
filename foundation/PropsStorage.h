// Turning published properties into text values under key names and back, through four
// callbacks to a store of sections and values.
#pragma once

#include "classlib/Component.h"
#include "classlib/PropInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The published properties of one object whose kind is in Kinds, ancestors' first, in
// declaration order.
class TPropInfoList {
public:
    TPropInfoList(const TObject &object, TTypeKinds kinds);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TPropInfo &Items(int index) const { return *FItems.at(static_cast<size_t>(index)); }
    const TPropInfo *Find(const std::wstring &name) const; // ignoring case

private:
    std::vector<const TPropInfo *> FItems;
};

// Stores and loads the published properties of AObject as texts: the key of a property is
// Prefix + "." + name (the name alone without prefix) in Section. A value equal to the declared
// default leaves no value; one that differs from it is written, even when empty or zero.
// Sub-objects go to dotted keys of the same section, string lists and collections to
// sub-sections, component references by name. A property without a setter is stored but never
// loaded; sub-objects, lists and collections need one too, although loading fills them in place.
// A stored count is only a bound: a string list ends at its first missing item, and a
// collection count above MaxCollectionItems counts as no number.
class TPropsStorage {
public:
    using TReadString = std::function<std::wstring(
        const std::wstring &section, const std::wstring &ident, const std::wstring &def)>;
    using TWriteString = std::function<void(const std::wstring &section, const std::wstring &ident,
                                            const std::wstring &value)>;
    using TEraseSection = std::function<void(const std::wstring &section)>;
    using TDeleteKey = std::function<void(const std::wstring &section, const std::wstring &ident)>;

    virtual ~TPropsStorage() = default;

    TObject *AObject = nullptr;
    TComponent *OwnerComponent = nullptr; // resolves component references without owner name
    std::wstring Prefix;
    std::wstring Section;
    TReadString OnReadString;
    TWriteString OnWriteString;
    TEraseSection OnEraseSection;
    TDeleteKey OnDeleteKey;

    virtual std::wstring ReadString(const std::wstring &section, const std::wstring &ident,
                                    const std::wstring &def);
    virtual void WriteString(const std::wstring &section, const std::wstring &ident,
                             const std::wstring &value);
    virtual void EraseSection(const std::wstring &section);
    virtual void DeleteKey(const std::wstring &section, const std::wstring &ident);
    virtual std::wstring GetItemName(const std::wstring &propName) const;
    // A storage for nested objects, with the same callbacks and owner component.
    virtual std::unique_ptr<TPropsStorage> CreateStorage() const;

    void StoreProperty(const TPropInfo &prop);
    void LoadProperty(const TPropInfo &prop); // never raises
    // Every property of AObject except events.
    void StoreProperties();
    void LoadProperties();

    // The text a property is stored as; empty for objects and events.
    std::wstring PropertyText(const TPropInfo &prop) const;

private:
    // A stored value; none when the store gives back whatever default is asked for.
    std::optional<std::wstring> ReadStored(const std::wstring &section, const std::wstring &ident);
    void StoreClassProperty(const TPropInfo &prop);
    void LoadClassProperty(const TPropInfo &prop);
    void ApplyText(const TPropInfo &prop, const std::wstring &text);
    std::unique_ptr<TPropsStorage> Nested(TObject *object, const std::wstring &prefix,
                                          const std::wstring &section) const;
};
