// The program's actions: an image chosen by its title in the list's image list, caption and
// hint templates that a subclass formats, a veto on the shortcut key, and the linked action
// that mirrors an action elsewhere in the program (the help window's commands mirror those of
// its text view).
#pragma once

#include "classlib/ActnList.h"

#include <memory>
#include <string>

// A link that would make actions run each other in a circle.
class ELinkedActionError : public Exception {
public:
    using Exception::Exception;
};

// May clear AllowShortcut to leave the key to other handlers.
using TMyAllowShortcutEvent = std::function<void(TObject *Sender, bool &AllowShortcut)>;

class TMyCustomAction : public TCustomAction {
    DECLARE_CLASS_INFO
public:
    explicit TMyCustomAction(TComponent *owner);

    // With FormatTexts, a caption or hint passes through FormatCaption or FormatHint before
    // the action takes it.
    void SetCaption(const std::wstring &value) override;
    void SetHint(const std::wstring &value) override;

    // Templates given by a subclass: each becomes the caption (hint) unless the text was
    // changed away from its template where the form was designed.
    const std::wstring &DefaultCaption() const { return FDefaultCaption; }
    void SetDefaultCaption(const std::wstring &value);
    const std::wstring &DefaultHint() const { return FDefaultHint; }
    void SetDefaultHint(const std::wstring &value);
    bool CaptionChanged() const { return FCaptionChanged; }
    void SetCaptionChanged(bool value) { FCaptionChanged = value; }
    bool HintChanged() const { return FHintChanged; }
    void SetHintChanged(bool value) { FHintChanged = value; }
    bool FormatTexts() const { return FFormatTexts; }
    void SetFormatTexts(bool value) { FFormatTexts = value; }

    // The title of the action's image in its list's image list. With a TNewImageList the
    // image index follows the title (-1 when no image has it); with any other image list, or
    // none, the index is -1. Applied when set, when the action joins a list and after loading.
    const std::wstring &ImageName() const { return FImageName; }
    void SetImageName(const std::wstring &value);

    void SetActionList(TCustomActionList *value) override;
    // Runs the shortcut only when OnAllowShortcut leaves it allowed; false leaves the key
    // unconsumed.
    bool HandleShortCut() override;

    TMyAllowShortcutEvent OnAllowShortcut;

protected:
    // Both copy the template here.
    virtual void FormatCaption(const std::wstring &templ, std::wstring &caption);
    virtual void FormatHint(const std::wstring &templ, std::wstring &hint);
    void Loaded() override;
    // Above 0 while the action takes values from the action it mirrors.
    int LinkUpdateCount() const { return FLinkUpdateCount; }
    void UpdateImageFromName();

private:
    friend class TMyLinkedActionLink;
    friend class TMyCustomLinkedAction;
    std::wstring FDefaultCaption;
    std::wstring FDefaultHint;
    bool FCaptionChanged = false;
    bool FHintChanged = false;
    bool FFormatTexts = false;
    std::wstring FImageName;
    int FLinkUpdateCount = 0;
};

// The action that forms put in their action lists: disabled while it has no OnExecute.
class TMyAction : public TMyCustomAction {
    DECLARE_CLASS_INFO
public:
    explicit TMyAction(TComponent *owner);
};

class TMyCustomLinkedAction;

// The link from a linked action to the action it mirrors: every change of that action's
// caption, states, image, shortcut or help passes on to the linked action.
class TMyLinkedActionLink : public TActionLink {
public:
    explicit TMyLinkedActionLink(TMyCustomLinkedAction *client) : FClient(client) {}
    void SetAutoCheck(bool value) override;
    void SetCaption(const std::wstring &value) override;
    void SetChecked(bool value) override;
    void SetEnabled(bool value) override;
    void SetGroupIndex(int value) override;
    void SetHelpContext(int value) override;
    void SetHelpKeyword(const std::wstring &value) override;
    void SetHelpType(THelpType value) override;
    void SetHint(const std::wstring &value) override;
    void SetImageIndex(int value) override;
    void SetShortCut(TShortCut value) override;
    void SetVisible(bool value) override;

private:
    // Runs a change of the client while it counts as taking values from its target.
    template <class F> void Pass(F change);
    TMyCustomLinkedAction *FClient;
};

// An action that mirrors another (its Link): it shows the target's caption, states, image and
// shortcut, runs and updates the target, and checking it checks the target. A link that would
// lead back to the action itself is refused.
class TMyCustomLinkedAction : public TMyCustomAction {
    DECLARE_CLASS_INFO
public:
    explicit TMyCustomLinkedAction(TComponent *owner);
    ~TMyCustomLinkedAction() override;

    TBasicAction *Link() const;
    // Takes the target's values at once (while the target is still being built only where
    // this action has its defaults). None ends the mirroring. ELinkedActionError for the
    // action itself or an action whose links lead back to it.
    void SetLink(TBasicAction *value);
    // The action keeps an image of its own: the target's ImageName, when it has one, or an
    // ImageIndex set while the form is built.
    bool CustomImage() const { return FCustomImage; }
    void SetCustomImage(bool value) { FCustomImage = value; }

    bool Execute() override;
    bool Update() override;

protected:
    void Change() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TMyLinkedActionLink;
    void AssignFromTarget(TBasicAction *target, bool whileLoading);
    // The image of the target's image index (see the source for how lists are bridged).
    void TakeTargetImage(TBasicAction *target, int index, bool whileLoading);

    std::unique_ptr<TMyLinkedActionLink> FLink;
    bool FCustomImage = false;
};

class TMyLinkedAction : public TMyCustomLinkedAction {
    DECLARE_CLASS_INFO
public:
    using TMyCustomLinkedAction::TMyCustomLinkedAction;
};
