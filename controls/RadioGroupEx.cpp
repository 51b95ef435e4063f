/*
 * Lays out and drives a group of radio buttons made from a string list. ItemsChanged, Loaded and
 * the option setters call UpdateButtons. It creates or deletes TGroupButtonEx children until there
 * is one per item, sets their captions and check, and calls ArrangeButtons. ArrangeButtons passes
 * a TRadioGroupLayout to ArrangeRadioButtons, which only computes rectangles, and applies them by
 * index. Each button appends itself to FButtons and removes itself when deleted, so button i shows
 * item i. Clicks and keys go from a button to the group, which keeps FItemIndex, raises OnClick
 * and, with DefaultArrows off, moves the focus by screen position.
 */
#include "RadioGroupEx.h"

#include "classlib/Themes.h"

#include <algorithm>
#include <numeric>

namespace {

// Upper bound for Columns, both here and in SetColumns; the lower bound is 1.
constexpr int MaxColumns = 16;

// Where the frame leaves room for the buttons, at 96 pixels per inch: the left inset, the
// width the frame takes in all (both sides), the height it takes below the title, and the gap
// under the title.
struct TFrameInsets {
    int Left = 8, Across = 10, Below = 5, UnderTitle = 1;
};

// Without a border every inset is 0. Otherwise each is scaled from 96 pixels per inch with MulDiv:
// at 192 they become Left 16, Across 20, Below 10, UnderTitle 2.
TFrameInsets FrameInsets(const TRadioGroupLayout &l) {
    if (!l.ShowBorder) return {0, 0, 0, 0};
    const TFrameInsets designed;
    auto scaled = [&](int v) { return MulDiv(v, l.PixelsPerInch, 96); };
    return {scaled(designed.Left), scaled(designed.Across), scaled(designed.Below),
            scaled(designed.UnderTitle)};
}

// The one-row arrangement of a horizontal group with one column: each button as wide as its
// caption plus an equal share of the spare width.
std::vector<RECT> ArrangeInOneRow(const TRadioGroupLayout &l, int top, int height,
                                  const TFrameInsets &inset) {
    std::vector<RECT> places;
    const int n = l.Count;
    int total = 0;
    // A caption with no measured width counts as 0.
    for (int i = 0; i < n; ++i)
        total +=
            i < static_cast<int>(l.TextWidths.size()) ? l.TextWidths[static_cast<size_t>(i)] : 0;
    // The spare width is split evenly after the captions and insets, and never goes below 0. For
    // example, Width 300, captions 40 and 60, insets 8 and 10 give a share of (300-100-18)/2 = 91,
    // so the buttons are 131 and 151 wide, at x 8 and 139.
    const int share = std::max(0, (l.Width - total - inset.Left - inset.Across) / n);
    int left = inset.Left;
    for (int i = 0; i < n; ++i) {
        const int text =
            i < static_cast<int>(l.TextWidths.size()) ? l.TextWidths[static_cast<size_t>(i)] : 0;
        const int width = text + share;
        // Right-to-left mirrors each place within the group's width: in the example above the
        // first button goes to x = 300 - 8 - 131 = 161.
        const int x = l.RightToLeft ? l.Width - left - width : left;
        places.push_back({x, top, x + width, top + height});
        left += width;
    }
    return places;
}

} // namespace

