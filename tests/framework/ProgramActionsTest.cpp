// The web-site and options actions: only web and mail addresses open, an empty one disables the
// action; the options action finds its dialog and tells of an accepted dialog once.
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "classlib/StdCtrls.h"
#include "controls/WebLinks.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogForm.h"
#include "framework/ProgramActions.h"
#include "framework/WebAddresses.h"
#include "OptionsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(WebAddresses, OnlyWebPagesAndMailMessagesOpen) {
    // Each row pairs an address with whether IsWebOrMailAddress accepts it. The rejected rows
    // cover an empty address, a bare scheme, local and file paths, a network share, a script, an
    // address without a scheme, another scheme and a leading space.
    const struct {
        const wchar_t *Address;
        bool Opens;
    } cases[] = {
        {L"http://example.com/", true},
        {L"HTTPS://example.com/language/", true},
        {L"mailto:support@example.com", true},
        {L"", false},
        {L"http://", false},
        {L"mailto:", false},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"C:\\Windows\\notepad.exe", false},
        {L"\\\\server\\share\\x.exe", false},
        {L"javascript:alert(1)", false},
        {L"www.example.com", false},
        {L"ftp://example.com/", false},
        {L" http://example.com/", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsWebOrMailAddress(c.Address), c.Opens) << c.Address;
    EXPECT_EQ(GetLanguagesPageURL(), L"") << "the product has no web site yet";
}

// Records each address handed to OpenURL instead of acting on it, so the test sees what Execute
// would open.
class TRecordingVisitAction : public TVisitHomePageAction {
public:
    using TVisitHomePageAction::TVisitHomePageAction;
    std::vector<std::wstring> Opened;

protected:
    void OpenURL(const std::wstring &url) override { Opened.push_back(url); }
};

TEST(VisitHomePageAction, OpensOnlyAWebAddressAndIsOffWithout) {
    TRecordingVisitAction action(nullptr);
    EXPECT_EQ(action.Caption(), L"Visit Orvix &Web site");
    EXPECT_EQ(action.Hint(), L"Open the Orvix Web site using the default Web browser|Open the "
                             L"Orvix Web site using the default Web browser.");
    EXPECT_EQ(ProductWebSite(), L"");
    EXPECT_EQ(action.URL(), L"") << "no web site is invented";
    EXPECT_FALSE(action.Enabled()) << "off from the start, before any idle update";
    EXPECT_FALSE(action.Execute());
    EXPECT_FALSE(action.Enabled());

    // Each of these fails IsWebOrMailAddress, so setting it keeps the action disabled and Execute
    // returns false without reaching OpenURL.
    for (const wchar_t *address : {L"C:\\Windows\\notepad.exe", L"file:///C:/x.exe", L"x:y"}) {
        action.SetURL(address);
        EXPECT_FALSE(action.Execute()) << address;
        EXPECT_FALSE(action.Enabled()) << address;
    }
    action.SetURL(L"https://example.com/");
    EXPECT_TRUE(action.Execute());
    EXPECT_TRUE(action.Enabled());
    // Only the one accepted address reached OpenURL; none of the rejected ones before it left an
    // entry.
    EXPECT_EQ(action.Opened, (std::vector<std::wstring>{L"https://example.com/"}));
}

// Ends the options dialog with a button once it is up.
TButton *(*Answer)(TOptionsDlgNew3 *) = nullptr;
// Called by the repeating timer while Execute waits on the dialog. It posts BM_CLICK to the button
// that Answer picks on each visible options form, and does nothing while Answer is null.
void AnswerDialog() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *form = dynamic_cast<TOptionsDlgNew3 *>(Screen->Forms(i));
            form && form->Visible() && Answer)
            PostMessageW(Answer(form)->Handle(), BM_CLICK, 0, 0);
}

// The dialog and the action share one owner form, which is how an action without a dialog finds
// one.
struct OptionsDialogAction : testing::Test {
    OptionsDialogAction() {
        Owner->SetName(L"ActionHost");
        Dialog = new TOptionsDialog2(Owner.get());
        Dialog->SetName(L"AppOptionsDialog");
        Action = new TMyOptionsDialogAction(Owner.get());
        Action->OnBeforeOptions = [this](TObject *) { Events.push_back(L"Before"); };
        Action->OnApplyOptions = [this](TObject *) { Events.push_back(L"Apply"); };
        // The timer keeps calling AnswerDialog, so a shown dialog gets its button press; without
        // it Execute would not return.
        Timers.StartRepeatingTimer(30, AnswerDialog);
    }
    TTestSettings Settings;
    std::unique_ptr<TForm> Owner = std::make_unique<TForm>(nullptr);
    TOptionsDialog2 *Dialog;
    TMyOptionsDialogAction *Action;
    std::vector<std::wstring> Events;
    // Members are destroyed in reverse order, so the timer stops before the lambdas' target,
    // Events, the owner form or the settings key are gone.
    THiddenWindow Timers{nullptr}; // declared last, so gone first
};

TEST_F(OptionsDialogAction, AcceptingTellsOnceAndCancelOnlyBefore) {
    EXPECT_EQ(Action->Caption(), L"&Options...");
    EXPECT_EQ(Action->Hint(), L"Manage the Orvix options.");
    Action->SetDialog(Dialog);
    // OK accepts, so Execute returns true and OnBeforeOptions then OnApplyOptions fire once each.
    Answer = [](TOptionsDlgNew3 *form) { return form->btnOk; };
    EXPECT_TRUE(Action->Execute());
    EXPECT_EQ(Events, (std::vector<std::wstring>{L"Before", L"Apply"}));
    Events.clear();
    Answer = [](TOptionsDlgNew3 *form) { return form->btnCancel; };
    // Cancel makes Execute return false, and only OnBeforeOptions fires.
    EXPECT_FALSE(Action->Execute());
    EXPECT_EQ(Events, (std::vector<std::wstring>{L"Before"}));
}

TEST_F(OptionsDialogAction, WithoutADialogItFindsTheOneOfItsForm) {
    Action->Update();
    EXPECT_TRUE(Action->Enabled());
    // With no dialog set, FindDialog returns the dialog owned by the action's form.
    EXPECT_EQ(TMyOptionsDialogAction::FindDialog(Action), Dialog);
    Answer = [](TOptionsDlgNew3 *form) { return form->btnOk; };
    EXPECT_TRUE(Action->Execute());
    EXPECT_EQ(Events, (std::vector<std::wstring>{L"Before", L"Apply"}));

    // a freed dialog leaves the action, which has nothing to show then
    Action->SetDialog(Dialog);
    // Deleting the dialog clears the action's reference, so Dialog() reads null instead of keeping
    // a freed pointer.
    delete Dialog;
    EXPECT_EQ(Action->Dialog(), nullptr);
    Action->Update();
    EXPECT_FALSE(Action->Enabled());
    Events.clear();
    // With no dialog to show, Execute returns false before OnBeforeOptions fires.
    EXPECT_FALSE(Action->Execute());
    EXPECT_TRUE(Events.empty());
}

} // namespace
