/*
 * Extends the class library's actions with an image picked by title from a TNewImageList, virtual
 * hooks that format caption and hint templates, and a handler that can veto the shortcut key. The
 * linked action forwards Execute and Update to its target and copies the target's values when the
 * link is set. Later changes of the target reach it through TMyLinkedActionLink. Each such change
 * raises FLinkUpdateCount while it runs, so Change does not write Checked back to the target. When
 * the two actions use different image lists, the target's image is copied once under a title built
 * from its owners and index.
 */
#include "MyActions.h"

#include "controls/ImageListUtils.h"

namespace {

TCustomImageList *ImagesOf(const TCustomAction *action) {
    // Null when the action belongs to no action list.
    return action->ActionList() ? action->ActionList()->Images() : nullptr;
}

// "." + Name for each owner of the component, outermost first.
std::wstring OwnerPath(const TComponent *component) {
    // Owners with an empty name still add a dot. Example: an action owned by frame "F" on form
    // "Main" gives ".Main.F".
    std::wstring path;
    for (const TComponent *owner = component->Owner(); owner; owner = owner->Owner())
        path = L"." + owner->Name() + path;
    return path;
}

} // namespace

const TClassInfo &TMyCustomAction::StaticClassInfo() {
    // The Stored rules write a text when there is no template, or when it was marked changed and
    // still differs. Example: a template "Open", the changed flag set and the caption "Open" is
    // not written.
    static const TClassInfo info =
        TClassInfoBuilder<TMyCustomAction>(L"TMyCustomAction", TCustomAction::StaticClassInfo())
            // A text is kept where it differs from its subclass's template.
            .String(L"Caption", &TCustomAction::Caption, &TMyCustomAction::SetCaption)
            .Stored([](const TMyCustomAction &a) {
                return a.FDefaultCaption.empty() ||
                       (a.FCaptionChanged && a.Caption() != a.FDefaultCaption);
            })
            .String(L"Hint", &TCustomAction::Hint, &TMyCustomAction::SetHint)
            .Stored([](const TMyCustomAction &a) {
                return a.FDefaultHint.empty() || (a.FHintChanged && a.Hint() != a.FDefaultHint);
            })
            .String(L"ImageName", &TMyCustomAction::ImageName, &TMyCustomAction::SetImageName)
            .Event(L"OnAllowShortcut")
            .Build();
    return info;
}

TMyCustomAction::TMyCustomAction(TComponent *owner) : TCustomAction(owner) {}

void TMyCustomAction::SetCaption(const std::wstring &value) {
    // Without FFormatTexts the value goes straight to the base class. With it, the value counts as
    // a template and only the formatted result is stored.
    if (!FFormatTexts) return TCustomAction::SetCaption(value);
    std::wstring caption;
    FormatCaption(value, caption);
    TCustomAction::SetCaption(caption);
}

void TMyCustomAction::SetHint(const std::wstring &value) {
    if (!FFormatTexts) return TCustomAction::SetHint(value);
    std::wstring hint;
    FormatHint(value, hint);
    TCustomAction::SetHint(hint);
}

void TMyCustomAction::FormatCaption(const std::wstring &templ, std::wstring &caption) {
    // The base hooks apply no formatting, so formatting on only changes something when a subclass
    // overrides them.
    caption = templ;
}

void TMyCustomAction::FormatHint(const std::wstring &templ, std::wstring &hint) {
    hint = templ;
}

void TMyCustomAction::SetDefaultCaption(const std::wstring &value) {
    // The template passes through SetCaption, so formatting applies to it as well. A caption
    // marked changed keeps its text.
    FDefaultCaption = value;
    if (!FCaptionChanged) SetCaption(value);
}

void TMyCustomAction::SetDefaultHint(const std::wstring &value) {
    FDefaultHint = value;
    if (!FHintChanged) SetHint(value);
}

void TMyCustomAction::SetImageName(const std::wstring &value) {
    // Skipping an unchanged name avoids a fresh lookup by title.
    if (value == FImageName) return;
    FImageName = value;
    UpdateImageFromName();
}

void TMyCustomAction::SetActionList(TCustomActionList *value) {
    // A new action list may bring a different image list, so the index is looked up again.
    TCustomAction::SetActionList(value);
    UpdateImageFromName();
}

void TMyCustomAction::Loaded() {
    TCustomAction::Loaded();
    // During loading, UpdateImageFromName does nothing, so the lookup runs here once the
    // properties are in place.
    UpdateImageFromName();
}

void TMyCustomAction::UpdateImageFromName() {
    // An empty name leaves ImageIndex as it is, while a name that is not found sets it to -1.
    if (IsLoading(this) || FImageName.empty()) return;
    auto *images = dynamic_cast<TNewImageList *>(ImagesOf(this));
    SetImageIndex(images ? GetImageIndexByTitle(images, FImageName) : -1);
}

