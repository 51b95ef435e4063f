// The window layer: reflection of control notifications, alignment and anchors, modal forms
// ended by Enter and Esc, and exceptions that stop at the window procedure.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/HiddenWindow.h"
#include "classlib/StdCtrls.h"
#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Layout: OK at 130,160 sized 75x25, anchored right and bottom, default, gives mrOk. Cancel at 215
// keeps the default anchors and gives mrCancel. Header is aligned to the top, 40 high, and its
// zero width is filled in by alignment.
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent *owner) : TForm(owner) {
        SetName(L"TestForm");
        SetClientWidth(300);
        SetClientHeight(200);
        Ok = new TButton(this, {.Parent = this,
                                .Bounds = {130, 160, 75, 25},
                                .Caption = L"OK",
                                .Name = L"btnOK",
                                .Anchors = akRight | akBottom,
                                .Default = true,
                                .ModalResult = mrOk});
        Cancel = new TButton(this, {.Parent = this,
                                    .Bounds = {215, 160, 75, 25},
                                    .Caption = L"Cancel",
                                    .Name = L"btnCancel",
                                    .Cancel = true,
                                    .ModalResult = mrCancel});
        Header = new TPanel(
            this, {.Parent = this, .Bounds = {0, 0, 0, 40}, .Name = L"Header", .Align = alTop});
    }
    TButton *Ok;
    TButton *Cancel;
    TPanel *Header;
};

// FinishLoad is called once construction is done; the form is returned unshown.
std::unique_ptr<TTestForm> NewForm() {
    auto form = std::make_unique<TTestForm>(nullptr);
    form->FinishLoad();
    return form;
}

