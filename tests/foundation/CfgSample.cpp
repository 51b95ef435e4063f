/*
 * Declares the reflected properties of the test settings classes and gives property storage an
 * in-memory backing. Each StaticClassInfo builds its table once, in a function-local static, and
 * starts from the base class's table. Each entry pairs a property name with a getter, a setter and
 * often a default value. Those defaults repeat the field initializers in the header, so a freshly
 * constructed object agrees with its table. TMemStore::Bind routes a storage's read, write, erase
 * and delete callbacks into a map of sections, and Get reads that map back.
 */
#include "CfgSample.h"

// The name lists follow the order of the TUnit and TOpt enumerators in the header.
const TEnumInfo UnitInfo{{L"durSeconds", L"durMinutes", L"durHours"}, 0};
const TEnumInfo OptInfo{{L"oA", L"oB", L"oC"}, 0};

const TClassInfo &TServer::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TServer>(L"TServer", TCollectionItem::StaticClassInfo())
            .String(L"Host", &TServer::Host, &TServer::Host)
            .Integer(L"Port", &TServer::Port, &TServer::Port, 123)
            .Build();
    return info;
}

const TClassInfo &TAdvanced::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TAdvanced>(L"TAdvanced", TCommonCfgObject::StaticClassInfo())
            .Bool(L"CreateLog", &TAdvanced::CreateLog, &TAdvanced::CreateLog, false)
            .String(L"LogFileName", &TAdvanced::LogFileName, &TAdvanced::LogFileName)
            .DefaultFn([](const TAdvanced &) { return TAdvanced::DefaultLogFile(); })
            .Object(
                L"Extra", [](const TAdvanced &a) { return const_cast<TStringList *>(&a.Extra); },
                [](TAdvanced &a, TObject *v) { a.Extra.Assign(dynamic_cast<TStrings *>(v)); })
            .Build();
    return info;
}

namespace {
// Turns a pointer to a member held by value into a getter that returns its address, casting away
// const because the getter receives a const TSample.
template <class T> auto Held(T TSample::*field) {
    return [field](const TSample &s) { return const_cast<T *>(&(s.*field)); };
}
// Matching setter for Held: it copies from the incoming object with Assign after a dynamic_cast to
// TPersistent, so the member itself stays in place.
template <class T> auto AssignField(T TSample::*field) {
    return [field](TSample &s, TObject *v) { (s.*field).Assign(dynamic_cast<TPersistent *>(v)); };
}
} // namespace

const TClassInfo &TSample::StaticClassInfo() {
    // ReadOnly gets a null setter, so it can be read but not written. Stored makes the storing of
    // Secret depend on KeepSecret. Ref binds straight to a pointer field, while Hosts, Servers and
    // Advanced are held members and go through Held and AssignField.
    static const TClassInfo info =
        TClassInfoBuilder<TSample>(L"TSample", TCommonCfgManager::StaticClassInfo())
            .Integer(L"Port", &TSample::Port, &TSample::Port, 13)
            .Bool(L"Flag", &TSample::Flag, &TSample::Flag, true)
            .Bool(L"CreateLog", &TSample::CreateLog, &TSample::CreateLog, false)
            .Enum(L"Unit", UnitInfo, &TSample::Unit, &TSample::Unit, durHours)
            .Set(L"Options", OptInfo, &TSample::Options, &TSample::Options, 1u << oA)
            .Float(L"Ratio", &TSample::Ratio, &TSample::Ratio)
            .Float(L"Offset", &TSample::Offset, &TSample::Offset, 1.5)
            .String(L"Name", &TSample::Name, &TSample::Name)
            .String(L"AllowedIPs", &TSample::AllowedIPs, &TSample::AllowedIPs,
                    L"127.0.0.1, 10.*.*.*, 192.168.*.*")
            .Char(L"Sep", &TSample::Sep, &TSample::Sep, L',')
            .Int64(L"Big", &TSample::Big, &TSample::Big)
            .Integer(L"ReadOnly", &TSample::ReadOnly, nullptr)
            .String(L"Secret", &TSample::Secret, &TSample::Secret)
            .Stored([](const TSample &s) { return s.KeepSecret; })
            .Object(L"Hosts", Held(&TSample::Hosts), AssignField(&TSample::Hosts))
            .Object(L"Servers", Held(&TSample::Servers), AssignField(&TSample::Servers))
            .Object(L"Advanced", Held(&TSample::Advanced), AssignField(&TSample::Advanced))
            .Object(L"Ref", &TSample::Ref, &TSample::Ref)
            .Event(L"OnChange")
            .Build();
    return info;
}

void TMemStore::Bind(TPropsStorage &s) {
    // A read falls back to the caller's default when either the section or the ident is absent,
    // because Get then returns nullopt.
    s.OnReadString = [this](const std::wstring &sec, const std::wstring &id,
                            const std::wstring &def) { return Get(sec, id).value_or(def); };
    // operator[] creates the section and the ident on first write.
    s.OnWriteString = [this](const std::wstring &sec, const std::wstring &id,
                             const std::wstring &v) { Sections[sec][id] = v; };
    s.OnEraseSection = [this](const std::wstring &sec) { Sections.erase(sec); };
    // The find check keeps a delete from creating an empty section; deleting from a missing
    // section does nothing.
    s.OnDeleteKey = [this](const std::wstring &sec, const std::wstring &id) {
        auto it = Sections.find(sec);
        if (it != Sections.end()) it->second.erase(id);
    };
}

// Tells a missing value apart from an empty one: nullopt when either the section or the ident is
// absent, otherwise the stored string, even an empty one.
std::optional<std::wstring> TMemStore::Get(const std::wstring &section,
                                           const std::wstring &ident) const {
    auto s = Sections.find(section);
    if (s == Sections.end()) return std::nullopt;
    auto v = s->second.find(ident);
    if (v == s->second.end()) return std::nullopt;
    return v->second;
}
