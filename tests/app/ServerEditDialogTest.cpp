// The server editor driven through EditTimeServer: OK only with a host and a protocol, a
// duplicate host refused with the warning, the question about the protocol in use, and Cancel
// leaving the server as it was.
#include "DialogScript.h"

#include "app/ServerEditDialog.h"
#include "classlib/ActnList.h"
#include "classlib/Edits.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "controls/CheckBoxEx.h"
#include "controls/DialogsEx.h"
#include "timesync/TimeServers.h"

#include <gtest/gtest.h>

namespace {

TTimeServer *AddServer(TTimeServers &servers, const wchar_t *host, bool sntp, bool dayTime) {
    TTimeServer *server = servers.Add();
    server->SetHost(host);
    server->SetLocation(L"Somewhere");
    server->SetSupportSNTP(sntp);
    server->SetSupportDayTime(dayTime);
    return server;
}

// Steps that fill the editor and press OK.
TDialogScript::TStep Fill(const wchar_t *host, bool sntp, bool dayTime) {
    return [=] {
        auto *dialog = VisibleForm<TServerEditDialog>();
        if (!dialog || ShownMessage()) return false;
        dialog->HostEdit->SetText(host);
        dialog->chkSntp->SetChecked(sntp);
        dialog->chkDayTime->SetChecked(dayTime);
        ClickButton(dialog, L"OKBtn");
        return true;
    };
}
// A step that answers the message box with Button, keeping its text.
TDialogScript::TStep Answer(const wchar_t *button, std::wstring *text = nullptr) {
    return [=] {
        TMyMessageForm *box = ShownMessage();
        if (!box) return false;
        if (text) *text = MessageText(box);
        ClickButton(box, button);
        return true;
    };
}
// A step that presses Cancel in the editor once no message box is up.
TDialogScript::TStep Cancel() {
    return [] {
        auto *dialog = VisibleForm<TServerEditDialog>();
        if (!dialog || ShownMessage()) return false;
        ClickButton(dialog, L"Button2");
        return true;
    };
}

} // namespace

// Every control inside its parent's client area.
static void ExpectInside(TWinControl *parent) {
    const RECT client = parent->ClientRect();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TWinControl *c = parent->Controls(i);
        EXPECT_TRUE(c->Left() >= 0 && c->Top() >= 0 && c->Left() + c->Width() <= client.right &&
                    c->Top() + c->Height() <= client.bottom)
            << WideToUtf8(c->Name());
    }
}

TEST(ServerEditDialog, OkNeedsAHostAndAProtocol) {
    TServerEditDialog dialog(nullptr);
    dialog.FinishLoad();
    dialog.Show();
    Application->ProcessMessages(); // what the showing posted
    for (TWinControl *parent :
         {static_cast<TWinControl *>(&dialog), static_cast<TWinControl *>(dialog.TabSheet1),
          static_cast<TWinControl *>(dialog.GroupBox1)})
        ExpectInside(parent);
    TTimeServers list;
    dialog.ServerList = &list;
    struct {
        const wchar_t *Host;
        bool Sntp, DayTime, Enabled;
    } cases[] = {{L"", true, true, false},
                 {L" \t ", true, true, false}, // blanks are no host
                 {L"time.test", false, false, false},
                 {L"time.test", true, false, true},
                 {L"time.test", false, true, true}};
    for (const auto &c : cases) {
        dialog.HostEdit->SetText(c.Host);
        dialog.chkSntp->SetChecked(c.Sntp);
        dialog.chkDayTime->SetChecked(c.DayTime);
        dialog.CmdOk->Update();
        EXPECT_EQ(dialog.CmdOk->Enabled(), c.Enabled) << c.Host << c.Sntp << c.DayTime;
        EXPECT_EQ(dialog.OKBtn->Enabled(), c.Enabled);
        dialog.SetModalResult(mrNone);
        dialog.CmdOk->Execute();
        EXPECT_EQ(dialog.ModalResult(), c.Enabled ? mrOk : mrNone);
    }
}

