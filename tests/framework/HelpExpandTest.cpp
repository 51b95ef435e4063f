#include "HelpFixture.h"

#include "framework/HelpExpand.h"

namespace {

const wchar_t *const Topics = L"[App]\n"
                              L"Welcome\n"
                              L">linkstochilds\n"
                              L"[App.A]\n"
                              L"Topic A\n"
                              L"[App.A.X]\n"
                              L"Topic AX\n"
                              L"[App.A.X.Y]\n"
                              L"Topic AXY\n"
                              L"[App.B]\n"
                              L"Topic B\n"
                              L"[Inc]\n"
                              L"Included\n"
                              L"[IncVar]\n"
                              L"By >appname\n"
                              L"[IncNested]\n"
                              L"Outer\n"
                              L"!Inc\n"
                              L"[Alias]\n"
                              L"!Inc\n"
                              L"[Self]\n"
                              L"Self title\n"
                              L"Before >!Self after\n"
                              L"[Tail]\n"
                              L"Tail\n"
                              L">!Tail\n"
                              L"[Mutual1]\n"
                              L"M1\n"
                              L"!Mutual2\n"
                              L"[Mutual2]\n"
                              L"M2\n"
                              L">!Mutual1\n"
                              L"[CycA]\n"
                              L"!CycB\n"
                              L"[CycB]\n"
                              L"!CycA\n"
                              L"[App.Tips]\n"
                              L"Tips\n"
                              L"{\\b One} first.\n"
                              L"{\\b Two} by >appname.\n"
                              L"{\\b Three} third.";

class HelpExpand : public THelpFixture {
protected:
    HelpExpand() {
        AddTopics(Topics);
        SetVariables({{L"appname", L"Orvix"},
                      {L"homepage", L"http://example.com/"},
                      {L"mail", L"someone@example.org"},
                      {L"plain", L"no link"},
                      {L"braces", L"a}b{c\\d"},
                      {L"loop", L">loop"},
                      {L"defined", L""},
                      {L"app_name2", L"Two"}});
    }
};

} // namespace

