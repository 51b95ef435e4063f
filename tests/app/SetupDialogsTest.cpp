// The proxy, dial-up and balloon setup dialogs, driven through their public functions: what
// they show, what OK writes (read back through the settings store) and what Cancel leaves;
// refused ports and host names; the proxy password kept out of sight and out of the store;
// every sheet showing its controls whole.
#include "OptionsTestSteps.h"

#include "app/DialupSetupDialog.h"
#include "app/ProxySetupDialog.h"
#include "app/SyncBalloonSetupDialog.h"
#include "classlib/Edits.h"
#include "classlib/Lists.h"
#include "classlib/PageControl.h"
#include "controls/CheckBoxEx.h"
#include "controls/MyPasswordEdit.h"
#include "controls/NumericEdit.h"
#include "controls/RadioButtonEx.h"
#include "foundation/AppIni.h"
#include "support/WindowFit.h"

#include <gtest/gtest.h>

namespace {

// These are the exact texts the proxy dialog's refusals are compared against. HostMessage is the
// same text the server editor uses.
const std::wstring PortMessage = L"The port must be a whole number from 1 to 65535.";
const std::wstring HostMessage = L"A host name may have at most 253 characters.";

// Members construct in declaration order, so the test settings key exists before Cfg is created.
// The constructor body then seeds Cfg.Sync with known proxy values for every test.
struct SetupDialogs : testing::Test {
    SetupDialogs() {
        TSyncCfg &s = Cfg.Sync;
        s.SocksHost = L"socks.test";
        s.SocksPort = 1081;
        s.SocksAuthentication = true;
        s.SocksUser = L"alice";
        // The password has a blank and a non-ASCII letter, and the check on the loaded copy shows
        // both survive the store.
        s.SetSocksPassword(L"s3cret \u00e4");
        s.WebProxyHost = L"web.test";
        s.WebProxyPort = 3128;
    }
    TTestSettingsKey Settings{L"App"};
    TOrvCfg Cfg;
};

using TProxy = TProxySetupDialog;

} // namespace

TEST_F(SetupDialogs, ProxyOpensOnTheSheetOfTheProtocolAndOkWritesTheSettings) {
    std::wstring shownSheet, focused;
    // The step records the sheet and the focused control. It then changes the HTTP host, blanks
    // the HTTP port, gives the SOCKS port with blanks around it, clears authentication and presses
    // OK.
    TDialogScript script({OnForm<TProxy>([&](TProxy &d) {
        shownSheet = d.PageControl1->ActivePage()->Name();
        focused = d.ActiveControl() ? d.ActiveControl()->Name() : L"";
        d.edHttpProxyHost->SetText(L"other.test");
        d.edHttpProxyPort->SetText(L"");
        d.ProxyPortEdit->SetText(L" 1082 ");
        d.AuthenticationCBox->SetChecked(false);
        ClickButton(&d, L"OKBtn");
    })});
    // With true as its second argument, the dialog is expected to open on HttpSheet with
    // edHttpProxyHost focused. ASSERT is used because every later check depends on OK having
    // written the settings.
    ASSERT_TRUE(EditProxySettings(Cfg.Sync, true));
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_EQ(shownSheet, L"HttpSheet");
    EXPECT_EQ(focused, L"edHttpProxyHost");

    // The checks read a copy saved and loaded again, so they see what the store holds rather than
    // the in-memory values.
    const std::unique_ptr<TOrvCfg> loaded = SavedAndLoaded(Cfg);
    const TSyncCfg &s = loaded->Sync;
    EXPECT_EQ(s.WebProxyHost, L"other.test");
    EXPECT_EQ(s.WebProxyPort, 80) << "a blank port takes the default";
    // " 1082 " is stored as 1082, so blanks around a port are accepted.
    EXPECT_EQ(s.SocksPort, 1082);
    EXPECT_FALSE(s.SocksAuthentication);
    // The user name stays even though authentication was switched off.
    EXPECT_EQ(s.SocksUser, L"alice");
    EXPECT_EQ(s.SocksPassword(), L"s3cret \u00e4") << "an untouched password stays";
    // The store holds the password only in its protected form.
    const std::wstring stored = AppIni->ReadString(L"Options", L"Sync.SocksPassword", L"");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find(L"s3cret"), std::wstring::npos);
}

