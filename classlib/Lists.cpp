/*
 * Keeps the items of a list box or combo box in an in-memory TStringList and mirrors each change
 * into the window through the LB_ or CB_ messages chosen at construction. TItems is the TStrings
 * that Items() returns: reads go to the memory list, and edits are sent to the window only while
 * FItemsInWindow is set. CreateWndDone copies the list into each new window and sets that flag,
 * and WindowDestroying clears it, so items and selection survive RecreateWnd (style and border
 * changes). TListBox adds owner drawing and item height; TComboBox fits its closed box's height,
 * sizes the drop-down and keeps Text in step with the selection.
 */
#include "Lists.h"

#include "classlib/SysUtils.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Both tables follow the member order of TListMessages (insert, delete, reset, get and set
// selection), so TItems uses one code path for both kinds of window.
const TListMessages ListBoxMessages{LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCURSEL,
                                    LB_SETCURSEL};
const TListMessages ComboBoxMessages{CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                     CB_GETCURSEL, CB_SETCURSEL};

// Accepts [0, limit): callers pass Count() to address an existing line and Count() + 1 where
// appending is allowed. With 3 items, Insert accepts 0 to 3 and Delete 0 to 2; -1 or 3 in Delete
// throws.
void CheckIndex(int index, int limit) {
    if (index < 0 || index >= limit)
        throw EStringListError(Format(L"List index out of bounds (%d)", index));
}

// Used by both Args constructors: the common control settings first, then the lines added between
// BeginUpdate and EndUpdate so that an existing window does not redraw once per line (see
// SetUpdateState).
template <class TArgs> void ApplyListSettings(TCustomListControl &list, const TArgs &args) {
    ApplyControlArgs(list, args);
    list.Items().BeginUpdate();
    for (const std::wstring &item : args.Items)
        list.Items().Add(item);
    list.Items().EndUpdate();
}

} // namespace

// The items of a list control. The list in memory is the one that counts; the window shows it.
// (A window cannot be read while it goes: a combo box's list may be gone before the combo box.)
class TCustomListControl::TItems : public TStrings {
public:
    // The control owns this object through FItems, so the reference never outlives it.
    explicit TItems(TCustomListControl &control) : FControl(control) {}

    // Reads never touch the window, so they work with no window, and while one is being destroyed.
    int Count() const override { return List().Count(); }
    std::wstring Get(int index) const override { return List().Get(index); }
    TObject *GetObject(int index) const override { return List().GetObject(index); }
    // A window has no replace message, so the line is deleted and inserted again at the same
    // position. The memory list changes only after the window accepted the new line.
    void Put(int index, const std::wstring &s) override {
        CheckIndex(index, Count());
        if (InWindow()) {
            // Read before the delete, because ItemIndex asks the window, and the window drops the
            // selection together with its line.
            const int selected = FControl.ItemIndex();
            Send(FControl.FMessages.DeleteString, static_cast<WPARAM>(index));
            if (Send(FControl.FMessages.InsertString, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(s.c_str())) < 0)
                throw EStringListError(L"Unable to insert a line");
            // SetItemIndex also calls ItemIndexChanged, so a combo box takes the new text of a
            // selected line as its Text.
            if (selected == index) FControl.SetItemIndex(index);
        }
        List().Put(index, s);
    }
    // Objects live only in memory; the window is given texts only.
    void PutObject(int index, TObject *object) override { List().PutObject(index, object); }
    void Insert(int index, const std::wstring &s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const std::wstring &s, TObject *object) override {
        CheckIndex(index, Count() + 1);
        // The window is asked first; the list and combo messages report errors with a negative
        // result, which throws before the memory list changes.
        if (InWindow() && Send(FControl.FMessages.InsertString, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(s.c_str())) < 0)
            throw EStringListError(L"Unable to insert a line");
        List().InsertObject(index, s, object);
        int &selected = FControl.FIndex;
        if (selected >= index) ++selected;
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        if (InWindow()) Send(FControl.FMessages.DeleteString, static_cast<WPARAM>(index));
        List().Delete(index);
        int &selected = FControl.FIndex;
        if (selected == index)
            selected = -1;
        else if (selected > index)
            --selected;
    }
    void Clear() override {
        // One reset message instead of a delete per line.
        if (InWindow()) Send(FControl.FMessages.ResetContent);
        List().Clear();
        FControl.FIndex = -1;
    }

protected:
    // Turns window redrawing off while updating is true; on false it turns it back on and
    // invalidates, so lines added meanwhile get painted. Without a window there is nothing to
    // hold.
    void SetUpdateState(bool updating) override {
        if (!InWindow()) return;
        Send(WM_SETREDRAW, !updating);
        if (!updating) FControl.Invalidate();
    }

private:
    TStringList &List() const { return FControl.FList; }
    bool InWindow() const { return FControl.FItemsInWindow; }
    // Every caller checks InWindow first, so Handle() names a window that already holds the items.
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
        return SendMessageW(FControl.Handle(), msg, wp, lp);
    }

    TCustomListControl &FControl;
};

