#include "StatusBar.h"

#include <commctrl.h>

#include <vector>

namespace {

// A panel's text with the bar's alignment marks: one tab centres, two right-align.
std::wstring AlignedText(const std::wstring &text, TAlignment alignment) {
    switch (alignment) {
    case taCenter:
        return L"\t" + text;
    case taRightJustify:
        return L"\t\t" + text;
    default:
        return text;
    }
}

} // namespace

TStatusPanel::TStatusPanel(TCollection *collection) : TCollectionItem(nullptr) {
    SetCollection(collection);
}

void TStatusPanel::SetText(const std::wstring &value) {
    if (value == FText) return;
    FText = value;
    Changed(false);
}

void TStatusPanel::SetWidth(int value) {
    if (value == FWidth) return;
    FWidth = value;
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    Changed(false);
}

void TStatusPanel::Assign(const TPersistent *source) {
    auto *other = dynamic_cast<const TStatusPanel *>(source);
    if (!other) return TCollectionItem::Assign(source);
    FText = other->FText;
    FWidth = other->FWidth;
    FAlignment = other->FAlignment;
    Changed(true);
}

TStatusPanels::TStatusPanels(TStatusBar *owner)
    : TCollection(ItemFactory<TStatusPanel>(), owner), FOwner(owner) {}

TStatusPanel *TStatusPanels::Add() {
    return static_cast<TStatusPanel *>(TCollection::Add());
}

TStatusPanel *TStatusPanels::Items(int index) const {
    return static_cast<TStatusPanel *>(TCollection::Items(index));
}

void TStatusPanels::Update(TCollectionItem *item) {
    if (!FOwner->HandleAllocated() || (FOwner->ComponentState() & csDestroying)) return;
    if (item)
        FOwner->UpdatePanelText(item->Index());
    else
        FOwner->UpdatePanels();
}

TStatusBar::TStatusBar(TComponent *owner) : TWinControl(owner), FPanels(this) {
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusBar::TStatusBar(TComponent *owner, const TStatusBarArgs &args) : TStatusBar(owner) {
    ApplyControlArgs(*this, args);
    ApplyStatusBarArgs(*this, args);
    if (args.Parent) SetParent(args.Parent);
}

void TStatusBar::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = STATUSCLASSNAMEW;
    params.OwnClass = false;
    // The layer places the bar; the bar does not move itself to its parent's bottom.
    params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
    if (FSizeGrip) params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::CreateWndDone() {
    TWinControl::CreateWndDone();
    UpdatePanels();
}

void TStatusBar::UpdatePanels() {
    if (!HandleAllocated()) return;
    HWND wnd = Handle();
    std::vector<int> edges;
    int right = 0;
    for (int i = 0; i < FPanels.Count(); ++i) {
        right += FPanels.Items(i)->Width();
        edges.push_back(i + 1 == FPanels.Count() ? -1 : right);
    }
    if (edges.empty()) edges.push_back(-1);
    SendMessageW(wnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 0; i < FPanels.Count(); ++i)
        UpdatePanelText(i);
    SendMessageW(wnd, SB_SIMPLE, FSimplePanel || FPanels.Count() == 0, 0);
    SendMessageW(wnd, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(FSimpleText.c_str()));
}

void TStatusBar::UpdatePanelText(int index) {
    if (!HandleAllocated()) return;
    TStatusPanel *panel = FPanels.Items(index);
    std::wstring text = AlignedText(panel->Text(), panel->Alignment());
    SendMessageW(Handle(), SB_SETTEXTW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.c_str()));
}

void TStatusBar::SetSimplePanel(bool value) {
    if (value == FSimplePanel) return;
    FSimplePanel = value;
    UpdatePanels();
}

void TStatusBar::SetSimpleText(const std::wstring &value) {
    FSimpleText = value;
    if (HandleAllocated())
        SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID,
                     reinterpret_cast<LPARAM>(FSimpleText.c_str()));
}

void TStatusBar::SetSizeGrip(bool value) {
    if (value == FSizeGrip) return;
    FSizeGrip = value;
    RecreateWnd();
}
