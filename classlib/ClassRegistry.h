// Component classes that code finds by name: a list names the class of what it makes (the
// option pages of the options dialog), and the class's unit registers it at start-up.
#pragma once

#include "classlib/Component.h"

#include <functional>
#include <string>

using TComponentFactory = std::function<TComponent *(TComponent *owner)>;

struct TRegisteredClass {
    const TClassInfo *Info;   // its name is the registered name
    TComponentFactory Create; // a new component of the class for an owner
};

// Registers the class under its class-table name; a later registration of the name replaces
// the earlier one.
void RegisterComponentClass(const TClassInfo &info, TComponentFactory create);
template <class T> void RegisterComponentClass() {
    RegisterComponentClass(T::StaticClassInfo(),
                           [](TComponent *owner) -> TComponent * { return new T(owner); });
}
// The class registered under that name (letter case ignored); nullptr when none is.
const TRegisteredClass *FindComponentClass(const std::wstring &name);