const TClassInfo &TCustomListControl::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCustomListControl>(L"TCustomListControl", TWinControl::StaticClassInfo())
            .Object(
                L"Items",
                [](const TCustomListControl &c) {
                    // The getter is given a const control, but Items() is not const.
                    return &const_cast<TCustomListControl &>(c).Items();
                },
                [](TCustomListControl &c, TObject *value) {
                    // Any TStrings is copied in through Assign; other objects are ignored.
                    if (auto *items = dynamic_cast<TStrings *>(value)) c.SetItems(*items);
                })
            .Build();
    return info;
}

// FMessages is a reference, so the table must outlive the control; the namespace constants do.
TCustomListControl::TCustomListControl(TComponent *owner, const TListMessages &messages)
    : TWinControl(owner), FMessages(messages), FItems(std::make_unique<TItems>(*this)) {
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomListControl::~TCustomListControl() = default;

// With a window, the cached FIndex is refreshed from it (the GETCURSEL messages return -1 for
// none); without one, the last known value is returned, so the selection outlasts the window.
int TCustomListControl::ItemIndex() {
    // The user may have moved the selection.
    if (FItemsInWindow)
        FIndex = static_cast<int>(SendMessageW(Handle(), FMessages.GetCurSel, 0, 0));
    return FIndex;
}

void TCustomListControl::SetItemIndex(int value) {
    // Out-of-range values select none: 5 with 3 items becomes -1.
    if (value < 0 || value >= FList.Count()) value = -1;
    FIndex = value;
    if (FItemsInWindow) SendMessageW(Handle(), FMessages.SetCurSel, static_cast<WPARAM>(value), 0);
    ItemIndexChanged();
}

// Copies the memory lines into a fresh window with redraw off, stopping at the first line the
// window refuses, then restores the selection kept in FIndex. The flag is set only after the copy,
// so that ItemsRestored reads the selection from the window.
void TCustomListControl::CreateWndDone() {
    TWinControl::CreateWndDone();
    SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < FList.Count(); ++i)
        if (SendMessageW(Handle(), FMessages.InsertString, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(FList.Get(i).c_str())) < 0)
            break;
    SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    if (FIndex >= 0) SendMessageW(Handle(), FMessages.SetCurSel, static_cast<WPARAM>(FIndex), 0);
    FItemsInWindow = true;
    ItemsRestored();
}

void TCustomListControl::WindowDestroying() {
    // From here on TItems and ItemIndex use memory only, and FIndex keeps the last selection read.
    FItemsInWindow = false;
}

void TCustomListControl::SelectionChanged() {
    // Called only for its side effect: caching the window's selection in FIndex.
    ItemIndex();
}

const TClassInfo &TListBox::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TListBox>(L"TListBox", TCustomListControl::StaticClassInfo()).Build();
    return info;
}

TListBox::TListBox(TComponent *owner) : TCustomListControl(owner, ListBoxMessages) {
    SetBounds(0, 0, 121, 97);
}

// Items come before SetItemIndex, which clamps against the item count. Style and ItemHeight go
// straight into the fields, as SetStyle would recreate a window, and SetParent comes last, so a
// window made from then on is created with them.
TListBox::TListBox(TComponent *owner, const TListBoxArgs &args) : TListBox(owner) {
    ApplyListSettings(*this, args);
    SetItemIndex(args.ItemIndex);
    FStyle = args.Style;
    FItemHeight = args.ItemHeight;
    OnClick = args.OnClick;
    OnDrawItem = args.OnDrawItem;
    if (args.Parent) SetParent(args.Parent);
}

void TListBox::CreateParams(TCreateParams &params) {
    TCustomListControl::CreateParams(params);
    params.WinClassName = L"LISTBOX";
    params.OwnClass = false;
    // The box keeps the height it is given, not a whole number of lines.
    params.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
    // LBS_HASSTRINGS makes an owner-drawn box keep its texts as a standard one does.
    if (FStyle == lbOwnerDrawFixed) params.Style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Style bits count only when a window is created, so a change recreates it; CreateWndDone puts the
// items back.
void TListBox::SetStyle(TListBoxStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    RecreateWnd();
}

// Negative values are ignored and 0 means the system's height. A live window is told only when it
// is owner-drawn and the value is positive; list boxes take heights below 256, hence the cap also
// used for CN_MEASUREITEM.
void TListBox::SetItemHeight(int value) {
    if (value < 0 || value == FItemHeight) return;
    FItemHeight = value;
    if (HandleAllocated() && FStyle == lbOwnerDrawFixed && value > 0) {
        SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, MAKELPARAM(std::min(value, 255), 0));
        Invalidate();
    }
}

