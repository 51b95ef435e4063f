// A component that gives its owner form the first installed face of a list of preferred fonts
// (ApplyPreferredFont), with the screen's character set. One instance can be the global one,
// whose list the others follow.
#pragma once

#include "classlib/Forms.h"

#include <string>

class TAppIniFormFont : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TAppIniFormFont(TComponent *owner);
    ~TAppIniFormFont() override;

    // The global instance (nullptr when none).
    static TAppIniFormFont *GlobalInstance();

    // Another instance whose font list this one uses; itself counts as none. Dropped when that
    // instance is freed.
    TAppIniFormFont *Reference() const { return FReference; }
    void SetReference(TAppIniFormFont *value);
    // Comma-separated faces in order of preference. Read through the references: the list of
    // the last instance of the chain (one without a reference, or the last before the chain
    // comes back to an instance it passed).
    std::wstring FontList() const;
    void SetFontList(const std::wstring &value) { FFontList = value; }
    // Apply the face even when the form has it already.
    bool ForceUpdate() const { return FForceUpdate; }
    void SetForceUpdate(bool value) { FForceUpdate = value; }
    // This is the global instance. Set outside loading, it takes the global place only when
    // that is free, and clears it when this instance held it.
    bool Global() const { return FGlobal; }
    void SetGlobal(bool value);
    // Apply the list when the form has been loaded.
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }

    // Gives the owner form the list's face (when the list is not empty and the owner is a form).
    void ApplyFontList();

protected:
    // The global instance takes the global place; the others follow it. Then, when Active, the
    // list is applied.
    void Loaded() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    TAppIniFormFont *FReference = nullptr;
    std::wstring FFontList;
    bool FForceUpdate = false, FGlobal = false, FActive = true;
};