TEST_F(SetupDialogs, ProxyPasswordIsNeverShownAndCancelChangesNothing) {
    // Starts as "?" so the check for an empty window text fails if the step never runs.
    std::wstring windowText = L"?";
    bool authEnabled = true;
    TDialogScript script({OnForm<TProxy>([&](TProxy &d) {
        wchar_t text[64] = L"?";
        GetWindowTextW(d.PasswordEdit->Handle(), text, 64);
        windowText = text;
        d.AuthenticationCBox->SetChecked(false);
        // SetChecked from code is followed by UpdateAuthentication by hand. authEnabled stays true
        // if either login edit remains enabled.
        d.UpdateAuthentication();
        authEnabled = d.PasswordEdit->Enabled() || d.UsernameEdit->Enabled();
        d.ProxyHostEdit->SetText(L"changed.test");
        ClickButton(&d, L"CancelBtn");
    })});
    EXPECT_FALSE(EditProxySettings(Cfg.Sync, false));
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_EQ(windowText, L"");
    EXPECT_FALSE(authEnabled) << "the login follows \"Use authentication\"";
    // Neither the typed host nor the cleared checkbox may reach Cfg.Sync after Cancel.
    EXPECT_EQ(Cfg.Sync.SocksHost, L"socks.test");
    EXPECT_TRUE(Cfg.Sync.SocksAuthentication);
}

// A refused entry is named and brought up on its sheet; the dialog stays until it is mended.
TEST_F(SetupDialogs, ProxyRefusesPortsOutsideTheRangeAndOverlongHosts) {
    // Each case breaks one port, and Sheet and Edit are where the refusal must bring the user. The
    // last case shows the HTTP port is still checked when the HTTP host is blank.
    struct {
        const wchar_t *SocksPort, *HttpHost, *HttpPort;
        std::wstring Message, Sheet, Edit;
    } cases[] = {
        {L"0", L"web.test", L"80", PortMessage, L"SocksSheet", L"ProxyPortEdit"},
        {L"65536", L"web.test", L"80", PortMessage, L"SocksSheet", L"ProxyPortEdit"},
        {L"1080", L"web.test", L"http", PortMessage, L"HttpSheet", L"edHttpProxyPort"},
        {L"1080", L"", L"-8080", PortMessage, L"HttpSheet", L"edHttpProxyPort"},
    };
    // 254 characters, one over the limit; substr(1) gives 253, the longest accepted.
    const std::wstring longHost(254, L'h');
    for (const auto &c : cases) {
        std::wstring message, sheet, focused;
        TDialogScript script({OnForm<TProxy>([&](TProxy &d) {
                                  // Opens the sheet other than the expected one. For an HttpSheet
                                  // case it starts on SocksSheet, so the sheet check proves the
                                  // dialog switched sheets.
                                  d.PageControl1->SetActivePage(
                                      c.Sheet == L"HttpSheet" ? d.SocksSheet : d.HttpSheet);
                                  d.ProxyPortEdit->SetText(c.SocksPort);
                                  d.edHttpProxyHost->SetText(c.HttpHost);
                                  d.edHttpProxyPort->SetText(c.HttpPort);
                                  ClickButton(&d, L"OKBtn");
                              }),
                              AnswerMessage(L"OK", &message), OnForm<TProxy>([&](TProxy &d) {
                                  sheet = d.PageControl1->ActivePage()->Name();
                                  focused = d.ActiveControl() ? d.ActiveControl()->Name() : L"";
                                  // Mended, with the longest host allowed.
                                  d.ProxyPortEdit->SetText(L"1080");
                                  d.edHttpProxyPort->SetText(L"8080");
                                  d.edHttpProxyHost->SetText(longHost.substr(1));
                                  ClickButton(&d, L"OKBtn");
                              })});
        // The dialog returns true only after the mended second OK, which stores 8080 each round.
        EXPECT_TRUE(EditProxySettings(Cfg.Sync, false)) << c.SocksPort << c.HttpPort;
        EXPECT_TRUE(script.Finished()) << script.Reached();
        EXPECT_EQ(message, c.Message);
        EXPECT_EQ(sheet, c.Sheet);
        EXPECT_EQ(focused, c.Edit);
        EXPECT_EQ(Cfg.Sync.WebProxyPort, 8080);
    }
    // An overlong SOCKS host is refused with HostMessage. Cancel then keeps the original host.
    std::wstring message;
    TDialogScript script({OnForm<TProxy>([&](TProxy &d) {
                              d.ProxyHostEdit->SetText(longHost);
                              ClickButton(&d, L"OKBtn");
                          }),
                          AnswerMessage(L"OK", &message),
                          OnForm<TProxy>([](TProxy &d) { ClickButton(&d, L"CancelBtn"); })});
    EXPECT_FALSE(EditProxySettings(Cfg.Sync, false));
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_EQ(message, HostMessage);
    EXPECT_EQ(Cfg.Sync.SocksHost, L"socks.test");
}

