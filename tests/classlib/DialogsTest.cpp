// Message forms at every resolution: built at 96 pixels per inch, scaled like every form and laid
// out again in the font they show, so that at twice the resolution the text, the icon, the
// margins and the buttons are twice as large, and nothing is cut at either.
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Dialogs.h"
#include "support/PretendResolution.h"
#include "support/WindowFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TMessageCase {
    const wchar_t *Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
};

const TMessageCase MessageCases[] = {
    {L"The file could not be opened.", mtError, MsgDlgBtn(mbOK)},
    {L"Remove the server\nfrom the list?", mtConfirmation, mbYesNoCancel},
    {L"Tom & Jerry", mtCustom, mbYesNo | MsgDlgBtn(mbYesToAll) | MsgDlgBtn(mbNoToAll)},
    {L"The clock is 3 seconds ahead.\nSynchronize it now?", mtWarning,
     mbOKCancel | MsgDlgBtn(mbHelp)},
};

// What a message form looks like, read from its controls.
struct TMessageLook {
    int FontHeight = 0;
    SIZE Client{};
    RECT Image{}, Message{};
    SIZE Button{};
    int ButtonsTop = 0;
};

TWinControl *ChildNamed(TMessageForm &form, const wchar_t *name) {
    return dynamic_cast<TWinControl *>(form.FindComponent(name));
}

RECT BoundsOf(TWinControl *control) {
    return control ? control->BoundsRect() : RECT{};
}

std::wstring FaultsOf(TMessageForm &form) {
    std::wstring text;
    for (const TFitFault &fault : WindowFitFaults(form.Handle()))
        text += fault.Text() + L"\n";
    return text;
}

// The form of Case as made at a resolution, shown so that its fit can be read off the screen.
TMessageLook LookAt(int pixelsPerInch, const TMessageCase &c) {
    TPretendResolution resolution(pixelsPerInch);
    std::unique_ptr<TMessageForm> form(CreateMessageDialog(c.Text, c.Type, c.Buttons));
    form->Show();
    EXPECT_EQ(FaultsOf(*form), L"") << pixelsPerInch << " DPI";
    TMessageLook look;
    look.FontHeight = std::abs(form->Font().Height());
    look.Client = {form->ClientWidth(), form->ClientHeight()};
    look.Image = BoundsOf(ChildNamed(*form, L"Image"));
    look.Message = BoundsOf(ChildNamed(*form, L"Message"));
    // The message is data: an "&" in it shows as it is.
    EXPECT_TRUE(GetWindowLongW(ChildNamed(*form, L"Message")->Handle(), GWL_STYLE) & SS_NOPREFIX);
    auto *button = dynamic_cast<TButton *>(ChildNamed(*form, L"Yes"));
    if (!button) button = dynamic_cast<TButton *>(ChildNamed(*form, L"OK"));
    EXPECT_NE(button, nullptr);
    if (button) {
        look.Button = {button->Width(), button->Height()};
        look.ButtonsTop = button->Top();
        // The row stays in the middle.
        int left = form->ClientWidth(), right = 0;
        for (int i = 0; i < form->ControlCount(); ++i)
            if (auto *b = dynamic_cast<TButton *>(form->Controls(i))) {
                left = std::min(left, b->Left());
                right = std::max(right, b->Left() + b->Width());
            }
        EXPECT_NEAR(left, form->ClientWidth() - right, 1) << pixelsPerInch << " DPI";
    }
    form->Hide();
    return look;
}

