// The synchronization dialog's own window as a translation shapes it.
#include <gtest/gtest.h>

#include "SyncDialogFixture.h"
#include "app/TsListView.h"
#include "classlib/Application.h"
#include "classlib/Graphics.h"
#include "classlib/StdCtrls.h"
#include "support/WindowFit.h"

namespace {

std::wstring FitFaults(HWND window) {
    std::wstring all;
    for (const TFitFault &f : WindowFitFaults(window))
        all += f.Text() + L"\n";
    return all;
}

// A translated instruction longer than a line wraps and shows whole, at the dialog's width and
// at its least: the list below gives up the room, and a wider dialog gives it back.
TEST_F(SyncDialogTest, ALongInstructionWrapsWholeAndTheListMakesRoom) {
    ShowsTheDialog();
    SetServers({L"a.example"});
    Open();
    TLabel &instruction = *Dialog->Label29;
    instruction.SetCaption(instruction.Caption() + L" " + instruction.Caption());
    Dialog->Show();
    Application->ProcessMessages();
    const int lineHeight = TextExtent(instruction.Font().Handle(), L"0").cy;
    const int shownWidth = Dialog->Width(), shownListTop = Dialog->TsListView1->Top();
    for (int width : {shownWidth, Dialog->Constraints().MinWidth(), shownWidth}) {
        Dialog->SetWidth(width);
        Application->ProcessMessages();
        SCOPED_TRACE(width);
        EXPECT_EQ(FitFaults(Dialog->Handle()), L"");
        EXPECT_GE(instruction.Height(), 2 * lineHeight) << "it wraps";
        EXPECT_GE(Dialog->TsListView1->Top(), instruction.Top() + instruction.Height());
    }
    EXPECT_EQ(Dialog->TsListView1->Top(), shownListTop) << "a second fit changes nothing";
    Dialog->Hide();
}

} // namespace