// Without dialling, "(any)" comes first and counts in the index, so Office gives 2 and an unknown
// entry falls back to 0. When dialling, "(any)" is left out, so Office gives 1 and both "(any)"
// and an empty entry give -1, nothing selected.
TEST(DialupEntryChoices, AnyComesFirstExceptWhenDialling) {
    const std::vector<std::wstring> entries{L"Home", L"Office"};
    struct {
        bool Dial;
        const wchar_t *Previous;
        std::vector<std::wstring> Items;
        int Selected;
    } cases[] = {
        {false, L"", {L"(any)", L"Home", L"Office"}, 0},
        {false, L"Office", {L"(any)", L"Home", L"Office"}, 2},
        {false, L"Gone", {L"(any)", L"Home", L"Office"}, 0},
        {true, L"Office", {L"Home", L"Office"}, 1},
        {true, L"(any)", {L"Home", L"Office"}, -1},
        {true, L"", {L"Home", L"Office"}, -1},
    };
    for (const auto &c : cases) {
        const TDialupEntryChoices choices =
            DialupEntryChoices(entries, c.Dial, c.Previous, L"(any)");
        EXPECT_EQ(choices.Items, c.Items) << c.Dial << c.Previous;
        EXPECT_EQ(choices.Selected, c.Selected) << c.Dial << c.Previous;
    }
    // Even with no phone-book entries, the list is not empty when not dialling.
    EXPECT_EQ(DialupEntryChoices({}, false, L"", L"(any)").Items,
              std::vector<std::wstring>{L"(any)"})
        << "without dial-up networking only \"(any)\"";
}

