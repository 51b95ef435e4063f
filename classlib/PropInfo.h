// Per-class tables of published properties: what the settings, the localizer and the collection
// files walk instead of run-time type information.
#pragma once

#include "classlib/SysUtils.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class TClassInfo;

// Root of every class that is published, listed or notified about; its class table gives the
// class name and the published properties.
class TObject {
public:
    virtual ~TObject() = default;
    static const TClassInfo &StaticClassInfo();
    virtual const TClassInfo &ClassInfo() const { return StaticClassInfo(); }
    const std::wstring &ClassName() const;
    bool InheritsFrom(const TClassInfo &cls) const;
};

// Put at the top of a class body that has its own table (defined with TClassInfoBuilder in the
// class's source file). Leaves the access at public.
#define DECLARE_CLASS_INFO                                                                         \
public:                                                                                            \
    static const TClassInfo &StaticClassInfo();                                                    \
    const TClassInfo &ClassInfo() const override {                                                 \
        return StaticClassInfo();                                                                  \
    }

// A missing or unusable published property.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

enum TTypeKind {
    tkUnknown,
    tkInteger,     // 32-bit integer (also subranges)
    tkChar,        // one UTF-16 character
    tkEnumeration, // named values, Boolean included ("False", "True")
    tkFloat,
    tkString,
    tkSet, // members with ordinals 0..31 of an enumeration, as a bit mask
    tkClass,
    tkMethod, // an event: listed, never stored
    tkInt64,
};

// A set of kinds, one bit per TTypeKind.
using TTypeKinds = unsigned;
constexpr TTypeKinds KindBit(TTypeKind k) {
    return 1u << k;
}
constexpr TTypeKinds tkAny = ~0u;
constexpr TTypeKinds tkProperties = tkAny & ~(KindBit(tkMethod) | KindBit(tkUnknown));

enum TFloatType { ftSingle, ftDouble, ftDateTime };

// The value names of an enumeration whose ordinals run from Low upwards.
struct TEnumInfo {
    std::vector<std::wstring> Names;
    int Low = 0;

    int High() const { return Low + static_cast<int>(Names.size()) - 1; }
    // The declared name of a value; empty outside the range.
    std::wstring NameOf(long long value) const;
    // The value of a name compared ignoring case; nothing when no value has that name.
    std::optional<int> ValueOf(const std::wstring &name) const;
};

const TEnumInfo &BooleanEnumInfo(); // False, True

// One published property: kind, accessors, declared default and stored condition. Ordinal kinds
// (integer, int64, character, enumeration, set) read and write a long long; tkClass an object.
struct TPropInfo {
    std::wstring Name;
    TTypeKind Kind = tkUnknown;
    TFloatType FloatType = ftDouble;
    const TEnumInfo *EnumInfo = nullptr; // enumerations and the members of sets

    std::function<long long(const TObject &)> GetOrd;
    std::function<void(TObject &, long long)> SetOrd;
    std::function<double(const TObject &)> GetFloat;
    std::function<void(TObject &, double)> SetFloat;
    std::function<std::wstring(const TObject &)> GetStr;
    std::function<void(TObject &, const std::wstring &)> SetStr;
    std::function<TObject *(const TObject &)> GetObj;
    std::function<void(TObject &, TObject *)> SetObj;
    bool EventAccess = false; // events are readable and writable by the object's own means

    std::function<bool(const TObject &)> StoredFn; // none: always stored

    std::optional<long long> OrdDefault;
    std::optional<double> FloatDefault;
    std::function<std::wstring(const TObject &)> StrDefault; // may depend on the running system

    bool IsReadable() const;
    bool IsWritable() const;
    bool IsStored(const TObject &obj) const { return !StoredFn || StoredFn(obj); }
    bool HasDefault() const { return OrdDefault || FloatDefault || StrDefault; }
    // Whether the value equals the declared default. Without one, floats and 64-bit integers
    // count as default at 0 and strings when empty; other kinds never.
    bool IsDefaultValue(const TObject &obj) const;
};