bool TMyCustomAction::HandleShortCut() {
    bool allow = true;
    // The handler runs first; when it vetoes, the inherited shortcut handling is not called and
    // false is returned.
    if (OnAllowShortcut) OnAllowShortcut(this, allow);
    return allow && TCustomAction::HandleShortCut();
}

const TClassInfo &TMyAction::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMyAction>(L"TMyAction", TMyCustomAction::StaticClassInfo()).Build();
    return info;
}

TMyAction::TMyAction(TComponent *owner) : TMyCustomAction(owner) {
    SetDisableIfNoHandler(true);
}

template <class F> void TMyLinkedActionLink::Pass(F change) {
    // The count stays raised for the whole change and is restored when the change throws, so
    // Change can tell that the value came from the target.
    ++FClient->FLinkUpdateCount;
    try {
        change(*FClient);
    } catch (...) {
        --FClient->FLinkUpdateCount;
        throw;
    }
    --FClient->FLinkUpdateCount;
}

void TMyLinkedActionLink::SetAutoCheck(bool value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetAutoCheck(value); });
}

void TMyLinkedActionLink::SetCaption(const std::wstring &value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetCaption(value); });
}

void TMyLinkedActionLink::SetChecked(bool value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetChecked(value); });
}

void TMyLinkedActionLink::SetEnabled(bool value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetEnabled(value); });
}

void TMyLinkedActionLink::SetGroupIndex(int value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetGroupIndex(value); });
}

void TMyLinkedActionLink::SetHelpContext(int value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetHelpContext(value); });
}

void TMyLinkedActionLink::SetHelpKeyword(const std::wstring &value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetHelpKeyword(value); });
}

void TMyLinkedActionLink::SetHelpType(THelpType value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetHelpType(value); });
}

void TMyLinkedActionLink::SetHint(const std::wstring &value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetHint(value); });
}

void TMyLinkedActionLink::SetImageIndex(int value) {
    // The index belongs to the target's image list, so it goes through TakeTargetImage, which can
    // map it into this action's list, instead of being set directly.
    Pass([&](TMyCustomLinkedAction &a) { a.TakeTargetImage(Action(), value, false); });
}

void TMyLinkedActionLink::SetShortCut(TShortCut value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetShortCut(value); });
}

void TMyLinkedActionLink::SetVisible(bool value) {
    Pass([&](TMyCustomLinkedAction &a) { a.SetVisible(value); });
}

const TClassInfo &TMyCustomLinkedAction::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMyCustomLinkedAction>(L"TMyCustomLinkedAction",
                                                 TMyCustomAction::StaticClassInfo())
            .Integer(L"ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex, -1)
            .Stored([](const TMyCustomLinkedAction &a) {
                // Otherwise the index is not written and comes from the target when the link is
                // read.
                return a.FCustomImage && a.ImageIndex() != -1;
            })
            .Object(L"Link", &TMyCustomLinkedAction::Link,
                    [](TMyCustomLinkedAction &a, TObject *value) {
                        // An object that is not a TBasicAction becomes null, which ends the link.
                        a.SetLink(dynamic_cast<TBasicAction *>(value));
                    })
            .Bool(L"CustomImage", &TMyCustomLinkedAction::CustomImage,
                  &TMyCustomLinkedAction::SetCustomImage, false)
            .Build();
    return info;
}

TMyCustomLinkedAction::TMyCustomLinkedAction(TComponent *owner) : TMyCustomAction(owner) {}

TMyCustomLinkedAction::~TMyCustomLinkedAction() = default;

TBasicAction *TMyCustomLinkedAction::Link() const {
    return FLink ? FLink->Action() : nullptr;
}

void TMyCustomLinkedAction::SetLink(TBasicAction *value) {
    TBasicAction *old = Link();
    if (value == old) return;
    // Execute and Update go to the target: a circle would run them until the stack is gone.
    for (TBasicAction *a = value; a;) {
        if (a == this)
            throw ELinkedActionError(L"An action cannot be linked to itself or to an action "
                                     L"that is linked back to it");
        auto *linked = dynamic_cast<TMyCustomLinkedAction *>(a);
        a = linked ? linked->Link() : nullptr;
    }
    // The old target no longer needs to report its destruction to this action.
    if (old) RemoveFreeNotification(old);
    if (!value) {
        FLink.reset();
        return;
    }
    // The link object is created on first use and reused for later targets.
    if (!FLink) FLink = std::make_unique<TMyLinkedActionLink>(this);
    FLink->SetAction(value);
    // IsLoading(value): a target still being loaded fills only the values this action has left at
    // their defaults.
    AssignFromTarget(value, IsLoading(value));
    // Without this registration, Notification would not learn that the target was freed.
    FreeNotification(value);
}

