// The splitter's ratio menu (chosen by typed keys), its ratio and the resized control's minimum
// width kept when the form is resized, dragging, and the cursor of its alignment.
#include "controls/SplitterPopup.h"

#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "ViewsTestSupport.h"
#include "support/GuiInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The help window's split: a contents pane (200 wide, at least 100) and a text pane (188)
// on either side of the splitter.
struct THelpSplit {
    explicit THelpSplit(bool invertMind = true) {
        Form = std::make_unique<TTestForm>(L"SplitForm", 200 + 3 + 188, 200);
        Tree = new TPanel(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetCaption(L"Contents");
        Tree->SetWidth(200);
        Tree->Constraints().SetMinWidth(100);
        Tree->SetAlign(alLeft);
        Splitter = new TSplitterPopup(Form.get(), {.Parent = Form.get(),
                                                   .ResizeControl = Tree,
                                                   .InvertMind = invertMind,
                                                   .PopupMenuHelpContext = L"!App.Help.Window",
                                                   .OnMoved = [this](TObject *) { ++Moves; }});
        Text = new TPanel(Form.get());
        Text->SetParent(Form.get());
        Text->SetCaption(L"Topic text");
        Text->SetAlign(alClient);
        Splitter->SetNeighborControl(Text);
        Form->ShowNow();
    }
    // Opens the splitter's context menu as a right click does and types keys into it.
    bool Choose(const std::vector<WORD> &keys) {
        POINT at{1, 10};
        ClientToScreen(Splitter->Handle(), &at);
        return TypeIntoMenu(PopupListWindow(), keys, [&] {
            SendMessageW(Splitter->Handle(), WM_CONTEXTMENU,
                         reinterpret_cast<WPARAM>(Splitter->Handle()), MAKELPARAM(at.x, at.y));
        });
    }
    void ResizeForm(int clientWidth) {
        Form->SetClientWidth(clientWidth);
        Application->ProcessMessages();
    }
    std::unique_ptr<TTestForm> Form;
    TPanel *Tree, *Text;
    TSplitterPopup *Splitter;
    int Moves = 0;
};

TEST(SplitterPopup, MenuHoldsTheRatiosInTheirTags) {
    THelpSplit s;
    TMenuItem *root = s.Splitter->Menu()->Items();
    ASSERT_EQ(root->Count(), 9);
    const wchar_t *captions[] = {L"&20/80", L"&30/70", L"&40/60", L"&50/50",
                                 L"&60/40", L"&70/30", L"&80/20"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(root->Items(i)->Caption(), captions[i]);
        EXPECT_EQ(root->Items(i)->Tag(), 20 + 10 * i);
    }
    EXPECT_FALSE(root->Items(7)->Visible());
    EXPECT_FALSE(root->Items(8)->Visible());
    // a translated caption does not change the ratio
    root->Items(3)->SetCaption(L"&Половина");
    ASSERT_TRUE(s.Choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_EQ(s.Tree->Width(), 194);
    EXPECT_EQ(root->Items(8)->Caption(), L"Horizontal");
    EXPECT_EQ(s.Splitter->Menu()->HelpContextEx(), L"!App.Help.Window");
    EXPECT_EQ(s.Splitter->PopupMenu(), s.Splitter->Menu());
}

TEST(SplitterPopup, RatioItemsShareTheSpaceOfBothControls) {
    struct {
        bool InvertMind;
        WORD Key; // the item's mnemonic
        int Width;
    } cases[] = {
        {true, '5', 194},  // 388 / 2
        {true, '2', 100},  // 20 % is 77.6, raised to the minimum width
        {true, '8', 310},  // 80 % of 388 is 310.4
        {false, '2', 310}, // "20/80" gives the resized control 80 %
        {false, '7', 116}, // 30 % of 388 is 116.4
    };
    for (auto &c : cases) {
        THelpSplit s(c.InvertMind);
        ASSERT_TRUE(s.Choose({c.Key}));
        EXPECT_EQ(s.Tree->Width(), c.Width) << c.InvertMind << " " << char(c.Key);
        EXPECT_EQ(s.Text->Width(), 388 - c.Width);
        EXPECT_EQ(s.Moves, 1);
    }
    // without a neighbour nothing moves
    THelpSplit s;
    s.Splitter->SetNeighborControl(nullptr);
    ASSERT_TRUE(s.Choose({'5'}));
    EXPECT_EQ(s.Tree->Width(), 200);
    EXPECT_EQ(s.Moves, 0);
}

TEST(SplitterPopup, FormResizeKeepsTheRatioAndTheMinimumWidth) {
    THelpSplit s;
    ASSERT_TRUE(s.Choose({'5'}));
    ASSERT_EQ(s.Tree->Width(), 194);
    s.ResizeForm(3 + 600);
    EXPECT_EQ(s.Tree->Width(), 300);
    EXPECT_EQ(s.Splitter->Left(), 300);
    Screenshot(s.Form->Handle(), L"SplitterPopup-50-50");
    s.ResizeForm(3 + 150);
    EXPECT_EQ(s.Tree->Width(), 100);
    s.ResizeForm(3 + 388);
    EXPECT_EQ(s.Tree->Width(), 194);
    // after a chosen 20/80 the minimum width holds until the form is wide enough
    ASSERT_TRUE(s.Choose({'2'}));
    EXPECT_EQ(s.Tree->Width(), 100);
    s.ResizeForm(3 + 1000);
    EXPECT_EQ(s.Tree->Width(), 200);
}

TEST(SplitterPopup, DraggingMovesTheSplitAndItsRatioStays) {
    THelpSplit s;
    HWND bar = s.Splitter->Handle();
    PostDrag(bar, {1, 20}, {1 - 50, 20});
    ASSERT_TRUE(PumpUntil([&] { return s.Moves == 1; }));
    EXPECT_EQ(s.Tree->Width(), 150);
    // dragging beyond the minimum stops there
    PostDrag(bar, {1, 20}, {1 - 120, 20});
    ASSERT_TRUE(PumpUntil([&] { return s.Moves == 2; }));
    EXPECT_EQ(s.Tree->Width(), 100);
    s.ResizeForm(3 + 776);
    EXPECT_EQ(s.Tree->Width(), 200);
}

TEST(SplitterPopup, CursorFollowsTheAlignment) {
    THelpSplit s;
    EXPECT_EQ(s.Splitter->Cursor(), crHSplit);
    s.Splitter->TWinControl::SetAlign(alTop);
    EXPECT_EQ(s.Splitter->Cursor(), crVSplit);
    s.Splitter->SetCursor(crHandPoint); // a cursor of its own stays
    s.Splitter->TWinControl::SetAlign(alLeft);
    EXPECT_EQ(s.Splitter->Cursor(), crHandPoint);
}

} // namespace
