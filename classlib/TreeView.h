// The tree view: nodes as objects the control keeps (texts, data, images, bold, expanded and
// selected state), so that the tree outlives a re-creation of its window.
#pragma once

#include "classlib/Controls.h"
#include "classlib/ImageList.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCustomTreeView;
class TTreeNodes;
struct TTreeViewArgs;

// One node. Level 0 is a root node.
class TTreeNode {
public:
    explicit TTreeNode(TTreeNodes *owner) : FOwner(owner) {}
    virtual ~TTreeNode();
    TTreeNode(const TTreeNode &) = delete;
    TTreeNode &operator=(const TTreeNode &) = delete;

    TTreeNodes *Owner() const { return FOwner; }
    TCustomTreeView *TreeView() const;
    TTreeNode *Parent() const { return FParent; }
    int Level() const;
    // The position among its siblings.
    int Index() const;
    int Count() const { return static_cast<int>(FChildren.size()); }
    // Child Index; none outside 0..Count - 1.
    TTreeNode *Item(int index) const;
    TTreeNode *GetFirstChild() const { return Item(0); }
    TTreeNode *GetNextSibling() const;
    // The next node in pre-order: the first child, else the next sibling of the node or of
    // the nearest parent that has one.
    TTreeNode *GetNext() const;

    const std::wstring &Text() const { return FText; }
    void SetText(const std::wstring &value);
    // A value of the program kept with the node; never freed by it.
    void *Data() const { return FData; }
    void SetData(void *value) { FData = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int value);
    // The image of the state images shown before it (-1: none).
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int value);
    bool Bold() const { return FBold; }
    void SetBold(bool value);
    bool Expanded() const;
    void SetExpanded(bool value);
    bool Selected() const;
    void SetSelected(bool value);
    // Scrolls the node into view (its parents expanded).
    void MakeVisible();
    // Its bounds in client pixels (only the text's with TextOnly); empty without a window.
    RECT DisplayRect(bool textOnly) const;
    HTREEITEM ItemId() const { return FItem; }

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    void Apply(UINT mask);

    TTreeNodes *FOwner;
    TTreeNode *FParent = nullptr;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    std::wstring FText;
    void *FData = nullptr;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    int FStateIndex = -1;
    bool FBold = false;
    bool FExpanded = false; // while there is no window
    HTREEITEM FItem = nullptr;
};

// All nodes of a tree view.
class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView *owner) : FOwner(owner) {}
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes &) = delete;
    TTreeNodes &operator=(const TTreeNodes &) = delete;

    TCustomTreeView *Owner() const { return FOwner; }
    // All nodes, at every level.
    int Count() const { return FCount; }
    TTreeNode *GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
    int RootCount() const { return static_cast<int>(FRoots.size()); }
    TTreeNode *Root(int index) const;
    // A new last child of Parent (none: a new last root node).
    TTreeNode *AddChild(TTreeNode *parent, const std::wstring &text, void *data = nullptr);
    // Frees the node with its children.
    void Delete(TTreeNode *node);
    void Clear();
    // The window does not paint while changes go on inside a bracket; brackets nest.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    std::vector<std::unique_ptr<TTreeNode>> &SiblingsOf(TTreeNode *node);
    static int CountOf(const TTreeNode *node);
    TCustomTreeView *FOwner;
    std::vector<std::unique_ptr<TTreeNode>> FRoots;
    int FCount = 0;
    int FUpdateCount = 0;
};

using TTVChangedEvent = std::function<void(TObject *Sender, TTreeNode *Node)>;

// The system tree view over the nodes above. Image lists are the program's.
class TCustomTreeView : public TWinControl {
public:
    explicit TCustomTreeView(TComponent *owner);
    TCustomTreeView(TComponent *owner, const TTreeViewArgs &args);
    ~TCustomTreeView() override;

    TTreeNodes &Items() { return FItems; }
    const TTreeNodes &Items() const { return FItems; }
    TTreeNode *Selected() const;
    void SetSelected(TTreeNode *node);
    // The horizontal distance between levels in pixels (the window may use a larger minimum);
    // it scales with the form.
    int Indent() const;
    void SetIndent(int value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool value);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    // Selecting a node expands it and collapses the nodes the selection leaves.
    bool AutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool value);
    // The node under the mouse is drawn as a link.
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value);
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);
    TCustomImageList *StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList *value);
    // A node's text is being edited.
    bool IsEditing() const;
    TTreeNode *GetNodeAt(int x, int y) const;

    // The selection changed (to Node, none when nothing is selected).
    TTVChangedEvent OnChange;
    // The user (not code) showed or hid a node's children.
    TTVChangedEvent OnExpanded, OnCollapsed;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Notification(TComponent *component, TOperation operation) override;
    void ChangeScale(int m, int d) override;
    // The images as the window has them, at the tree's scale (none before the window).
    TCustomImageList *ShownImages() const { return FImagesShown.Shown(); }
    // The node of a new entry of Items (derived trees make their own kind).
    virtual std::unique_ptr<TTreeNode> CreateNode();
    // After the selection changed.
    virtual void Change(TTreeNode *node);

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    HWND Window() const;
    void ApplyStyle(DWORD style, bool on);
    void ApplyImages();
    void InsertNode(TTreeNode *node);
    void ForgetItems(TTreeNode *node);

    TTreeNodes FItems;
    int FIndent = 19;
    bool FShowLines = true;
    bool FShowRoot = true;
    bool FShowButtons = true;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FAutoExpand = false;
    bool FHotTrack = false;
    TCustomImageList *FImages = nullptr;
    TCustomImageList *FStateImages = nullptr;
    TChangeLink FImagesLink, FStateLink;
    TScaledImages FImagesShown;
    TTreeNode *FSelected = nullptr; // while there is no window
};

// The tree view that forms put on themselves.
class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};

// The creation arguments of a tree view (see ApplyControlArgs); tree views have no caption.
struct TTreeViewArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    int Indent = 19;
    bool ShowLines = true, ShowRoot = true, ShowButtons = true;
    bool ReadOnly = false, HideSelection = true;
    TCustomImageList *Images = nullptr, *StateImages = nullptr;
    TTVChangedEvent OnChange{};
};

// The tree view members of creation arguments, after ApplyControlArgs and before the parent
// is set.
template <class TArgs> void ApplyTreeViewArgs(TCustomTreeView &tree, const TArgs &args) {
    tree.SetIndent(args.Indent);
    tree.SetShowLines(args.ShowLines);
    tree.SetShowRoot(args.ShowRoot);
    tree.SetShowButtons(args.ShowButtons);
    tree.SetReadOnly(args.ReadOnly);
    tree.SetHideSelection(args.HideSelection);
    tree.SetImages(args.Images);
    tree.SetStateImages(args.StateImages);
    tree.OnChange = args.OnChange;
}
