/*
 * Exercises the global help topic store, built from "[Name]" header blocks. Lookup ignores case,
 * and "!" lines act as aliases that are followed until a real topic is reached. Dead ends and
 * cycles resolve to -1 and read as empty text. Topics list their children by dotted name in store
 * order. Components keep their blocks in place as their text changes, and the blocks leave the
 * store with the component. Help variables are looked up ignoring case.
 */
#include "HelpFixture.h"

#include "framework/HelpExpand.h"

using HelpTopics = THelpFixture;

namespace {

// Alias reaches App.A through Alias2, Gone points at no topic, LoopA and LoopB point at each
// other, and Empty is a header with nothing after it.
const wchar_t *const Topics = L"[App]\n"
                              L"Welcome\n"
                              L"Intro.\n"
                              L"[App.B]\n"
                              L"Topic B\n"
                              L"[App.A]\n"
                              L"Topic A\n"
                              L"[App.A.X]\n"
                              L"Topic AX\n"
                              L"[Alias]\n"
                              L"!Alias2\n"
                              L"[Alias2]\n"
                              L"!app.a\n"
                              L"[Gone]\n"
                              L"!Nowhere\n"
                              L"[LoopA]\n"
                              L"!LoopB\n"
                              L"[LoopB]\n"
                              L"!LoopA\n"
                              L"[Empty]";

// Maps the child indexes that GetHelpTopicChildren fills in to their names, keeping its order.
std::vector<std::wstring> ChildNames(int index) {
    std::vector<int> children;
    GetHelpTopicChildren(index, children);
    std::vector<std::wstring> names;
    for (int child : children)
        names.push_back(GetHelpTopicName(child));
    return names;
}

} // namespace

TEST_F(HelpTopics, LookupFollowsAliasesAndEndsAliasCycles) {
    AddTopics(Topics);
    EXPECT_EQ(FindHelpTopic(L"app.a"), FindHelpTopic(L"App.A"));
    EXPECT_EQ(FindHelpTopic(L"Missing"), -1);
    // The lines of a topic come back joined by CRLF.
    EXPECT_EQ(GetHelpTopicText(L"App"), L"Welcome\r\nIntro.");
    EXPECT_EQ(GetHelpTopicText(L"Alias"), L"Topic A"); // a chain of two aliases
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"Alias")), L"Topic A");
    EXPECT_EQ(ResolveHelpTopic(FindHelpTopic(L"Gone")), -1);
    EXPECT_EQ(GetHelpTopicText(L"Gone"), L"");
    EXPECT_EQ(ResolveHelpTopic(FindHelpTopic(L"LoopA")), -1);
    EXPECT_EQ(GetHelpTopicText(L"LoopB"), L"");
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"LoopA")), L"");
    EXPECT_EQ(GetHelpTopicText(L"Empty"), L""); // a header on the last line
    EXPECT_EQ(GetHelpTopicName(-1), L"");
    // Count() is one past the last index, so it reads as empty, like -1.
    EXPECT_EQ(GetHelpTopicName(GlobalHelpTopics().Count()), L"");

    // Children follow store order, so App.B comes before App.A as written; App.A.X is a grandchild
    // of App and is listed only under App.A.
    EXPECT_EQ(ChildNames(FindHelpTopic(L"App")), (std::vector<std::wstring>{L"App.B", L"App.A"}));
    EXPECT_EQ(ChildNames(FindHelpTopic(L"App.A")), std::vector<std::wstring>{L"App.A.X"});
    EXPECT_TRUE(ChildNames(-1).empty());
}

TEST_F(HelpTopics, ComponentsKeepTheirBlocksInTheStore) {
    // The fixture owns the components that AddTopics makes; second is owned here so that resetting
    // it below takes its blocks out of the store.
    TContextHelpEx &first = AddTopics(L"[Same]\nFirst");
    auto second = std::make_unique<TContextHelpEx>(nullptr);
    second->AppHelp().SetText(L"[same]\nSecond\n[Other]\nOther");
    TContextHelpEx &third = AddTopics(L"[Third]\nThird");

    // Two headers of one name: the earlier one wins, whatever its case.
    EXPECT_EQ(GetHelpTopicText(L"SAME"), L"First");
    // A changed block stays where it was, so the order of the store is kept.
    second->AppHelp().SetText(L"[Same]\nChanged\n[Other]\nOther 2");
    EXPECT_EQ(GetHelpTopicText(L"Other"), L"Other 2");
    // Other still sits before Third because the second component's block kept its place.
    EXPECT_LT(FindHelpTopic(L"Other"), FindHelpTopic(L"Third"));
    EXPECT_EQ(GetHelpTopicText(L"Same"), L"First");

    // Renaming a header hides the topic and makes the later header of the old name visible.
    first.ReplaceHelpLine(L"[SAME]", L"[Renamed]");
    EXPECT_EQ(GetHelpTopicText(L"Same"), L"Changed");
    EXPECT_EQ(GetHelpTopicText(L"Renamed"), L"First");
    first.ReplaceHelpLine(L"[not there]", L"[x]");
    EXPECT_EQ(GetHelpTopicText(L"Renamed"), L"First");

    second.reset();
    EXPECT_EQ(FindHelpTopic(L"Other"), -1);
    EXPECT_EQ(GetHelpTopicText(L"Third"), L"Third");
    int count = GlobalHelpTopics().Count();
    third.AppHelp().Clear();
    EXPECT_EQ(GlobalHelpTopics().Count(), count - 2);
}

TEST_F(HelpTopics, LinesJoinTheStoreWhenLoadingEnds) {
    TComponent module(nullptr);
    // The module owns help, so DestroyComponents frees it and its topics leave the store.
    auto *help = new TContextHelpEx(&module);
    module.BeginLoading();
    help->AppHelp().SetText(L"[Loaded]\nLoaded topic");
    // While the owner is loading, the text is held back from the store.
    EXPECT_EQ(FindHelpTopic(L"Loaded"), -1);
    module.EndLoading();
    EXPECT_EQ(GetHelpTopicText(L"Loaded"), L"Loaded topic");
    module.DestroyComponents();
    EXPECT_EQ(FindHelpTopic(L"Loaded"), -1);
}

TEST_F(HelpTopics, Variables) {
    // "AppName" repeats "appname" in another case; the earlier value wins. An empty value still
    // counts as existing, while a missing name also reads as "".
    SetVariables({{L"appname", L"Orvix"}, {L"empty", L""}, {L"AppName", L"Later"}});
    EXPECT_EQ(GetHelpVariable(L"APPNAME"), L"Orvix");
    EXPECT_TRUE(HelpVariableExists(L"empty"));
    EXPECT_EQ(GetHelpVariable(L"empty"), L"");
    EXPECT_FALSE(HelpVariableExists(L"missing"));
    EXPECT_EQ(GetHelpVariable(L"missing"), L"");
}
