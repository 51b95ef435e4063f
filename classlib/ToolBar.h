// The tool bar: buttons as objects (captions, images, check and drop-down styles, separators
// and dividers, actions), tool tips from their hints, and controls placed in the row.
#pragma once

#include "classlib/ActnList.h"
#include "classlib/Controls.h"
#include "classlib/ImageList.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

class TToolBar;
class TToolButton;
class TToolButtonActionLink;
struct TToolBarArgs;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
enum TTBDrawingStyle { tbdsNormal, tbdsGradient };

// One button of a tool bar (not a window of its own). It joins a bar with SetToolBar or
// TToolBar::AddButton; its owner frees it.
class TToolButton : public TComponent {
public:
    explicit TToolButton(TComponent *owner);
    ~TToolButton() override;

    TToolBar *ToolBar() const { return FToolBar; }
    // Appends the button to a bar (none: takes it off its bar).
    void SetToolBar(TToolBar *value);
    // Its place on the bar, -1 off a bar.
    int Index() const;
    UINT Command() const { return FCommand; }

    const std::wstring &Caption() const { return FCaption; }
    void SetCaption(const std::wstring &value);
    // "Short|Long": the tool tip shows the short part, the application's hint the long one.
    const std::wstring &Hint() const { return FHint; }
    void SetHint(const std::wstring &value) { FHint = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Pressed in (a check button that is checked).
    bool Down() const;
    void SetDown(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // The width of a separator or divider (a placed control's width).
    int Width() const { return FWidth; }
    void SetWidth(int value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    // The control placed in the row in this button's gap (none for a plain button).
    TWinControl *Control() const { return FControl; }

    TBasicAction *Action() const;
    void SetAction(TBasicAction *value);
    // OnClick, or the action when there is no OnClick.
    virtual void Click();
    TNotifyHandler OnClick;

protected:
    // Takes the action's values; with checkDefaults only where the button has its defaults.
    virtual void ActionChange(TBasicAction *sender, bool checkDefaults);
    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TToolBar;
    void Changed(bool rebuild);
    TToolBar *FToolBar = nullptr;
    UINT FCommand;
    std::wstring FCaption;
    std::wstring FHint;
    int FImageIndex = -1;
    TToolButtonStyle FStyle = tbsButton;
    bool FEnabled = true;
    bool FDown = false;
    bool FVisible = true;
    int FWidth = 8;
    int FHelpContext = 0;
    TWinControl *FControl = nullptr;
    std::unique_ptr<TToolButtonActionLink> FActionLink;
};

// The link between a tool button and its action: caption, hint, enabled, checked (Down),
// visible, image and help context.
class TToolButtonActionLink : public TClientActionLink<TToolButton> {
public:
    using TClientActionLink::TClientActionLink;
};

// The system tool bar at the top of its form (aligned alTop by default).
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent *owner);
    TToolBar(TComponent *owner, const TToolBarArgs &args);
    ~TToolBar() override;

    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TToolButton *Buttons(int index) const;
    // A new button of the bar, owned by it.
    TToolButton *AddButton(TToolButtonStyle style = tbsButton, const std::wstring &caption = L"");
    // Places a control in the row, in a gap as wide as the control; the control's parent
    // becomes the bar. The gap's button is handed back.
    TToolButton *AddControl(TWinControl *control);

    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value);
    // Captions beside the images instead of under them.
    bool List() const { return FList; }
    void SetList(bool value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    // A gradient background from the window colour to the button face.
    TTBDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TTBDrawingStyle value);

    // The hint of the button at the point, else the bar's.
    std::wstring HintAt(POINT clientPoint) const override;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Notification(TComponent *component, TOperation operation) override;
    // The images and the separators' widths follow the bar's scale.
    void ChangeScale(int m, int d) override;
    // The tool tip of a button: the short part of its hint; a derived bar may change it (empty:
    // none).
    virtual void GetButtonTip(TToolButton *button, std::wstring &tip);
    // Places the controls of the row in their gaps (TB_GETITEMRECT, through the bar's own
    // window procedure).
    void PositionControls();
    // The window's buttons made again from the objects.
    void RebuildButtons();

private:
    friend class TToolButton;
    TToolButton *ButtonOfCommand(UINT command) const;
    void Remove(TToolButton *button);
    void UpdateButton(TToolButton *button);
    void ApplyImages();
    void ApplyStyle(DWORD style, bool on);
    void PaintDividers(HDC dc);

    std::vector<TToolButton *> FButtons;
    TCustomImageList *FImages = nullptr;
    TChangeLink FImagesLink;
    TScaledImages FImagesShown;
    bool FShowCaptions = false;
    bool FList = false;
    bool FFlat = true;
    TTBDrawingStyle FDrawingStyle = tbdsNormal;
    std::wstring FTip; // the text a tool tip is showing
};

// A button of the creation arguments: a caption and an image, or an action that gives them.
struct TToolButtonArgs {
    TToolButtonStyle Style = tbsButton;
    std::wstring Caption{}, Hint{};
    int ImageIndex = -1;
    TBasicAction *Action = nullptr;
    TNotifyHandler OnClick{};
};

// The creation arguments of a tool bar (see ApplyControlArgs); aligned alTop unless Align says
// otherwise. Controls in the row are added afterwards (AddControl).
struct TToolBarArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    std::vector<TToolButtonArgs> Buttons{};
    TCustomImageList *Images = nullptr;
    bool ShowCaptions = false, List = false, Flat = true;
    TTBDrawingStyle DrawingStyle = tbdsNormal;
};