// Another server's host in another letter case is refused; the server's own host is not.
TEST(ServerEditDialog, ADuplicateHostIsRefused) {
    TTestSettingsKey settings(L"App");
    TTimeServers list;
    AddServer(list, L"time.test", true, false);
    TTimeServer *other = AddServer(list, L"other.test", true, false);
    std::wstring warning;
    bool hostFocused = false;
    TDialogScript script({Fill(L"TIME.Test", true, false), Answer(L"OK", &warning),
                          [&] {
                              // back in the editor, with the host to mend
                              auto *dialog = VisibleForm<TServerEditDialog>();
                              hostFocused =
                                  dialog && !ShownMessage() && dialog->HostEdit->Focused();
                              return hostFocused;
                          },
                          Fill(L"Other.test", true, false)});
    EXPECT_TRUE(EditTimeServer(other, true, true, &list));
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_EQ(warning, L"The server with this URL is already present in the time server list. "
                       L"Please enter another server.");
    EXPECT_TRUE(hostFocused);
    EXPECT_EQ(other->Host(), L"Other.test"); // as typed

    // A new server (not yet in the list) may not take a host of the list either.
    TTimeServer fresh(nullptr);
    fresh.SetHost(L"new.test");
    TDialogScript again({Fill(L"time.TEST", true, false), Answer(L"OK"), Cancel()});
    EXPECT_FALSE(EditTimeServer(&fresh, true, true, &list));
    EXPECT_TRUE(again.Finished()) << again.Reached();
    EXPECT_EQ(fresh.Host(), L"new.test");
}

// The host is saved without the blanks around it; more than 253 characters are refused with
// the setup dialogs' message, and the editor stays open to mend it.
TEST(ServerEditDialog, TheHostIsTrimmedAndALongOneIsRefused) {
    TTestSettingsKey settings(L"App");
    TTimeServers list;
    TTimeServer *server = AddServer(list, L"time.test", true, false);
    const std::wstring tooLong = L" " + std::wstring(254, L'a') + L" ";
    const std::wstring longest = L"\t" + std::wstring(253, L'b') + L" ";
    std::wstring warning;
    TDialogScript script({Fill(tooLong.c_str(), true, false), Answer(L"OK", &warning),
                          Fill(L"  spaced.test\t ", true, false)});
    EXPECT_TRUE(EditTimeServer(server, false, true, &list));
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_EQ(warning, L"A host name may have at most 253 characters.");
    EXPECT_EQ(server->Host(), L"spaced.test");

    TDialogScript again({Fill(longest.c_str(), true, false)});
    EXPECT_TRUE(EditTimeServer(server, false, true, &list));
    EXPECT_TRUE(again.Finished()) << again.Reached();
    EXPECT_EQ(server->Host(), std::wstring(253, L'b'));
}

// SNTP in use and only Daytime ticked: Yes and Cancel go back to the editor, No saves.
TEST(ServerEditDialog, TheProtocolInUseIsAskedFor) {
    TTestSettingsKey settings(L"App");
    struct {
        const wchar_t *Answer;
        bool Saved;
    } cases[] = {{L"Yes", false}, {L"No", true}, {L"Cancel", false}};
    for (const auto &c : cases) {
        TTimeServers list;
        TTimeServer *server = AddServer(list, L"time.test", true, false);
        std::wstring question;
        std::vector<TDialogScript::TStep> steps{Fill(L"time.test", false, true),
                                                Answer(c.Answer, &question)};
        if (!c.Saved) steps.push_back(Cancel());
        TDialogScript script(steps);
        EXPECT_EQ(EditTimeServer(server, true, true, &list), c.Saved) << c.Answer;
        EXPECT_TRUE(script.Finished()) << c.Answer << script.Reached();
        EXPECT_EQ(question.find(L"does not support SNTP protocol"), 36u) << question;
        // Cancel leaves the server as it was, also after typing.
        EXPECT_EQ(server->SupportSNTP(), !c.Saved);
        EXPECT_EQ(server->SupportDayTime(), c.Saved);
    }
    // Without the check nothing is asked.
    TTimeServers list;
    TTimeServer *server = AddServer(list, L"time.test", true, false);
    TDialogScript script({Fill(L"time.test", false, true)});
    EXPECT_TRUE(EditTimeServer(server, false, true, &list));
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(server->SupportSNTP());
}
