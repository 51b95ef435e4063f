// Persistent objects and components: the non-visual base of every settings object, form,
// control and helper component.
#pragma once

#include "classlib/PropInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// An assignment between objects that cannot take each other's values.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A component name that is not an identifier or is taken by a sibling.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

// An object that can take the values of another (Assign) and names its persistent owner.
// Not copyable: copies are made with Assign.
class TPersistent : public TObject {
    DECLARE_CLASS_INFO
public:
    TPersistent() = default;
    TPersistent(const TPersistent &) = delete;
    TPersistent &operator=(const TPersistent &) = delete;

    // Takes the values of source; the default asks source's AssignTo and raises EConvertError
    // when neither side knows the other.
    virtual void Assign(const TPersistent *source);
    virtual TPersistent *GetOwner() const { return nullptr; }
    // Dotted name of the object for messages and keys; the class name by default.
    virtual std::wstring GetNamePath() const;

protected:
    virtual void AssignTo(TPersistent *dest) const;
};

enum TOperation { opInsert, opRemove };

enum : unsigned { csLoading = 1, csDestroying = 2 };

// A named object in an ownership tree. The owner frees its components (last first) when it is
// freed; a freed component leaves its owner and tells its owner's tree and every component that
// asked for a free notification (Notification with opRemove). Published: Name, Tag.
class TComponent : public TPersistent {
    DECLARE_CLASS_INFO
public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;

    TComponent *Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent *Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    int ComponentIndex() const; // position in the owner's list, -1 without owner

    const std::wstring &Name() const { return FName; }
    // Raises EComponentError for a name that is not an identifier or that a sibling has
    // (ignoring case). An empty name is allowed.
    virtual void SetName(const std::wstring &name);
    intptr_t Tag() const { return FTag; }
    void SetTag(intptr_t tag) { FTag = tag; }
    unsigned ComponentState() const { return FState; }

    // The owned component of that name (ignoring case), or none.
    TComponent *FindComponent(const std::wstring &name) const;
    void InsertComponent(TComponent *component); // takes ownership; leaves any previous owner
    void RemoveComponent(TComponent *component); // gives ownership up without freeing
    void DestroyComponents();                    // frees the owned components, last first

    // Both sides are told (opRemove) when the other is freed.
    void FreeNotification(TComponent *component);
    void RemoveFreeNotification(TComponent *component);

    // Code that builds a component tree marks it as loading and, when its settings are in place,
    // ends the load: Loaded runs for this component, then for its owned ones, depth first.
    void BeginLoading();
    void EndLoading();

    // Names from below root down to this component joined by "."; empty for root itself. When
    // root is not an owner of this component the path runs up to the top owner, included.
    std::wstring ComponentPath(const TComponent *root) const;

    TPersistent *GetOwner() const override { return FOwner; }
    std::wstring GetNamePath() const override { return FName; }

protected:
    // Marks the component as being destroyed (csDestroying). A derived destructor calls it
    // before it tears its own parts down, so that components it tells about its removal know
    // not to call it any more.
    void Destroying() { FState |= csDestroying; }
    virtual void Loaded();
    // Insertions into and removals from this component's owned tree, and removals of components
    // that asked for free notification. The default passes it on to the owned components.
    virtual void Notification(TComponent *component, TOperation operation);

private:
    void ValidateName(const std::wstring &name) const;
    void Detach(TComponent *component);

    TComponent *FOwner = nullptr;
    std::vector<TComponent *> FComponents;
    std::vector<TComponent *> FFreeNotifies;
    std::wstring FName;
    intptr_t FTag = 0;
    unsigned FState = 0;
};

// The component or one of its owners is being built. A form built in code loads from its
// constructor to FinishLoad, while the components it makes meanwhile are marked only then.
bool IsLoading(const TComponent *component);

// Top-level components (forms, data modules) by name: the window layer registers a finder.
using TFindGlobalComponentProc = TComponent *(*)(const std::wstring &name);
void RegisterFindGlobalComponentProc(TFindGlobalComponentProc proc);
void UnregisterFindGlobalComponentProc(TFindGlobalComponentProc proc);
TComponent *FindGlobalComponent(const std::wstring &name);
