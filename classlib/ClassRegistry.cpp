/*
 * Keeps a map from class name to class entry that other units fill at start-up and that lookups
 * read; names compare without regard to letter case.
 */
#include "ClassRegistry.h"

#include <map>

namespace {

struct TNameLess {
    // Uppercasing both sides makes "TFoo" and "TFOO" one key, so lookup and replacement both
    // ignore case.
    bool operator()(const std::wstring &a, const std::wstring &b) const {
        return UpperCase(a) < UpperCase(b);
    }
};

// Filled by start-up code of other units, so made on first use.
std::map<std::wstring, TRegisteredClass, TNameLess> &Classes() {
    static std::map<std::wstring, TRegisteredClass, TNameLess> classes;
    return classes;
}

} // namespace

void RegisterComponentClass(const TClassInfo &info, TComponentFactory create) {
    Classes()[info.Name()] = {&info, std::move(create)};
}

const TRegisteredClass *FindComponentClass(const std::wstring &name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : &it->second;
}
