// The program's actions: images by title, formatted templates, the shortcut veto, and linked
// actions (what they mirror, checks both ways, images across lists, refused circles).
#include "classlib/Application.h"
#include "classlib/StdCtrls.h"
#include "controls/ImageListUtils.h"
#include "controls/MyActions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns a 16 by 16 bitmap filled with one colour, used as an image that is easy to tell apart
// from the others.
std::unique_ptr<TBitmap> Square(TColor color) {
    auto bitmap = std::make_unique<TBitmap>(16, 16);
    bitmap->Canvas().Brush().SetColor(color);
    bitmap->Canvas().FillRect({0, 0, 16, 16});
    return bitmap;
}

// Appends an image with a title, so lookups by image name have something to find.
void AddTitled(TNewImageList &list, const std::wstring &title, TColor color) {
    TImageListItem *item = list.Images().Add();
    item->SetTitle(title);
    item->Picture().SetGraphic(Square(color));
}

// The web-site action of the program fills its product name into its templates.
class TProductAction : public TMyAction {
public:
    // Turns formatting on, so every caption and hint template goes through FormatCaption and
    // FormatHint.
    explicit TProductAction(TComponent *owner) : TMyAction(owner) { SetFormatTexts(true); }

protected:
    void FormatCaption(const std::wstring &templ, std::wstring &caption) override {
        caption = Fill(templ);
    }
    void FormatHint(const std::wstring &templ, std::wstring &hint) override { hint = Fill(templ); }

private:
    // Replaces only the first "%s"; a text without it comes back unchanged. For example, "&Web
    // site of %s" becomes "&Web site of Orvix".
    static std::wstring Fill(std::wstring text) {
        if (size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, L"Orvix");
        return text;
    }
};

// Counts the change notifications an action sends to its clients.
class TCountingAction : public TMyAction {
public:
    using TMyAction::TMyAction;
    int Changes = 0;

protected:
    // Counts each notification, then passes it to the base class so the clients still see the
    // change.
    void Change() override {
        ++Changes;
        TMyAction::Change();
    }
};

} // namespace

// The name lookup ignores letter case: "Options" finds "options" at index 1. A name that is not
// found, a list without titles and no list at all each give -1.
TEST(MyActions, ImageNameFindsTheTitleOnlyInTheProgramsImageList) {
    TNewImageList titled(nullptr);
    AddTitled(titled, L"print", clRed);
    AddTitled(titled, L"options", clBlue);
    TImageList plain(nullptr);
    plain.AddMasked(Square(clRed).get(), clNone);
    TActionList withTitles(nullptr), withPlain(nullptr), withNone(nullptr);
    withTitles.SetImages(&titled);
    withPlain.SetImages(&plain);
    struct {
        TActionList *List;
        const wchar_t *Name;
        int Index;
    } cases[] = {
        {&withTitles, L"Options", 1}, {&withTitles, L"print", 0}, {&withTitles, L"lang", -1},
        {&withPlain, L"print", -1},   {&withNone, L"print", -1},
    };
    for (auto &c : cases) {
        TMyAction action(nullptr);
        // The index starts at 5, so a failed lookup shows as -1 rather than leaving the old index
        // in place.
        action.SetImageIndex(5);
        action.SetActionList(c.List);
        action.SetImageName(c.Name);
        EXPECT_EQ(action.ImageIndex(), c.Index) << c.Name;
    }
    // the name is applied again when the action joins a list, and not while it is being built
    TComponent owner(nullptr);
    auto *action = new TMyAction(&owner);
    // While the owner is loading, the name is stored but not applied. Index 7 holds until
    // EndLoading looks the name up and gives 1, and moving to the list without titles gives -1.
    owner.BeginLoading();
    action->SetImageName(L"options");
    action->SetImageIndex(7);
    action->SetActionList(&withTitles);
    EXPECT_EQ(action->ImageIndex(), 7);
    owner.EndLoading();
    EXPECT_EQ(action->ImageIndex(), 1);
    action->SetActionList(&withPlain);
    EXPECT_EQ(action->ImageIndex(), -1);
}

