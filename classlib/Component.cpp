/*
 * Implements assignment by double dispatch and a component tree in which each owner holds raw
 * pointers to its components and frees them, while pairs of components keep mutual
 * free-notification lists. Removals travel through Notification, which an owner passes down its
 * tree. Loading marks csLoading down the tree, and EndLoading calls Loaded before descending.
 * Top-level names are resolved by a list of finder functions.
 */
#include "Component.h"

#include <algorithm>
#include <cwctype>

const TClassInfo &TPersistent::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TPersistent>(L"TPersistent", TObject::StaticClassInfo()).Build();
    return info;
}

void TPersistent::Assign(const TPersistent *source) {
    if (source) {
        // The source decides whether it can write into this object; its default AssignTo raises
        // EConvertError.
        source->AssignTo(this);
        return;
    }
    throw EConvertError(Format(L"Cannot assign nothing to a %ls", ClassName().c_str()));
}

void TPersistent::AssignTo(TPersistent *dest) const {
    throw EConvertError(
        Format(L"Cannot assign a %ls to a %ls", ClassName().c_str(), dest->ClassName().c_str()));
}

std::wstring TPersistent::GetNamePath() const {
    return ClassName();
}

const TClassInfo &TComponent::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TComponent>(L"TComponent", TPersistent::StaticClassInfo())
            .String(L"Name", &TComponent::Name, &TComponent::SetName)
            .Integer(L"Tag", &TComponent::Tag, &TComponent::SetTag, 0)
            .Build();
    return info;
}

TComponent::TComponent(TComponent *owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    FState |= csDestroying;
    while (!FFreeNotifies.empty()) {
        TComponent *other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        // The link is taken out of the other side before it is told, so the other will not notify
        // this half-destroyed component in turn.
        auto &back = other->FFreeNotifies;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, opRemove);
    }
    // Children are detached and freed before this component leaves its own owner, which then tells
    // its tree with opRemove.
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto &list = FOwner->FComponents;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::ValidateName(const std::wstring &name) const {
    if (name.empty()) return;
    // E.g. "_x1" passes, while "1x" and "a-b" fail.
    bool valid = std::iswalpha(name[0]) || name[0] == L'_';
    for (wchar_t c : name)
        valid = valid && (std::iswalnum(c) || c == L'_');
    if (!valid)
        throw EComponentError(Format(L"\"%ls\" is not a valid component name", name.c_str()));
    if (FOwner) {
        TComponent *other = FOwner->FindComponent(name);
        // Finding this component itself is allowed, so renaming "Edit" to "EDIT" succeeds.
        if (other && other != this)
            throw EComponentError(Format(L"A component named %ls already exists", name.c_str()));
    }
}

void TComponent::SetName(const std::wstring &name) {
    if (name == FName) return;
    ValidateName(name);
    FName = name;
}

TComponent *TComponent::FindComponent(const std::wstring &name) const {
    if (name.empty()) return nullptr;
    for (TComponent *c : FComponents)
        if (SameText(c->FName, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent *component) {
    if (!component || component->FOwner == this) return;
    // The name clash is checked before the component leaves its old owner, so a failure leaves it
    // where it was.
    if (!component->FName.empty() && FindComponent(component->FName))
        throw EComponentError(
            Format(L"A component named %ls already exists", component->FName.c_str()));
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    Notification(component, opInsert);
}

void TComponent::Detach(TComponent *component) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), component),
                      FComponents.end());
    component->FOwner = nullptr;
}

void TComponent::RemoveComponent(TComponent *component) {
    if (!component || component->FOwner != this) return;
    // Notified while the component is still in the list; the loop in Notification skips the
    // component itself.
    Notification(component, opRemove);
    Detach(component);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent *c = FComponents.back();
        // Detached first, so the child's destructor finds no owner and sends no opRemove through
        // this tree.
        Detach(c);
        delete c;
    }
}

void TComponent::FreeNotification(TComponent *component) {
    if (!component || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    auto &back = component->FFreeNotifies;
    // Links are kept in both lists, without duplicates, so either side's destructor can clear the
    // other.
    if (std::find(back.begin(), back.end(), this) == back.end()) back.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent *component) {
    if (!component) return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component),
                        FFreeNotifies.end());
    auto &back = component->FFreeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Notification(TComponent *component, TOperation operation) {
    // A removed component is also dropped from the free-notification lists, so no pointer to it
    // stays behind.
    if (operation == opRemove && component) RemoveFreeNotification(component);
    // A handler may free siblings: walk from the end and clamp the index to the current size.
    size_t i = FComponents.size();
    while (i > 0) {
        --i;
        TComponent *c = FComponents[i];
        if (c != component) c->Notification(component, operation);
        i = std::min(i, FComponents.size());
    }
}

void TComponent::BeginLoading() {
    FState |= csLoading;
    for (TComponent *c : FComponents)
        c->BeginLoading();
}

void TComponent::EndLoading() {
    if (FState & csLoading) {
        // Loaded runs only for components still marked, once per load; the flag is cleared
        // afterwards in case an override does not clear it.
        Loaded();
        FState &= ~static_cast<unsigned>(csLoading);
    }
    // Indexed, with the size read again each round, so components added during a child's
    // EndLoading are also visited.
    for (size_t i = 0; i < FComponents.size(); ++i)
        FComponents[i]->EndLoading();
}

void TComponent::Loaded() {
    FState &= ~static_cast<unsigned>(csLoading);
}

bool IsLoading(const TComponent *component) {
    for (; component; component = component->Owner())
        if (component->ComponentState() & csLoading) return true;
    return false;
}

std::wstring TComponent::ComponentPath(const TComponent *root) const {
    std::wstring path;
    for (const TComponent *c = this; c && c != root; c = c->FOwner)
        path = path.empty() ? c->FName : c->FName + L"." + path;
    return path;
}

namespace {
std::vector<TFindGlobalComponentProc> &GlobalFinders() {
    static std::vector<TFindGlobalComponentProc> finders;
    return finders;
}
} // namespace

void RegisterFindGlobalComponentProc(TFindGlobalComponentProc proc) {
    GlobalFinders().push_back(proc);
}

void UnregisterFindGlobalComponentProc(TFindGlobalComponentProc proc) {
    auto &f = GlobalFinders();
    f.erase(std::remove(f.begin(), f.end(), proc), f.end());
}

TComponent *FindGlobalComponent(const std::wstring &name) {
    for (auto proc : GlobalFinders())
        if (TComponent *c = proc(name)) return c;
    return nullptr;
}
