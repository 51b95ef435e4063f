/*
 * Keeps the tree's nodes as objects in TTreeNodes (a vector of root nodes, each node owning its
 * children through unique_ptr) and copies them into the system tree control only while a window
 * exists. Node setters store the value and push it to the window when both the window and the
 * node's item handle exist. Reads such as Expanded and Selected ask the window when there is one
 * and otherwise use the stored fields. CreateWndDone inserts the whole tree through InsertNode,
 * and WM_DESTROY copies the user's expanded state and selection back to the nodes before
 * ForgetItems clears their item handles. Each window item's lParam points at its node, and
 * NodeOfItem relies on that to map notifications back to nodes.
 */
#include "TreeView.h"

#include <algorithm>
#include <cstring>

namespace {

// The window numbers state images from 1, with 0 meaning no image, so a state index of -1 (or
// anything lower, clamped) gives 0, and an index of 2 gives image 3 in the state bits.
UINT WindowStateImage(int stateIndex) {
    return INDEXTOSTATEIMAGEMASK(std::max(stateIndex, -1) + 1);
}

} // namespace

// --- nodes ----------------------------------------------------------------------------------

TTreeNode::~TTreeNode() = default;

TCustomTreeView *TTreeNode::TreeView() const {
    return FOwner->Owner();
}

// Counts the parents up to a root: a root gives 0, a grandchild of a root gives 2.
int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode *p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

// A linear search of the sibling vector by pointer, so it costs one step per sibling before the
// node.
int TTreeNode::Index() const {
    auto &siblings = FOwner->SiblingsOf(const_cast<TTreeNode *>(this));
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

TTreeNode *TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FChildren[static_cast<size_t>(index)].get();
}

// Calls Index, so this is linear in the node's position; the last sibling gives nullptr.
TTreeNode *TTreeNode::GetNextSibling() const {
    auto &siblings = FOwner->SiblingsOf(const_cast<TTreeNode *>(this));
    const int index = Index();
    return index + 1 < static_cast<int>(siblings.size())
               ? siblings[static_cast<size_t>(index) + 1].get()
               : nullptr;
}

// For the last child of a root that has no children of its own, the loop tries the node's own next
// sibling, finds none, then climbs to the root and returns the root's next sibling, or nullptr at
// the end of the tree.
TTreeNode *TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front().get();
    for (const TTreeNode *node = this; node; node = node->FParent)
        if (TTreeNode *sibling = node->GetNextSibling()) return sibling;
    return nullptr;
}

// Only the text setter skips an unchanged value; the other setters always send to the window.
void TTreeNode::SetText(const std::wstring &value) {
    if (value == FText) return;
    FText = value;
    Apply(TVIF_TEXT);
}

void TTreeNode::SetImageIndex(int value) {
    FImageIndex = value;
    Apply(TVIF_IMAGE);
}

void TTreeNode::SetSelectedIndex(int value) {
    FSelectedIndex = value;
    Apply(TVIF_SELECTEDIMAGE);
}

void TTreeNode::SetStateIndex(int value) {
    FStateIndex = value;
    Apply(TVIF_STATE);
}

void TTreeNode::SetBold(bool value) {
    FBold = value;
    Apply(TVIF_STATE);
}