std::vector<RECT> ArrangeRadioButtons(const TRadioGroupLayout &l) {
    const int n = l.Count;
    // No buttons gives no places; this also keeps the divisions by n and rows below away from
    // zero.
    if (n <= 0) return {};
    int columns = std::clamp(l.Columns, 1, MaxColumns);
    const TFrameInsets inset = FrameInsets(l);
    // Without a border no room is kept for the title, and the insets are 0 as well.
    const int title = l.ShowBorder ? l.TextHeight : 0;
    const int available = l.Height - title - inset.Below;
    if (l.Horizontal && columns == 1)
        return ArrangeInOneRow(l, title + inset.UnderTitle, std::max(0, available), inset);
    // Horizontal turns Columns into a row count: 7 buttons in 2 rows need ceil(7/2) = 4 columns,
    // and rows then comes out as ceil(7/4) = 2.
    if (l.Horizontal) columns = (n + columns - 1) / columns;
    const int rows = (n + columns - 1) / columns;
    const int width = std::max(0, (l.Width - inset.Across) / columns);
    const int height = std::max(0, available / rows);
    // Half the height left over after the equal rows goes above the first row, which centres the
    // block under the title; without a border the buttons start at 0.
    const int top = l.ShowBorder ? title + inset.UnderTitle + std::max(0, available % rows) / 2 : 0;
    auto place = [&](int column, int row) {
        // Turns a column and row into a rectangle: the left inset shifts every column, and
        // right-to-left mirrors the column across the group.
        int left = column * width + inset.Left;
        if (l.RightToLeft) left = l.Width - left - width;
        return RECT{left, row * height + top, left + width, row * height + top + height};
    };
    std::vector<RECT> places;
    if (l.NormalOrder) {
        // Column by column, button i sits in column i / rows and row i % rows; with 5 buttons and
        // 3 rows the second column holds only two.
        for (int i = 0; i < n; ++i)
            places.push_back(place(i / rows, i % rows));
        return places;
    }
    // Row by row over the cells that column by column would fill: a cell is taken when its
    // column-first number is a button, so the walk ends with the last button.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (column * rows + row < n) places.push_back(place(column, row));
    // With 5 buttons in 2 columns and 3 rows the walk yields (0,0), (1,0), (0,1), (1,1), (0,2);
    // cell (1,2) has the column-first number 5 and stays empty.
    return places;
}

const TClassInfo &TGroupButtonEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TGroupButtonEx>(L"TGroupButtonEx", TRadioButton::StaticClassInfo())
            .Build();
    return info;
}

// The group is both owner and parent. The button stays hidden until ArrangeButtons places it, and
// it is appended to FButtons, so it takes the next index.
TGroupButtonEx::TGroupButtonEx(TCustomRadioGroupEx *group) : TRadioButton(group), FGroup(group) {
    SetVisible(false);
    SetEnabled(group->Enabled());
    SetParentShowHint(false);
    group->FButtons.push_back(this);
    SetParent(group);
}

TGroupButtonEx::~TGroupButtonEx() {
    auto &buttons = FGroup->FButtons;
    // Removing itself keeps FButtons free of deleted pointers. The group's destructor and
    // UpdateButtons shrink the vector just by deleting its last element.
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
}

// A click is the user's change: it waits for the group's consent, and one is handled at a
// time.
LRESULT TGroupButtonEx::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == CN_COMMAND && HIWORD(wp) == BN_CLICKED) {
        // A click that comes while another is being handled, or one the group refuses, is
        // swallowed: 0 is returned and the base WndProc never sees it.
        if (FInClick || !FGroup->CanModify()) return 0;
        FInClick = true;
        try {
            TRadioButton::WndProc(msg, wp, lp);
        } catch (...) {
            // Cleared before rethrowing, so that one exception does not block every later click.
            FInClick = false;
            throw;
        }
        FInClick = false;
        return 0;
    }
    return TRadioButton::WndProc(msg, wp, lp);
}

void TGroupButtonEx::KeyDown(TKeyEventArgs &args) {
    // Space is consumed (Key set to 0) when the group refuses changes.
    if (args.Key == VK_SPACE && !FGroup->CanModify()) {
        args.Key = 0;
        return;
    }
    // The group sees the key first; if it consumed the key, as its arrow handling does, the button
    // does not handle it as well.
    FGroup->KeyDown(args);
    if (args.Key != 0) TRadioButton::KeyDown(args);
}

void TGroupButtonEx::KeyPress(TKeyPressEventArgs &args) {
    // Backspace and space are consumed the same way at the character stage.
    if ((args.Key == L'\b' || args.Key == L' ') && !FGroup->CanModify()) {
        args.Key = 0;
        return;
    }
    FGroup->KeyPress(args);
    if (args.Key != 0) TRadioButton::KeyPress(args);
}

void TGroupButtonEx::Click() {
    TRadioButton::Click();
    // The group is told after the base click; ButtonClicked ignores the call while the group
    // itself is setting the check.
    FGroup->ButtonClicked(this);
}

const TClassInfo &TCustomRadioGroupEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCustomRadioGroupEx>(L"TCustomRadioGroupEx", TGroupBox::StaticClassInfo())
            .Build();
    return info;
}

