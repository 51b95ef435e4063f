// The program's tree view: a selected node's indentation is scrolled into view (the scroll
// position is read back from the window), keys scroll sideways, the node of a data value is
// found in pre-order, and Tab stays or goes as asked.
#include "controls/TreeViewEx.h"

#include "ViewsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A tree of seven levels whose deepest node has a long title, as the help contents have.
struct TContents {
    explicit TContents(int clientWidth) {
        Form = std::make_unique<TTestForm>(L"TreeForm", clientWidth + 40, 260);
        Tree = new TTreeViewEx(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetBounds(10, 10, clientWidth + 4, 230);
        Tree->SetIndent(19);
        TTreeNode *parent = nullptr;
        for (int level = 0; level <= 6; ++level) {
            parent =
                Tree->Items().AddChild(parent, level == 6 ? L"A long title of a topic at "
                                                            L"the seventh level of the "
                                                            L"contents, wider than the tree"
                                                          : L"Level " + std::to_wstring(level));
            Path.push_back(parent);
        }
        for (TTreeNode *node : Path)
            node->SetExpanded(true);
        Root2 = Tree->Items().AddChild(nullptr, L"Second root");
        Form->ShowNow();
        // the client area is as wide as asked (the border comes on top)
        if (Tree->ClientWidth() != clientWidth)
            Tree->SetWidth(Tree->Width() + clientWidth - Tree->ClientWidth());
    }
    int Range() {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(Tree->Handle(), SB_HORZ, &info);
        return info.nMax - static_cast<int>(info.nPage) + 1;
    }
    // Sends a key with Ctrl (and Shift) held as the thread's keyboard state says.
    void Key(WORD key, bool shift) {
        BYTE state[256];
        GetKeyboardState(state);
        BYTE saved[256];
        std::copy(std::begin(state), std::end(state), saved);
        state[VK_CONTROL] = 0x80;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        SendMessageW(Tree->Handle(), WM_KEYDOWN, key, 1);
        SetKeyboardState(saved);
    }
    std::unique_ptr<TTestForm> Form;
    TTreeViewEx *Tree;
    std::vector<TTreeNode *> Path;
    TTreeNode *Root2;
};

TEST(TreeViewEx, SelectingScrollsTheIndentationIntoView) {
    TContents c(182);
    ASSERT_EQ(c.Tree->ClientWidth(), 182);
    ASSERT_GE(c.Range(), 72);
    EXPECT_EQ(c.Tree->HorzScrollPos(), 0);
    c.Path[6]->SetSelected(true);
    EXPECT_EQ(c.Tree->HorzScrollPos(), 19 * 6 + 140 - 182); // 72
    EXPECT_EQ(GetScrollPos(c.Tree->Handle(), SB_HORZ), 72);
    Screenshot(c.Form->Handle(), L"TreeViewEx-scrolled");
    c.Path[0]->SetSelected(true); // a root node brings the left edge back
    EXPECT_EQ(c.Tree->HorzScrollPos(), 0);
    // with scrolling switched off nothing moves
    c.Tree->SetScrollToSelected(false);
    c.Path[6]->SetSelected(true);
    EXPECT_EQ(c.Tree->HorzScrollPos(), 0);
}

TEST(TreeViewEx, NarrowTreeScrollsRightEvenForARoot) {
    TContents c(100);
    ASSERT_EQ(c.Tree->ClientWidth(), 100);
    c.Path[0]->SetSelected(true);
    EXPECT_EQ(c.Tree->HorzScrollPos(), std::min(140 - 100, c.Range()));
}

TEST(TreeViewEx, KeysScrollSideways) {
    TContents c(182);
    c.Path[3]->SetSelected(true);
    c.Tree->ScrollHorzTo(0);
    c.Key(VK_RIGHT, false);
    EXPECT_EQ(c.Tree->HorzScrollPos(), 19);
    c.Key(VK_RIGHT, false);
    c.Key(VK_LEFT, false);
    EXPECT_EQ(c.Tree->HorzScrollPos(), 19);
    c.Key(VK_LEFT, true); // to the selected node's indentation
    EXPECT_EQ(c.Tree->HorzScrollPos(), 19 * 3);
    EXPECT_EQ(c.Tree->Selected(), c.Path[3]); // the keys did not move the selection
    // Ctrl+Right steps one indentation at a time and stops at the end of the range
    c.Tree->ScrollHorzTo(0);
    for (int expected = 19; expected < c.Range() + 19; expected += 19) {
        c.Key(VK_RIGHT, false);
        ASSERT_EQ(c.Tree->HorzScrollPos(), std::min(expected, c.Range()));
    }
    c.Key(VK_RIGHT, false);
    EXPECT_EQ(c.Tree->HorzScrollPos(), c.Range());
    // the end of a long text comes into view, as far as the scroll range goes
    c.Path[6]->SetSelected(true);
    c.Key(VK_RIGHT, true);
    EXPECT_EQ(c.Tree->HorzScrollPos(), c.Range());
    // a text that fits leaves the position at 0, which is where the range ends
    c.Tree->Items().Clear();
    c.Tree->Items().AddChild(nullptr, L"Short")->SetSelected(true);
    c.Key(VK_RIGHT, true);
    EXPECT_EQ(c.Tree->HorzScrollPos(), 0);
}

// Ctrl+Shift+Right puts the end of the selected node's text 16 pixels before the right edge,
// from wherever the tree was scrolled, as far as the scroll range goes.
TEST(TreeViewEx, CtrlShiftRightBringsTheEndOfTheTextToTheRightEdge) {
    TContents c(100);
    ASSERT_EQ(c.Tree->ClientWidth(), 100);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(c.Tree->Handle(), WM_GETFONT, 0, 0));
    for (int level = 2; level <= 5; ++level) {
        TTreeNode *node = c.Path[level];
        // indentation and text, the column of the root's buttons, a margin, less the width
        const int expected = 19 * level + TextExtent(font, node->Text()).cx + 19 + 16 - 100;
        ASSERT_GT(expected, 0) << level; // the fixture: a step inside the range
        ASSERT_LT(expected, c.Range()) << level;
        node->SetSelected(true);
        for (int from : {0, c.Range(), expected}) {
            c.Tree->ScrollHorzTo(from);
            c.Key(VK_RIGHT, true);
            EXPECT_EQ(c.Tree->HorzScrollPos(), expected) << level << " from " << from;
            const RECT text = node->DisplayRect(true);
            EXPECT_LE(text.right, 100) << level; // in sight, near the edge
            EXPECT_GT(text.right, 100 - 16) << level;
        }
    }
    // the long title goes to the end of the range and stays there
    c.Path[6]->SetSelected(true);
    c.Tree->ScrollHorzTo(0);
    c.Key(VK_RIGHT, true);
    EXPECT_EQ(c.Tree->HorzScrollPos(), c.Range());
    c.Key(VK_RIGHT, true);
    EXPECT_EQ(c.Tree->HorzScrollPos(), c.Range());
    EXPECT_EQ(c.Tree->Selected(), c.Path[6]);
}

