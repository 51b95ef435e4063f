/*
 * A splitter whose context menu offers fixed ratios between ResizeControl and NeighborControl, and
 * which keeps the last ratio when its parent is resized. Choosing an item or dragging stores the
 * share of ResizeControl in FRatio. A message hook on the parent catches WM_SIZE, lets the parent
 * lay out first, and then KeepRatio sets ResizeControl's size from FRatio. Free notifications
 * clear either control when it is destroyed. The hook moves with every change of parent and is
 * removed in the destructor.
 */
#include "SplitterPopup.h"

#include "foundation/LanguageConsts.h"

#include <cmath>

namespace {

const wchar_t *const SplitterHorizontal = L"Splitter.Horizontal=Horizontal";
const wchar_t *const SplitterVertical = L"Splitter.Vertical=Vertical";

// Registers both captions once, at static initialisation, before any menu can open.
const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({SplitterHorizontal, SplitterVertical});
    return true;
}();

// Percent of Total, rounded to the nearest whole number; a half goes to the even one.
int PercentOf(int percent, int total) {
    // The product is taken in 64 bits so that a large total cannot overflow. For 30 percent of
    // 455, the product is 13650: whole 136, rest 50, and 136 is even, so the result is 136. For 30
    // percent of 465, the product is 13950: whole 139, rest 50, and 139 is odd, so the result is
    // 140.
    const long long product = static_cast<long long>(percent) * total;
    long long whole = product / 100;
    const long long rest = product % 100;
    if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
    return static_cast<int>(whole);
}

} // namespace

TSplitterPopup::TSplitterPopup(TComponent *owner) : TSplitter(owner) {
    FMenu = new TMyPopupMenu(this);
    // The ratio is the item's Tag: a translated caption cannot change it.
    for (int ratio : {20, 30, 40, 50, 60, 70, 80}) {
        auto *item = new TMenuItem(FMenu);
        item->SetCaption(L"&" + std::to_wstring(ratio) + L"/" + std::to_wstring(100 - ratio));
        item->SetTag(ratio);
        item->OnClick = [this, item](TObject *) {
            const int ratio = static_cast<int>(item->Tag());
            // With InvertMind off, the item 20/80 gives ResizeControl 80 percent; with it on, 20
            // percent.
            ApplyRatio(FInvertMind ? ratio : 100 - ratio);
        };
        FMenu->Items()->Add(item);
    }
    // Turning the split is not offered: the line and the item stay hidden.
    FOrientationLine = new TMenuItem(FMenu);
    FOrientationLine->SetCaption(L"-");
    FOrientationLine->SetVisible(false);
    FMenu->Items()->Add(FOrientationLine);
    FOrientationItem = new TMenuItem(FMenu);
    FOrientationItem->SetVisible(false);
    FMenu->Items()->Add(FOrientationItem);
    FMenu->OnPopup = [this](TObject *sender) { MenuPopup(sender); };
    SetPopupMenu(FMenu);
}

TSplitterPopup::TSplitterPopup(TComponent *owner, const TSplitterPopupArgs &args)
    : TSplitterPopup(owner) {
    ApplyControlArgs(*this, args);
    if (args.Align != alNone) SetAlign(args.Align);
    SetMinSize(args.MinSize);
    SetResizeControl(args.ResizeControl);
    SetNeighborControl(args.NeighborControl);
    FInvertMind = args.InvertMind;
    FPopupMenuHelpContext = args.PopupMenuHelpContext;
    OnMoved = args.OnMoved;
    if (args.Parent) SetParent(args.Parent);
}

TSplitterPopup::~TSplitterPopup() {
    if (FHookedParent)
        FHookedParent->RemoveMessageHook(TMessageHook(this, &TSplitterPopup::ParentMessage));
}

void TSplitterPopup::SetResizeControl(TWinControl *value) {
    if (value == FResizeControl) return;
    // The old control keeps its free notification while it is also the neighbour, since that role
    // still needs it. The ratio is reset because it belonged to the old pair.
    if (FResizeControl && FResizeControl != FNeighborControl)
        RemoveFreeNotification(FResizeControl);
    FResizeControl = value;
    if (value) FreeNotification(value);
    FRatio = -1;
}

void TSplitterPopup::SetNeighborControl(TWinControl *value) {
    if (value == FNeighborControl) return;
    if (FNeighborControl && FNeighborControl != FResizeControl)
        RemoveFreeNotification(FNeighborControl);
    FNeighborControl = value;
    if (value) FreeNotification(value);
    FRatio = -1;
}