TEST_F(SetupDialogs, DialupShowsTheStoredEntryAndAnyStoresNone) {
    using TDialup = TTimeSyncDialupSetupDialog;
    TSyncCfg &s = Cfg.Sync;
    // Mode 1 shows as rbKeepTrying checked. Choosing rbAdjustIfDialup below stores mode 0.
    s.DialupMode = 1;
    s.DialupEntry = L"Office";
    s.KeepTryingInterval = 7;
    // Each run builds a fresh dialog, calls FinishLoad before Execute, and returns Execute's
    // result.
    auto run = [&](const std::function<void(TDialup &)> &act) {
        TDialup dialog(nullptr);
        dialog.FinishLoad();
        TDialogScript script({OnForm<TDialup>(act)});
        const bool accepted = dialog.Execute(s, {L"Office", L"Home"});
        EXPECT_TRUE(script.Finished()) << script.Reached();
        return accepted;
    };
    std::wstring shown;
    bool keepTrying = false, intervalEnabled = false;
    EXPECT_TRUE(run([&](TDialup &d) {
        shown = d.cbDialupEntry->Text();
        keepTrying = d.rbKeepTrying->Checked();
        intervalEnabled = d.edKeepTrying->Enabled();
        d.cbDialupEntry->SetItemIndex(0); // "(any)"
        d.rbAdjustIfDialup->SetChecked(true);
        // UpdateControls runs by hand after SetChecked from code. intervalEnabled stays true only
        // if the edit was enabled before and disabled after.
        d.UpdateControls();
        intervalEnabled = intervalEnabled && !d.edKeepTrying->Enabled();
        ClickButton(&d, L"OKBtn");
    }));
    EXPECT_EQ(shown, L"Office");
    EXPECT_TRUE(keepTrying);
    EXPECT_TRUE(intervalEnabled) << "the interval follows \"Keep trying\"";
    const std::unique_ptr<TOrvCfg> loaded = SavedAndLoaded(Cfg);
    // Choosing "(any)" stores an empty entry.
    EXPECT_EQ(loaded->Sync.DialupEntry, L"");
    EXPECT_EQ(loaded->Sync.DialupMode, 0);
    // The interval keeps its value although its edit was disabled.
    EXPECT_EQ(loaded->Sync.KeepTryingInterval, 7);

    // Cancel leaves everything; an entry the phone book lost shows as "(any)".
    s.DialupEntry = L"Gone";
    // The entry "Gone" is not in the list, so "(any)" shows, as DialupEntryChoices gives index 0
    // for it. The mode stays 0 despite ticking rbKeepTrying before Cancel.
    EXPECT_FALSE(run([&](TDialup &d) {
        shown = d.cbDialupEntry->Text();
        d.rbKeepTrying->SetChecked(true);
        ClickButton(&d, L"CancelBtn");
    }));
    EXPECT_EQ(shown, L"(any)");
    EXPECT_EQ(s.DialupEntry, L"Gone");
    EXPECT_EQ(s.DialupMode, 0);
}

// Dialling by itself has no visible controls: its settings pass through unchanged.
TEST_F(SetupDialogs, DialupKeepsTheSettingsOfDiallingByItself) {
    using TDialup = TTimeSyncDialupSetupDialog;
    TSyncCfg &s = Cfg.Sync;
    // Mode 2 is dialling by itself. Every field set here is expected back unchanged after OK.
    s.DialupMode = 2;
    s.DialupEntry = L"Home";
    s.DialTries = 12;
    s.RedialAfter = 0;
    s.HangUpAfterSync = true;
    TDialup dialog(nullptr);
    dialog.FinishLoad();
    std::vector<std::wstring> items;
    // The entries were passed as Office, Home but are listed Home, Office. No "(any)" appears,
    // matching the dialling cases of DialupEntryChoices.
    TDialogScript script({OnForm<TDialup>([&](TDialup &d) {
        for (int i = 0; i < d.cbDialupEntry->Items().Count(); ++i)
            items.push_back(d.cbDialupEntry->Items().Strings(i));
        ClickButton(&d, L"OKBtn");
    })});
    EXPECT_TRUE(dialog.Execute(s, {L"Office", L"Home"}));
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Home", L"Office"}));
    EXPECT_EQ(s.DialupMode, 2);
    EXPECT_EQ(s.DialupEntry, L"Home");
    EXPECT_EQ(s.DialTries, 12);
    EXPECT_EQ(s.RedialAfter, 0);
    EXPECT_TRUE(s.HangUpAfterSync);
}

