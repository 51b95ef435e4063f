// A component that restores its owner form's place and size when the form is created and
// stores them when the form is destroyed (FormSettings.h).
#pragma once

#include "classlib/Forms.h"

#include <string>

class TAppIniFormPos : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TAppIniFormPos(TComponent *owner);
    ~TAppIniFormPos() override;

    const std::wstring &Section() const { return FSection; }
    void SetSection(const std::wstring &value) { FSection = value; }
    // The start of the value names; empty: the form's Name.
    const std::wstring &ValuePrefix() const { return FValuePrefix; }
    void SetValuePrefix(const std::wstring &value) { FValuePrefix = value; }
    bool StoreSize() const { return FStoreSize; }
    void SetStoreSize(bool value) { FStoreSize = value; }
    // Left and top (and, with StoreSize, the size).
    bool StorePosition() const { return FStorePosition; }
    void SetStorePosition(bool value) { FStorePosition = value; }
    // Restored bounds are fitted to a monitor.
    bool ValidatePosition() const { return FValidatePosition; }
    void SetValidatePosition(bool value) { FValidatePosition = value; }
    // Before restoring, the form is sized by InitSize and centred.
    bool CenterForm() const { return FCenterForm; }
    void SetCenterForm(bool value) { FCenterForm = value; }
    // 0: centred only; 100: the whole work area; 1..99: that share of it.
    int InitSize() const { return FInitSize; }
    void SetInitSize(int value) { FInitSize = value; }
    // Both on: the size constraints, made for 96 pixels per inch, scale with the form.
    bool ScaleConstraints() const { return FScaleConstraints; }
    void SetScaleConstraints(bool value) { FScaleConstraints = value; }
    bool ForceScaleConstraints() const { return FForceScaleConstraints; }
    void SetForceScaleConstraints(bool value) { FForceScaleConstraints = value; }
    // Before restoring, when anything is stored.
    TNotifyHandler OnBeforeRestore;

    virtual void SaveState();
    virtual void RestoreState();

    // Stores the place of every open form that keeps its own, as their destruction will: for a
    // save before the program may end without destroying its forms (the session ends).
    static void SaveAllForms();

protected:
    // Puts the component in front of the owner form's OnCreate and OnDestroy.
    void Loaded() override;

private:
    struct THook;
    TCustomForm *Form() const;
    void FormCreateHook(TObject *sender);
    void FormDestroyHook(TObject *sender);
    std::wstring FSection = L"View state";
    std::wstring FValuePrefix;
    bool FStoreSize = true, FStorePosition = true, FValidatePosition = true, FCenterForm = true;
    int FInitSize = 0;
    bool FScaleConstraints = true, FForceScaleConstraints = false;
    TNotifyHandler FOldOnCreate, FOldOnDestroy;
    // Put in front of the form's events: it stores the form when the form goes.
    bool FHooked = false;
};
