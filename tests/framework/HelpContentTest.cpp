// The program's help content: every topic the program's windows refer to exists, every link,
// include and variable in it resolves, and no address is invented.
#include "HelpFixture.h"

#include "app/OrvHelp.h"
#include "app/SyncImagesDataModule.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "foundation/VerInfo.h"
#include "framework/BasicAppHelp.h"
#include "framework/HelpExpand.h"
#include "framework/HelpRtf.h"
#include "support/TestUtils.h"

#include <windows.h>

#include <set>

namespace {

// The members are built after THelpFixture's constructor has cleared the global variables, so any
// variables they add stay in place for the test's body.
class HelpContent : public THelpFixture {
protected:
    TBasicAppHelp Basic{nullptr};
    TAppHelp App{nullptr};
    TSyncImagesDataModule Sync{nullptr};
};

// Returns indices of lines in the global store, not topic ordinals: a topic is any line that
// begins with "[". For store lines "[App]", "Welcome", "[App.A]" it returns {0, 2}. These indices
// are what GetHelpTopicName and GetHelpTopicTextAt take.
std::vector<int> AllTopics() {
    std::vector<int> topics;
    const TStringList &store = GlobalHelpTopics();
    for (int i = 0; i < store.Count(); ++i)
        if (!store.Get(i).empty() && store.Get(i)[0] == L'[') topics.push_back(i);
    return topics;
}

// A topic's name in an include runs up to one of these characters, so "." and punctuation stay
// part of it. For example, ">!Alias." names the topic "Alias.".
bool EndsName(wchar_t c) {
    return c == 0 || c == L'\r' || c == L' ' || c == L'}';
}

// How often Text holds What, not counting it as the last part of a topic's name in a link
// (".HowToUse.Orvix").
size_t Occurrences(const std::wstring &text, const std::wstring &what) {
    // The search restarts one character after each match, so overlapping matches count. In "see
    // .HowToUse.Orvix and Orvix" the first match follows a "." and is skipped, giving 1.
    size_t count = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
        if (at == 0 || text[at - 1] != L'.') ++count;
    return count;
}

// What in a topic's raw text does not resolve: includes, variables and links.
std::vector<std::wstring> Unresolved(const std::wstring &topic, const std::wstring &text) {
    // Each character is tried in a fixed order. The line-start "!" include comes first, then ">!"
    // before ">", so an inline include is checked as a topic name rather than read as a variable.
    std::vector<std::wstring> problems;
    // Variable names stop at the first character IsHelpVariableNameCharacter rejects, while topic
    // names run until EndsName. So ">appname," yields "appname", but ">!IncVar, x" yields
    // "IncVar,".
    auto name = [&](size_t from, bool variable) {
        size_t end = from;
        while (end < text.size() &&
               (variable ? IsHelpVariableNameCharacter(text[end]) : !EndsName(text[end])))
            ++end;
        return text.substr(from, end - from);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CRLF pair or the text's start opens a line. The i >= 2 test keeps compare from
        // starting before the text.
        bool lineStart = i == 0 || (i >= 2 && text.compare(i - 2, 2, L"\r\n") == 0);
        if (text[i] == L'!' && lineStart) {
            if (FindHelpTopic(name(i + 1, false)) < 0)
                problems.push_back(L"!" + name(i + 1, false));
        } else if (text.compare(i, 2, L">!") == 0) {
            if (FindHelpTopic(name(i + 2, false)) < 0)
                problems.push_back(L">!" + name(i + 2, false));
        } else if (text[i] == L'>') {
            std::wstring word = name(i + 1, true);
            // An empty word is a lone ">" as in "a > b", which is plain text. The two child-link
            // directives are not variables, so they pass.
            if (!word.empty() && !HelpVariableExists(word) &&
                !SameHelpName(word, L"linkstochilds") &&
                !SameHelpName(word, L"linkstochildsrecursive"))
                problems.push_back(L">" + word);
        } else if (text.compare(i, 6, L"\\link ") == 0) {
            // If neither "}" nor a blank follows, end is npos and substr takes the rest of the
            // text. A target starting with "." is relative to the current topic: ".HowToUse.Orvix"
            // in topic "App" becomes "App.HowToUse.Orvix".
            size_t end = text.find_first_of(L"} ", i + 6);
            std::wstring target = text.substr(i + 6, end - i - 6);
            if (!target.empty() && target[0] == L'.') target = topic + target;
            if (ResolveHelpTopic(FindHelpTopic(target)) < 0) problems.push_back(L"link " + target);
        }
    }
    return problems;
}

} // namespace

