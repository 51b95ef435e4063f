// Help mark-up from outside (language files are downloaded): whatever it holds, its rich text
// is a sound document that shows each character as written, data never adds a group or a
// control word, one topic stays within its budget, and the help window shows a topic of a
// hostile language file of the largest size.
#include "HelpFixture.h"
#include "HelpHostileMarkup.h"
#include "HelpRtfReader.h"

#include "app/OrvHelp.h"
#include "app/SyncHelpTexts.h"
#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "framework/BasicAppHelp.h"
#include "framework/HelpExpand.h"
#include "framework/HelpRequest.h"
#include "framework/HelpRtf.h"
#include "framework/HelpTopics.h"
#include "framework/HelpViewForm.h"
#include "framework/HintHelpView.h"
#include "framework/RichEditEx.h"
#include "support/TestUtils.h"

namespace {

const wchar_t *const Topics = L"[App]\n"
                              L"Welcome\n"
                              L"[App.A]\n"
                              L"Topic A\n"
                              L"[a}b]\n"
                              L"Brace title\n"
                              L"[Odd}Name]\n"
                              L"Odd title";

class HelpHostileMarkup : public THelpFixture {
protected:
    HelpHostileMarkup() {
        AddTopics(Topics);
        SetVariables({{L"target", L"Odd}Name"},
                      {L"data", L"}}} \\par \\zzdata {\\b"},
                      {L"site", L"http://example.com/}{\\zzsite"}});
    }
};

enum TStyleKind { skPopup, skWindow, skWindowNoLastLine };

THelpRtfStyle Style(TStyleKind kind) {
    THelpRtfStyle style;
    style.CurrentContext = L"App";
    if (kind == skPopup) return style;
    style.DisplayOwnBorder = false;
    style.FontHalfPoints = 19;
    style.InsertLastEmptyLine = kind == skWindow;
    return style;
}

std::wstring Show(const std::vector<TRtfShownChar> &chars) {
    std::wstring s;
    for (const TRtfShownChar &c : chars)
        s += c.Char;
    return s;
}

bool AllBold(const std::vector<TRtfShownChar> &chars, bool bold) {
    return !chars.empty() && std::all_of(chars.begin(), chars.end(),
                                         [bold](const TRtfShownChar &c) { return c.Bold == bold; });
}

std::wstring Repeat(const std::wstring &s, size_t n) {
    std::wstring r;
    for (size_t i = 0; i < n; ++i)
        r += s;
    return r;
}

// What the rich text control's layout of a text costs under Wine: the square of the length of
// each run between line breaks.
size_t LayoutCost(const std::wstring &shown) {
    size_t cost = 0, run = 0;
    for (wchar_t c : shown + L'\r') {
        if (c == L'\r' || c == L'\v') {
            cost += run * run;
            run = 0;
        } else {
            ++run;
        }
    }
    return cost;
}

bool AllUnderlined(const std::vector<TRtfShownChar> &chars) {
    return !chars.empty() && std::all_of(chars.begin(), chars.end(),
                                         [](const TRtfShownChar &c) { return c.Underline; });
}

} // namespace

