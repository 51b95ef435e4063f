/*
 * Implements the class tables and by-name property access. Each class builds its TClassInfo once
 * in a function-local static, copying the parent's properties and overlaying its own. The free
 * functions look a property up by name, ignoring case, and call whichever accessor it has. They
 * throw EPropertyError when the name is not found or no fitting accessor is set.
 */
#include "PropInfo.h"

#include <cstdint>

const TClassInfo &TObject::StaticClassInfo() {
    // The root table has no parent, which ends the InheritsFrom walk and the property copy.
    static const TClassInfo info(L"TObject", nullptr, {});
    return info;
}

const std::wstring &TObject::ClassName() const {
    return ClassInfo().Name();
}

bool TObject::InheritsFrom(const TClassInfo &cls) const {
    return ClassInfo().InheritsFrom(cls);
}

std::wstring TEnumInfo::NameOf(long long value) const {
    // Range check against Low..High: with Low 0 and three names, both 3 and -1 give the empty
    // string.
    if (value < Low || value > High()) return {};
    return Names[static_cast<size_t>(value - Low)];
}

std::optional<int> TEnumInfo::ValueOf(const std::wstring &name) const {
    // For duplicate names the first one wins. The result is Low plus the index, so with Low 1 the
    // second name yields 2.
    for (size_t i = 0; i < Names.size(); ++i)
        if (SameText(Names[i], name)) return Low + static_cast<int>(i);
    return std::nullopt;
}

const TEnumInfo &BooleanEnumInfo() {
    static const TEnumInfo info{{L"False", L"True"}, 0};
    return info;
}

bool TPropInfo::IsReadable() const {
    return EventAccess || GetOrd || GetFloat || GetStr || GetObj;
}

bool TPropInfo::IsWritable() const {
    return EventAccess || SetOrd || SetFloat || SetStr || SetObj;
}

bool TPropInfo::IsDefaultValue(const TObject &obj) const {
    switch (Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
        return OrdDefault && GetOrd && GetOrd(obj) == *OrdDefault;
    case tkInt64:
        return GetOrd && GetOrd(obj) == OrdDefault.value_or(0);
    case tkFloat:
        return GetFloat && GetFloat(obj) == FloatDefault.value_or(0.0);
    case tkString:
        // StrDefault is evaluated on the object at each call, so a run-time default is compared as
        // it stands now.
        return GetStr && GetStr(obj) == (StrDefault ? StrDefault(obj) : std::wstring());
    default:
        return false;
    }
}

TClassInfo::TClassInfo(std::wstring name, const TClassInfo *parent, std::vector<TPropInfo> own)
    : FName(std::move(name)), FParent(parent) {
    // Starts from a copy of the parent's list to keep the inherited order. A redeclared name
    // overwrites its entry in place, keeping the ancestor's position, and only new names are
    // appended.
    if (parent) FProps = parent->FProps;
    for (auto &p : own) {
        bool replaced = false;
        for (auto &q : FProps)
            if (SameText(q.Name, p.Name)) {
                q = p;
                replaced = true;
                break;
            }
        if (!replaced) FProps.push_back(std::move(p));
    }
}

const TPropInfo *TClassInfo::Find(const std::wstring &name) const {
    for (const auto &p : FProps)
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo &cls) const {
    // Matches by table address, not by name, walking up the parents.
    for (const TClassInfo *c = this; c; c = c->FParent)
        if (c == &cls) return true;
    return false;
}

namespace {

const TPropInfo &Require(const TObject &instance, const std::wstring &name) {
    const TPropInfo *p = instance.ClassInfo().Find(name);
    if (!p)
        throw EPropertyError(Format(L"Property %ls of %ls does not exist", name.c_str(),
                                    instance.ClassName().c_str()));
    return *p;
}

[[noreturn]] void Unusable(const TObject &instance, const std::wstring &name) {
    throw EPropertyError(Format(L"Property %ls of %ls cannot be used so", name.c_str(),
                                instance.ClassName().c_str()));
}

} // namespace

bool HasProperty(const TObject &instance, const std::wstring &name) {
    return instance.ClassInfo().Find(name) != nullptr;
}

bool IsPropReadable(const TObject &instance, const std::wstring &name) {
    const TPropInfo *p = instance.ClassInfo().Find(name);
    return p && p->IsReadable();
}

bool IsPropWritable(const TObject &instance, const std::wstring &name) {
    const TPropInfo *p = instance.ClassInfo().Find(name);
    return p && p->IsWritable();
}

long long GetOrdPropByName(const TObject &instance, const std::wstring &name) {
    const TPropInfo &p = Require(instance, name);
    if (p.GetOrd) return p.GetOrd(instance);
    // An object property yields the object's address as an integer, which SetOrdPropByName can
    // turn back into the object.
    if (p.GetObj) return static_cast<long long>(reinterpret_cast<intptr_t>(p.GetObj(instance)));
    // Unusable never returns, so no value is needed after it.
    Unusable(instance, name);
}

void SetOrdPropByName(TObject &instance, const std::wstring &name, long long value) {
    const TPropInfo &p = Require(instance, name);
    // The ordinal setter takes precedence; otherwise the value is read back as an object address.
    if (p.SetOrd) return p.SetOrd(instance, value);
    if (p.SetObj)
        return p.SetObj(instance, reinterpret_cast<TObject *>(static_cast<intptr_t>(value)));
    Unusable(instance, name);
}

std::wstring GetStrPropByName(const TObject &instance, const std::wstring &name) {
    const TPropInfo &p = Require(instance, name);
    if (!p.GetStr) Unusable(instance, name);
    return p.GetStr(instance);
}