// Each name must lead, through any alias, to a topic with a non-empty title. The exact title is
// compared only where one is given.
TEST_F(HelpContent, TopicsThatTheWindowsReferToExistWithTheirTitles) {
    struct Case {
        const wchar_t *topic;
        const wchar_t *title; // nullptr: any title
    } cases[] = {
        {L"App", L"Welcome to Orvix!"},
        {L"App.Main", L"The Orvix window"},
        {L"App.Main.Tray", L"The tray icon and its menu"},
        {L"App.Main.End", L"Hiding and ending Orvix"},
        {L"App.WhatsNew", L"What's new in version 1.0?"},
        {L"App.HowToUse", L"How to use..."},
        {L"App.Dialogs", L"Dialogs and Menus"},
        {L"App.HowToUse.Running", L"Running the program"},
        {L"App.HowToUse.Running.Auto", L"Automatically when Windows starts"},
        {L"App.HowToUse.Running.Manual", L"Create desktop or start menu icon to launch Orvix"},
        {L"App.HowToUse.Running.Hide", L"Hide Orvix tray icon"},
        {L"App.HowToUse.Running.CplApplet", L"Run Orvix from Control Panel"},
        {L"App.Dialogs.Options", L"Options Dialog"},
        {L"App.Dialogs.Options.Keys", L"Keyboard Options"},
        {L"App.Dialogs.Options.Shell", L"Shell Options"},
        {L"App.Dialogs.Options.Language", L"Language Options"},
        {L"App.HowToUse.Running.AutoOnce", nullptr},
        {L"App.HowToUse.Orvix", nullptr},
        {L"App.Dialogs.Options.Keys.EditShortcut", nullptr},
        {L"App.Dialogs.Options.TimeSync", nullptr},
        {L"App.Dialogs.Options.TimeSync.Servers", nullptr},
        {L"App.Dialogs.Options.TimeSync.Servers.Customize", nullptr},
        {L"App.Dialogs.Options.TimeSync.Servers.Customize.Add", nullptr},
        {L"App.Dialogs.Options.TimeSync.Servers.Customize.Popup", nullptr},
        {L"App.Dialogs.Options.TimeSync.Servers.Proxy", nullptr},
        {L"App.Dialogs.Options.TimeSync.AutoAdjust", nullptr},
        {L"App.Dialogs.Options.TimeSync.AutoAdjust.DialUp", nullptr},
        {L"App.Dialogs.Options.TimeSync.AutoAdjust.Balloon", nullptr},
        {L"App.Dialogs.Options.TimeSync.Connection", nullptr},
        {L"App.Dialogs.Options.TimeSync.LocalServer", nullptr},
        {L"App.Dialogs.Options.TimeSync.Log", nullptr},
        {L"App.Dialogs.Sync.Test", nullptr},
        {L"App.Dialogs.Sync.Adj", nullptr},
        {L"CommonOptionsDialogHelp", nullptr},
        {L"CommonKeyboardOptionsHelp", nullptr},
        {L"CommonShellOptionsHelp", nullptr},
        {L"CommonLanguageOptionsHelp", nullptr},
        {L"AutoSyncOnce", nullptr},
        {L"ConnectionTypes", nullptr},
        {L"Protocols", nullptr},
        {L"MinsOnly", nullptr},
    };
    for (const auto &c : cases) {
        int index = ResolveHelpTopic(FindHelpTopic(c.topic));
        ASSERT_GE(index, 0) << c.topic;
        std::wstring title = GetHelpTopicTitle(index);
        EXPECT_FALSE(title.empty()) << c.topic;
        if (c.title) {
            EXPECT_EQ(title, c.title);
        }
    }
    // GetHelpTopicTitle follows an alias to the title it leads to, as the expansion tests show for
    // "Alias", so these two names must end at the same title.
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"App.HowToUse.Running.AutoOnce")),
              GetHelpTopicTitle(FindHelpTopic(L"AutoSyncOnce")));
}