TEST_F(HelpExpand, IncludesConditionsVariablesAndChildLinks) {
    struct Case {
        const wchar_t *topic;
        const wchar_t *text;
        const wchar_t *expected;
    } cases[] = {
        // includes
        {L"", L"!Inc", L"Included"},
        {L"", L"!Inc tail", L"Included tail"},
        {L"", L"x\r\n!Inc", L"x\r\nIncluded"},
        {L"", L"x !Inc", L"x !Inc"}, // only at the start of a line
        {L"", L"a >!Inc b", L"a Included b"},
        {L"", L">!Alias.", L""}, // "." belongs to the name: no such topic
        {L"", L">!Alias}", L"Included}"},
        {L"", L"a>!Nope b", L"a b"},
        {L"", L">!IncVar", L"By Orvix"},
        {L"", L">!IncNested", L"Outer\r\nIncluded"},
        // conditions
        {L"", L"{?defined yes}", L"yes"},
        {L"", L"{?!defined yes}no", L"no"},
        {L"", L"{?nope yes} z", L" z"},
        {L"", L"{?!nope yes}", L"yes"},
        {L"", L"a{?defined}b", L"ab"},
        {L"", L"a{?defined", L"a"},
        {L"", L"{?defined\r\nline}", L"\r\nline"},
        {L"", L"{?defined {\\b bold} x}", L"{\\b bold} x"},
        {L"", L"{?nope {\\b bold} x}y", L"y"},
        {L"", L"{?nope a\\}b}c", L"c"}, // an escaped brace does not close the block
        {L"", L"{?defined abc", L"abc"},
        {L"", L"{?nope abc", L""},
        {L"", L"{?defined >!Inc}", L"Included"},
        // variables
        {L"", L">homepage", L"{\\ul http://example.com/}"},
        {L"", L">mail)", L"{\\ul someone@example.org})"},
        {L"", L">plain.", L"no link."},
        {L"", L"(>undefined)", L"()"},
        {L"", L"a > b", L"a > b"},
        {L"", L">.", L">."},
        {L"", L">braces", L"a\\}b\\{c\\\\d"},
        {L"", L">loop end", L">loop end"}, // a value is data: never expanded again
        {L"", L">appname\r\n>appname", L"Orvix\r\nOrvix"},
        // child links
        {L"App", L">linkstochilds", L"{\\link App.A}\r\n{\\link App.B}\r\n{\\link App.Tips}"},
        {L"App", L">LinksToChildsRecursive",
         L"{\\link App.A}\r\n\\tab{\\link App.A.X}\r\n\\tab\\tab{\\link App.A.X.Y}\r\n{\\link "
         L"App.B}\r\n{\\link App.Tips}"},
        {L"App.A.X.Y", L"x>linkstochilds", L"x"},
        {L"Missing", L">linkstochilds", L""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandHelpText(c.topic, c.text), c.expected) << c.text;

    EXPECT_EQ(ExpandHintText(L"Hint >appname\r\n[Child]\r\nChild text", L""), L"Hint Orvix");
    EXPECT_EQ(ExpandHelpText(L"App", GetHelpTopicText(L"App")),
              L"Welcome\r\n{\\link App.A}\r\n{\\link App.B}\r\n{\\link App.Tips}");
}

// A translation puts what its language puts after a name, and the name stays a name: it ends at
// the first character that is not a letter A to Z, a digit or "_". A topic's name (">!" + name)
// goes on to a blank, a line's end or a brace: topic names hold ".".
TEST_F(HelpExpand, AVariableEndsWhereANameCannotGoOn) {
    struct Case {
        const wchar_t *text;
        const wchar_t *expected;
    } cases[] = {
        {L"окно >appname, даже", L"окно Orvix, даже"},
        {L">appname;", L"Orvix;"},
        {L">appname:", L"Orvix:"},
        {L">appname!", L"Orvix!"},
        {L">appname?", L"Orvix?"},
        {L"«>appname»", L"«Orvix»"},
        {L"\">appname\"", L"\"Orvix\""},
        {L"'>appname'", L"'Orvix'"},
        {L"(>appname)", L"(Orvix)"},
        {L">appname.", L"Orvix."},
        {L">appnameа", L"Orvixа"},       // Cyrillic
        {L"של >appnameש", L"של Orvixש"}, // Hebrew
        {L">appname-based", L"Orvix-based"},
        {L">appname>appname", L"OrvixOrvix"},
        {L">app_name2", L"Two"},
        {L">APPNAME/", L"Orvix/"},
        // no name after ">": the ">" stays
        {L"> appname", L"> appname"},
        {L">«appname", L">«appname"},
        {L">Окно", L">Окно"},
        // a topic's name
        {L">!IncVar, x", L" x"},
        {L">!IncVar x", L"By Orvix x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandHelpText(L"", c.text), c.expected) << c.text;
}

TEST_F(HelpExpand, CyclesEndWithTheFirstRound) {
    struct Case {
        const wchar_t *topic;
        const wchar_t *text;
        const wchar_t *expected;
    } cases[] = {
        // a topic that includes itself, expanded as itself and from elsewhere
        {L"Self", L"Self title\r\nBefore >!Self after", L"Self title\r\nBefore  after"},
        {L"", L">!Self", L"Self title\r\nBefore  after"},
        // the include is the topic's last text
        {L"", L">!Tail", L"Tail\r\n"},
        {L"Tail", L"Tail\r\n>!Tail", L"Tail\r\n"},
        // two topics that include each other
        {L"", L"!Mutual1", L"M1\r\nM2\r\n"},
        {L"Mutual2", L"M2\r\n>!Mutual1", L"M2\r\nM1\r\n"},
        // aliases that lead back to each other
        {L"", L">!CycA |", L" |"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandHelpText(c.topic, c.text), c.expected) << c.topic << " / " << c.text;
}

TEST_F(HelpExpand, DeepAndWideIncludesStayWithinTheirBounds) {
    // A chain of distinct topics, each including the next: the nesting is cut.
    std::wstring chain;
    for (int i = 0; i < 30; ++i)
        chain += L"[Deep" + std::to_wstring(i) + L"]\nD" + std::to_wstring(i) + L"\n>!Deep" +
                 std::to_wstring(i + 1) + L"\n";
    AddTopics(chain);
    std::wstring deep = ExpandHelpText(L"", L">!Deep0");
    EXPECT_NE(deep.find(L"D" + std::to_wstring(MaxHelpIncludeDepth - 1) + L"\r\n"),
              std::wstring::npos);
    EXPECT_EQ(deep.find(L"D" + std::to_wstring(MaxHelpIncludeDepth) + L"\r\n"), std::wstring::npos);

    // Each level includes the next one twice: 2^15 copies of a 1000-character text without the
    // limit on inserted text.
    std::wstring wide;
    for (int i = 0; i < 15; ++i)
        wide += L"[Wide" + std::to_wstring(i) + L"]\nW\n>!Wide" + std::to_wstring(i + 1) +
                L" >!Wide" + std::to_wstring(i + 1) + L"\n";
    wide += L"[Wide15]\n" + std::wstring(1000, L'x') + L"\n";
    AddTopics(wide);
    std::wstring big = ExpandHelpText(L"", L">!Wide0");
    EXPECT_LE(big.size(), MaxHelpInsertSize);
    EXPECT_GT(big.size(), MaxHelpInsertSize / 2);
}

TEST_F(HelpExpand, HostileMarkupStaysWithinItsLimits) {
    auto repeat = [](const std::wstring &s, size_t n) {
        std::wstring r;
        for (size_t i = 0; i < n; ++i)
            r += s;
        return r;
    };
    std::wstring chain;
    for (int i = 0; i < 20000; ++i)
        chain += L"[Al" + std::to_wstring(i) + L"]\n!Al" + std::to_wstring(i + 1) + L"\n";
    AddTopics(chain + L"[Al20000]\nEnd of the chain\n[Huge]\n" +
              std::wstring(MaxHelpInsertSize + 1, L'h') + L"\n[Long]\n" +
              std::wstring(2 * MaxHelpTitleSize, L'l') + L"\n[Titled]\n>!Huge Title >!Inc");

    // An insert that does not fit is left out whole; a smaller one after it still fits.
    EXPECT_EQ(ExpandHelpText(L"", L">!Huge >!Inc"), L" Included");
    // Deep conditions that hold keep their content and lose only their braces, closed or not.
    EXPECT_EQ(ExpandHelpText(L"", repeat(L"{?!nope a", 50000) + repeat(L"}", 50000)),
              std::wstring(50000, L'a'));
    EXPECT_EQ(ExpandHelpText(L"", repeat(L"{?defined b", 50000) + L"}c"),
              std::wstring(50000, L'b') + L"c");
    // A long alias chain is followed to its end, also the second time.
    EXPECT_EQ(ExpandHelpText(L"", L">!Al0"), L"End of the chain");
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"Al0")), L"End of the chain");
    // The result ends where the rich text written from it could not follow.
    EXPECT_EQ(ExpandHelpText(L"", std::wstring(MaxHelpTopicSize + 10, L'x')).size(),
              MaxHelpTopicSize);
    EXPECT_EQ(ExpandHelpText(L"", L"abc >appname", THelpBudget(6)), L"abc ");
    // A title is one line of at most MaxHelpTitleSize characters, and an include too large for
    // it is left out.
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"Long")), std::wstring(MaxHelpTitleSize, L'l'));
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"Titled")), L" Title Included");
}

TEST_F(HelpExpand, TitlesAndTips) {
    AddTopics(L"[Titled]\n>appname Help\nBody\n[NoText]\n[Last]");
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"Titled")), L"Orvix Help");
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"Alias")), L"Included");
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"NoText")), L"");
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"Last")), L"");
    EXPECT_EQ(GetHelpTopicTitle(-1), L"");

    EXPECT_EQ(GetHelpTips(false),
              (std::vector<std::wstring>{L"{\\b One} first.\r\n", L"{\\b Two} by Orvix.\r\n",
                                         L"{\\b Three} third."}));
    EXPECT_EQ(GetHelpTips(true),
              (std::vector<std::wstring>{L"One first.\r\n\r\n", L"Two by >appname.\r\n\r\n",
                                         L"Three third."}));
}
