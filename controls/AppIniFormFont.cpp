/*
 * Instances are linked by FReference into chains, and the list of the chain's last instance
 * counts. TheGlobal points to the global instance: Loaded or SetGlobal sets it, and the destructor
 * clears it. Free notifications clear FReference when the referenced instance is freed.
 */
#include "AppIniFormFont.h"

#include "controls/FormPlacement.h"

#include <algorithm>
#include <vector>

namespace {

TAppIniFormFont *TheGlobal = nullptr;

} // namespace

const TClassInfo &TAppIniFormFont::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TAppIniFormFont>(L"TAppIniFormFont", TComponent::StaticClassInfo())
            .String(
                L"FontList", [](const TAppIniFormFont &f) { return f.FontList(); },
                &TAppIniFormFont::SetFontList)
            .Bool(L"ForceUpdate", &TAppIniFormFont::ForceUpdate, &TAppIniFormFont::SetForceUpdate)
            .Bool(L"Global", &TAppIniFormFont::Global, &TAppIniFormFont::SetGlobal)
            .Bool(L"Active", &TAppIniFormFont::Active, &TAppIniFormFont::SetActive)
            .Build();
    return info;
}

TAppIniFormFont::TAppIniFormFont(TComponent *owner) : TComponent(owner) {}

TAppIniFormFont::~TAppIniFormFont() {
    if (TheGlobal == this) TheGlobal = nullptr;
    SetReference(nullptr);
}

TAppIniFormFont *TAppIniFormFont::GlobalInstance() {
    return TheGlobal;
}

void TAppIniFormFont::SetReference(TAppIniFormFont *value) {
    // A reference to itself counts as none, so that a one-element ring never forms.
    if (value == this) value = nullptr;
    if (value == FReference) return;
    if (FReference) RemoveFreeNotification(FReference);
    FReference = value;
    if (value) FreeNotification(value);
}

// References may form a ring (A to B to A): the walk ends where it would come back.
std::wstring TAppIniFormFont::FontList() const {
    // For example, in a ring A to B to A, the walk passes A and then B. B's reference is A, which
    // was already passed, so B's list is returned.
    std::vector<const TAppIniFormFont *> passed{this};
    const TAppIniFormFont *at = this;
    while (at->FReference &&
           std::find(passed.begin(), passed.end(), at->FReference) == passed.end()) {
        at = at->FReference;
        passed.push_back(at);
    }
    return at->FFontList;
}

void TAppIniFormFont::SetGlobal(bool value) {
    // During loading only FGlobal is stored, and Loaded then decides.
    if (!(ComponentState() & csLoading)) {
        if (!value && TheGlobal == this) TheGlobal = nullptr;
        if (value && !TheGlobal) TheGlobal = this;
    }
    FGlobal = value;
}

void TAppIniFormFont::Loaded() {
    TComponent::Loaded();
    // Loaded sets the global place even when another instance already holds it.
    if (FGlobal)
        TheGlobal = this;
    else if (TheGlobal)
        SetReference(TheGlobal);
    if (FActive) ApplyFontList();
}

void TAppIniFormFont::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    // The referenced instance is being freed, so the pointer is cleared without removing its
    // notification.
    if (operation == opRemove && component == FReference) FReference = nullptr;
}

void TAppIniFormFont::ApplyFontList() {
    const std::wstring list = FontList();
    auto *form = dynamic_cast<TCustomForm *>(Owner());
    if (!list.empty() && form) ApplyPreferredFont(form, list, FForceUpdate);
}