TEST(MyActions, TemplatesAreFormattedUnlessChangedAtDesign) {
    TProductAction action(nullptr);
    action.SetDefaultCaption(L"&Web site of %s");
    action.SetDefaultHint(L"Opens the web site of %s");
    EXPECT_EQ(action.Caption(), L"&Web site of Orvix");
    EXPECT_EQ(action.Hint(), L"Opens the web site of Orvix");
    action.SetCaption(L"Visit %s");
    EXPECT_EQ(action.Caption(), L"Visit Orvix");
    // a text changed where the form was designed keeps its place
    action.SetCaptionChanged(true);
    action.SetDefaultCaption(L"Home page of %s");
    EXPECT_EQ(action.Caption(), L"Visit Orvix");
    action.SetFormatTexts(false);
    action.SetHint(L"As %s is");
    EXPECT_EQ(action.Hint(), L"As %s is");
    // an action without handler is disabled at its update
    action.Update();
    EXPECT_FALSE(action.Enabled());
}

// In the vetoed pass F2 skips the action and reaches the button, which makes keysAtControl 1. In
// the allowed pass the action runs, so runs becomes 1, and it takes the key, so keysAtControl
// stays 1.
TEST(MyActions, AVetoedShortcutKeyGoesOnToTheControl) {
    TForm form(nullptr);
    auto *edit = new TButton(&form);
    edit->SetParent(&form);
    auto *list = new TActionList(&form);
    auto *action = new TMyAction(&form);
    action->SetActionList(list);
    action->SetShortCut(ShortCut(VK_F2, 0));
    int runs = 0, keysAtControl = 0;
    action->OnExecute = [&](TObject *) { ++runs; };
    edit->OnKeyDown = [&](TObject *, TKeyEventArgs &args) { keysAtControl += args.Key == VK_F2; };
    bool allow = false;
    action->OnAllowShortcut = [&](TObject *, bool &allowed) { allowed = allow; };
    form.FinishLoad();
    form.Show();
    for (bool allowed : {false, true}) {
        allow = allowed;
        // The key is posted and then handled by ProcessMessages, so it takes the normal path
        // through the form and the action list.
        PostMessageW(edit->Handle(), WM_KEYDOWN, VK_F2, 1);
        Application->ProcessMessages();
        EXPECT_EQ(runs, allowed ? 1 : 0) << allowed;
        EXPECT_EQ(keysAtControl, 1) << allowed;
    }
}

TEST(MyActions, LinkedActionRunsAndShowsItsTarget) {
    TActionList list(nullptr);
    TMyAction target(nullptr);
    target.SetActionList(&list);
    target.SetCaption(L"&Copy");
    target.SetHint(L"Copies the selection");
    target.SetShortCut(ShortCut('C', ssCtrl));
    target.SetImageIndex(2);
    target.SetHelpContext(40);
    TComponent *runner = nullptr;
    // Records which component the target says ran it; the linked action must appear as that
    // component.
    target.OnExecute = [&](TObject *) { runner = target.ActionComponent(); };
    int updates = 0;
    target.OnUpdate = [&](TObject *) { ++updates; };

    TMyLinkedAction linked(nullptr);
    linked.SetActionList(&list);
    linked.SetLink(&target);
    EXPECT_EQ(linked.Caption(), L"&Copy");
    EXPECT_EQ(linked.Hint(), L"Copies the selection");
    EXPECT_EQ(linked.ShortCut(), ShortCut('C', ssCtrl));
    // Both actions use the same image list, so the index passes over unchanged.
    EXPECT_EQ(linked.ImageIndex(), 2); // one image list: the same index
    EXPECT_EQ(linked.HelpContext(), 40);
    EXPECT_TRUE(linked.Execute());
    EXPECT_EQ(runner, &linked);
    linked.Update();
    // Execute updated the target once before running it, and linked.Update() updated it a second
    // time.
    EXPECT_EQ(updates, 2); // once by the run, once here
    // later changes of the target follow
    target.SetCaption(L"Copy &all");
    target.SetEnabled(false);
    target.SetVisible(false);
    EXPECT_EQ(linked.Caption(), L"Copy &all");
    EXPECT_FALSE(linked.Enabled());
    EXPECT_FALSE(linked.Visible());
    // The disabled target makes Execute through the link return false.
    EXPECT_FALSE(linked.Execute());
}

// A check set on either side reaches the other side, and the target sends one change notification
// each time, not one echoed back and forth.
TEST(MyActions, CheckedFlowsBothWaysOnce) {
    TCountingAction target(nullptr);
    TMyLinkedAction linked(nullptr);
    linked.SetLink(&target);
    linked.SetChecked(true);
    EXPECT_TRUE(target.Checked());
    EXPECT_EQ(target.Changes, 1);
    target.SetChecked(false);
    EXPECT_FALSE(linked.Checked());
    EXPECT_EQ(target.Changes, 2);
    // an auto-checked target run through the link checks both
    target.SetAutoCheck(true);
    target.OnExecute = [](TObject *) {};
    linked.Execute();
    EXPECT_TRUE(target.Checked());
    EXPECT_TRUE(linked.Checked());
}

