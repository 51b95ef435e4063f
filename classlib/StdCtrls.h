// The standard controls: push button, check box, radio button, group box, label and static
// text, with their creation arguments (see ApplyControlArgs).
#pragma once

#include "classlib/ActnList.h"
#include "classlib/Controls.h"

#include <memory>

class TButtonActionLink;
struct TButtonArgs;
struct TCheckBoxArgs;
struct TRadioButtonArgs;
struct TGroupBoxArgs;
struct TLabelArgs;

// A window that paints itself (group boxes, panels): WM_PAINT goes to Paint.
class TCustomControl : public TWinControl {
public:
    using TWinControl::TWinControl;

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    virtual void Paint(HDC dc) = 0;
    void TextChanged() override { Invalidate(); }
};

// A push button; a modal result ends its modal form when clicked. With an action it shows the
// action's caption and states, and a click runs the action unless OnClick is set.
class TButton : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TButton(TComponent *owner);
    TButton(TComponent *owner, const TButtonArgs &args);
    ~TButton() override;
    TBasicAction *Action() const;
    void SetAction(TBasicAction *value);
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }
    virtual void Click();
    TNotifyHandler OnClick;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // Takes the action's values; with checkDefaults only where the button has its defaults.
    virtual void ActionChange(TBasicAction *sender, bool checkDefaults);
    // The link a new action gets (derived buttons link more properties).
    virtual std::unique_ptr<TButtonActionLink> CreateActionLink();
    void Notification(TComponent *component, TOperation operation) override;

private:
    void UpdateForm();
    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
    std::unique_ptr<TButtonActionLink> FActionLink;
};

// The link between a button and its action: caption, enabled, hint, visible, help context.
class TButtonActionLink : public TClientActionLink<TButton> {
public:
    using TClientActionLink::TClientActionLink;
};

// The system check box, kept checked or not across window re-creation.
class TCheckBox : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TCheckBox(TComponent *owner);
    TCheckBox(TComponent *owner, const TCheckBoxArgs &args);
    bool Checked() const;
    void SetChecked(bool value);
    TNotifyHandler OnClick;

    SIZE CaptionNeeds(int width) override;

protected:
    std::wstring WindowText() const override;
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    mutable bool FChecked = false;
};

// A radio button. Checking one unchecks the other radio buttons of its parent; only the checked
// one is a tab stop, and the arrow keys move the choice among them. OnClick runs when the user
// checks it (a click, an arrow key), not when code does.
class TRadioButton : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TRadioButton(TComponent *owner);
    TRadioButton(TComponent *owner, const TRadioButtonArgs &args);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    TNotifyHandler OnClick;

    SIZE CaptionNeeds(int width) override;

protected:
    std::wstring WindowText() const override;
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void WantKeys(UINT &code, const MSG *msg) override;
    void KeyDown(TKeyEventArgs &args) override;
    virtual void Click();

private:
    // Checks this button for the user: unchecks the others and runs OnClick when it changed.
    void Choose();
    bool FChecked = false;
};

// A captioned frame around other controls.
class TGroupBox : public TCustomControl {
    DECLARE_CLASS_INFO
public:
    explicit TGroupBox(TComponent *owner);
    TGroupBox(TComponent *owner, const TGroupBoxArgs &args);

    SIZE CaptionNeeds(int width) override;

protected:
    void CreateParams(TCreateParams &params) override;
    // With visual themes and ParentBackground the parent's background shows inside the group.
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc) override;
    // The title's distance from the corner, and the frame line's beyond it, in pixels.
    int TitleInset() const { return ScaleDesigned(8); }
};

enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

// A text on a form, sized to its caption unless it wraps or shortens. It tells of clicks
// (OnClick) and takes the mouse events.
class TLabel : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TLabel(TComponent *owner);
    TLabel(TComponent *owner, const TLabelArgs &args);
    TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
    void SetEllipsisPosition(TEllipsisPosition value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // "&" marks the next letter as the mnemonic; off, the caption shows every "&" as it is.
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    SIZE CaptionNeeds(int width) override;
    bool CaptionWraps() const override { return FWordWrap; }
    TNotifyHandler OnClick;

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void CreateWndDone() override;
    void TextChanged() override;
    void FontChanged() override;
    virtual void Click();

private:
    void AdjustBounds();
    // A label that shortens a path gives its window the text as it fits its width (see
    // PathEllipsis), anew when the text, the font or the width changes.
    void ShowFittedPath();
    // A transparent label draws its new text over the old: what lies behind it is drawn again.
    void RepaintBehind();
    TEllipsisPosition FEllipsisPosition = epNone;
    bool FWordWrap = false;
    bool FAutoSize = true;
    bool FTransparent = false;
    bool FShowAccelChar = true;
};

// A static text window with a transparent option.
class TStaticText : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TStaticText(TComponent *owner);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

    SIZE CaptionNeeds(int width) override;
    bool CaptionWraps() const override { return true; }

protected:
    void CreateParams(TCreateParams &params) override;
    void TextChanged() override { Invalidate(); }

private:
    bool FTransparent = true;
};

struct TButtonArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool Default = false; // Enter clicks it
    bool Cancel = false;  // Esc clicks it
    int ModalResult = 0;
    TBasicAction *Action = nullptr; // its caption, states and command
    TNotifyHandler OnClick{};
};

struct TCheckBoxArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool Checked = false;
    TNotifyHandler OnClick{};
};

struct TRadioButtonArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool Checked = false;
    TNotifyHandler OnClick{};
};

struct TGroupBoxArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
};

struct TLabelArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{}; // the size follows the caption unless it wraps or shortens
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool WordWrap = false;
    TEllipsisPosition EllipsisPosition = epNone;
    bool Transparent = false;
    TNotifyHandler OnClick{};
};
