// Radio buttons (one choice per parent, Tab only to the chosen one, arrows move the choice),
// label clicks, reading order and shortened paths, the reading order of button texts, and
// creation arguments reaching the control.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TRadioForm {
    TRadioForm() {
        Form->SetClientWidth(300);
        Form->SetClientHeight(200);
        for (int i = 0; i < 3; ++i)
            Radio[i] =
                new TRadioButton(Form.get(), {.Parent = Form.get(),
                                              .Bounds = {10, 10 + 20 * i, 100, 17},
                                              .Caption = L"Choice",
                                              .OnClick = [this, i](TObject *) { ++Clicks[i]; }});
        auto *panel = new TPanel(Form.get(), {.Parent = Form.get(), .Bounds = {150, 10, 120, 40}});
        Other = new TRadioButton(Form.get(), {.Parent = panel, .Checked = true});
        Radio[0]->SetChecked(true);
    }
    void Show() {
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    bool WindowChecked(TRadioButton *b) {
        return SendMessageW(b->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool TabStop(TRadioButton *b) { return GetWindowLongW(b->Handle(), GWL_STYLE) & WS_TABSTOP; }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TRadioButton *Radio[3];
    TRadioButton *Other;
    int Clicks[3] = {};
};

TEST(RadioButton, OneChoicePerParentAndTabOnlyToIt) {
    TRadioForm f;
    f.Show();
    f.Radio[2]->SetChecked(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.Radio[i]->Checked(), i == 2) << i;
        EXPECT_EQ(f.WindowChecked(f.Radio[i]), i == 2) << i;
        EXPECT_EQ(f.TabStop(f.Radio[i]), i == 2) << i;
    }
    EXPECT_TRUE(f.Other->Checked()); // another parent, another choice
    EXPECT_EQ(f.Clicks[2], 0);       // code, not the user
    HWND old = f.Radio[2]->Handle();
    f.Radio[2]->RecreateWnd();
    ASSERT_NE(f.Radio[2]->Handle(), old);
    EXPECT_TRUE(f.WindowChecked(f.Radio[2]));
}

TEST(RadioButton, ClicksAndArrowsChooseAndTellOnce) {
    TRadioForm f;
    f.Radio[1]->SetEnabled(false);
    f.Show();
    SendMessageW(f.Radio[0]->Handle(), BM_CLICK, 0, 0); // the chosen one again: no change
    EXPECT_EQ(f.Clicks[0], 0);
    f.Radio[0]->SetFocus();
    // Down skips the disabled button, then goes round to the first.
    PostMessageW(f.Radio[0]->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    Application->WaitUntil([&] { return f.Clicks[2] > 0; }, 5000);
    EXPECT_TRUE(f.Radio[2]->Checked());
    EXPECT_EQ(GetFocus(), f.Radio[2]->Handle());
    PostMessageW(f.Radio[2]->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    Application->WaitUntil([&] { return f.Clicks[0] > 0; }, 5000);
    EXPECT_TRUE(f.Radio[0]->Checked());
    SendMessageW(f.Radio[2]->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(f.Clicks[0], 1);
    EXPECT_EQ(f.Clicks[1], 0);
    EXPECT_EQ(f.Clicks[2], 2);
    EXPECT_FALSE(f.Radio[0]->Checked());
}

TEST(Label, ClickRunsOnClickAndTheMouseEvents) {
    auto form = std::make_unique<TForm>(nullptr);
    int clicks = 0, downs = 0;
    auto *label = new TLabel(
        form.get(),
        {.Parent = form.get(), .Caption = L"Click me", .OnClick = [&](TObject *) { ++clicks; }});
    label->OnMouseDown = [&](TObject *, const TMouseEventArgs &) { ++downs; };
    form->FinishLoad();
    form->Show();
    SendMessageW(label->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(label->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
}

// A label read right to left is still a text label: its window type must not combine into a
// picture type (which shows nothing), with or without word wrap.
TEST(Label, RightToLeftReadingKeepsATextLabel) {
    struct TCase {
        TBiDiMode Mode;
        bool WordWrap;
        DWORD Type;
    };
    for (TCase c : {TCase{bdLeftToRight, false, SS_LEFTNOWORDWRAP},
                    {bdLeftToRight, true, SS_LEFT},
                    {bdRightToLeft, false, SS_RIGHT},
                    {bdRightToLeft, true, SS_RIGHT}}) {
        auto form = std::make_unique<TForm>(nullptr);
        auto *label = new TLabel(form.get(), {.Parent = form.get(), .Caption = L"Text"});
        label->SetWordWrap(c.WordWrap);
        label->SetBiDiMode(c.Mode);
        form->FinishLoad();
        form->Show();
        DWORD style = GetWindowLongW(label->Handle(), GWL_STYLE);
        EXPECT_EQ(style & SS_TYPEMASK, c.Type) << c.Mode << " " << c.WordWrap;
        EXPECT_EQ((GetWindowLongW(label->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING) != 0,
                  c.Mode != bdLeftToRight);
    }
}

// A label that shortens a path shows a start and an end of its text within its width, as its
// text, width or font changes (Wine's own path ellipsis puts "…" before a text without a
// separator and cuts its end), and the whole text where it fits; its own text stays whole.
TEST(Label, PathEllipsisKeepsBothEndsWithinItsWidth) {
    auto form = std::make_unique<TForm>(nullptr);
    auto *label = new TLabel(
        form.get(),
        {.Parent = form.get(), .Bounds = {10, 10, 90, 13}, .EllipsisPosition = epPathEllipsis});
    form->FinishLoad();
    form->Show();
    auto shown = [&] {
        wchar_t text[128] = {};
        GetWindowTextW(label->Handle(), text, 128);
        return std::wstring(text);
    };
    auto fitsWithBothEnds = [&](const std::wstring &caption) {
        const std::wstring text = shown();
        const SIZE size = TextExtent(label->Font().Handle(), text);
        EXPECT_LE(size.cx, label->ClientWidth()) << testing::PrintToString(text);
        EXPECT_NE(text.find(L'\u2026'), std::wstring::npos) << testing::PrintToString(text);
        EXPECT_EQ(text.front(), caption.front()) << testing::PrintToString(text);
        EXPECT_EQ(text.back(), caption.back()) << testing::PrintToString(text);
        EXPECT_EQ(label->Caption(), caption);
    };
    for (const std::wstring caption :
         {L"Synchronizing the clock automatically", L"C:\\Program Files\\Orvix\\Logs\\orvix.log"}) {
        label->SetCaption(caption);
        fitsWithBothEnds(caption);
        label->SetWidth(600);
        EXPECT_EQ(shown(), caption);
        label->SetWidth(90);
        fitsWithBothEnds(caption);
        label->Font().SetHeight(-16);
        fitsWithBothEnds(caption);
        label->Font().SetHeight(-11);
    }
}

// A check box or radio button of a right-to-left reading order marks its window's text as an
// embedding, so a system that draws buttons left to right still reads it right to left; the
// control's own text stays as it was given.
TEST(ButtonText, RightToLeftReadingIsMarkedInTheWindowText) {
    auto windowText = [](TWinControl *c) {
        wchar_t text[64] = {};
        GetWindowTextW(c->Handle(), text, 64);
        return std::wstring(text);
    };
    auto form = std::make_unique<TForm>(nullptr);
    auto *check = new TCheckBox(form.get(), {.Parent = form.get(), .Caption = L"\u05D1-SNTP"});
    auto *radio = new TRadioButton(form.get(), {.Parent = form.get(), .Caption = L"\u05D1-UDP"});
    form->FinishLoad();
    form->Show();
    for (TWinControl *c : {static_cast<TWinControl *>(check), static_cast<TWinControl *>(radio)}) {
        const std::wstring caption = c->Caption();
        EXPECT_EQ(windowText(c), caption);
        c->SetBiDiMode(bdRightToLeft);
        EXPECT_EQ(windowText(c), L"\u202B" + caption + L"\u202C");
        EXPECT_EQ(c->Caption(), caption);
        c->SetCaption(L"\u05D2 (TCP)");
        EXPECT_EQ(windowText(c), L"\u202B\u05D2 (TCP)\u202C");
        c->SetBiDiMode(bdLeftToRight);
        EXPECT_EQ(windowText(c), L"\u05D2 (TCP)");
    }
}

TEST(CreationArgs, CommonMembersReachTheControl) {
    auto form = std::make_unique<TForm>(nullptr);
    auto *button = new TButton(form.get(), {.Parent = form.get(),
                                            .Bounds = {5, 6, 0, 30},
                                            .Caption = L"&Go",
                                            .Name = L"btnGo",
                                            .Hint = L"Goes",
                                            .Anchors = akRight | akBottom,
                                            .Enabled = false,
                                            .Visible = false,
                                            .ModalResult = mrOk});
    form->FinishLoad();
    EXPECT_EQ(button->Parent(), form.get());
    EXPECT_EQ(form->FindComponent(L"btnGo"), button);
    EXPECT_EQ(button->Caption(), L"&Go");
    EXPECT_EQ(button->Hint(), L"Goes");
    EXPECT_EQ(button->Anchors(), akRight | akBottom);
    EXPECT_FALSE(button->Enabled());
    EXPECT_FALSE(button->Visible());
    EXPECT_EQ(button->ModalResult(), mrOk);
    // A width of 0 keeps the button's own.
    const RECT expected{5, 6, 5 + TButton(nullptr).Width(), 36}, bounds = button->BoundsRect();
    EXPECT_TRUE(EqualRect(&expected, &bounds));
    form->Show();
    EXPECT_FALSE(IsWindowEnabled(button->Handle()));
    EXPECT_FALSE(IsWindowVisible(button->Handle()));
}

} // namespace
