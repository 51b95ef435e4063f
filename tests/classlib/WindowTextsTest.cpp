// What the picture run reads off a shown window to find texts left English
// (tests/support/WindowTexts): each kind of control gives its wording, and only that; and which
// of those texts are wording at all (tests/support/Wording).
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/ToolBar.h"
#include "support/WindowTexts.h"
#include "support/Wording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

TEST(WindowTexts, ReadsTheWordingOfEachControl) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetCaption(L"Server list");
    form->SetClientWidth(400);
    form->SetClientHeight(200);
    // A tool bar's captions come from the bar, which is asked for their length first.
    const std::wstring longCaption(300, L'w');
    new TToolBar(form.get(), {.Parent = form.get(),
                              .Buttons = {{.Caption = L"&Open"}, {.Caption = longCaption}},
                              .ShowCaptions = true,
                              .List = true});
    new TButton(form.get(),
                {.Parent = form.get(), .Bounds = {10, 100, 120, 25}, .Caption = L"&Save && close"});
    new TEdit(form.get(), {.Parent = form.get(), .Bounds = {10, 140, 120, 21}, .Text = L"data"});
    form->FinishLoad();
    form->Show();
    Application->ProcessMessages();
    std::vector<std::wstring> texts;
    for (const TShownText &t : ShownTexts(form->Handle()))
        texts.push_back(t.Text);
    auto has = [&texts](const std::wstring &text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has(L"Server list"));
    EXPECT_TRUE(has(L"Open"));
    EXPECT_TRUE(has(longCaption)) << "a caption longer than any fixed buffer";
    EXPECT_TRUE(has(L"Save & close"));
    EXPECT_FALSE(has(L"data")) << "an edit's text is the user's data";
}

// A pseudo-translation changes every text, so each exception here hides a fault in it: only
// names, host names, numbers, units and key names are kept, never a sentence around them.
TEST(Wording, OnlyNamesNumbersUnitsAddressesAndKeysAreKept) {
    const struct {
        const wchar_t *Text;
        bool Wording;
    } cases[] = {
        {L"Options", true},
        {L"&Host:", true},
        {L"Time server type", true},
        {L"Less than 1/10s", true},
        {L"Log file C:\\Orvix\\Time.log is missing", true},
        {L"See http://example.com/time for the time", true},
        {L"Synchronized with time.nist.gov", true},
        {L"3 minutes", true},
        {L"Copy URL", true},
        {L"", false},
        {L"- 123 -", false},
        {L"time.nist.gov", false},
        {L"alice@example.com", false},
        {L"C:\\Program Files\\Orvix\\Time.log", false},
        {L"http://example.com/time", false},
        {L"(*.lng)", false},
        {L"12 ms", false},
        {L"< 100ms", false},
        {L"+45 ms", false},
        {L"12/15/2026 12:44:38 PM", false},
        {L"Ctrl+Shift+S", false},
        {L"Alt +", false},
        {L"F1", false},
        {L"Orvix 1.0", false},
        {L"SNTP (UDP 123)", false},
        {L"Copyright \u00A9 2019-2026 Pelmora Software", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsWording(c.Text), c.Wording) << c.Text;
}

} // namespace