// At 192 pixels per inch a message form is its 96-DPI self at twice the size: measured texts
// differ by a few pixels between the two fonts, places by a pixel of rounding.
TEST(MessageForm, AtTwiceTheResolutionItIsTwiceAsLarge) {
    for (const TMessageCase &c : MessageCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Text)));
        const TMessageLook small = LookAt(96, c), large = LookAt(192, c);
        EXPECT_EQ(large.FontHeight, 2 * small.FontHeight);
        EXPECT_NEAR(large.Button.cx, 2 * small.Button.cx, 6);
        EXPECT_NEAR(large.Button.cy, 2 * small.Button.cy, 2);
        EXPECT_NEAR(large.Client.cx, 2 * small.Client.cx, small.Client.cx / 10);
        EXPECT_NEAR(large.Client.cy, 2 * small.Client.cy, small.Client.cy / 10);
        EXPECT_NEAR(large.Message.left, 2 * small.Message.left, 2);
        EXPECT_NEAR(large.Message.top, 2 * small.Message.top, 2);
        EXPECT_NEAR(large.Message.bottom - large.Message.top,
                    2 * (small.Message.bottom - small.Message.top), 6);
        EXPECT_NEAR(large.ButtonsTop, 2 * small.ButtonsTop, 8);
        // The icon keeps its place and its size, scaled.
        EXPECT_EQ(small.Image.right - small.Image.left, c.Type == mtCustom ? 0 : 32);
        EXPECT_EQ(large.Image.left, 2 * small.Image.left);
        EXPECT_EQ(large.Image.top, 2 * small.Image.top);
        EXPECT_EQ(large.Image.right - large.Image.left, 2 * (small.Image.right - small.Image.left));
    }
}

// The layout a message form is made with is final: the fits that a form runs as it is shown,
// and its own rule run again, change nothing.
TEST(MessageForm, ASecondLayoutChangesNothing) {
    auto bounds = [](TMessageForm &form) {
        std::vector<RECT> all{form.BoundsRect()};
        for (int i = 0; i < form.ControlCount(); ++i)
            all.push_back(form.Controls(i)->BoundsRect());
        return all;
    };
    for (int pixelsPerInch : {96, 120, 144}) {
        TPretendResolution resolution(pixelsPerInch);
        for (const TMessageCase &c : MessageCases) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.Text))
                                            << " at " << pixelsPerInch << " DPI");
            std::unique_ptr<TMessageForm> form(CreateMessageDialog(c.Text, c.Type, c.Buttons));
            const std::vector<RECT> before = bounds(*form);
            FitCaptions(*form);
            FitButtonRows(*form);
            form->Arrange();
            const std::vector<RECT> after = bounds(*form);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_TRUE(EqualRect(&before[i], &after[i])) << "control " << i;
        }
    }
}

// Button captions are measured in each dialog's own font: a width measured at 96 pixels per
// inch is not taken for one at 192, nor the other way round.
TEST(MessageForm, ButtonWidthsAreMeasuredInEachDialogsFont) {
    const std::wstring longCaption = L"[\u00c7\u00f3\u00f1t\u00ef\u00f1\u00fc\u00e9 w\u00ef"
                                     L"th\u00f6\u00fct r\u00e9m\u00e9mb\u00e9r\u00ef\u00f1g]";
    SetMsgDlgButtonCaption(mbRetry, &longCaption);
    struct TSeen {
        int Measured, Width;
    };
    auto at = [](int pixelsPerInch) {
        TPretendResolution resolution(pixelsPerInch);
        std::unique_ptr<TMessageForm> form(
            CreateMessageDialog(L"Retry?", mtWarning, MsgDlgBtn(mbRetry) | MsgDlgBtn(mbCancel)));
        auto *retry = dynamic_cast<TButton *>(ChildNamed(*form, L"Retry"));
        EXPECT_TRUE(retry && ButtonCaptionFits(*retry)) << pixelsPerInch << " DPI";
        return TSeen{GetMsgDlgButtonWidth(mbRetry), retry ? retry->Width() : 0};
    };
    const TSeen first = at(96), large = at(192), again = at(96);
    SetMsgDlgButtonCaption(mbRetry, nullptr);
    EXPECT_NEAR(large.Measured, 2 * first.Measured, first.Measured / 10);
    EXPECT_NEAR(large.Width, 2 * first.Width, first.Width / 10);
    EXPECT_EQ(again.Measured, first.Measured);
    EXPECT_EQ(again.Width, first.Width);
}

} // namespace