void TMyCustomLinkedAction::Notification(TComponent *component, TOperation operation) {
    TMyCustomAction::Notification(component, operation);
    // A freed target has already cut its links loose.
    if (operation == opRemove && FLink && !FLink->Action()) FLink.reset();
}

bool TMyCustomLinkedAction::Execute() {
    // With a target, its Execute runs with this action as the caller; without one, the action runs
    // its own handler.
    if (FLink && FLink->Action()) return FLink->Execute(this);
    return TMyCustomAction::Execute();
}

bool TMyCustomLinkedAction::Update() {
    if (FLink && FLink->Action()) return FLink->Update();
    return TMyCustomAction::Update();
}

void TMyCustomLinkedAction::Change() {
    TMyCustomAction::Change();
    // A change that came from the target, or a change during loading, is not sent back. The
    // Checked comparison avoids setting the target when nothing differs.
    if (FLinkUpdateCount > 0 || IsLoading(this)) return;
    auto *target = dynamic_cast<TCustomAction *>(Link());
    if (target && target->Checked() != Checked()) target->SetChecked(Checked());
}

void TMyCustomLinkedAction::AssignFromTarget(TBasicAction *value, bool whileLoading) {
    auto *target = dynamic_cast<TCustomAction *>(value);
    if (!target) return;
    // Raising the count makes Change skip writing Checked back while the values are copied.
    ++FLinkUpdateCount;
    try {
        // After loading every value is overwritten; while loading only defaults are filled, for
        // example a caption that is empty or equal to Name.
        const bool all = !whileLoading;
        if (all || !AutoCheck()) SetAutoCheck(target->AutoCheck());
        if (all || Caption().empty() || Caption() == Name()) SetCaption(target->Caption());
        if (all || Enabled()) SetEnabled(target->Enabled());
        if (all || Hint().empty()) SetHint(target->Hint());
        if (all || Visible()) SetVisible(target->Visible());
        if (all || !OnExecute) OnExecute = target->OnExecute;
        if (all || !OnHint) OnHint = target->OnHint;
        if (all || !OnUpdate) OnUpdate = target->OnUpdate;
        if (all || !Checked()) SetChecked(target->Checked());
        if (all || HelpContext() == 0) SetHelpContext(target->HelpContext());
        if (all || ShortCut() == scNone) SetShortCut(target->ShortCut());
        // The image is always passed on, and TakeTargetImage applies its own loading rules.
        TakeTargetImage(target, target->ImageIndex(), whileLoading);
    } catch (...) {
        --FLinkUpdateCount;
        throw;
    }
    --FLinkUpdateCount;
}

// With lists of different image lists the target's image is copied into this action's list
// once, under a title made of the target's owners and the index, so that every linked action
// of that list showing the same image shares the copy.
void TMyCustomLinkedAction::TakeTargetImage(TBasicAction *target, int index, bool whileLoading) {
    auto *myTarget = dynamic_cast<TMyCustomAction *>(target);
    // With CustomImage the target's image name wins; while loading, a name this action already has
    // is kept.
    if (FCustomImage && myTarget && !myTarget->ImageName().empty()) {
        if (!(whileLoading && !ImageName().empty())) SetImageName(myTarget->ImageName());
        return;
    }
    // While loading, an index this action already keeps as its own is not overwritten.
    if (whileLoading && FCustomImage && ImageIndex() != -1) return;
    auto *customTarget = dynamic_cast<TCustomAction *>(target);
    TCustomImageList *targetImages = customTarget ? ImagesOf(customTarget) : nullptr;
    auto *myImages = dynamic_cast<TNewImageList *>(ImagesOf(this));
    // Both actions need action lists, their image lists must differ, and this action's list must
    // be a TNewImageList; otherwise the index is used unchanged.
    if (customTarget && customTarget->ActionList() && ActionList() &&
        targetImages != ImagesOf(this) && myImages) {
        std::wstring title =
            L"TMyCustomLinkedAction::" + OwnerPath(target) + L"." + std::to_wstring(index);
        int found = GetImageIndexByTitle(myImages, title);
        // The image is copied only when no copy exists under the title and the target has an image
        // list.
        if (found < 0 && targetImages)
            found = AddImageFromList(myImages, title, targetImages, index);
        SetImageIndex(found);
        return;
    }
    SetImageIndex(index);
}

const TClassInfo &TMyLinkedAction::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TMyLinkedAction>(
                                       L"TMyLinkedAction", TMyCustomLinkedAction::StaticClassInfo())
                                       .Build();
    return info;
}
