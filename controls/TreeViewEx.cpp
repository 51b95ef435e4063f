/*
 * Extends the class library's tree view. Each selection change scrolls the tree sideways so the
 * new node's indentation stays in sight, with a margin. Ctrl or Ctrl+Shift with Left or Right
 * scrolls sideways by one indent, or to the selected node's indentation or text end. Tab is kept
 * or passed on as WantTabs says. All sideways movement goes through ScrollHorzTo, which clamps to
 * the scroll bar's range. Under visual styles, WM_SETREDRAW only sets a flag that stops background
 * erasing.
 */
#include "TreeViewEx.h"

#include "classlib/Themes.h"

#include <algorithm>

namespace {
// Room kept to the right of a selected node's indentation, and beyond the end of its text, at
// 96 pixels per inch.
constexpr int ScrollMargin = 140;
// Both are passed through ScaleDesigned where they are used.
constexpr int TextEndMargin = 16;
} // namespace

TTreeViewEx::TTreeViewEx(TComponent *owner) : TCustomTreeView(owner) {}

TTreeViewEx::TTreeViewEx(TComponent *owner, const TTreeViewExArgs &args) : TTreeViewEx(owner) {
    ApplyControlArgs(*this, args);
    ApplyTreeViewArgs(*this, args);
    FScrollToSelected = args.ScrollToSelected;
    FWantTabs = args.WantTabs;
    // The parent is set last, after every other argument has been applied.
    if (args.Parent) SetParent(args.Parent);
}

std::unique_ptr<TTreeNode> TTreeViewEx::CreateNode() {
    // Every node the tree creates is a TTreeNodeEx.
    return std::make_unique<TTreeNodeEx>(&Items());
}

TTreeNode *TTreeViewEx::FindNodeByData(const void *value) const {
    // GetNext walks the nodes in pre-order from the first root, so the first match in that order
    // wins. Pointers are compared, not what they point to.
    for (TTreeNode *node = Items().GetFirstNode(); node; node = node->GetNext())
        if (node->Data() == value) return node;
    return nullptr;
}

int TTreeViewEx::HorzScrollPos() const {
    // Without a window handle, or when the scroll information cannot be read, the position is 0.
    if (!HandleAllocated()) return 0;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    if (!GetScrollInfo(const_cast<TTreeViewEx *>(this)->Handle(), SB_HORZ, &info)) return 0;
    return info.nPos;
}

void TTreeViewEx::ScrollHorzTo(int position) {
    if (!HandleAllocated()) return;
    HWND wnd = Handle();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    int low = 0, high = 0;
    if (GetScrollInfo(wnd, SB_HORZ, &info)) {
        low = info.nMin;
        // This is the highest position that still fills a page. With range 0..499 and a page of
        // 200, high is 300; a zero page counts as 1.
        high = std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage), 1) + 1);
    }
    position = std::clamp(position, low, high);
    // The tree moves through its own WM_HSCROLL handling, with the clamped value as the thumb
    // position.
    SendMessageW(wnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
}

void TTreeViewEx::Change(TTreeNode *node) {
    TCustomTreeView::Change(node);
    // The base handler runs first. Nothing moves while a label is being edited or when no node is
    // selected.
    if (!FScrollToSelected || !node || IsEditing()) return;
    const int x = Indent() * node->Level();
    const int position = HorzScrollPos(), width = ClientWidth();
    // Example: indent 19 and level 10 give x = 190. At position 0, width 200 and margin 140, 190 >
    // 60, so the tree scrolls to 190 + 140 - 200 = 130.
    if (x < position)
        ScrollHorzTo(x);
    else if (x - position > width - ScaleDesigned(ScrollMargin))
        ScrollHorzTo(x + ScaleDesigned(ScrollMargin) - width);
}

// The right end of a node's text as the tree lays it out: indentation, images, text.
int TTreeViewEx::TextEndOf(TTreeNode *node) {
    // The font is a copy, so making it bold for a bold node leaves the tree's own font alone.
    TFont font;
    font.Assign(Font());
    if (node->Bold()) font.SetStyle(font.Style() | fsBold);
    int end = Indent() * node->Level() + TextExtent(font.Handle(), node->Text()).cx;
    if (TCustomImageList *images = ShownImages() ? ShownImages() : Images()) end += images->Width();
    if (StateImages()) end += StateImages()->Width();
    return end;
}

void TTreeViewEx::KeyDown(TKeyEventArgs &args) {
    const TShiftState keys = args.Shift & (ssShift | ssCtrl | ssAlt);
    if (!IsEditing() && (args.Key == VK_LEFT || args.Key == VK_RIGHT) &&
        (keys == ssCtrl || keys == (ssCtrl | ssShift))) {
        const bool right = args.Key == VK_RIGHT;
        // Ctrl alone scrolls by one indent. Ctrl+Shift+Right brings the selected node's text end,
        // plus an indent and a margin, to the right edge. Ctrl+Shift+Left brings its indentation
        // to the left edge.
        if (keys == ssCtrl) {
            ScrollHorzTo(HorzScrollPos() + (right ? Indent() : -Indent()));
        } else if (TTreeNode *node = Selected()) {
            if (right)
                ScrollHorzTo(TextEndOf(node) + Indent() - ClientWidth() +
                             ScaleDesigned(TextEndMargin));
            else
                ScrollHorzTo(Indent() * node->Level());
        }
        // The key is cleared so the base class does not act on it as well.
        args.Key = 0;
        return;
    }
    TCustomTreeView::KeyDown(args);
}

void TTreeViewEx::WantKeys(UINT &code, const MSG *msg) {
    TCustomTreeView::WantKeys(code, msg);
    if (FWantTabs)
        code |= DLGC_WANTTAB;
    else
        code &= ~static_cast<UINT>(DLGC_WANTTAB);
}

// Under visual styles the tree itself keeps painting through bulk changes (stopping and
// restarting it flickers there); it only leaves out erasing its background meanwhile.
LRESULT TTreeViewEx::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETREDRAW && ThemeServices::Enabled()) {
        // The message is not passed on; the flag only records whether redrawing was turned off
        // (wParam 0) or back on.
        FRedrawSuspended = wp == 0;
        return 0;
    }
    // Returning 1 reports the background as erased, so no erasing happens while the flag is set.
    if (msg == WM_ERASEBKGND && FRedrawSuspended) return 1;
    return TCustomTreeView::WndProc(msg, wp, lp);
}