TEST(FormLayer, ButtonClickReachesItsHandlerThroughTheParent) {
    auto form = NewForm();
    int clicks = 0;
    // mrNone stops the click from also closing the form, so only OnClick acts.
    form->Ok->SetModalResult(mrNone);
    form->Ok->OnClick = [&](TObject *sender) {
        EXPECT_EQ(sender, form->Ok);
        ++clicks;
    };
    form->Show();
    // BM_CLICK is sent, not posted, so the handler has run by the next line.
    SendMessageW(form->Ok->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST(FormLayer, AlignedAndAnchoredControlsFollowTheForm) {
    auto form = NewForm();
    form->Show();
    EXPECT_EQ(form->Header->Width(), 300);
    EXPECT_EQ(form->Header->Top(), 0);
    form->SetClientWidth(400);
    form->SetClientHeight(260);
    EXPECT_EQ(form->Header->Width(), 400);
    EXPECT_EQ(form->Header->Height(), 40);
    // anchored right and bottom: the distance to those edges stays
    EXPECT_EQ(form->Ok->Left(), 230);
    EXPECT_EQ(form->Ok->Top(), 220);
    EXPECT_EQ(form->Ok->Width(), 75);
    // anchored left and top (the default): unchanged
    EXPECT_EQ(form->Cancel->Left(), 215);
}

// A key pressed on the modal form, where the keyboard sends it: the focused window, which
// must be the form's.
void PressKey(HWND form, WPARAM key) {
    HWND focus = GetFocus();
    // If focus is outside the form, the key would go elsewhere; WM_CLOSE makes ShowModal return so
    // the expectation fails.
    if (!focus || (focus != form && !IsChild(form, focus))) {
        ADD_FAILURE() << "the modal form has no focus";
        PostMessageW(form, WM_CLOSE, 0, 0); // fail, do not hang
        return;
    }
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    // 0xC0000001 is a repeat count of 1 with the previous-state and transition bits set, the
    // values a key-up message carries.
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
}

TEST(FormLayer, EnterAndEscEndAModalFormWithTheirButtons) {
    struct {
        WPARAM Key;
        int Expected;
    } cases[] = {{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}};
    for (auto &c : cases) {
        auto form = NewForm();
        THiddenWindow timers(nullptr);
        // The handle is captured in OnShow, when the window exists. The timer fires 50 ms later,
        // inside the modal loop.
        form->OnShow = [&](TObject *) {
            timers.StartTimer(50,
                              [target = form->Handle(), key = c.Key] { PressKey(target, key); });
        };
        EXPECT_EQ(form->ShowModal(), c.Expected);
        EXPECT_FALSE(form->Visible());
    }
}

TEST(FormLayer, ExceptionInAHandlerGoesToTheApplicationHandler) {
    auto form = NewForm();
    std::wstring seen;
    int calls = 0;
    // Both the exception count and its message are recorded, so the test can check the exception
    // reached this handler once.
    Application->OnException = [&](TObject *, const std::exception &e) {
        ++calls;
        if (auto *ex = dynamic_cast<const Exception *>(&e)) seen = ex->Message();
    };
    form->Ok->SetModalResult(mrNone);
    form->Ok->OnClick = [](TObject *) { throw Exception(L"handler failed"); };
    form->Show();
    SendMessageW(form->Ok->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, L"handler failed");
    // Abort ends silently.
    form->Ok->OnClick = [](TObject *) { Abort(); };
    SendMessageW(form->Ok->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(calls, 1);
    // Reset, because the handler refers to locals of this test.
    Application->OnException = nullptr;
}

TEST(FormLayer, CloseQueryCanKeepAModalFormOpen) {
    auto form = NewForm();
    int asked = 0;
    // The first query sets asked to 1 and refuses; the second sets 2 and allows the close.
    // asked==2 then shows that no extra query followed.
    form->OnCloseQuery = [&](TObject *, bool &canClose) { canClose = ++asked > 1; };
    // Each timer tick presses OK; the first press is refused.
    THiddenWindow timers(nullptr);
    timers.StartRepeatingTimer(30, [ok = form->Ok->Handle()] { PostMessageW(ok, BM_CLICK, 0, 0); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(asked, 2);
}

TEST(FormLayer, DefaultButtonIsFoundByItsIdAfterManyControls) {
    // Each spare is made and freed at once; 0x10000 (65536) of them come before the form, so its
    // controls are made after more than 16 bits' worth of others.
    for (int i = 0; i < 0x10000; ++i)
        TWinControl spare(nullptr);
    auto form = NewForm();
    form->Show();
    // The dialog manager looks the default button up by the 16-bit id it is given.
    LRESULT def = SendMessageW(form->Handle(), DM_GETDEFID, 0, 0);
    // DM_GETDEFID puts DC_HASDEFID in the high word only when a default button exists.
    EXPECT_EQ(HIWORD(def), DC_HASDEFID);
    EXPECT_EQ(GetDlgItem(form->Handle(), LOWORD(def)), form->Ok->Handle());
}

TEST(FormLayer, RecreatedWindowKeepsCaptionFontAndChildren) {
    auto form = NewForm();
    form->Show();
    // A height of -20 is a character height without leading, in LOGFONT terms.
    form->Font().SetHeight(-20);
    HWND before = form->Handle();
    form->SetBorderStyle(bsDialog);
    EXPECT_NE(form->Handle(), before);
    EXPECT_TRUE(IsWindowVisible(form->Handle())); // a shown form stays shown
    wchar_t text[32];
    GetWindowTextW(form->Ok->Handle(), text, 32);
    EXPECT_STREQ(text, L"OK");
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(form->Ok->Handle(), WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    EXPECT_EQ(lf.lfHeight, -20); // the button follows its parent's font
    form->Hide();
    // This change must not make a hidden form visible.
    form->SetBiDiMode(bdRightToLeft);
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
}

} // namespace

namespace {

TEST(FormLayer, OwnerFollowsThePopupModeAtShowing) {
    auto main = NewForm();
    Application->SetMainForm(main.get());
    main->Show();
    EXPECT_EQ(GetWindow(main->Handle(), GW_OWNER), nullptr);
    // The main form has no owner and carries WS_EX_APPWINDOW; other forms are owned by the
    // application window.
    EXPECT_TRUE(GetWindowLongPtrW(main->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);

    auto plain = NewForm();
    plain->Show();
    EXPECT_EQ(GetWindow(plain->Handle(), GW_OWNER), Application->Handle());
    auto active = NewForm();
    active->Show();
    auto popup = NewForm();
    // The handle exists before pmAuto is set, so the owner must be chosen when the form is shown,
    // not when it is made.
    popup->HandleNeeded(); // made before the mode is chosen
    popup->SetPopupMode(pmAuto);
    Screen->SetActiveForm(active.get());
    popup->Show();
    EXPECT_EQ(GetWindow(popup->Handle(), GW_OWNER), active->Handle());
    auto alone = NewForm();
    alone->SetParentWindow(nullptr);
    alone->Show();
    EXPECT_EQ(GetWindow(alone->Handle(), GW_OWNER), nullptr);
    // Cleared because main is freed when the test ends.
    Application->SetMainForm(nullptr);
}

} // namespace
