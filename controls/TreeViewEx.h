// The program's tree view: it scrolls sideways to keep the selected node's indentation in
// sight, scrolls sideways by keys, finds the node of a data value, repaints quietly during bulk
// changes under visual styles, and keeps or passes on the Tab key.
#pragma once

#include "classlib/TreeView.h"

struct TTreeViewExArgs;

// The node of the tree (nothing added to the class library's).
class TTreeNodeEx : public TTreeNode {
public:
    using TTreeNode::TTreeNode;
};

class TTreeViewEx : public TCustomTreeView {
public:
    explicit TTreeViewEx(TComponent *owner);
    TTreeViewEx(TComponent *owner, const TTreeViewExArgs &args);

    // A newly selected node's indentation is scrolled into view.
    bool ScrollToSelected() const { return FScrollToSelected; }
    void SetScrollToSelected(bool value) { FScrollToSelected = value; }
    // The tree keeps the Tab key instead of passing it to the dialog.
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }

    // The first node in pre-order whose Data is Value; none when there is none.
    TTreeNode *FindNodeByData(const void *value) const;
    // Scrolls sideways to Position, kept inside the scroll bar's range.
    void ScrollHorzTo(int position);
    // The sideways scroll position.
    int HorzScrollPos() const;

protected:
    std::unique_ptr<TTreeNode> CreateNode() override;
    void Change(TTreeNode *node) override;
    void KeyDown(TKeyEventArgs &args) override;
    void WantKeys(UINT &code, const MSG *msg) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    int TextEndOf(TTreeNode *node);
    bool FScrollToSelected = true;
    bool FWantTabs = false;
    bool FRedrawSuspended = false;
};

// The creation arguments of the program's trees (see ApplyControlArgs).
struct TTreeViewExArgs {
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
    bool ScrollToSelected = true, WantTabs = false;
    TTVChangedEvent OnChange{};
};