void TListBox::ChangeScale(int m, int d) {
    // MulDiv rounds: 18 at m = 144, d = 96 gives 27. A height of 0 stays the system's.
    if (FItemHeight > 0) SetItemHeight(MulDiv(FItemHeight, m, d));
}

RECT TListBox::ItemRect(int index) {
    RECT r{};
    // An index outside the items makes LB_GETITEMRECT return LB_ERR, giving the empty rectangle.
    if (!HandleAllocated() || SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index),
                                           reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return RECT{};
    return r;
}

void TListBox::DrawItem(const TDrawItemEventArgs &args) {
    // A handler replaces all default drawing, the background included.
    if (OnDrawItem) {
        OnDrawItem(this, args);
        return;
    }
    const bool selected = args.State & ODS_SELECTED;
    // The background is filled even for index -1, so an empty list that shows its focus is
    // painted.
    FillRect(args.DC, &args.Rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (args.Index < 0 || args.Index >= Items().Count()) return;
    RECT text = args.Rect;
    // The margin is 2 designed pixels, scaled with the form; DT_NOPREFIX shows an ampersand as it
    // is.
    text.left += ScaleDesigned(2);
    SetBkMode(args.DC, TRANSPARENT);
    SetTextColor(args.DC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    std::wstring caption = Items().Get(args.Index);
    DrawTextW(args.DC, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TListBox::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    RecreateWnd();
}

LRESULT TListBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // With FItemHeight 0 the message goes on to the base, and the system's height stands.
    if (msg == CN_MEASUREITEM && FItemHeight > 0) {
        reinterpret_cast<MEASUREITEMSTRUCT *>(lp)->itemHeight =
            static_cast<UINT>(std::min(FItemHeight, 255));
        return TRUE;
    }
    if (msg == CN_DRAWITEM) {
        const auto *dis = reinterpret_cast<const DRAWITEMSTRUCT *>(lp);
        // itemID is unsigned, and all bits set means no item; that becomes -1.
        const int index = dis->itemID == static_cast<UINT>(-1) ? -1 : static_cast<int>(dis->itemID);
        DrawItem({dis->hDC, index, dis->rcItem, dis->itemState});
        return TRUE;
    }
    if (msg == CN_COMMAND && HIWORD(wp) == LBN_SELCHANGE) {
        // FIndex is refreshed before OnClick, so the handler reads the new ItemIndex.
        SelectionChanged();
        if (OnClick) OnClick(this);
        return 0;
    }
    return TCustomListControl::WndProc(msg, wp, lp);
}

const TClassInfo &TComboBox::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TComboBox>(L"TComboBox", TCustomListControl::StaticClassInfo())
            .String(L"Text", &TWinControl::Text, &TWinControl::SetText)
            .Build();
    return info;
}

TComboBox::TComboBox(TComponent *owner) : TCustomListControl(owner, ComboBoxMessages) {
    SetBounds(0, 0, 145, 21);
}

// Style is set before the items, and DropDownCount is kept at least 1. SetItemIndex is skipped for
// -1, as its ItemIndexChanged would replace a Text given in args with an empty string.
TComboBox::TComboBox(TComponent *owner, const TComboBoxArgs &args) : TComboBox(owner) {
    FStyle = args.Style;
    FDropDownCount = std::max(args.DropDownCount, 1);
    ApplyListSettings(*this, args);
    if (args.ItemIndex >= 0) SetItemIndex(args.ItemIndex);
    OnChange = args.OnChange;
    OnSelect = args.OnSelect;
    if (args.Parent) SetParent(args.Parent);
}

void TComboBox::CreateParams(TCreateParams &params) {
    TCustomListControl::CreateParams(params);
    params.WinClassName = L"COMBOBOX";
    params.OwnClass = false;
    // CBS_AUTOHSCROLL lets the edit scroll a text longer than the box.
    params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
    params.Style |= FStyle == csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
}

// The window of a closed combo box is its box.
int TComboBox::WindowBoxHeight() {
    RECT r;
    GetWindowRect(Handle(), &r);
    return r.bottom - r.top;
}

void TComboBox::SetBounds(int left, int top, int width, int height) {
    FBoxHeight = height;
    TCustomListControl::SetBounds(left, top, width, height);
    ApplyBoxHeight();
}

// The box scales as the control's edges did (a height scaled alone can round a pixel away from
// an edit's beside it).
void TComboBox::ChangeScale(int, int) {
    // Takes the control's current height, not a value scaled from FBoxHeight.
    FBoxHeight = Height();
}

// The system sets the box's height from the height of its selection field; the frame around
// that field is what the window has more. A system that makes the field a little taller than
// asked (Wine: by 2 pixels) is asked once more by the difference.
void TComboBox::ApplyBoxHeight() {
    // Without a window there is nothing to fit; CB_GETITEMHEIGHT with -1 gives the selection
    // field's height.
    if (!HandleAllocated()) return;
    const int wanted = std::max(FBoxHeight, FFontBoxHeight);
    auto field = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0));
    // Two tries at most. Asked for 25 with a window of 21 and a field of 15, the field becomes 19;
    // a system that then makes the window 27 is asked for 17, giving 25.
    for (int tries = 0; tries < 2; ++tries) {
        const int missing = wanted - WindowBoxHeight();
        // Stops when the height already fits, or when the field would have to shrink to zero or
        // less.
        if (missing == 0 || field + missing <= 0) break;
        field += missing;
        SendMessageW(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), field);
    }
}