TEST_F(HelpHostileMarkup, RichTextIsSoundAndShowsEachCharacterAsWritten) {
    enum TCheck { ckNone, ckBold, ckNotBold, ckUnderlined };
    struct Case {
        std::wstring markup;
        TStyleKind style;
        std::wstring shown; // a part of the shown text
        TCheck check;       // of that part
        const wchar_t *part;
    } cases[] = {
        // link targets: data up to a blank or an unescaped brace
        {L"{\\link a\\}b} after", skPopup, L"Brace title after", ckUnderlined, L"Brace title"},
        {L"x {\\link a\\} after} y", skPopup, L"x  after y", ckNone, nullptr},
        {L"See {\\link >target} now", skPopup, L"See Odd title now", ckUnderlined, L"Odd title"},
        {L"{\\link {\\b x}} y", skPopup, L"x y", ckBold, L"x"},
        {L"{\\link App.A\\par}", skPopup, L"Topic A\r", ckNone, nullptr},
        // a backslash that escapes nothing shows as itself
        {L"abc\\", skWindowNoLastLine, L"abc\\", ckNone, nullptr},
        {L"abc\\", skPopup, L"abc\\", ckNone, nullptr},
        {L"Title\\\r\nBody", skWindow, L"Title\\\r\rBody", ckNotBold, L"Body"},
        {L"a\\\u00e9 b", skPopup, L"a\\\u00e9 b", ckNone, nullptr},
        {L"a\\\r\nb", skPopup, L"a\\\r\rb", ckNone, nullptr},
        {L"a\\\u00e9", skWindowNoLastLine, L"a\\\u00e9", ckNone, nullptr},
        {L"5\\% and \\1", skPopup, L"5\\% and \\1", ckNone, nullptr},
        // the title line's groups end with it
        {L"{\\b Title\r\nBody} more", skWindow, L"Body more", ckNotBold, L"Body more"},
        {L"{{{Title\r\nBody", skWindowNoLastLine, L"Title\r\rBody", ckNone, nullptr},
        // groups that never open, or never close
        {L"}}} a {{{ b", skPopup, L" a  b", ckNone, nullptr},
        {L"}}} a {{{ b", skWindowNoLastLine, L" a  b", ckNone, nullptr},
        {L"x{\\b y", skPopup, L"xy", ckBold, L"y"},
        // rich text that would make a reader take the rest for data, or skip it
        {L"\\bin5 }}}}} z", skPopup, L" z", ckNone, nullptr},
        {L"\\uc2 \\u233?ab", skPopup, L"\u00e9ab", ckNone, nullptr},
        {L"\\u123?x\\u125\\}", skPopup, L"{x}}", ckNone, nullptr},
        {L"\\u233", skWindowNoLastLine, L"\u00e9", ckNone, nullptr},
        {L"\\'e9t\\'\\'{z", skPopup, L"\u00e9t\\'\\'z", ckNone, nullptr},
        {L"a\\'4", skWindowNoLastLine, L"a\\'4", ckNone, nullptr},
        {std::wstring(L"a\0b", 3), skPopup, L"ab", ckNone, nullptr},
        // a placeholder's characters cannot come from the text
        {L"\\u-8192?0\\u-8191? \ue000 x", skPopup, L"0  x", ckNone, nullptr},
        // data from variables: escaped, never a group or a word
        {L"{\\b >data} end", skWindow, L"}}} \\par \\zzdata {\\b end", ckNone, nullptr},
        {L"see >site.", skPopup, L"see http://example.com/}{\\zzsite.", ckUnderlined,
         L"http://example.com/}{\\zzsite"},
        // conditions that never close
        {L"{?!Nope {?!Nope x", skPopup, L"x", ckNone, nullptr},
        {L"{?Nope x", skWindowNoLastLine, L"", ckNone, nullptr},
        // a long line is broken after a blank, in a style of its own or not
        {Repeat(L"word ", 5000), skPopup, L"word \vword", ckNone, nullptr},
        {L"T\r\n" + Repeat(L"{\\b word} ", 5000), skWindow, L"word \v", ckNone, nullptr},
    };
    for (const Case &c : cases) {
        const std::wstring expanded = ExpandHelpText(L"App", c.markup);
        for (TStyleKind kind : {skPopup, skWindow, skWindowNoLastLine}) {
            std::vector<THelpLink> links;
            TRtfReading reading = ReadRtf(BuildHelpRtf(expanded, Style(kind), nullptr));
            EXPECT_EQ(reading.Fault, "") << c.markup << " / style " << kind;
            EXPECT_FALSE(reading.HasWord(L"zzdata") || reading.HasWord(L"zzsite")) << c.markup;
            EXPECT_EQ(reading.Text().find_first_of(L"\ue000\ue001"), std::wstring::npos)
                << c.markup;
            EXPECT_EQ(ReadRtf(BuildHelpRtf(expanded, Style(kind), &links)).Fault, "") << c.markup;
            if (kind != c.style) continue;
            EXPECT_NE(reading.Text().find(c.shown), std::wstring::npos)
                << c.markup << " shows " << reading.Text();
            if (!c.part) continue;
            std::vector<TRtfShownChar> part = reading.Find(c.part);
            EXPECT_EQ(Show(part), c.part) << c.markup;
            const bool styled = c.check == ckBold         ? AllBold(part, true)
                                : c.check == ckNotBold    ? AllBold(part, false)
                                : c.check == ckUnderlined ? AllUnderlined(part)
                                                          : true;
            EXPECT_TRUE(styled) << c.markup << " / " << c.part;
        }
    }
}