TCustomRadioGroupEx::TCustomRadioGroupEx(TComponent *owner) : TGroupBox(owner) {
    // Every change of the list rebuilds the buttons through ItemsChanged.
    FItems.OnChange = [this](TObject *) { ItemsChanged(); };
}

// The buttons go while the list they leave is still there.
TCustomRadioGroupEx::~TCustomRadioGroupEx() {
    // Cleared first, so that changes to FItems from here on no longer reach ItemsChanged on a
    // group being destroyed.
    FItems.OnChange = nullptr;
    // Each delete removes the last pointer through the button's destructor, so the loop ends once
    // every button is gone.
    while (!FButtons.empty())
        delete FButtons.back();
}

void TCustomRadioGroupEx::ItemsChanged() {
    // While loading, Loaded does the single rebuild at the end.
    if (ComponentState() & csLoading) return;
    // An index past the shortened list moves to the last item, or to -1 when the list is empty.
    if (FItemIndex >= FItems.Count()) FItemIndex = FItems.Count() - 1;
    UpdateButtons();
}

void TCustomRadioGroupEx::Loaded() {
    TGroupBox::Loaded();
    UpdateButtons();
}

void TCustomRadioGroupEx::UpdateButtons() {
    // New buttons append themselves and surplus ones are deleted from the back, so button i stays
    // paired with item i.
    while (ButtonCount() < FItems.Count())
        new TGroupButtonEx(this);
    while (ButtonCount() > FItems.Count())
        delete FButtons.back();
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->SetCaption(FItems.Get(i));
    // With no buttons this gives -1.
    FItemIndex = std::min(FItemIndex, ButtonCount() - 1);
    if (FItemIndex >= 0) {
        // FUpdating makes ButtonClicked ignore any click this check sets off, so OnClick is left
        // to user choices.
        FUpdating = true;
        Buttons(FItemIndex)->SetChecked(true);
        FUpdating = false;
    }
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroupEx::ArrangeButtons() {
    // There is nothing to place, or the sizes and font are not final while loading; Loaded calls
    // UpdateButtons later.
    if (FButtons.empty() || (ComponentState() & csLoading)) return;
    // The height of "0" in the group's font serves as the title's height.
    TRadioGroupLayout layout{.Count = ButtonCount(),
                             .Columns = FColumns,
                             .Width = Width(),
                             .Height = Height(),
                             .TextHeight = TextExtent(Font().Handle(), L"0").cy,
                             .ShowBorder = FShowBorder,
                             .NormalOrder = FNormalOrder,
                             .Horizontal = FHorizontal,
                             .RightToLeft = UseRightToLeftReading(),
                             .PixelsPerInch = CurrentPixelsPerInch()};
    // Caption widths are needed only by the one-row horizontal layout.
    if (FHorizontal)
        for (TGroupButtonEx *button : FButtons)
            layout.TextWidths.push_back(TextExtent(Font().Handle(), button->Caption()).cx);
    const std::vector<RECT> places = ArrangeRadioButtons(layout);
    // ArrangeRadioButtons returns exactly one place per button, so places and buttons pair up by
    // index.
    for (size_t i = 0; i < places.size() && i < FButtons.size(); ++i) {
        const RECT &r = places[i];
        TGroupButtonEx *button = FButtons[i];
        button->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        button->SetBiDiMode(BiDiMode());
        // This is where a new button first becomes visible.
        button->SetVisible(true);
    }
}

void TCustomRadioGroupEx::SetItemIndex(int value) {
    // While loading, the value is stored as given because the buttons do not exist yet;
    // UpdateButtons bounds it after Loaded.
    if (ComponentState() & csLoading) {
        FItemIndex = value;
        return;
    }
    // Out-of-range values are clamped: 9 with 3 buttons becomes 2, and with no buttons every value
    // becomes -1.
    value = std::clamp(value, -1, ButtonCount() - 1);
    if (value == FItemIndex) return;
    if (FItemIndex >= 0) Buttons(FItemIndex)->SetChecked(false);
    FItemIndex = value;
    TWinControl *checked = value >= 0 ? Buttons(value) : nullptr;
    if (checked) {
        FUpdating = true;
        Buttons(value)->SetChecked(true);
        FUpdating = false;
    }
    // The focus inside the group follows the choice.
    TWinControl *active = FindControl(GetFocus());
    // This only applies when the focus is on another child of the group. It moves to the new
    // button, or to the group itself when nothing is checked.
    if (active && active != this && active != checked && active->Parent() == this)
        (checked ? checked : this)->SetFocus();
}

void TCustomRadioGroupEx::SetColumns(int value) {
    // Columns only affects the layout, so the buttons are placed again but not rebuilt.
    value = std::clamp(value, 1, MaxColumns);
    if (value == FColumns) return;
    FColumns = value;
    ArrangeButtons();
}

void TCustomRadioGroupEx::SetShowBorder(bool value) {
    if (value == FShowBorder) return;
    FShowBorder = value;
    // These options go through UpdateButtons, which also applies the check again and places the
    // buttons again.
    UpdateButtons();
}

void TCustomRadioGroupEx::SetNormalOrder(bool value) {
    if (value == FNormalOrder) return;
    FNormalOrder = value;
    UpdateButtons();
}

void TCustomRadioGroupEx::SetHorizontal(bool value) {
    if (value == FHorizontal) return;
    FHorizontal = value;
    UpdateButtons();
}

void TCustomRadioGroupEx::SetBounds(int left, int top, int width, int height) {
    TGroupBox::SetBounds(left, top, width, height);
    // A new size places the buttons again.
    ArrangeButtons();
}

void TCustomRadioGroupEx::FontChanged() {
    TGroupBox::FontChanged();
    // Caption widths and the title height depend on the font, so the layout is redone.
    ArrangeButtons();
}

void TCustomRadioGroupEx::EnabledChanged() {
    for (TGroupButtonEx *button : FButtons)
        button->SetEnabled(Enabled());
}

void TCustomRadioGroupEx::ButtonClicked(TGroupButtonEx *button) {
    // A check set by the group itself is not a user choice.
    if (FUpdating) return;
    auto it = std::find(FButtons.begin(), FButtons.end(), button);
    if (it == FButtons.end()) return;
    // The button's position in FButtons is its item index.
    FItemIndex = static_cast<int>(it - FButtons.begin());
    Click();
}

void TCustomRadioGroupEx::Click() {
    if (OnClick) OnClick(this);
}

void TCustomRadioGroupEx::Paint(HDC dc) {
    // Without the border the group box draws nothing.
    if (FShowBorder) TGroupBox::Paint(dc);
}

// Without its frame the group looks like a part of its parent.
LRESULT TCustomRadioGroupEx::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND && !FShowBorder && ThemeServices::Enabled()) {
        PaintParentBackground(reinterpret_cast<HDC>(wp));
        // Returning 1 tells Windows the background has been erased.
        return 1;
    }
    return TGroupBox::WndProc(msg, wp, lp);
}