TEST_F(HelpContent, EveryTopicResolvesAndRendersWithoutInventedAddresses) {
    std::vector<int> topics = AllTopics();
    // The lower bound keeps the loop from passing with a nearly empty store.
    ASSERT_GT(topics.size(), 40u);
    for (int index : topics) {
        std::wstring name = GetHelpTopicName(index);
        std::wstring raw = GetHelpTopicTextAt(index);
        EXPECT_EQ(Unresolved(name, raw), std::vector<std::wstring>()) << name;
        // Addresses are the project's own or none.
        for (const wchar_t *address : {L"://", L"www.", L"@", L".com", L".org", L".net"})
            EXPECT_EQ(raw.find(address), std::wstring::npos) << name << ": " << address;

        // The raw text at the index is checked for unresolved names above. The rendered path
        // instead expands the text found by name and turns it into rich text.
        std::wstring expanded = ExpandHelpText(name, GetHelpTopicText(name));
        EXPECT_FALSE(expanded.empty()) << name;
        std::vector<THelpLink> links;
        std::wstring rtf = BuildHelpRtf(expanded, THelpRtfStyle(), &links);
        // Every character of the rich text must be below 128, so any other character has to be
        // escaped by BuildHelpRtf. The first failure stops the test.
        for (wchar_t c : rtf)
            ASSERT_LT(c, 128) << name;
        for (const THelpLink &link : links)
            EXPECT_FALSE(link.Title.empty()) << name;
    }
    // The product's addresses are empty: they expand to nothing and make no link.
    std::wstring welcome = ExpandHelpText(L"App", GetHelpTopicText(L"App"));
    EXPECT_EQ(welcome.find(L"\\ul"), std::wstring::npos);
    EXPECT_NE(welcome.find(L"Orvix keeps the clock"), std::wstring::npos);
    EXPECT_NE(welcome.find(L"{\\link .HowToUse.Orvix}"), std::wstring::npos);
    for (const wchar_t *variable : {L"homepage", L"apppage", L"supportemail", L"supportlink"}) {
        EXPECT_TRUE(HelpVariableExists(variable));
        // Each address variable exists but expands to nothing, even on its own.
        EXPECT_EQ(ExpandHelpText(L"", std::wstring(L">") + variable), L"");
    }
    EXPECT_TRUE(HelpVariableExists(L"OrvApp"));
}

// What the help tells of versions is what this program is: a text that names another version
// describes a program the user does not have.
TEST_F(HelpContent, TopicsNameOnlyTheProgramsOwnVersion) {
    const std::wstring version = GetAppProductVersion();
    ASSERT_FALSE(version.empty());
    int named = 0;
    for (int index : AllTopics()) {
        const std::wstring text = GetHelpTopicTextAt(index);
        for (size_t at = text.find(L"version "); at != std::wstring::npos;
             at = text.find(L"version ", at + 1)) {
            // Digits and dots after "version " form the number, and trailing dots are trimmed. So
            // "in version 1.0." gives "1.0", while "version of" gives nothing and is skipped.
            size_t from = at + 8, end = from;
            while (end < text.size() && (iswdigit(text[end]) || text[end] == L'.'))
                ++end;
            while (end > from && text[end - 1] == L'.')
                --end;
            if (end == from) continue;
            EXPECT_EQ(text.substr(from, end - from), version) << GetHelpTopicName(index);
            ++named;
        }
    }
    // At least one topic must name a version, or the check above would be empty.
    EXPECT_GT(named, 0);
}

TEST_F(HelpContent, TipsOfTheDay) {
    std::vector<std::wstring> tips = GetHelpTips(false);
    EXPECT_GE(tips.size(), 3u);
    EXPECT_LE(tips.size(), 8u);
    for (const std::wstring &tip : tips) {
        // Each tip starts with a bold run.
        EXPECT_EQ(tip.rfind(L"{\\b ", 0), 0u) << tip;
        // With false, variables are expanded, so no ">" may remain.
        EXPECT_EQ(tip.find(L'>'), std::wstring::npos) << tip;
    }
    // The unexpanded form must hold the same number of tips.
    EXPECT_EQ(GetHelpTips(true).size(), tips.size());
}

