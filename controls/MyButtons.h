// The program's buttons: the push button of every dialog, with an image from an image list
// (its own or its action's) and an optional latched state, and the small button that drops a
// menu down under another control.
#pragma once

#include "classlib/Buttons.h"
#include "classlib/ImageList.h"
#include "classlib/Menus.h"

#include <memory>

class TMyActionBitBtn;
struct TMyActionBitBtnArgs;
struct TDropDownButtonArgs;

// Passes the action's Checked on to the button's Down, and repaints for a new image.
class TMyActionBitBtnActionLink : public TButtonActionLink {
public:
    explicit TMyActionBitBtnActionLink(TMyActionBitBtn *client);
    bool IsCheckedLinked() const override;
    void SetChecked(bool value) override;
    void SetImageIndex(int value) override;

private:
    TMyActionBitBtn *FButton;
};

// A push button that draws an image of an image list beside its caption, in the themed or the
// classic look; the image, the margins and the focus rectangle scale with the form. The image comes
// from Images at GetDefaultImageIndex; where either is missing, an action's list and image index
// fill in. With AllowDown the button is a toggle: a click (or Space) turns Down over, and an
// action's Checked shows as Down.
class TMyActionBitBtn : public TBitBtn {
    DECLARE_CLASS_INFO
public:
    explicit TMyActionBitBtn(TComponent *owner);
    TMyActionBitBtn(TComponent *owner, const TMyActionBitBtnArgs &args);
    ~TMyActionBitBtn() override;

    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);
    bool ShowImage() const { return FShowImage; }
    void SetShowImage(bool value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value);
    // Switching it off lets the button up.
    bool AllowDown() const { return FAllowDown; }
    void SetAllowDown(bool value);
    // Always false while AllowDown is off.
    bool Down() const { return FDown; }
    void SetDown(bool value);

    // Kept so that settings written for a bitmap button still load: it stays empty, and what
    // is written to it is left unused (the image comes from the image lists).
    const TBitmap &Glyph() const { return FGlyph; }
    void SetGlyph(const TBitmap *) {}

    // Turns Down over first when the button is a toggle.
    void Click() override;

protected:
    // The index of the image in Images; -1 here.
    virtual int GetDefaultImageIndex();
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void DrawItem(const DRAWITEMSTRUCT &item) override;
    void KeyDown(TKeyEventArgs &args) override;
    void Loaded() override;
    void Notification(TComponent *component, TOperation operation) override;
    void ActionChange(TBasicAction *sender, bool checkDefaults) override;
    std::unique_ptr<TButtonActionLink> CreateActionLink() override;

private:
    // The image list and index to draw; false when there is no image to draw.
    bool ImageToDraw(TCustomImageList *&list, int &index);
    // What the button draws: its image (none: Images is null) and its caption in the font
    // selected into DC, measured at most Width wide.
    struct TContent {
        TCustomImageList *Images = nullptr;
        int ImageIndex = -1;
        SIZE ImageSize{}, CaptionSize{};
    };
    TContent Measure(HDC dc, int width, UINT readingFlags);
    // Where the content lies inside the button's classic frame.
    int ContentInset() const;
    // The answer to BCM_GETIDEALSIZE.
    SIZE IdealSize();
    void Repaint();
    TCustomImageList *FImages = nullptr;
    TChangeLink FImagesLink;
    bool FShowImage = true;
    bool FShowCaption = true;
    bool FAllowDown = false;
    bool FDown = false;
    TBitmap FGlyph;
};

// A speed button that a mnemonic of its caption clicks (Alt+letter, through the form's
// dialog keys) while it is enabled and visible and its parent can take the focus.
class TMyCustomSpeedButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void WantKeys(UINT &code, const MSG *msg) override;
};

enum TDropDownButtonStyle { bsButton, bsCombobox };
enum TDropDownGlyphStyle { gsSmall, gsCombo };

// A narrow button that drops its menu down under a control (or under itself): a press or a
// click drops it, and the button stays down while the menu is open. The press that closes the
// open menu by landing on the button does not open it again.
class TDropDownButton : public TMyCustomSpeedButton {
    DECLARE_CLASS_INFO
public:
    explicit TDropDownButton(TComponent *owner);
    TDropDownButton(TComponent *owner, const TDropDownButtonArgs &args);
    ~TDropDownButton() override;

    TPopupMenu *DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu *value);
    // The control under which the menu opens (none: the button itself).
    TWinControl *DropDownControl() const { return FDropDownControl; }
    void SetDropDownControl(TWinControl *value);
    // The button sits at the right edge of DropDownControl (after loading, and when switched on).
    bool AutoPosition() const { return FAutoPosition; }
    void SetAutoPosition(bool value);
    // bsCombobox draws the themed drop-down button of a combo box (and makes the button flat).
    TDropDownButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TDropDownButtonStyle value);
    // gsSmall: a small black triangle at the button's scale; gsCombo: the system's combo-box
    // arrow, at the size the system gives.
    TDropDownGlyphStyle GlyphStyle() const { return FGlyphStyle; }
    void SetGlyphStyle(TDropDownGlyphStyle value);
    // The glyph the style chose; it is not changed from outside (SetGlyph leaves it).
    const TBitmap &Glyph() { return TSpeedButton::Glyph(); }
    void SetGlyph(const TBitmap *) {}

    // Opens the menu at the control's bottom-left corner and waits for it to close; the button
    // is up again afterwards. Nothing without a control or a menu.
    void DropDown(TWinControl *control);
    void Click() override;

    TNotifyHandler OnBeforeDropDown;

protected:
    void Paint(HDC dc) override;
    void MouseDown(const TMouseEventArgs &args) override;
    void MouseMove(const TMouseMoveEventArgs &args) override;
    void MouseUp(const TMouseEventArgs &args) override;
    void Loaded() override;
    void Notification(TComponent *component, TOperation operation) override;
    // The small glyph follows the button's scale.
    void ChangeScale(int m, int d) override;

private:
    void ToggleAndDrop();
    void Position();
    void LoadGlyph();
    TPopupMenu *FDropDownMenu = nullptr;
    TWinControl *FDropDownControl = nullptr;
    bool FAutoPosition = false;
    TDropDownButtonStyle FButtonStyle = bsButton;
    TDropDownGlyphStyle FGlyphStyle = gsSmall;
    DWORD FMenuClosedTick = 0;
    bool FMenuJustClosed = false;
};

struct TMyActionBitBtnArgs {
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
    TBasicAction *Action = nullptr;     // its caption, states, image and command
    TCustomImageList *Images = nullptr; // its own images (GetDefaultImageIndex)
    bool AllowDown = false;
    TButtonLayout Layout = blGlyphLeft;
    TNotifyHandler OnClick{};
};

struct TDropDownButtonArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{}; // 15 pixels wide unless given
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    TPopupMenu *DropDownMenu = nullptr;
    TWinControl *DropDownControl = nullptr;
    bool AutoPosition = false;
    TDropDownButtonStyle ButtonStyle = bsButton;
    TDropDownGlyphStyle GlyphStyle = gsSmall;
    TNotifyHandler OnBeforeDropDown{};
};