TEST(TreeViewEx, FindNodeByDataGoesInPreOrder) {
    TTreeViewEx tree(nullptr);
    int topic = 0, other = 0;
    TTreeNode *first = tree.Items().AddChild(nullptr, L"first");
    tree.Items().AddChild(first, L"child of first", &other);
    TTreeNode *second = tree.Items().AddChild(nullptr, L"second");
    TTreeNode *wanted = tree.Items().AddChild(second, L"child of second", &topic);
    tree.Items().AddChild(nullptr, L"third", &topic);
    EXPECT_EQ(tree.FindNodeByData(&topic), wanted);
    EXPECT_EQ(tree.FindNodeByData(nullptr), first);
    int none = 0;
    EXPECT_EQ(tree.FindNodeByData(&none), nullptr);
    TTreeViewEx empty(nullptr);
    EXPECT_EQ(empty.FindNodeByData(&topic), nullptr);
    EXPECT_NE(dynamic_cast<TTreeNodeEx *>(wanted), nullptr);
}

TEST(TreeViewEx, TabStaysOnlyWhenWanted) {
    TContents c(182);
    for (bool want : {false, true, false}) {
        c.Tree->SetWantTabs(want);
        MSG tab{c.Tree->Handle(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        auto code = static_cast<UINT>(
            SendMessageW(c.Tree->Handle(), WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)));
        EXPECT_EQ((code & DLGC_WANTTAB) != 0, want);
    }
}

} // namespace