void TSplitterPopup::Notification(TComponent *component, TOperation operation) {
    TSplitter::Notification(component, operation);
    if (operation != opRemove) return;
    // Both fields are checked because one control can fill both roles.
    if (component == FResizeControl) FResizeControl = nullptr;
    if (component == FNeighborControl) FNeighborControl = nullptr;
}

int TSplitterPopup::Size(TWinControl *control) const {
    return Vertical() ? control->Height() : control->Width();
}

void TSplitterPopup::ApplyRatio(int percent) {
    if (!FResizeControl || !FNeighborControl) return;
    // The total is both controls' current sizes, without the splitter; 50 percent of 300 + 500
    // asks for 400.
    const int size = PercentOf(percent, Size(FResizeControl) + Size(FNeighborControl));
    if (Vertical())
        FResizeControl->SetHeight(size);
    else
        FResizeControl->SetWidth(size);
    // The chosen percent is stored even when the control's constraints gave it another size.
    FRatio = percent / 100.0;
    // The base Moved is called directly because the override would replace FRatio with the
    // measured share.
    TSplitter::Moved();
}

void TSplitterPopup::Moved() {
    if (FResizeControl && FNeighborControl) {
        const int total = Size(FResizeControl) + Size(FNeighborControl);
        // A drag stores the measured share. When both sizes are zero, the old ratio stays and no
        // division by zero happens.
        if (total > 0) FRatio = static_cast<double>(Size(FResizeControl)) / total;
    }
    TSplitter::Moved();
}

void TSplitterPopup::MenuPopup(TObject *) {
    FOrientationItem->SetCaption(
        GetLocalizedText(Vertical() ? SplitterVertical : SplitterHorizontal));
    FMenu->SetHelpContextEx(FPopupMenuHelpContext);
}

void TSplitterPopup::SetBounds(int left, int top, int width, int height) {
    TSplitter::SetBounds(left, top, width, height);
    // Only the split cursors are turned to match the orientation, which Align may have changed;
    // any other cursor stays.
    if (Cursor() == crHSplit || Cursor() == crVSplit) SetCursor(Vertical() ? crVSplit : crHSplit);
}

void TSplitterPopup::SetParent(TWinControl *parent) {
    // The hook leaves the old parent before reparenting, so no parent calls into a splitter it no
    // longer holds.
    const TMessageHook hook(this, &TSplitterPopup::ParentMessage);
    if (FHookedParent) FHookedParent->RemoveMessageHook(hook);
    FHookedParent = nullptr;
    TSplitter::SetParent(parent);
    if (parent) {
        parent->AddMessageHook(hook);
        FHookedParent = parent;
    }
}

// The parent was resized: once it has laid its controls out again, the split gets its ratio
// back (the control's size constraints still apply).
void TSplitterPopup::ParentMessage(TObject *, TMessage &message, bool &handled) {
    if (message.Msg != WM_SIZE || !FHookedParent) return;
    // The rest of the hook chain and the parent's own handling run first, so the controls are laid
    // out when KeepRatio measures them. handled is set because the message has already gone
    // through CallNextHook.
    FHookedParent->CallNextHook(TMessageHook(this, &TSplitterPopup::ParentMessage), message);
    handled = true;
    KeepRatio();
}

// The space of the neighbour; a client-aligned one has what the other controls leave, which
// may be less than nothing while the form is narrower than the resized control.
int TSplitterPopup::NeighborSpace() const {
    TWinControl *parent = Parent();
    if (!parent || FNeighborControl->Align() != alClient) return Size(FNeighborControl);
    const bool vertical = Vertical();
    int space = vertical ? parent->ClientHeight() : parent->ClientWidth();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TWinControl *c = parent->Controls(i);
        if (c == FNeighborControl || !c->Visible()) continue;
        // Only controls docked across the split take space from the neighbour: a parent 600 high
        // with a top control of 100 and a bottom one of 50 leaves 450.
        if (vertical ? c->Align() == alTop || c->Align() == alBottom
                     : c->Align() == alLeft || c->Align() == alRight)
            space -= Size(c);
    }
    return space;
}

void TSplitterPopup::KeepRatio() {
    // FRatio below zero means no split was made yet. FKeeping stops a nested call while the size
    // is being set.
    if (FRatio < 0 || FKeeping || !FResizeControl || !FNeighborControl) return;
    const int total = Size(FResizeControl) + NeighborSpace();
    // With ratio 0.25, a resized control of 200 and neighbour space of 700, the total is 900 and
    // the size is 225.
    const int size = static_cast<int>(std::lround(FRatio * total));
    // Nothing is set when the size already matches, so no needless layout starts.
    if (size == Size(FResizeControl)) return;
    FKeeping = true;
    if (Vertical())
        FResizeControl->SetHeight(size);
    else
        FResizeControl->SetWidth(size);
    FKeeping = false;
}