TEST_F(HelpHostileMarkup, OrdinaryTextIsNeverTakenForALinkPlaceholder) {
    const THelpRtfStyle window = Style(skWindow);
    std::vector<THelpLink> links;
    std::wstring rtf =
        BuildHelpRtf(L"Title %%%000 and %%%001\r\n{\\link App.A} {\\link .A}", window, &links);
    ASSERT_EQ(links.size(), 2u);
    // The shown text as the control loads it: the placeholders, then the titles in their place.
    std::wstring loaded = ReadRtf(rtf).Text();
    auto plan = PlanHelpLinks(loaded, links);
    ASSERT_EQ(plan.size(), 2u);
    std::wstring shown = ApplyHelpLinks(loaded, plan, links);
    EXPECT_NE(shown.find(L"Title %%%000 and %%%001\r\rTopic A Topic A"), std::wstring::npos)
        << shown;
    for (const THelpLink &link : links)
        EXPECT_EQ(shown.substr(static_cast<size_t>(link.Start), link.Title.size()), L"Topic A");
}

TEST_F(HelpHostileMarkup, OneTopicStaysWithinOneBudget) {
    const auto repeat = Repeat;
    std::wstring children = L"[P]\nParent\n";
    for (int i = 0; i < 2000; ++i)
        children += L"[P.C" + std::to_wstring(i) + L"]\nChild " + std::to_wstring(i) + L"\n";
    AddTopics(children + L"[T]\n" + std::wstring(65536, L't'));
    struct Case {
        const wchar_t *name;
        const wchar_t *topic;
        std::wstring markup;
    } cases[] = {
        {L"links to a long title", L"", repeat(L"{\\link T} ", 2000)},
        {L"lists of child links", L"P", repeat(L">linkstochilds\r\n", 2000)},
        {L"a long body", L"", std::wstring(MaxHelpTopicSize, L'x')},
        {L"a long body outside ASCII", L"", std::wstring(MaxHelpTopicSize / 2, L'\u00e9')},
        {L"groups that never close", L"", std::wstring(MaxHelpTopicSize, L'{')},
        {L"deep true conditions", L"", repeat(L"{?!Nope ", 200000) + repeat(L"}", 200000)},
        {L"one line of words", L"", repeat(L"word ", 60000)},
        {L"one line in changing styles", L"", repeat(L"{\\b w}{\\i x} ", 30000)},
        {L"one line of links", L"", repeat(L"{\\link T}", 2000)},
    };
    for (const Case &c : cases) {
        THelpBudget budget;
        std::wstring expanded = ExpandHelpText(c.topic, c.markup, budget);
        std::vector<THelpLink> links;
        std::wstring rtf = BuildHelpRtf(expanded, Style(skWindow), &links, budget);
        size_t titles = 0;
        for (const THelpLink &link : links)
            titles += link.Title.size();
        // The expansion stops where the rich text could not follow; the document's frame
        // (fonts, colours, margins) is the only part of the rich text outside the budget, and
        // the titles that the control puts in place of the placeholders are inside it.
        EXPECT_LE(expanded.size(), MaxHelpTopicSize) << c.name;
        EXPECT_LE(rtf.size() + titles, MaxHelpTopicSize + 512) << c.name;
        TRtfReading reading = ReadRtf(rtf);
        EXPECT_EQ(reading.Fault, "") << c.name;
        // Once the layout budget is spent, a run ends within a link title and twice the
        // broken run's size: the control's work grows with the text, not with its square.
        const std::wstring loaded = reading.Text();
        const std::wstring shown = ApplyHelpLinks(loaded, PlanHelpLinks(loaded, links), links);
        EXPECT_LE(LayoutCost(shown),
                  HelpLayoutBudget + shown.size() * (2 * HelpBrokenRunSize + 256))
            << c.name;
    }
}