// The class name, the parent's table and the published properties of one class, ancestors'
// properties first, each in declaration order. A redeclared name replaces the ancestor's entry.
class TClassInfo {
public:
    TClassInfo(std::wstring name, const TClassInfo *parent, std::vector<TPropInfo> own);
    const std::wstring &Name() const { return FName; }
    const TClassInfo *Parent() const { return FParent; }
    const std::vector<TPropInfo> &Properties() const { return FProps; }
    const TPropInfo *Find(const std::wstring &name) const; // ignoring case
    bool InheritsFrom(const TClassInfo &cls) const;

private:
    std::wstring FName;
    const TClassInfo *FParent;
    std::vector<TPropInfo> FProps;
};

namespace PropInfoDetail {
template <class T> struct SetterArg;
template <class R, class K, class A> struct SetterArg<R (K::*)(A)> {
    using type = std::decay_t<A>;
};

template <class A, class V> A ConvertTo(V v) {
    if constexpr (std::is_pointer_v<A> && std::is_pointer_v<V>)
        return dynamic_cast<A>(v);
    else
        return static_cast<A>(v);
}
} // namespace PropInfoDetail

// Declares the table of class C. Accessors may be a data member, a member function or a
// callable taking the object; nullptr as the setter makes a read-only property.
//   static const TClassInfo info = TClassInfoBuilder<TFoo>(L"TFoo", TBar::StaticClassInfo())
//       .Integer(L"Port", &TFoo::FPort, &TFoo::SetPort, 13).Build();
template <class C> class TClassInfoBuilder {
public:
    TClassInfoBuilder(std::wstring name, const TClassInfo &parent)
        : FName(std::move(name)), FParent(&parent) {}

    template <class G, class S>
    TClassInfoBuilder &Integer(const wchar_t *name, G get, S set,
                               std::optional<long long> def = std::nullopt) {
        return Ord(name, tkInteger, nullptr, get, set, def);
    }
    template <class G, class S>
    TClassInfoBuilder &Int64(const wchar_t *name, G get, S set,
                             std::optional<long long> def = std::nullopt) {
        return Ord(name, tkInt64, nullptr, get, set, def);
    }
    template <class G, class S>
    TClassInfoBuilder &Char(const wchar_t *name, G get, S set,
                            std::optional<wchar_t> def = std::nullopt) {
        return Ord(name, tkChar, nullptr, get, set, ToOpt(def));
    }
    template <class G, class S>
    TClassInfoBuilder &Bool(const wchar_t *name, G get, S set,
                            std::optional<bool> def = std::nullopt) {
        return Ord(name, tkEnumeration, &BooleanEnumInfo(), get, set, ToOpt(def));
    }
    template <class G, class S>
    TClassInfoBuilder &Enum(const wchar_t *name, const TEnumInfo &info, G get, S set) {
        return Ord(name, tkEnumeration, &info, get, set, std::nullopt);
    }
    template <class G, class S, class E>
    TClassInfoBuilder &Enum(const wchar_t *name, const TEnumInfo &info, G get, S set, E def) {
        return Ord(name, tkEnumeration, &info, get, set, static_cast<long long>(def));
    }
    // A set of members of info, as a bit mask (bit n = ordinal n).
    template <class G, class S>
    TClassInfoBuilder &Set(const wchar_t *name, const TEnumInfo &info, G get, S set,
                           std::optional<unsigned> def = std::nullopt) {
        return Ord(name, tkSet, &info, get, set, ToOpt(def));
    }
    template <class G, class S>
    TClassInfoBuilder &Float(const wchar_t *name, G get, S set,
                             std::optional<double> def = std::nullopt, TFloatType type = ftDouble) {
        TPropInfo p = Named(name, tkFloat);
        p.FloatType = type;
        p.GetFloat = Getter<double>(get);
        p.SetFloat = Setter<double>(set);
        p.FloatDefault = def;
        return Add(std::move(p));
    }
    template <class G, class S>
    TClassInfoBuilder &DateTime(const wchar_t *name, G get, S set,
                                std::optional<double> def = std::nullopt) {
        return Float(name, get, set, def, ftDateTime);
    }
    template <class G, class S> TClassInfoBuilder &String(const wchar_t *name, G get, S set) {
        TPropInfo p = Named(name, tkString);
        p.GetStr = Getter<std::wstring>(get);
        p.SetStr = Setter<const std::wstring &>(set);
        return Add(std::move(p));
    }
    template <class G, class S>
    TClassInfoBuilder &String(const wchar_t *name, G get, S set, std::wstring def) {
        String(name, get, set);
        FOwn.back().StrDefault = [def](const TObject &) { return def; };
        return *this;
    }
    // An object held by the property: a sub-object, a string list, a collection or a reference
    // to a component.
    template <class G, class S> TClassInfoBuilder &Object(const wchar_t *name, G get, S set) {
        TPropInfo p = Named(name, tkClass);
        p.GetObj = Getter<TObject *>(get);
        p.SetObj = Setter<TObject *>(set);
        return Add(std::move(p));
    }
    TClassInfoBuilder &Event(const wchar_t *name) {
        TPropInfo p = Named(name, tkMethod);
        p.EventAccess = true;
        return Add(std::move(p));
    }

    // Modifiers of the property declared last.
    template <class F> TClassInfoBuilder &Stored(F pred) {
        FOwn.back().StoredFn = [pred](const TObject &o) {
            return static_cast<bool>(std::invoke(pred, static_cast<const C &>(o)));
        };
        return *this;
    }
    // A string default known only at run time (a folder of the running system).
    template <class F> TClassInfoBuilder &DefaultFn(F fn) {
        FOwn.back().StrDefault = [fn](const TObject &o) {
            return std::wstring(std::invoke(fn, static_cast<const C &>(o)));
        };
        return *this;
    }

    TClassInfo Build() { return TClassInfo(FName, FParent, std::move(FOwn)); }

private:
    template <class T> static std::optional<long long> ToOpt(const std::optional<T> &v) {
        if (!v) return std::nullopt;
        return static_cast<long long>(*v);
    }
    static TPropInfo Named(const wchar_t *name, TTypeKind kind) {
        TPropInfo p;
        p.Name = name;
        p.Kind = kind;
        return p;
    }
    TClassInfoBuilder &Add(TPropInfo p) {
        FOwn.push_back(std::move(p));
        return *this;
    }
    template <class G, class S>
    TClassInfoBuilder &Ord(const wchar_t *name, TTypeKind kind, const TEnumInfo *info, G get, S set,
                           std::optional<long long> def) {
        TPropInfo p = Named(name, kind);
        p.EnumInfo = info;
        p.GetOrd = Getter<long long>(get);
        p.SetOrd = Setter<long long>(set);
        p.OrdDefault = def;
        return Add(std::move(p));
    }
    template <class R, class G> static std::function<R(const TObject &)> Getter(G get) {
        if constexpr (std::is_null_pointer_v<G>)
            return {};
        else
            return [get](const TObject &o) -> R {
                return PropInfoDetail::ConvertTo<R>(std::invoke(get, static_cast<const C &>(o)));
            };
    }
    template <class V, class S> static std::function<void(TObject &, V)> Setter(S set) {
        using Value = std::decay_t<V>;
        if constexpr (std::is_null_pointer_v<S>)
            return {};
        else if constexpr (std::is_member_object_pointer_v<S>)
            return [set](TObject &o, V v) {
                auto &field = static_cast<C &>(o).*set;
                field = PropInfoDetail::ConvertTo<std::remove_reference_t<decltype(field)>>(
                    static_cast<Value>(v));
            };
        else if constexpr (std::is_member_function_pointer_v<S>)
            return [set](TObject &o, V v) {
                using A = typename PropInfoDetail::SetterArg<S>::type;
                (static_cast<C &>(o).*set)(PropInfoDetail::ConvertTo<A>(static_cast<Value>(v)));
            };
        else
            return [set](TObject &o, V v) { std::invoke(set, static_cast<C &>(o), v); };
    }

    std::wstring FName;
    const TClassInfo *FParent;
    std::vector<TPropInfo> FOwn;
};

// By-name access to published properties; a missing property raises EPropertyError.
bool HasProperty(const TObject &instance, const std::wstring &name);
bool IsPropReadable(const TObject &instance, const std::wstring &name);
bool IsPropWritable(const TObject &instance, const std::wstring &name);
// Ordinal kinds give their value; an object property gives the object's address.
long long GetOrdPropByName(const TObject &instance, const std::wstring &name);
void SetOrdPropByName(TObject &instance, const std::wstring &name, long long value);
std::wstring GetStrPropByName(const TObject &instance, const std::wstring &name);