void TCustomRadioGroupEx::KeyDown(TKeyEventArgs &args) {
    TGroupBox::KeyDown(args);
    // With DefaultArrows on, the base handling is left alone.
    if (FDefaultArrows) return;
    if (args.Key != VK_LEFT && args.Key != VK_UP && args.Key != VK_RIGHT && args.Key != VK_DOWN)
        return;
    TWinControl *focused = FindControl(GetFocus());
    // Only arrows pressed on one of the group's own children are redirected.
    if (!focused || focused->Parent() != this) return;
    MoveFocus(args.Key);
    // The key is consumed even when no target is found, so the button's own arrow handling never
    // runs.
    args.Key = 0;
}

bool TCustomRadioGroupEx::MoveFocus(WORD key) {
    // Called only from KeyDown, which has made sure the focus is on a child of the group.
    TWinControl *focused = FindControl(GetFocus());
    TWinControl *target = ControlInDirection(focused, key);
    if (!target && key == VK_RIGHT) {
        // At the end of a row: on to the start of the next one, or back to the first row.
        const TWinControl *leftmost = focused;
        for (int i = 0; i < ControlCount(); ++i) {
            TWinControl *c = Controls(i);
            // Finds the leftmost visible control in the focused control's row, that is, with the
            // same Top.
            if (c->Visible() && c->Top() == focused->Top() && c->Left() < leftmost->Left())
                leftmost = c;
        }
        if (leftmost != focused) {
            // Directly below it is the next row's first control.
            target = ControlInDirection(leftmost, VK_DOWN);
            if (!target) {
                // Nothing lies below it, so the leftmost column is scanned from the top, which
                // wraps from the last row to the first.
                for (POINT p{leftmost->Left() + 1, 0}; !target && p.y < Height(); ++p.y)
                    target = EnabledChildAt(p, nullptr);
            }
        }
    }
    // Past the edge in any other direction, the focus stays where it is.
    if (!target) return false;
    target->SetFocus();
    return true;
}

