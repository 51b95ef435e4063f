/*
 * Checks the ownership tree of TComponent: freeing order, free notifications across owners, name
 * lookup and paths, name rules, moving between owners, the loading pass, Assign and access to
 * properties by name. TProbe writes its frees, its Loaded calls and the loss of the one component
 * it watches into the shared Events list, so a test can compare the exact order in which the tree
 * told each member. Events is shared by all tests, so each test that checks it clears it first.
 */
#include "classlib/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filled by every TProbe, whichever test made it; the tests that compare it clear it before the
// step they check.
std::vector<std::wstring> Events;

class TProbe : public TComponent {
public:
    explicit TProbe(TComponent *owner, const wchar_t *name = L"") : TComponent(owner) {
        SetName(name);
    }
    // The entry is written before the base destructor frees the owned components, so an owner's
    // entry comes before those of its components.
    ~TProbe() override { Events.push_back(L"free " + Name()); }
    TComponent *Watched = nullptr;

protected:
    void Loaded() override {
        TComponent::Loaded();
        Events.push_back(L"loaded " + Name());
    }
    void Notification(TComponent *c, TOperation op) override {
        TComponent::Notification(c, op);
        // Only the loss of the watched component is logged, and the pointer is cleared so it never
        // points at a freed object.
        if (op == opRemove && c == Watched) {
            Watched = nullptr;
            Events.push_back(Name() + L" lost " + c->Name());
        }
    }
};

} // namespace

TEST(Component, OwnerFreesComponentsLastFirstAndTellsTheTree) {
    Events.clear();
    auto *form = new TProbe(nullptr, L"Form1");
    auto *panel = new TProbe(form, L"Panel1");
    auto *button = new TProbe(panel, L"btnOK");
    auto *label = new TProbe(form, L"Label1");
    label->Watched = button; // a sibling's child: only free notification tells it
    button->FreeNotification(label);
    auto *other = new TProbe(nullptr, L"Other");
    other->Watched = panel;
    panel->FreeNotification(other);

    // Lookup ignores case: "PANEL1" finds the component named Panel1.
    EXPECT_EQ(form->FindComponent(L"PANEL1"), panel);
    EXPECT_EQ(form->FindComponent(L"btnOK"), nullptr); // only direct components
    // The path is relative to the given root and leaves the root out; with nullptr it starts at
    // the top owner, giving Form1.Panel1.btnOK.
    EXPECT_EQ(button->ComponentPath(form), L"Panel1.btnOK");
    EXPECT_EQ(form->ComponentPath(form), L"");
    EXPECT_EQ(button->ComponentPath(nullptr), L"Form1.Panel1.btnOK");
    EXPECT_EQ(label->ComponentIndex(), 1);

    delete button;
    EXPECT_EQ(panel->ComponentCount(), 0);
    EXPECT_EQ(Events, (std::vector<std::wstring>{L"free btnOK", L"Label1 lost btnOK"}));

    Events.clear();
    delete form;
    // Each destructor logs before its components go: last first, then the free notification.
    EXPECT_EQ(Events, (std::vector<std::wstring>{L"free Form1", L"free Label1", L"free Panel1",
                                                 L"Other lost Panel1"}));
    // Other was told through its free notification that Panel1 went, so its pointer is cleared
    // before Other itself is deleted.
    EXPECT_EQ(other->Watched, nullptr);
    delete other;
}

TEST(Component, NamesAreIdentifiersUniqueAmongSiblings) {
    TComponent owner(nullptr);
    auto *a = new TComponent(&owner);
    a->SetName(L"edHost");
    auto *b = new TComponent(&owner);
    EXPECT_THROW(b->SetName(L"EDHOST"), EComponentError);
    EXPECT_THROW(b->SetName(L"1st"), EComponentError);
    EXPECT_THROW(b->SetName(L"ed Host"), EComponentError);
    b->SetName(L"_edPort2");
    // The clash check does not count the component against itself, so a change of case of its own
    // name is allowed.
    a->SetName(L"EdHost"); // its own name in another case
    EXPECT_EQ(b->Name(), L"_edPort2");

    // Moving a component to another owner; a clash there is refused.
    TComponent other(nullptr);
    auto *c = new TComponent(&other);
    c->SetName(L"edHost");
    EXPECT_THROW(owner.InsertComponent(c), EComponentError);
    EXPECT_EQ(c->Owner(), &other); // a refused move leaves it where it was
    // It is taken out of the old owner and renamed first, so that inserting it into owner meets no
    // clash with edHost.
    other.RemoveComponent(c);
    c->SetName(L"edProxy");
    owner.InsertComponent(c);
    EXPECT_EQ(c->Owner(), &owner);
    EXPECT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(other.ComponentCount(), 0);
}

TEST(Component, EndLoadingRunsLoadedOwnerFirstThenDepthFirst) {
    Events.clear();
    TProbe form(nullptr, L"Form");
    auto *frame = new TProbe(&form, L"Frame");
    new TProbe(frame, L"Inner");
    new TProbe(&form, L"Last");
    form.BeginLoading();
    EXPECT_TRUE(frame->ComponentState() & csLoading);
    form.EndLoading();
    EXPECT_EQ(Events, (std::vector<std::wstring>{L"loaded Form", L"loaded Frame", L"loaded Inner",
                                                 L"loaded Last"}));
    EXPECT_FALSE(frame->ComponentState() & csLoading);
    Events.clear();
    form.EndLoading(); // nothing is loading any more
    EXPECT_TRUE(Events.empty());
    // The children are freed while form still lives; their destructors log, so Events is cleared
    // afterwards, and the form's own entry comes when it leaves scope.
    form.DestroyComponents();
    Events.clear();
}

TEST(Component, AssignWithoutSupportRaisesAndPublishesNameAndTag) {
    TComponent a(nullptr), b(nullptr);
    // The base Assign refuses any source, another component or nullptr, with EConvertError.
    EXPECT_THROW(a.Assign(&b), EConvertError);
    EXPECT_THROW(a.Assign(nullptr), EConvertError);
    SetOrdPropByName(a, L"Tag", 7);
    EXPECT_EQ(a.Tag(), 7);
    EXPECT_EQ(GetStrPropByName(a, L"Name"), L"");
}