// All fields go in one TVITEMW, but the mask picks which ones the window takes. Without a window
// or item only the field has changed, and InsertNode sends every field later. The stateMask limits
// state changes to bold and the state image, so selection and expansion are left alone.
void TTreeNode::Apply(UINT mask) {
    HWND wnd = TreeView()->Window();
    if (!wnd || !FItem) return;
    TVITEMW item{};
    item.mask = mask | TVIF_HANDLE;
    item.hItem = FItem;
    item.pszText = const_cast<wchar_t *>(FText.c_str());
    item.iImage = FImageIndex;
    item.iSelectedImage = FSelectedIndex;
    item.stateMask = TVIS_BOLD | TVIS_STATEIMAGEMASK;
    item.state = (FBold ? TVIS_BOLD : 0) | WindowStateImage(FStateIndex);
    SendMessageW(wnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Once there is a window it is the only record, since the user can expand nodes there; FExpanded
// counts only while there is none.
bool TTreeNode::Expanded() const {
    HWND wnd = TreeView()->Window();
    if (!wnd || !FItem) return FExpanded;
    return (SendMessageW(wnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(FItem), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
}

void TTreeNode::SetExpanded(bool value) {
    FExpanded = value;
    if (HWND wnd = TreeView()->Window(); wnd && FItem)
        SendMessageW(wnd, TVM_EXPAND, value ? TVE_EXPAND : TVE_COLLAPSE,
                     reinterpret_cast<LPARAM>(FItem));
}

bool TTreeNode::Selected() const {
    return TreeView()->Selected() == this;
}

// Deselecting clears the tree's selection only when this node is the selected one; otherwise
// nothing happens.
void TTreeNode::SetSelected(bool value) {
    if (value)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

void TTreeNode::MakeVisible() {
    if (HWND wnd = TreeView()->Window(); wnd && FItem)
        SendMessageW(wnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(FItem));
}

// Without a window or item, the result is an empty rectangle.
RECT TTreeNode::DisplayRect(bool textOnly) const {
    RECT r{};
    HWND wnd = TreeView()->Window();
    if (!wnd || !FItem) return r;
    // The request carries the item where the answer's rectangle goes.
    std::memcpy(&r, &FItem, sizeof(FItem));
    // A failed request also gives an empty rectangle, not the half-filled request.
    if (!SendMessageW(wnd, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r))) return RECT{};
    return r;
}

// --- all nodes ------------------------------------------------------------------------------

TTreeNodes::~TTreeNodes() = default;

// Root nodes live in FRoots, all others in their parent's FChildren. Index, GetNextSibling and
// Delete search the vector returned here.
std::vector<std::unique_ptr<TTreeNode>> &TTreeNodes::SiblingsOf(TTreeNode *node) {
    return node->FParent ? node->FParent->FChildren : FRoots;
}

// Counts the node plus all of its descendants: a node with two children that have none gives 3.
// Delete uses this to keep FCount equal to the number of all nodes.
int TTreeNodes::CountOf(const TTreeNode *node) {
    int count = 1;
    for (auto &child : node->FChildren)
        count += CountOf(child.get());
    return count;
}

TTreeNode *TTreeNodes::Root(int index) const {
    if (index < 0 || index >= RootCount()) return nullptr;
    return FRoots[static_cast<size_t>(index)].get();
}

// CreateNode is virtual, so a derived tree makes its own node type. The new node is always
// appended as the last child or last root.
TTreeNode *TTreeNodes::AddChild(TTreeNode *parent, const std::wstring &text, void *data) {
    std::unique_ptr<TTreeNode> node = FOwner->CreateNode();
    node->FParent = parent;
    node->FText = text;
    node->FData = data;
    TTreeNode *added = node.get();
    (parent ? parent->FChildren : FRoots).push_back(std::move(node));
    ++FCount;
    // A parent that has no item yet is skipped here: InsertNode's recursion inserts the whole
    // subtree once the parent itself is inserted.
    if (FOwner->Window() && (!parent || parent->FItem)) FOwner->InsertNode(added);
    return added;
}

// Ignores null and nodes of another tree. A selected node inside the deleted subtree is forgotten
// first, because the subtree is freed below.
void TTreeNodes::Delete(TTreeNode *node) {
    if (!node || node->FOwner != this) return;
    for (const TTreeNode *s = FOwner->FSelected; s; s = s->FParent)
        if (s == node) {
            FOwner->FSelected = nullptr;
            break;
        }
    if (HWND wnd = FOwner->Window(); wnd && node->FItem)
        SendMessageW(wnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node->FItem));
    auto &siblings = SiblingsOf(node);
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [node](const std::unique_ptr<TTreeNode> &p) { return p.get() == node; });
    if (it == siblings.end()) return;
    // The subtree is counted before erase frees it.
    FCount -= CountOf(node);
    siblings.erase(it);
}

// TVI_ROOT deletes every item of the window at once.
void TTreeNodes::Clear() {
    FOwner->FSelected = nullptr;
    if (HWND wnd = FOwner->Window())
        SendMessageW(wnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    FRoots.clear();
    FCount = 0;
}

// Only the outermost BeginUpdate turns drawing off; nested brackets just count. If the window is
// created inside a bracket, CreateWndDone turns drawing off there as well.
void TTreeNodes::BeginUpdate() {
    if (FUpdateCount++ == 0)
        if (HWND wnd = FOwner->Window()) SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate() {
    // Extra EndUpdate calls at zero are ignored. Closing the last bracket turns drawing back on
    // and repaints everything.
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    if (HWND wnd = FOwner->Window()) {
        SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(wnd, nullptr, TRUE);
    }
}

// --- the control ----------------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent *owner) : TWinControl(owner), FItems(this) {
    SetTabStop(true);
    SetBounds(0, 0, 120, 100);
    // Both links call ApplyImages, so a change inside either image list reaches the window.
    FImagesLink.OnChange = [this](TObject *) { ApplyImages(); };
    FStateLink.OnChange = [this](TObject *) { ApplyImages(); };
}

TCustomTreeView::TCustomTreeView(TComponent *owner, const TTreeViewArgs &args)
    : TCustomTreeView(owner) {
    ApplyControlArgs(*this, args);
    ApplyTreeViewArgs(*this, args);
    if (args.Parent) SetParent(args.Parent);
}

TCustomTreeView::~TCustomTreeView() {
    Destroying();
    FDestroying = true;
}

// Checks HandleAllocated first; a null result means the caller changes only stored fields.
HWND TCustomTreeView::Window() const {
    return HandleAllocated() ? const_cast<TCustomTreeView *>(this)->Handle() : nullptr;
}

// The style bits follow the stored flags. ReadOnly and HideSelection map to styles of the opposite
// sense; the setters change the bits later through ApplyStyle.
void TCustomTreeView::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = WC_TREEVIEWW;
    params.OwnClass = false;
    if (FShowLines) params.Style |= TVS_HASLINES;
    if (FShowRoot) params.Style |= TVS_LINESATROOT;
    if (FShowButtons) params.Style |= TVS_HASBUTTONS;
    if (!FReadOnly) params.Style |= TVS_EDITLABELS;
    if (!FHideSelection) params.Style |= TVS_SHOWSELALWAYS;
    if (FAutoExpand) params.Style |= TVS_SINGLEEXPAND;
    if (FHotTrack) params.Style |= TVS_TRACKSELECT;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The indent and images are set before the nodes go in. The saved selection is restored last, once
// every node has its item handle.
void TCustomTreeView::CreateWndDone() {
    TWinControl::CreateWndDone();
    HWND wnd = Handle();
    SendMessageW(wnd, TVM_SETINDENT, static_cast<WPARAM>(FIndent), 0);
    ApplyImages();
    if (FItems.FUpdateCount > 0) SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
    for (auto &root : FItems.FRoots)
        InsertNode(root.get());
    if (FSelected)
        SendMessageW(wnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FSelected->FItem));
}

// Each node goes in as its parent's last child with all of its fields. Children are inserted after
// the parent because they need its item handle.
void TCustomTreeView::InsertNode(TTreeNode *node) {
    HWND wnd = Handle();
    TVINSERTSTRUCTW insert{};
    insert.hParent = node->FParent ? node->FParent->FItem : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    TVITEMW &item = insert.item;
    item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    item.pszText = const_cast<wchar_t *>(node->FText.c_str());
    item.lParam = reinterpret_cast<LPARAM>(node);
    item.iImage = node->FImageIndex;
    item.iSelectedImage = node->FSelectedIndex;
    item.stateMask = TVIS_BOLD | TVIS_STATEIMAGEMASK;
    item.state = (node->FBold ? TVIS_BOLD : 0) | WindowStateImage(node->FStateIndex);
    node->FItem = reinterpret_cast<HTREEITEM>(
        SendMessageW(wnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    for (auto &child : node->FChildren)
        InsertNode(child.get());
    // Expanding only after the children are in gives the item something to show.
    if (node->FExpanded && node->FItem)
        SendMessageW(wnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node->FItem));
}

// The window goes: what the user changed stays with the nodes for the next one.
void TCustomTreeView::ForgetItems(TTreeNode *node) {
    // Expanded asks the window only while FItem is set, so it must be read before FItem is
    // cleared.
    node->FExpanded = node->Expanded();
    node->FItem = nullptr;
    for (auto &child : node->FChildren)
        ForgetItems(child.get());
}

// Without a window nothing changes here; CreateParams uses the stored flags when the window is
// made.
void TCustomTreeView::ApplyStyle(DWORD style, bool on) {
    HWND wnd = Window();
    if (!wnd) return;
    DWORD current = static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE));
    DWORD wanted = on ? current | style : current & ~style;
    if (wanted != current) SetWindowLongW(wnd, GWL_STYLE, static_cast<LONG>(wanted));
}

void TCustomTreeView::SetShowLines(bool value) {
    FShowLines = value;
    ApplyStyle(TVS_HASLINES, value);
}

void TCustomTreeView::SetShowRoot(bool value) {
    FShowRoot = value;
    ApplyStyle(TVS_LINESATROOT, value);
}

void TCustomTreeView::SetShowButtons(bool value) {
    FShowButtons = value;
    ApplyStyle(TVS_HASBUTTONS, value);
}

void TCustomTreeView::SetReadOnly(bool value) {
    FReadOnly = value;
    ApplyStyle(TVS_EDITLABELS, !value);
}

void TCustomTreeView::SetHideSelection(bool value) {
    FHideSelection = value;
    ApplyStyle(TVS_SHOWSELALWAYS, !value);
}

void TCustomTreeView::SetAutoExpand(bool value) {
    FAutoExpand = value;
    ApplyStyle(TVS_SINGLEEXPAND, value);
}

void TCustomTreeView::SetHotTrack(bool value) {
    FHotTrack = value;
    ApplyStyle(TVS_TRACKSELECT, value);
}

int TCustomTreeView::Indent() const {
    if (HWND wnd = Window()) return static_cast<int>(SendMessageW(wnd, TVM_GETINDENT, 0, 0));
    return FIndent;
}

// FIndent keeps the requested value, while Indent() reports the window's value, which may be
// larger.
void TCustomTreeView::SetIndent(int value) {
    FIndent = value;
    if (HWND wnd = Window()) SendMessageW(wnd, TVM_SETINDENT, static_cast<WPARAM>(value), 0);
}

// Scales the stored indent: 19 with m = 2 and d = 1 gives 38. The images are then set again at the
// new pixels per inch.
void TCustomTreeView::ChangeScale(int m, int d) {
    SetIndent(MulDiv(FIndent, m, d));
    ApplyImages();
}

void TCustomTreeView::SetImages(TCustomImageList *value) {
    if (value == FImages) return;
    // The old list keeps its free notification while it is still the state list, since the tree
    // still refers to it.
    if (FImages && FImages != FStateImages) RemoveFreeNotification(FImages);
    FImages = value;
    FImagesLink.SetImages(value);
    if (value) FreeNotification(value);
    ApplyImages();
}

void TCustomTreeView::SetStateImages(TCustomImageList *value) {
    if (value == FStateImages) return;
    // Mirrors SetImages: the old list stays watched while it is still the normal list.
    if (FStateImages && FStateImages != FImages) RemoveFreeNotification(FStateImages);
    FStateImages = value;
    FStateLink.SetImages(value);
    if (value) FreeNotification(value);
    ApplyImages();
}

void TCustomTreeView::ApplyImages() {
    // Without a window nothing is sent; CreateWndDone calls this again.
    HWND wnd = Window();
    if (!wnd) return;
    // The images at the tree's scale; state images are the tree's own at every scale.
    SendMessageW(wnd, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(FImagesShown.Update(FImages, CurrentPixelsPerInch())));
    SendMessageW(wnd, TVM_SETIMAGELIST, TVSIL_STATE,
                 reinterpret_cast<LPARAM>(FStateImages ? FStateImages->Handle() : nullptr));
}

// A list used for both roles clears both pointers. The window is left alone while the tree itself
// is being destroyed.
void TCustomTreeView::Notification(TComponent *component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove || !component) return;
    bool changed = false;
    if (component == FImages) {
        FImages = nullptr;
        changed = true;
    }
    if (component == FStateImages) {
        FStateImages = nullptr;
        changed = true;
    }
    if (changed && !(ComponentState() & csDestroying)) ApplyImages();
}

