// A group of radio buttons built from a list of captions: with or without its frame, filled
// column by column or row by row, with the arrow keys moving by place on the screen if asked;
// and its creation arguments (see ApplyControlArgs).
#pragma once

#include "classlib/StdCtrls.h"
#include "classlib/StringList.h"

#include <vector>

struct TRadioGroupExArgs;
class TCustomRadioGroupEx;

// The places of a group's buttons, for a group of the given size whose font has TextHeight.
struct TRadioGroupLayout {
    int Count = 0;
    int Columns = 1; // kept within 1 to 16
    int Width = 0, Height = 0;
    int TextHeight = 0;
    bool ShowBorder = true;
    bool NormalOrder = true; // column by column; otherwise row by row
    bool Horizontal = false; // the columns are rows
    bool RightToLeft = false;
    // Horizontal with one row: each button is as wide as its caption plus a share of the rest.
    std::vector<int> TextWidths{};
    // The group's scale: the frame's insets are designed at 96 pixels per inch.
    int PixelsPerInch = 96;
};
// One rectangle per button, in the group's client pixels. Filled row by row, the buttons take
// the same cells as column by column, so that every button lies inside the group.
std::vector<RECT> ArrangeRadioButtons(const TRadioGroupLayout &layout);

// A button of a radio group: its click and its keys go to the group.
class TGroupButtonEx : public TRadioButton {
    DECLARE_CLASS_INFO
public:
    explicit TGroupButtonEx(TCustomRadioGroupEx *group);
    ~TGroupButtonEx() override;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void KeyDown(TKeyEventArgs &args) override;
    void KeyPress(TKeyPressEventArgs &args) override;
    void Click() override;

private:
    TCustomRadioGroupEx *FGroup;
    bool FInClick = false;
};

class TCustomRadioGroupEx : public TGroupBox {
    DECLARE_CLASS_INFO
public:
    explicit TCustomRadioGroupEx(TComponent *owner);
    ~TCustomRadioGroupEx() override;

    // One button per line; a change builds the buttons anew.
    TStringList &Items() { return FItems; }
    void SetItems(const TStrings &items) { FItems.Assign(&items); }
    // The checked button, -1 for none; kept within the buttons.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    // The frame and caption are drawn, and room is left for them.
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool value);
    int FrameWidth() const override { return FShowBorder ? TGroupBox::FrameWidth() : 0; }
    bool NormalOrder() const { return FNormalOrder; }
    void SetNormalOrder(bool value);
    bool Horizontal() const { return FHorizontal; }
    void SetHorizontal(bool value);
    // Off: the arrow keys move the focus to the button that lies in their direction.
    bool DefaultArrows() const { return FDefaultArrows; }
    void SetDefaultArrows(bool value) { FDefaultArrows = value; }

    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TGroupButtonEx *Buttons(int index) const { return FButtons.at(static_cast<size_t>(index)); }

    void SetBounds(int left, int top, int width, int height) override;

    // The user chose a button.
    TNotifyHandler OnClick;

protected:
    // Whether the user may change the choice; a descendant may say no.
    virtual bool CanModify() { return true; }
    virtual void Click();
    void Loaded() override;
    void Paint(HDC dc) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void FontChanged() override;
    void EnabledChanged() override;
    void KeyDown(TKeyEventArgs &args) override;

private:
    friend class TGroupButtonEx;
    void ItemsChanged();
    void UpdateButtons();
    void ArrangeButtons();
    void ButtonClicked(TGroupButtonEx *button);
    // Moves the focus from a button of the group in the direction of an arrow key.
    bool MoveFocus(WORD key);
    TWinControl *ControlInDirection(const TWinControl *from, WORD key) const;
    TWinControl *EnabledChildAt(POINT p, const TWinControl *except) const;

    TStringList FItems;
    std::vector<TGroupButtonEx *> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FShowBorder = true;
    bool FNormalOrder = true;
    bool FHorizontal = false;
    bool FDefaultArrows = true;
    bool FUpdating = false;
};

class TRadioGroupEx : public TCustomRadioGroupEx {
    DECLARE_CLASS_INFO
public:
    explicit TRadioGroupEx(TComponent *owner);
    TRadioGroupEx(TComponent *owner, const TRadioGroupExArgs &args);
};

struct TRadioGroupExArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    std::vector<std::wstring> Items{};
    int ItemIndex = -1;
    int Columns = 1;
    bool ShowBorder = true;
    bool NormalOrder = true;
    bool Horizontal = false;
    bool DefaultArrows = true;
    TNotifyHandler OnClick{};
};
