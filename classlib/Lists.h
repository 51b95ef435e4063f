// The list controls: a list box and a combo box, with their items as a TStrings over the window,
// and their creation arguments (see ApplyControlArgs).
#pragma once

#include "classlib/StringList.h"
#include "classlib/StdCtrls.h"

#include <memory>
#include <vector>

struct TComboBoxArgs;
struct TListBoxArgs;

// The messages of one kind of list window (LB_... or CB_...).
struct TListMessages {
    UINT InsertString, DeleteString, ResetContent, GetCurSel, SetCurSel;
};

// The base of the list controls: the items (lines with objects that the control does not own)
// and the selected item. They are kept in memory and shown by the window, so they are there
// before the window exists and survive its re-creation.
class TCustomListControl : public TWinControl {
    DECLARE_CLASS_INFO
public:
    ~TCustomListControl() override;

    TStrings &Items() { return *FItems; }
    void SetItems(const TStrings &items) { FItems->Assign(&items); }
    // The selected item, -1 for none; an index outside the items selects none.
    int ItemIndex();
    void SetItemIndex(int value);

protected:
    TCustomListControl(TComponent *owner, const TListMessages &messages);
    void CreateWndDone() override;
    void WindowDestroying() override;
    // The items moved into a new window; the selection is back.
    virtual void ItemsRestored() {}
    // The selection changed from code (SetItemIndex).
    virtual void ItemIndexChanged() {}
    bool ItemsInWindow() const { return FItemsInWindow; }
    // The user moved the selection (a notification came).
    void SelectionChanged();

private:
    class TItems;
    const TListMessages &FMessages;
    std::unique_ptr<TStrings> FItems;
    TStringList FList; // the items; the window shows them
    int FIndex = -1;   // the selection, as last known
    bool FItemsInWindow = false;
};

enum TListBoxStyle {
    lbStandard,      // the system draws the items' texts
    lbOwnerDrawFixed // OnDrawItem draws each item; all items are ItemHeight high
};

// One item to draw (WM_DRAWITEM): DC and Rect are the system's, State its ODS_* bits. Index is
// -1 for an empty list that shows its focus.
struct TDrawItemEventArgs {
    HDC DC;
    int Index;
    RECT Rect;
    UINT State;
};
using TDrawItemEvent = std::function<void(TObject *Sender, const TDrawItemEventArgs &Args)>;

// A list box with one selected item.
class TListBox : public TCustomListControl {
    DECLARE_CLASS_INFO
public:
    explicit TListBox(TComponent *owner);
    TListBox(TComponent *owner, const TListBoxArgs &args);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle value);
    // The height of an owner-drawn item in pixels (0: the system's); it scales with the form.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    // The item's rectangle in client pixels (empty without a window or outside the items).
    RECT ItemRect(int index);
    // The user selected another item.
    TNotifyHandler OnClick;
    // An owner-drawn item is to be drawn; without a handler its text is drawn plainly.
    TDrawItemEvent OnDrawItem;

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void ChangeScale(int m, int d) override;
    virtual void DrawItem(const TDrawItemEventArgs &args);

private:
    TBorderStyle FBorderStyle = bsSingle;
    TListBoxStyle FStyle = lbStandard;
    int FItemHeight = 0;
};

enum TComboBoxStyle {
    csDropDown,    // an edit with a list of suggestions
    csDropDownList // a choice among the items only
};

// A combo box. Its Text is the edit's (csDropDown) or the selected item's (csDropDownList);
// setting it in a drop-down list selects the item of that text. The closed box is as tall as
// the combo box is placed, as an edit is (the system makes it as tall as its font needs, which
// above 96 pixels per inch is lower than the edits beside it), and never lower than that.
class TComboBox : public TCustomListControl {
    DECLARE_CLASS_INFO
public:
    explicit TComboBox(TComponent *owner);
    TComboBox(TComponent *owner, const TComboBoxArgs &args);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    // The most items the open list shows without scrolling.
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int value);
    bool DroppedDown();
    void SetDroppedDown(bool value);

    // The height given here is the closed box's.
    void SetBounds(int left, int top, int width, int height) override;

    // The user typed in the edit or chose an item.
    TNotifyHandler OnChange;
    // The user chose an item.
    TNotifyHandler OnSelect;
    TNotifyHandler OnDropDown, OnCloseUp;

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void ChangeScale(int m, int d) override;
    void TextChanged() override;
    void ItemsRestored() override;
    void ItemIndexChanged() override;
    virtual void Change();
    virtual void Select();

private:
    void AdjustDropDown();
    // Gives the window's box the height it is placed at, or the height its font gives it
    // where that is more.
    void ApplyBoxHeight();
    int WindowBoxHeight();
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    int FBoxHeight = 0;     // as placed, in the control's pixels
    int FFontBoxHeight = 0; // as the system makes it for the font
};

struct TListBoxArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    std::vector<std::wstring> Items{};
    int ItemIndex = -1;
    TListBoxStyle Style = lbStandard;
    int ItemHeight = 0;
    TNotifyHandler OnClick{};
    TDrawItemEvent OnDrawItem{};
};

struct TComboBoxArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{}; // the closed box's height; never lower than its font needs
    std::wstring Text{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    TComboBoxStyle Style = csDropDown;
    std::vector<std::wstring> Items{};
    int ItemIndex = -1; // after the text: in a drop-down list, the choice
    int DropDownCount = 8;
    TNotifyHandler OnChange{}, OnSelect{};
};