namespace {
// Reads back the lParam that InsertNode set to the node. A null handle or a failed query gives
// nullptr.
TTreeNode *NodeOfItem(HWND wnd, HTREEITEM handle) {
    if (!handle) return nullptr;
    TVITEMW item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = handle;
    if (!SendMessageW(wnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
    return reinterpret_cast<TTreeNode *>(item.lParam);
}
} // namespace

// With a window, the answer is the window's caret item, which the user may have moved; WM_DESTROY
// copies it into FSelected.
TTreeNode *TCustomTreeView::Selected() const {
    HWND wnd = Window();
    if (!wnd) return FSelected;
    return NodeOfItem(
        wnd, reinterpret_cast<HTREEITEM>(SendMessageW(wnd, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

// A node without an item sends null to the window, but FSelected still keeps it.
void TCustomTreeView::SetSelected(TTreeNode *node) {
    FSelected = node;
    if (HWND wnd = Window())
        SendMessageW(wnd, TVM_SELECTITEM, TVGN_CARET,
                     reinterpret_cast<LPARAM>(node ? node->FItem : nullptr));
}

bool TCustomTreeView::IsEditing() const {
    HWND wnd = Window();
    return wnd && SendMessageW(wnd, TVM_GETEDITCONTROL, 0, 0);
}

// Only hits on an item's icon, label or state image count; indent, buttons and the space right of
// the label give nullptr.
TTreeNode *TCustomTreeView::GetNodeAt(int x, int y) const {
    HWND wnd = Window();
    if (!wnd) return nullptr;
    TVHITTESTINFO hit{};
    hit.pt = {x, y};
    SendMessageW(wnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return (hit.flags & TVHT_ONITEM) ? NodeOfItem(wnd, hit.hItem) : nullptr;
}

std::unique_ptr<TTreeNode> TCustomTreeView::CreateNode() {
    return std::make_unique<TTreeNode>(&FItems);
}

void TCustomTreeView::Change(TTreeNode *node) {
    if (OnChange) OnChange(this, node);
}

LRESULT TCustomTreeView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CN_NOTIFY: {
        auto *hdr = reinterpret_cast<NMHDR *>(lp);
        // The new item's lParam is the node pointer itself, or zero when nothing is selected.
        if (hdr->code == TVN_SELCHANGEDW) {
            auto *change = reinterpret_cast<NMTREEVIEWW *>(lp);
            Change(reinterpret_cast<TTreeNode *>(change->itemNew.lParam));
            return 0;
        }
        if (hdr->code == TVN_ITEMEXPANDEDW) {
            auto *expand = reinterpret_cast<NMTREEVIEWW *>(lp);
            TTreeNode *node = NodeOfItem(Handle(), expand->itemNew.hItem);
            // Any action containing TVE_EXPAND picks OnExpanded; all others pick OnCollapsed.
            const TTVChangedEvent &event = (expand->action & TVE_EXPAND) ? OnExpanded : OnCollapsed;
            if (node && event) event(this, node);
            return 0;
        }
        if (hdr->code == TVN_ENDLABELEDITW) {
            auto *edit = reinterpret_cast<NMTVDISPINFOW *>(lp);
            // A null text means the edit was cancelled, and the node keeps its text. Otherwise
            // SetText both stores the text and sends it to the window.
            if (edit->item.pszText)
                if (TTreeNode *node = NodeOfItem(Handle(), edit->item.hItem))
                    node->SetText(edit->item.pszText);
            return FALSE;
        }
        break;
    }
    case WM_DESTROY:
        // The selection is read while the items still exist, before ForgetItems clears their
        // handles.
        FSelected = Selected();
        for (auto &root : FItems.FRoots)
            ForgetItems(root.get());
        break;
    default:
        break;
    }
    return TWinControl::WndProc(msg, wp, lp);
}