TEST_F(HelpHostileMarkup, OrdinaryParagraphsAreNeverBroken) {
    // Ten paragraphs as long as the program's longest, and the program's own topics.
    const std::wstring paragraph = Repeat(L"Some {\\b words} and a {\\link App.A}. ", 18);
    std::vector<std::pair<std::wstring, std::wstring>> topics = {
        {L"App", Repeat(paragraph + L"\r\n", 10)}};
    TBasicAppHelp basic(nullptr);
    TAppHelp app(nullptr);
    TContextHelpEx sync1(nullptr), sync2(nullptr);
    sync1.AppHelp().SetText(SyncRunHelpText);
    sync2.AppHelp().SetText(SyncOptionsHelpText);
    const TStringList &store = GlobalHelpTopics();
    for (int i = 0; i < store.Count(); ++i)
        if (!store.Get(i).empty() && store.Get(i)[0] == L'[') {
            const std::wstring name = GetHelpTopicName(i);
            topics.emplace_back(name, GetHelpTopicText(name));
        }
    ASSERT_GT(topics.size(), 50u);
    for (const auto &[name, text] : topics)
        for (TStyleKind kind : {skPopup, skWindow}) {
            THelpRtfStyle style = Style(kind);
            style.CurrentContext = name;
            const std::wstring rtf = BuildHelpRtf(ExpandHelpText(name, text), style, nullptr);
            EXPECT_FALSE(ReadRtf(rtf).HasWord(L"line")) << name << " / style " << kind;
        }
}

namespace {

// The help window's settings under a key of this process, its language file in the program's
// folder, and no help form or language file left behind.
class HelpHostileLanguage : public THelpFixture {
protected:
    HelpHostileLanguage()
        : FKey(L"\\OrvixTests\\HelpHostile" + IntToStr(GetCurrentProcessId())),
          FLanguage(L"Hostile" + std::to_wstring(GetCurrentProcessId())),
          FFile(GetLanguageFileName(FLanguage)) {
        AppIni->SetAppKey(FKey);
        FSavedHandler = SetHelpRequestHandler(ShowHelpViewForm);
    }
    ~HelpHostileLanguage() override {
        delete HelpViewForm();
        Application->ProcessMessages();
        SetHelpRequestHandler(FSavedHandler);
        AppIni->SetAppKey(L"");
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
        DeleteFileW(FFile.c_str());
        ClearLanguageFileCache();
    }

    std::wstring FKey, FLanguage, FFile;
    THelpRequestHandler FSavedHandler;
};

} // namespace

TEST_F(HelpHostileLanguage, TheWindowShowsATopicOfALargestHostileLanguageFile) {
    const std::string file = HostileLanguageFile();
    ASSERT_LE(file.size(), MaxLanguageFileSize);
    ASSERT_GT(file.size(), MaxLanguageFileSize - MaxLanguageFileSize / 32);
    WriteFileBytes(FFile, file);
    ClearLanguageFileCache();
    TAppHelp help(nullptr);
    help.GlobalLocalizer1->SetActiveLanguage(FLanguage);
    ASSERT_EQ(GetHelpTopicTitle(FindHelpTopic(L"App")), HostileHelpTitle);

    ShowHelpTopic(L"!App", NoHelpPoint, true, L"", false);
    THelpViewForm *form = HelpViewForm();
    ASSERT_NE(form, nullptr);
    THintHelpView *view = form->HintHelpView1;
    EXPECT_EQ(view->CurrentContext(), L"App");
    std::wstring shown = view->RichEdit1->ShownText();
    EXPECT_EQ(Trim(shown).rfind(HostileHelpTitle, 0), 0u) << shown.substr(0, 200).c_str();
    EXPECT_NE(shown.find(L"Braces: Brace title and x and  and \\\u00e9 and abc\\"),
              std::wstring::npos);
    EXPECT_LE(shown.size(), MaxHelpTopicSize);
    // The long paragraph was read without wrapping to place its links; the text shown wraps:
    // more rows than line breaks.
    const size_t breaks = std::count(shown.begin(), shown.end(), L'\r') +
                          std::count(shown.begin(), shown.end(), L'\v');
    EXPECT_GT(static_cast<size_t>(view->RichEdit1->LineCount()), breaks + 10);
    for (const THelpLink &link : view->Links())
        ASSERT_EQ(view->RichEdit1->TextRange(link.Start, link.End + 1), link.Title);
}
