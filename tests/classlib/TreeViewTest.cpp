// The tree view keeps its nodes as objects: texts, data, bold, expanded and selected state
// come back after a re-creation of the window, and nodes go with their children.
#include "classlib/Application.h"
#include "classlib/TreeView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Asks the window, not the node objects, for an item's text, so the test sees what the control
// shows. Texts longer than the 64-character buffer come back cut.
std::wstring WindowText(HWND tree, HTREEITEM item) {
    wchar_t text[64] = L"?";
    TVITEMW tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = 64;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

// The texts of the window's items in pre-order.
std::vector<std::wstring> WindowTexts(HWND tree) {
    std::vector<std::wstring> texts;
    auto next = [tree](HTREEITEM item, UINT code) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    };
    // Pre-order without recursion: each item pushes its next sibling, then its first child, so the
    // child is popped first. For a with child a1 and sibling b, a pushes b then a1, so a1 comes
    // out before b. Null handles stand for a missing child or sibling; they are pushed anyway and
    // skipped when popped.
    std::vector<HTREEITEM> stack{next(nullptr, TVGN_ROOT)};
    while (!stack.empty()) {
        HTREEITEM item = stack.back();
        stack.pop_back();
        if (!item) continue;
        texts.push_back(WindowText(tree, item));
        stack.push_back(next(item, TVGN_NEXT));
        stack.push_back(next(item, TVGN_CHILD));
    }
    return texts;
}

TEST(TreeView, NodesOutliveTheWindow) {
    TForm form(nullptr);
    auto *tree = new TTreeView(&form);
    tree->SetParent(&form);
    tree->SetBounds(0, 0, 200, 200);
    int data = 0;
    TTreeNode *a = tree->Items().AddChild(nullptr, L"a");
    TTreeNode *a1 = tree->Items().AddChild(a, L"a1", &data);
    tree->Items().AddChild(a1, L"a1x");
    TTreeNode *b = tree->Items().AddChild(nullptr, L"b");
    // a is expanded and b made bold before the window exists, so the first check shows that state
    // set on nodes alone reaches the window. a1 stays collapsed.
    a->SetExpanded(true);
    b->SetBold(true);
    form.FinishLoad();
    form.Show();
    EXPECT_EQ(WindowTexts(tree->Handle()), (std::vector<std::wstring>{L"a", L"a1", L"a1x", L"b"}));
    EXPECT_TRUE(a->Expanded());
    EXPECT_FALSE(a1->Expanded());
    // Added, selected, renamed and expanded while the window is up. These are the changes the
    // re-creation below must carry over.
    tree->Items().AddChild(b, L"b1")->SetSelected(true);
    a1->SetText(L"first");
    a1->SetExpanded(true);
    EXPECT_EQ(tree->Items().Count(), 5);
    // The window is destroyed and built again from the node objects. Each check after this reads
    // the new window or the same node pointers.
    tree->RecreateWnd();
    EXPECT_EQ(WindowTexts(tree->Handle()),
              (std::vector<std::wstring>{L"a", L"first", L"a1x", L"b", L"b1"}));
    EXPECT_TRUE(a1->Expanded());
    EXPECT_EQ(tree->Selected()->Text(), L"b1");
    EXPECT_EQ(tree->Selected()->Level(), 1);
    EXPECT_EQ(a1->Data(), &data);
    // Bold is read from the window itself. The TVIS_BOLD mask limits the answer to that one bit.
    EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(b->ItemId()),
                           TVIS_BOLD),
              TVIS_BOLD);
    // pre-order walk, and a node going with its children (the selection among them)
    std::vector<std::wstring> walked;
    for (TTreeNode *n = tree->Items().GetFirstNode(); n; n = n->GetNext())
        walked.push_back(n->Text());
    EXPECT_EQ(walked, (std::vector<std::wstring>{L"a", L"first", L"a1x", L"b", L"b1"}));
    // b goes with its child b1, the selected node, so the count drops from 5 to 3.
    tree->Items().Delete(b);
    EXPECT_EQ(tree->Items().Count(), 3);
    EXPECT_EQ(WindowTexts(tree->Handle()), (std::vector<std::wstring>{L"a", L"first", L"a1x"}));
    tree->Items().Clear();
    EXPECT_EQ(tree->Items().Count(), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
}

} // namespace