// The first enabled child met by a probe that starts just outside the control and walks in the
// key's direction, one pixel at a time, until it leaves the group.
TWinControl *TCustomRadioGroupEx::ControlInDirection(const TWinControl *from, WORD key) const {
    const RECT r = from->BoundsRect();
    POINT p{}, step{};
    switch (key) {
    case VK_LEFT:
        p = {r.left - 1, r.top + 1};
        step = {-1, 0};
        break;
    case VK_UP:
        p = {r.left + 1, r.top - 1};
        step = {0, -1};
        break;
    case VK_RIGHT:
        // With buttons 100 wide at x 8 and 108, the right probe from the first starts at x 109,
        // inside the second; probes run one pixel inside the top or left edge.
        p = {r.right + 1, r.top + 1};
        step = {1, 0};
        break;
    default:
        p = {r.left + 1, r.bottom + 1};
        step = {0, 1};
        break;
    }
    // Stops at the group's client edges, so nothing outside the group is ever found.
    for (; p.x >= 0 && p.y >= 0 && p.x < Width() && p.y < Height(); p.x += step.x, p.y += step.y)
        if (TWinControl *c = EnabledChildAt(p, from)) return c;
    return nullptr;
}

TWinControl *TCustomRadioGroupEx::EnabledChildAt(POINT p, const TWinControl *except) const {
    for (int i = 0; i < ControlCount(); ++i) {
        TWinControl *c = Controls(i);
        const RECT r = c->BoundsRect();
        // The first matching child in Controls order wins; for PtInRect, points on the right and
        // bottom edges fall outside.
        if (c != except && c->Visible() && c->Enabled() && PtInRect(&r, p)) return c;
    }
    return nullptr;
}

const TClassInfo &TRadioGroupEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TRadioGroupEx>(L"TRadioGroupEx", TCustomRadioGroupEx::StaticClassInfo())
            .Object(
                L"Items",
                [](const TRadioGroupEx &g) { return &const_cast<TRadioGroupEx &>(g).Items(); },
                [](TRadioGroupEx &g, TObject *value) {
                    // Only a TStrings is taken; any other object leaves Items unchanged.
                    if (auto *items = dynamic_cast<TStrings *>(value)) g.SetItems(*items);
                })
            .Integer(L"ItemIndex", &TRadioGroupEx::ItemIndex, &TRadioGroupEx::SetItemIndex, -1)
            .Integer(L"Columns", &TRadioGroupEx::Columns, &TRadioGroupEx::SetColumns, 1)
            .Bool(L"ShowBorder", &TRadioGroupEx::ShowBorder, &TRadioGroupEx::SetShowBorder, true)
            .Bool(L"NormalOrder", &TRadioGroupEx::NormalOrder, &TRadioGroupEx::SetNormalOrder, true)
            .Bool(L"Horizontal", &TRadioGroupEx::Horizontal, &TRadioGroupEx::SetHorizontal, false)
            .Bool(L"DefaultArrows", &TRadioGroupEx::DefaultArrows, &TRadioGroupEx::SetDefaultArrows,
                  true)
            .Build();
    return info;
}

TRadioGroupEx::TRadioGroupEx(TComponent *owner) : TCustomRadioGroupEx(owner) {}

TRadioGroupEx::TRadioGroupEx(TComponent *owner, const TRadioGroupExArgs &args)
    : TRadioGroupEx(owner) {
    ApplyControlArgs(*this, args);
    // Options are set before the items and SetItemIndex after them, because before the buttons
    // exist the index would be clamped to -1.
    SetColumns(args.Columns);
    SetShowBorder(args.ShowBorder);
    SetNormalOrder(args.NormalOrder);
    SetHorizontal(args.Horizontal);
    SetDefaultArrows(args.DefaultArrows);
    Items().BeginUpdate();
    for (const std::wstring &item : args.Items)
        Items().Add(item);
    Items().EndUpdate();
    SetItemIndex(args.ItemIndex);
    OnClick = args.OnClick;
    // The parent is set last, once size, options and items are in place.
    if (args.Parent) SetParent(args.Parent);
}