void TComboBox::SetStyle(TComboBoxStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    RecreateWnd();
}

void TComboBox::SetDropDownCount(int value) {
    // Kept at least 1. Only a live window is adjusted; ItemsRestored adjusts a new one.
    FDropDownCount = std::max(value, 1);
    if (HandleAllocated()) AdjustDropDown();
}

bool TComboBox::DroppedDown() {
    // Without a window this answers false rather than creating one.
    return HandleAllocated() && SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0);
}

void TComboBox::SetDroppedDown(bool value) {
    SendMessageW(Handle(), CB_SHOWDROPDOWN, value, 0);
}

// The open list shows DropDownCount items: newer combo boxes count them (CB_SETMINVISIBLE),
// older ones take the height of the window (the box itself keeps the height its font gives).
void TComboBox::AdjustDropDown() {
    SendMessageW(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(FDropDownCount), 0);
    // The window height counts at least one line even for an empty list: 3 items, a count of 8,
    // items 16 high and a box of 21 give 21 + 48 + 2 = 71.
    const int count = std::clamp(Items().Count(), 1, FDropDownCount);
    const auto item = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
    RECT r;
    GetWindowRect(Handle(), &r);
    SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top + item * count + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void TComboBox::ItemsRestored() {
    // A drop-down keeps a typed text that is no item; a drop-down list shows its choice, or the
    // item of a text set before there was a window.
    if (FStyle == csDropDown) {
        SetWindowTextW(Handle(), Text().c_str());
    } else {
        // IndexOf gives -1 for a text that is no item, and SetItemIndex then selects none.
        if (ItemIndex() < 0 && !Text().empty()) SetItemIndex(Items().IndexOf(Text()));
        ItemIndexChanged();
    }
    AdjustDropDown();
}

void TComboBox::ItemIndexChanged() {
    const int index = ItemIndex();
    // The selected line's text, or an empty one when none is selected, is handed to
    // TextFromWindow.
    TextFromWindow(index >= 0 ? Items().Get(index) : std::wstring());
}

// In a drop-down list a text selects its item.
void TComboBox::TextChanged() {
    // Only a drop-down list with its items in a window selects by text. Items "A" and "B" with the
    // text "C" give -1: the selection is cleared and the text emptied.
    if (FStyle != csDropDownList || !ItemsInWindow()) return;
    const int index = Items().IndexOf(Text());
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    TextFromWindow(index >= 0 ? Items().Get(index) : std::wstring());
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TComboBox::Select() {
    if (OnSelect) OnSelect(this);
}

LRESULT TComboBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The base runs first so that the system resizes the box for the new font; that height becomes
    // the floor, then the placed height is applied again.
    if (msg == WM_SETFONT) {
        // A new font brings the system's height for it.
        const LRESULT result = TCustomListControl::WndProc(msg, wp, lp);
        FFontBoxHeight = WindowBoxHeight();
        ApplyBoxHeight();
        return result;
    }
    if (msg == CN_COMMAND) {
        switch (HIWORD(wp)) {
        // Typing can change the selection, so FIndex is refreshed before the edit's text is read.
        case CBN_EDITCHANGE:
            SelectionChanged();
            TextFromWindow();
            Change();
            return 0;
        case CBN_SELCHANGE:
            // The edit shows the item only after this notification.
            SelectionChanged();
            ItemIndexChanged();
            Select();
            Change();
            return 0;
        // The list is sized before it opens, so items added since the last opening are counted.
        case CBN_DROPDOWN:
            AdjustDropDown();
            if (OnDropDown) OnDropDown(this);
            return 0;
        case CBN_CLOSEUP:
            if (OnCloseUp) OnCloseUp(this);
            return 0;
        default:
            break;
        }
    }
    return TCustomListControl::WndProc(msg, wp, lp);
}
