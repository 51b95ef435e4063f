// The application's hint follows the mouse: the long hint of the control under it (or of its
// nearest parent with one), announced once per change.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/StdCtrls.h"
#include "support/GuiInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class THintWatch : public TObject {
public:
    // Runs on each hint change announced to the handler and records the hint as it is at that
    // moment, so Seen lists the hint after every announced change.
    void Changed(TObject *) { Seen.push_back(Application->Hint()); }
    std::vector<std::wstring> Seen;
};

TEST(ApplicationHint, FollowsTheControlUnderTheMouse) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto *panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 200, 100);
    panel->SetHint(L"Panel|The server settings");
    auto *inside = new TButton(&form);
    inside->SetParent(panel);
    inside->SetBounds(10, 10, 80, 25);
    auto *own = new TButton(&form);
    own->SetParent(&form);
    own->SetBounds(10, 120, 80, 25);
    own->SetHint(L"Query now");
    form.FinishLoad();
    form.Show();
    // Starting from an empty hint makes the first move, onto the button inside the panel, a change
    // that the watch hears.
    Application->SetHint(L"");
    THintWatch watch;
    const TNotifyEvent handler(&watch, &THintWatch::Changed);
    Application->AddHintHandler(handler);
    auto move = [](TWinControl *control) { MoveMouseOver(control->Handle(), {3, 3}); };
    move(inside);
    EXPECT_EQ(Application->Hint(), L"The server settings"); // the parent's long hint
    // The panel has the same long hint its child showed, so this move adds no entry to Seen, which
    // the check below expects to hold three.
    move(panel);
    move(own);
    EXPECT_EQ(Application->Hint(), L"Query now");
    move(&form);
    EXPECT_EQ(Application->Hint(), L"");
    EXPECT_EQ(watch.Seen, (std::vector<std::wstring>{L"The server settings", L"Query now", L""}));
    // Once removed, the handler hears nothing: the next move sets "Query now" again, but Seen
    // stays at three.
    Application->RemoveHintHandler(handler);
    move(own);
    EXPECT_EQ(watch.Seen.size(), 3u);
}

} // namespace
