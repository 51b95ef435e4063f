// The group check of every picture (tests/support/GroupFrame): a control in a group box that lies
// on the frame or the title the group draws is a fault, in our group and in the system's, whether
// it is the group's child or a sibling over it, at 96, 144 and 192 pixels per inch; the check box
// that is a group's title, and a group that draws no frame, are not.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/StdCtrls.h"
#include "controls/GroupBoxEx.h"
#include "support/GroupFrame.h"
#include "support/PretendResolution.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct GroupFrame : testing::TestWithParam<int> {
    GroupFrame() : Pretend(GetParam()) {
        TForm *f = Form.get();
        f->SetClientWidth(400);
        f->SetClientHeight(260);
        Group = new TGroupBox(
            f, {.Parent = f, .Bounds = {10, 10, 200, 100}, .Caption = L"Servers", .Name = L"grp"});
        Inner = new TCheckBox(f, {.Parent = Group,
                                  .Bounds = {8, 24, 120, 17},
                                  .Caption = L"Inside",
                                  .Name = L"chkInner"});
        Over = new TEdit(f, {.Parent = f, .Bounds = {20, 60, 100, 21}, .Name = L"edtOver"});
        // A group whose title is a check box on its top edge.
        new TGroupBox(f, {.Parent = f, .Bounds = {220, 140, 170, 80}});
        new TCheckBox(f, {.Parent = f, .Bounds = {230, 140, 90, 17}, .Caption = L"Title"});
        // A group that draws no frame holds its controls anywhere.
        auto *loose = new TGroupBoxEx(f);
        loose->SetParent(f);
        loose->SetBounds(10, 140, 200, 80);
        loose->SetShowBorder(false);
        new TEdit(f, {.Parent = loose, .Bounds = {0, 0, 100, 21}});
        Local = new TEdit(f, {.Parent = f, .Bounds = {230, 40, 100, 21}, .Name = L"edtLocal"});
        Form->FinishLoad();
        Form->Show();
        // The system's group box, at the form's scale, behind the edit over it.
        const int dpi = GetParam();
        System = CreateWindowExW(0, L"BUTTON", L"Local", WS_CHILD | WS_VISIBLE | BS_GROUPBOX,
                                 MulDiv(220, dpi, 96), MulDiv(10, dpi, 96), MulDiv(170, dpi, 96),
                                 MulDiv(100, dpi, 96), f->Handle(), nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        SendMessageW(System, WM_SETFONT, reinterpret_cast<WPARAM>(f->Font().Handle()), TRUE);
        SetWindowPos(System, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Application->ProcessMessages();
    }
    ~GroupFrame() override { DestroyWindow(System); }

    std::wstring Faults() {
        std::wstring all;
        for (const TFitFault &f : GroupFrameFaults(Form->Handle()))
            all += f.Text() + L"\n";
        return all;
    }

    TPretendResolution Pretend;
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TGroupBox *Group;
    TCheckBox *Inner;
    TEdit *Over, *Local;
    HWND System = nullptr;
};

TEST_P(GroupFrame, ControlsInsideTheFrameAreNoFault) {
    EXPECT_EQ(Faults(), L"");
}

// Each case moves one control onto what its group draws, by a pixel or more.
TEST_P(GroupFrame, FindsAControlOnTheFrameOrTitle) {
    RECT system;
    GetWindowRect(System, &system);
    MapWindowPoints(nullptr, Form->Handle(), reinterpret_cast<POINT *>(&system), 2);
    struct {
        const char *Name;
        TWinControl *Moved;
        std::function<void()> Move;
        const wchar_t *Expected;
    } cases[] = {
        {"a child a pixel onto the right frame", Inner,
         [&] { Inner->SetLeft(Group->ClientWidth() - Inner->Width() + 1); },
         L"TCheckBox chkInner 'Inside': lies on the frame or title of TGroupBox grp"},
        {"a child under the title", Inner, [&] { Inner->SetTop(0); },
         L"TCheckBox chkInner 'Inside': lies on the frame or title of TGroupBox grp"},
        {"a sibling on the bottom frame", Over,
         [&] { Over->SetTop(Group->Top() + Group->Height() - Over->Height()); },
         L"TEdit edtOver: lies on the frame or title of TGroupBox grp"},
        {"a sibling on the system group's left frame", Local, [&] { Local->SetLeft(system.left); },
         L"TEdit edtLocal: lies on the frame or title of Button 'Local'"},
    };
    for (auto &c : cases) {
        const RECT before = c.Moved->BoundsRect();
        c.Move();
        Application->ProcessMessages();
        const std::vector<TFitFault> faults = GroupFrameFaults(Form->Handle());
        ASSERT_EQ(faults.size(), 1u) << c.Name << ": " << testing::PrintToString(Faults());
        EXPECT_NE(faults[0].Text().find(c.Expected), std::wstring::npos)
            << c.Name << ": " << testing::PrintToString(faults[0].Text());
        EXPECT_GT(faults[0].Pixels, 0) << c.Name;
        c.Moved->SetBounds(before.left, before.top, before.right - before.left,
                           before.bottom - before.top);
        EXPECT_EQ(Faults(), L"") << c.Name << " is mended";
    }
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, GroupFrame, testing::Values(96, 144, 192));

} // namespace