TEST_F(HelpContent, HelpLinesFollowTheProgramLanguage) {
    // The process id keeps the file name apart from other runs.
    const std::wstring language = L"HelpDe" + std::to_wstring(GetCurrentProcessId());
    const std::wstring file = GetLanguageFileName(language);
    // The file replaces only component ContextHelpEx1 of section AppHelp, here with a single
    // topic.
    WriteFileBytes(file, "[AppHelp]\r\n"
                         "ContextHelpEx1.AppHelp=[App],\"Willkommen bei Orvix!\",Text\r\n");
    // The cache is cleared before switching, so the new file is read. It is cleared again after
    // deleting it, so later tests see no trace of it.
    ClearLanguageFileCache();
    App.GlobalLocalizer1->SetActiveLanguage(language);
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"App")), L"Willkommen bei Orvix!");
    // The other components of the module keep their lines and their place.
    EXPECT_LT(FindHelpTopic(L"App"), FindHelpTopic(L"App.HowToUse"));
    EXPECT_EQ(GetHelpTopicTitle(FindHelpTopic(L"App.Dialogs")), L"Dialogs and Menus");
    DeleteFileW(file.c_str());
    ClearLanguageFileCache();
}

// A translation replaces the lines of a whole help component: one that lost a topic or kept an
// old one would send the help of a window to the welcome page, or show pages the program has
// not, in that language only. What it includes, links to and names resolves as in English,
// also where the language puts punctuation straight after a name.
TEST_F(HelpContent, TranslationsHoldTheSameTopicsAsTheBuiltInHelp) {
    auto names = [] {
        std::set<std::wstring> all;
        for (int index : AllTopics())
            all.insert(GetHelpTopicName(index));
        return all;
    };
    // The topic names and the welcome title are read in English before any translation is loaded.
    const std::set<std::wstring> english = names();
    const std::wstring welcome = GetHelpTopicTitle(FindHelpTopic(L"App"));
    // Each language file is copied under a per-process name and made active. The English names and
    // welcome title serve as the reference.
    for (const std::string translation : {"Russian", "Hebrew", "Pseudo"}) {
        const std::wstring language = L"Help" +
                                      std::wstring(translation.begin(), translation.end()) +
                                      std::to_wstring(GetCurrentProcessId());
        const std::wstring file = GetLanguageFileName(language);
        WriteFileBytes(
            file, ReadFileBytes(SourcePath("tests/programs/screenshots/" + translation + ".lng")));
        ClearLanguageFileCache();
        App.GlobalLocalizer1->SetActiveLanguage(language);
        EXPECT_EQ(names(), english) << translation;
        // Titles that differ from English show that the translation actually replaced the lines.
        EXPECT_NE(GetHelpTopicTitle(FindHelpTopic(L"App.Main")), L"The Orvix window")
            << translation;
        EXPECT_NE(GetHelpTopicTitle(FindHelpTopic(L"App")), welcome) << translation;
        EXPECT_NE(GetHelpTopicTitle(FindHelpTopic(L"App.Dialogs.Sync")), L"Synchronization")
            << translation << ": the synchronization topics follow the language too";
        for (int index : AllTopics()) {
            const std::wstring name = GetHelpTopicName(index);
            const std::wstring raw = GetHelpTopicTextAt(index);
            EXPECT_EQ(Unresolved(name, raw), std::vector<std::wstring>())
                << translation << ": " << name;
            // The product's name shows wherever the text names it, whatever follows the name
            // (a topic that includes others shows their names too).
            if (raw.find(L">!") != std::wstring::npos || raw.rfind(L"!", 0) == 0 ||
                raw.find(L"\r\n!") != std::wstring::npos)
                continue;
            // Names after "." are not counted, so link targets like ".HowToUse.Orvix" drop out.
            // The check requires each ">appname" to expand to exactly one "Orvix", wherever
            // punctuation follows it.
            EXPECT_EQ(Occurrences(ExpandHelpText(name, raw), L"Orvix"),
                      Occurrences(raw, L"Orvix") + Occurrences(raw, L">appname"))
                << translation << ": " << name;
        }
        DeleteFileW(file.c_str());
        ClearLanguageFileCache();
    }
}
