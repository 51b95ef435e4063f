/*
 * Saves and restores the owner form's size and position with the FormPlacement helpers by splicing
 * handlers into the form's OnCreate and OnDestroy. Loaded keeps the form's own handlers and
 * installs THook wrappers in their place. The create hook scales the constraints, calls the old
 * handler, restores the state and hands OnCreate back. The destroy hook saves and then calls the
 * old handler. SaveAllForms saves each hooked instance found on the screen's forms.
 */
#include "AppIniFormPos.h"

#include "classlib/Application.h"
#include "controls/FormFunctions.h"
#include "controls/FormPlacement.h"
#include "controls/FormSettings.h"

// The handler put into the form's events: it knows its component, so that the component can
// tell whether the event still holds it.
struct TAppIniFormPos::THook {
    TAppIniFormPos *Pos;
    void (TAppIniFormPos::*Method)(TObject *);
    void operator()(TObject *sender) const { (Pos->*Method)(sender); }
};

const TClassInfo &TAppIniFormPos::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TAppIniFormPos>(L"TAppIniFormPos", TComponent::StaticClassInfo())
            .String(L"Section", &TAppIniFormPos::Section, &TAppIniFormPos::SetSection)
            .String(L"ValuePrefix", &TAppIniFormPos::ValuePrefix, &TAppIniFormPos::SetValuePrefix)
            .Bool(L"StoreSize", &TAppIniFormPos::StoreSize, &TAppIniFormPos::SetStoreSize)
            .Bool(L"StorePosition", &TAppIniFormPos::StorePosition,
                  &TAppIniFormPos::SetStorePosition)
            .Bool(L"ValidatePosition", &TAppIniFormPos::ValidatePosition,
                  &TAppIniFormPos::SetValidatePosition)
            .Bool(L"CenterForm", &TAppIniFormPos::CenterForm, &TAppIniFormPos::SetCenterForm)
            .Integer(L"InitSize", &TAppIniFormPos::InitSize, &TAppIniFormPos::SetInitSize, 0)
            .Bool(L"ScaleConstraints", &TAppIniFormPos::ScaleConstraints,
                  &TAppIniFormPos::SetScaleConstraints)
            .Bool(L"ForceScaleConstraints", &TAppIniFormPos::ForceScaleConstraints,
                  &TAppIniFormPos::SetForceScaleConstraints)
            .Build();
    return info;
}

TAppIniFormPos::TAppIniFormPos(TComponent *owner) : TComponent(owner) {}

// The form gets its own OnDestroy back, unless it is being destroyed itself.
TAppIniFormPos::~TAppIniFormPos() {
    TCustomForm *form = Form();
    // A form that is being destroyed no longer fires its events, so nothing is put back.
    if (!form || (form->ComponentState() & csDestroying)) return;
    // target returns non-null only while the function holds a THook. Checking Pos leaves alone a
    // hook of another instance that wrapped this one.
    if (auto *hook = form->OnDestroy.target<THook>(); hook && hook->Pos == this)
        form->OnDestroy = FOldOnDestroy;
    if (auto *hook = form->OnCreate.target<THook>(); hook && hook->Pos == this)
        form->OnCreate = FOldOnCreate;
}

TCustomForm *TAppIniFormPos::Form() const {
    return dynamic_cast<TCustomForm *>(Owner());
}

void TAppIniFormPos::Loaded() {
    TComponent::Loaded();
    TCustomForm *form = Form();
    if (!form) return;
    FOldOnDestroy = form->OnDestroy;
    form->OnDestroy = THook{this, &TAppIniFormPos::FormDestroyHook};
    FOldOnCreate = form->OnCreate;
    form->OnCreate = THook{this, &TAppIniFormPos::FormCreateHook};
    // SaveAllForms uses this flag to skip instances that never hooked a form.
    FHooked = true;
}

void TAppIniFormPos::FormCreateHook(TObject *sender) {
    TCustomForm *form = Form();
    int m = 1, d = 1;
    // The constraints are scaled only when both flags are set and the design scale is known.
    if (FScaleConstraints && FForceScaleConstraints && GetFormDesignScale(form, m, d)) {
        TSizeConstraints &c = form->Constraints();
        const int maxH = MulDiv(c.MaxHeight(), m, d), minH = MulDiv(c.MinHeight(), m, d);
        const int maxW = MulDiv(c.MaxWidth(), m, d), minW = MulDiv(c.MinWidth(), m, d);
        // In the order that never puts a minimum above a maximum on the way.
        if (m >= d) {
            c.SetMaxHeight(maxH);
            c.SetMinHeight(minH);
            c.SetMaxWidth(maxW);
            c.SetMinWidth(minW);
        } else {
            c.SetMinHeight(minH);
            c.SetMaxHeight(maxH);
            c.SetMinWidth(minW);
            c.SetMaxWidth(maxW);
        }
    }
    // The form's own handler runs first, so the restored bounds win over anything it sets.
    if (FOldOnCreate) FOldOnCreate(sender);
    RestoreState();
    // Last: this replaces the handler that is running now.
    form->OnCreate = FOldOnCreate;
}

void TAppIniFormPos::FormDestroyHook(TObject *sender) {
    try {
        SaveState();
    } catch (...) {
        // A failed save is reported but does not stop the form's own OnDestroy.
        Application->HandleException(this);
    }
    if (FOldOnDestroy) FOldOnDestroy(sender);
}

void TAppIniFormPos::RestoreState() {
    TCustomForm *form = Form();
    if (!form) return;
    // OnBeforeRestore fires only when something is about to be loaded.
    if ((FStorePosition || FStoreSize) && OnBeforeRestore) OnBeforeRestore(this);
    if (FStorePosition) {
        const bool placed =
            FCenterForm
                ? LoadFormBoundsCentered(form, FSection, FStoreSize, FValuePrefix,
                                         FValidatePosition, FInitSize)
                : LoadFormBounds(form, FSection, FStoreSize, FValuePrefix, FValidatePosition);
        // The stored place, not the centre, where the form first shows.
        if (placed) form->SetPosition(poDesigned);
    } else if (FStoreSize) {
        if (FCenterForm)
            LoadFormSizeCentered(form, FSection, FInitSize, FValuePrefix, FValidatePosition);
        else
            LoadFormSize(form, FSection, FValidatePosition, FValuePrefix);
    }
}

void TAppIniFormPos::SaveState() {
    TCustomForm *form = Form();
    if (!form) return;
    // Position takes precedence; size alone is saved only when position is not stored.
    if (FStorePosition)
        SaveFormBounds(form, FSection, FStoreSize, FValuePrefix);
    else if (FStoreSize)
        SaveFormSize(form, FSection, FValuePrefix);
}

void TAppIniFormPos::SaveAllForms() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *position = FindComponentOfClass<TAppIniFormPos>(Screen->Forms(i));
            position && position->FHooked) {
            // Each form has its own try block, so one failure is reported to the application and
            // the loop goes on.
            try {
                position->SaveState();
            } catch (...) {
                // One form that cannot be stored keeps no other from it.
                Application->HandleException(position);
            }
        }
}