TEST(MyActions, LinksThatLeadBackAreRefused) {
    TMyLinkedAction a(nullptr), b(nullptr), c(nullptr);
    TMyAction plain(nullptr);
    // Each refused link throws and leaves the old link in place. The cases are a link to itself, a
    // circle of two and a circle of three.
    EXPECT_THROW(a.SetLink(&a), ELinkedActionError);
    EXPECT_EQ(a.Link(), nullptr);
    b.SetLink(&a);
    EXPECT_THROW(a.SetLink(&b), ELinkedActionError);
    c.SetLink(&b);
    EXPECT_THROW(a.SetLink(&c), ELinkedActionError);
    EXPECT_EQ(a.Link(), nullptr);
    // a chain that ends is fine, and so is moving a link away from the circle
    a.SetLink(&plain);
    EXPECT_EQ(a.Link(), &plain);
    plain.OnExecute = [](TObject *) {};
    // c leads through b and a to plain, whose handler ends the chain, so the run succeeds.
    EXPECT_TRUE(c.Execute());
    // With b unlinked, a to c to b no longer leads back to a, so it is accepted.
    b.SetLink(nullptr);
    a.SetLink(&c);
    EXPECT_EQ(a.Link(), &c);
}

// While the owner loads, the linked action keeps its own caption and only takes the target's texts
// that it has not set itself, such as the hint.
TEST(MyActions, WhileBuildingOnlyDefaultsAreTaken) {
    TComponent form(nullptr);
    auto *target = new TMyAction(&form);
    auto *linked = new TMyLinkedAction(&form);
    form.BeginLoading();
    target->SetCaption(L"Theirs");
    target->SetHint(L"Their hint");
    linked->SetCaption(L"Mine");
    linked->SetLink(target);
    EXPECT_EQ(linked->Caption(), L"Mine");
    EXPECT_EQ(linked->Hint(), L"Their hint");
    form.EndLoading();
    target->SetCaption(L"New");
    EXPECT_EQ(linked->Caption(), L"New");
    // a target that goes lets the link go
    delete target;
    EXPECT_EQ(linked->Link(), nullptr);
    linked->SetCaption(L"Alone");
    EXPECT_FALSE(linked->Execute());
}

// The target's image lives in another list, so it is copied into windowImages. The second link
// reuses that copy, and the count of 2 is one image of the list's own plus one copy.
TEST(MyActions, TargetImagesAreCopiedOnceIntoAnotherList) {
    TComponent help(nullptr);
    help.SetName(L"HelpView");
    TNewImageList viewImages(nullptr), windowImages(nullptr);
    AddTitled(viewImages, L"copy", clRed);
    AddTitled(viewImages, L"print", clBlue);
    AddTitled(windowImages, L"back", clLime);
    TActionList viewList(nullptr), windowList(nullptr);
    viewList.SetImages(&viewImages);
    windowList.SetImages(&windowImages);
    auto *print = new TMyAction(&help);
    print->SetActionList(&viewList);
    print->SetImageIndex(1);

    TMyLinkedAction first(nullptr), second(nullptr);
    for (TMyLinkedAction *linked : {&first, &second}) {
        linked->SetActionList(&windowList);
        linked->SetLink(print);
    }
    EXPECT_EQ(windowImages.Images().Count(), 2);
    EXPECT_EQ(first.ImageIndex(), 1);
    EXPECT_EQ(second.ImageIndex(), 1);
    EXPECT_EQ(windowImages.Images().Items(1)->Title(), L"TMyCustomLinkedAction::.HelpView.1");
    // an index of the target that has no image gives none
    print->SetImageIndex(5);
    EXPECT_EQ(first.ImageIndex(), -1);

    // with CustomImage the target's image name is used in this action's own list
    print->SetImageName(L"print");
    TMyLinkedAction custom(nullptr);
    custom.SetCustomImage(true);
    custom.SetActionList(&windowList);
    // The image is added after SetActionList but before SetLink, so the name lookup done by
    // SetLink finds it in the action's own list.
    AddTitled(windowImages, L"print", clBlue);
    custom.SetLink(print);
    EXPECT_EQ(custom.ImageName(), L"print");
    EXPECT_EQ(custom.ImageIndex(), GetImageIndexByTitle(&windowImages, L"print"));
}