TEST_F(SetupDialogs, BalloonConditionsKeepTheirMarksWhenDisabled) {
    using TBalloon = TSyncBalloonSetupDialog;
    TSyncCfg &s = Cfg.Sync;
    s.BalloonOnError = true;
    s.BalloonOnSuccess = true;
    s.BalloonOnNoAdjustment = true;
    bool enabledBefore = false, enabledAfter = true, markAfter = false;
    TDialogScript script({OnForm<TBalloon>([&](TBalloon &d) {
                              enabledBefore = d.chkNoDiff->Enabled();
                              // The click is posted so it arrives as the user's would. The next
                              // step returns false until that click has unticked chkSuccess.
                              PostButtonClick(d.chkSuccess); // the user's click
                          }),
                          OnForm<TBalloon>([&](TBalloon &d) {
                              if (d.chkSuccess->Checked()) return false;
                              // Unticking success disables chkNoDiff but leaves its tick, which is
                              // stored unchanged.
                              enabledAfter = d.chkNoDiff->Enabled();
                              markAfter = d.chkNoDiff->Checked();
                              d.chkErrors->SetChecked(false);
                              ClickButton(&d, L"OKBtn");
                              return true;
                          })});
    EXPECT_TRUE(EditBalloonOptions());
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(markAfter);
    const std::unique_ptr<TOrvCfg> loaded = SavedAndLoaded(Cfg);
    EXPECT_FALSE(loaded->Sync.BalloonOnError);
    EXPECT_FALSE(loaded->Sync.BalloonOnSuccess);
    EXPECT_TRUE(loaded->Sync.BalloonOnNoAdjustment) << "stored as it is";

    // chkErrors is ticked and then cancelled, so BalloonOnError keeps the false the earlier OK
    // left.
    TDialogScript cancel({OnForm<TBalloon>([](TBalloon &d) {
        d.chkErrors->SetChecked(true);
        ClickButton(&d, L"CancelBtn");
    })});
    EXPECT_FALSE(EditBalloonOptions());
    EXPECT_TRUE(cancel.Finished());
    EXPECT_FALSE(s.BalloonOnError);
}

// Each sheet of each dialog as the user sees it: nothing reaches past its sheet or its group
// (where the frame would cover it or cut it off) and no caption is cut.
TEST_F(SetupDialogs, EverySheetShowsItsControlsWhole) {
    std::vector<std::wstring> found;
    // Visits every sheet whose tab is visible, or the whole form once when pages is nullptr. It
    // gathers findings prefixed with the form's name, then cancels.
    auto look = [&](TCustomForm &d, TPageControl *pages) {
        const int count = pages ? pages->PageCount() : 1;
        for (int i = 0; i < count; ++i) {
            if (pages) {
                if (!pages->Pages(i)->TabVisible()) continue;
                pages->SetActivePage(pages->Pages(i));
            }
            for (const std::wstring &f : ControlsOutsideTheirParents(d.Handle()))
                found.push_back(d.Name() + L": " + f);
            for (const std::wstring &f : CaptionsCutOff(d.Handle()))
                found.push_back(d.Name() + L": " + f);
        }
        ClickButton(&d, L"CancelBtn");
    };
    // The dialogs' return values are ignored here; only the findings count.
    TDialogScript proxy({OnForm<TProxy>([&](TProxy &d) { look(d, d.PageControl1); })});
    EditProxySettings(Cfg.Sync, true);
    EXPECT_TRUE(proxy.Finished()) << proxy.Reached();

    using TDialup = TTimeSyncDialupSetupDialog;
    TDialup dialup(nullptr);
    dialup.FinishLoad();
    TDialogScript dialupScript({OnForm<TDialup>([&](TDialup &d) { look(d, d.PageControl1); })});
    dialup.Execute(Cfg.Sync, {L"Office"});
    EXPECT_TRUE(dialupScript.Finished()) << dialupScript.Reached();

    TDialogScript balloon(
        {OnForm<TSyncBalloonSetupDialog>([&](TSyncBalloonSetupDialog &d) { look(d, nullptr); })});
    EditBalloonOptions();
    EXPECT_TRUE(balloon.Finished()) << balloon.Reached();

    // All findings are joined into one failure message.
    std::wstring all;
    for (const std::wstring &f : found)
        all += f + L"\n";
    EXPECT_TRUE(found.empty()) << testing::PrintToString(all);
}
