// What the picture run reads off a shown window to find texts left English
// (tests/support/WindowTexts): each kind of control gives its wording, and only that.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/ToolBar.h"
#include "support/WindowTexts.h"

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

} // namespace
