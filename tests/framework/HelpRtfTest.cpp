/*
 * Tests how help mark-up becomes rich text and how links are placed afterwards. HelpMarkupToRtf
 * turns line breaks, styles, escapes and non-ASCII characters into RTF, and turns links into
 * numbered placeholders or titles. BuildHelpRtf wraps that in a fixed frame of fonts, colours and
 * margins, and variable data can never close its groups. PlanHelpLinks and ApplyHelpLinks then
 * swap each placeholder in the loaded text for its title and record where it lands. GetHelpLinkAt
 * finds the link under a character index.
 */
#include "HelpFixture.h"

#include "framework/HelpExpand.h"
#include "framework/HelpRtf.h"

namespace {

// Odd's title holds a "{x}" group and é, and Percent's holds "%%%", so the tests can check
// escaping and placeholder matching on them.
const wchar_t *const Topics = L"[App]\n"
                              L"Welcome\n"
                              L"[App.A]\n"
                              L"Topic A\n"
                              L"[Odd]\n"
                              L"Braces {x} \u00e9\n"
                              L"[Percent]\n"
                              L"100%%% sure";

class HelpRtf : public THelpFixture {
protected:
    HelpRtf() { AddTopics(Topics); }
};

// The help window's style: no own border, and 19 half-points. Its big first line is 38
// half-points, twice this size.
THelpRtfStyle WindowStyle() {
    THelpRtfStyle style;
    style.DisplayOwnBorder = false;
    style.FontHalfPoints = 19;
    return style;
}

// Unescaped group braces of an RTF text never close more than they opened and end balanced.
bool BracesBalanced(const std::wstring &rtf) {
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        // A backslash skips the next character, so "\{", "\}" and "\\" are not counted as group
        // braces.
        if (rtf[i] == L'\\') {
            ++i;
        } else if (rtf[i] == L'{') {
            ++depth;
        } else if (rtf[i] == L'}' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// A placeholder as the rich text writes it: each character outside ASCII as "\uN?".
std::wstring RtfPlaceholder(size_t index) {
    std::wstring rtf;
    for (wchar_t c : HelpLinkPlaceholder(index))
        rtf +=
            c < 128 ? std::wstring(1, c) : L"\\u" + std::to_wstring(static_cast<int16_t>(c)) + L"?";
    return rtf;
}

// A raw character above 127 in the RTF would be read through the ANSI code page, so the tests
// require every character of the document to be ASCII.
bool IsAscii(const std::wstring &s) {
    for (wchar_t c : s)
        if (c >= 128) return false;
    return true;
}

} // namespace

TEST_F(HelpRtf, MarkupBecomesRichText) {
    const THelpRtfStyle popup;
    struct Case {
        const wchar_t *text;
        const wchar_t *expected;
    } cases[] = {
        {L"a\r\nb", L"a\\par\\par b"},
        {L"a\r\n\r\nb", L"a\\par\\par \\par\\par b"},
        {L"a\rb\nc", L"a\\par\\par b\nc"},
        {L"{\\ul x} {\\b y}", L"{\\ul\\cf1 x} {\\b y}"},
        {L"\\ulx", L"\\ulx"},
        {L"\\form code", L"\\f1 code"},
        {L"\\important now", L"\\cf3 now"},
        {L"\\header Head", L"\\fs24\\cf4\\b Head"},
        // escaped data stays data, also when it looks like a word
        {L"a\\{b\\}c\\\\d", L"a\\{b\\}c\\\\d"},
        {L"\\\\ul x", L"\\\\ul x"},
        // everything outside ASCII as Unicode escapes
        {L"Caf\u00e9 \u00e0 l'\u0153il", L"Caf\\u233? \\u224? l'\\u339?il"},
        {L"\u041f\u0440\u0438\u0432\u0435\u0442",
         L"\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?"},
        {L"\u20ac \uff01 \U0001F600", L"\\u8364? \\u-255? \\u-10179?\\u-8704?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HelpMarkupToRtf(c.text, popup, nullptr), c.expected) << c.text;

    // In the window style the first line gets its own bold group. A header's size follows the body
    // size: 24 at the popup's 16 half-points, 29 at the window's 19.
    THelpRtfStyle window = WindowStyle();
    EXPECT_EQ(HelpMarkupToRtf(L"Title\r\nBody \\header H", window, nullptr),
              L"{\\b\\fs38\\cf6 Title}\\par\\par Body \\fs29\\cf4\\b H");
    EXPECT_EQ(HelpMarkupToRtf(L"Title only", window, nullptr), L"{\\b\\fs38\\cf6 Title only}");
    // With BigFirstLine off, the title keeps the body size of 19.
    window.BigFirstLine = false;
    EXPECT_EQ(HelpMarkupToRtf(L"T", window, nullptr), L"{\\b\\fs19\\cf6 T}");
}

TEST_F(HelpRtf, LinksBecomePlaceholdersOrTitles) {
    THelpRtfStyle style;
    style.CurrentContext = L"App";
    std::vector<THelpLink> links;
    // "Missing" names no topic, and the last link has no target, so both leave an empty group and
    // add no link. ".A" is taken relative to CurrentContext, so it also targets App.A. Start stays
    // -1 until the link is placed.
    EXPECT_EQ(
        HelpMarkupToRtf(L"{\\link App.A} {\\link .A} {\\link Missing} {\\link }", style, &links),
        L"{\\ul\\cf1 " + RtfPlaceholder(0) + L"} {\\ul\\cf1 " + RtfPlaceholder(1) + L"} {} {}");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].Title, L"Topic A");
    EXPECT_EQ(links[0].Target, L"help:App.A");
    EXPECT_EQ(links[1].Target, L"help:App.A");
    EXPECT_EQ(links[0].Start, -1);

    // A target that runs to the end of the text ends there.
    links.clear();
    EXPECT_EQ(HelpMarkupToRtf(L"see \\link App.A", style, &links),
              L"see \\ul\\cf1 " + RtfPlaceholder(0));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].Target, L"help:App.A");
    // A link with no target left adds nothing, not even the underline.
    EXPECT_EQ(HelpMarkupToRtf(L"see \\link ", style, nullptr), L"see ");

    // Without a table the title is shown, as data.
    EXPECT_EQ(HelpMarkupToRtf(L"{\\link Odd}", style, nullptr),
              L"{\\ul\\cf1 Braces \\{x\\} \\u233?}");
}

// The popup frame wraps the body in "{\par ... \par}". The window style adds one more "\par" after
// the body. Turning off both empty lines drops every "\par", and RightToLeft adds "\rtlpar\qr" to
// the frame's paragraph settings.
TEST_F(HelpRtf, Document) {
    const std::wstring head =
        L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset1 Segoe UI;}"
        L"{\\f1\\fmodern\\fprq1\\fcharset1 Courier New;}}"
        L"{\\colortbl \\red51\\green51\\blue51;\\red0\\green0\\blue255;\\red128\\green128\\blue0;"
        L"\\red255\\green0\\blue0;\\red25\\green131\\blue130;\\red128\\green64\\blue0;"
        L"\\red51\\green51\\blue51;}";
    EXPECT_EQ(BuildHelpRtf(L"Hi", THelpRtfStyle(), nullptr),
              head + L"\\f0\\fs16\\li150\\ri150 {\\par Hi\\par}}");
    THelpRtfStyle window = WindowStyle();
    EXPECT_EQ(BuildHelpRtf(L"Hi", window, nullptr),
              head + L"\\f0\\fs19\\li150\\ri150 {\\par {\\b\\fs38\\cf6 Hi}\\par}\\par}");
    window.InsertEmptyLine = window.InsertLastEmptyLine = false;
    EXPECT_EQ(BuildHelpRtf(L"Hi", window, nullptr),
              head + L"\\f0\\fs19\\li150\\ri150 {{\\b\\fs38\\cf6 Hi}}}");
    window.RightToLeft = true;
    EXPECT_EQ(BuildHelpRtf(L"Hi", window, nullptr),
              head + L"\\f0\\fs19\\li150\\ri150\\rtlpar\\qr {{\\b\\fs38\\cf6 Hi}}}");

    THelpRtfStyle odd;
    // A face name holding a brace is escaped in the font table, so the table still closes where it
    // should.
    odd.FaceName = L"Odd}Font";
    odd.Charset = 204;
    std::wstring rtf = BuildHelpRtf(L"x", odd, nullptr);
    EXPECT_NE(rtf.find(L"\\fcharset204 Odd\\}Font;}"), std::wstring::npos);
    EXPECT_TRUE(BracesBalanced(rtf));

    // A link list that already holds entries is emptied when the text has no links.
    std::vector<THelpLink> links(3);
    BuildHelpRtf(L"none", THelpRtfStyle(), &links);
    EXPECT_TRUE(links.empty());
}

TEST_F(HelpRtf, DataInVariablesCannotEndTheDocument) {
    SetVariables({{L"site", L"http://example.com/{x}"},
                  {L"name", L"}}} \\par \\zzunknown {"},
                  {L"city", L"\u041c\u043e\u0441\u043a\u0432\u0430, Gen\u00e8ve"}});
    std::wstring text = ExpandHelpText(L"", L"{\\b >name} at >site in >city\r\nend");
    for (const THelpRtfStyle &style : {THelpRtfStyle(), WindowStyle()}) {
        std::wstring rtf = BuildHelpRtf(text, style, nullptr);
        EXPECT_TRUE(BracesBalanced(rtf)) << rtf;
        EXPECT_TRUE(IsAscii(rtf)) << rtf;
        // The variable's braces and control words come out escaped, so "\zzunknown" shows as text
        // and never becomes a word.
        EXPECT_NE(rtf.find(L"\\}\\}\\} \\\\par \\\\zzunknown \\{"), std::wstring::npos) << rtf;
    }
}

TEST(HelpLinkPlacement, EachPlaceholderIsReplacedOnceInOrder) {
    // Titles and ordinary text holding "%%%" are never taken for a placeholder.
    std::vector<THelpLink> links = {{L"100%%% sure", L"help:P"}, {L"B", L"help:B"}};
    std::wstring loaded = L"50%%% off " + HelpLinkPlaceholder(0) + L" and " +
                          HelpLinkPlaceholder(1) + L" or %%%0000.";
    auto plan = PlanHelpLinks(loaded, links);
    ASSERT_EQ(plan.size(), 2u);
    std::wstring shown = ApplyHelpLinks(loaded, plan, links);
    EXPECT_EQ(shown, L"50%%% off 100%%% sure and B or %%%0000.");
    EXPECT_EQ(shown.substr(static_cast<size_t>(links[0].Start), links[0].Title.size()),
              links[0].Title);
    // End is the index of the title's last character: the 11-character title ends at Start + 10,
    // and a 1-character title ends at Start.
    EXPECT_EQ(links[0].End, links[0].Start + 10);
    EXPECT_EQ(shown.substr(static_cast<size_t>(links[1].Start), 1), L"B");
    EXPECT_EQ(links[1].End, links[1].Start);

    // A placeholder the control lost leaves that link and the later ones unplaced.
    std::vector<THelpLink> lost = {{L"A", L"help:A"}, {L"B", L"help:B"}, {L"C", L"help:C"}};
    // Placeholder 1 is missing, so the plan stops after link 0. Link 2 stays unplaced even though
    // its placeholder is in the text.
    EXPECT_EQ(PlanHelpLinks(HelpLinkPlaceholder(0) + L" " + HelpLinkPlaceholder(2), lost).size(),
              1u);
    EXPECT_EQ(lost[1].Start, -1);
    EXPECT_EQ(lost[2].Start, -1);
}

TEST(HelpLinkPlacement, ThousandsOfLinksEachSelectTheirOwnText) {
    std::vector<THelpLink> links;
    std::wstring loaded;
    for (int i = 0; i < 1200; ++i) {
        links.push_back({L"T" + std::to_wstring(i), L"help:T" + std::to_wstring(i)});
        loaded += HelpLinkPlaceholder(static_cast<size_t>(i)) + L" ";
    }
    auto plan = PlanHelpLinks(loaded, links);
    ASSERT_EQ(plan.size(), links.size());
    // Each placement's Length is the length of its own placeholder, so longer indices such as 1000
    // are measured correctly.
    EXPECT_EQ(plan[1000].Length, static_cast<int>(HelpLinkPlaceholder(1000).size()));
    std::wstring shown = ApplyHelpLinks(loaded, plan, links);
    for (const THelpLink &link : links)
        ASSERT_EQ(shown.substr(static_cast<size_t>(link.Start),
                               static_cast<size_t>(link.End - link.Start + 1)),
                  link.Title);
    // After 1200 replacements not even the first character of a placeholder remains in the text.
    EXPECT_EQ(shown.find(HelpLinkPlaceholder(0).substr(0, 1)), std::wstring::npos);
}

// A placed link's own range, Start to End inclusive (65 to 69 here), is checked first and gives
// its target. Otherwise an address around the index is made into a link, and a blank, a
// parenthesis, a plain word or an index out of range gives empty.
TEST(HelpLinkAt, PlacedLinksThenAddressesAroundTheIndex) {
    const std::wstring text =
        L"Mail someone@example.org or visit (https://example.com/a?b=c) or Topic";
    std::vector<THelpLink> links = {{L"Topic", L"help:Topic", 65, 69}};
    struct Case {
        int index;
        const wchar_t *expected;
    } cases[] = {
        {5, L"mailto:someone@example.org"},
        {12, L"mailto:someone@example.org"},
        {4, L""}, // on the blank before the address
        {40, L"https://example.com/a?b=c"},
        {35, L"https://example.com/a?b=c"},
        {60, L""}, // on the ")"
        {62, L""}, // a plain word
        {68, L"help:Topic"},
        {-1, L""},
        {1000, L""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetHelpLinkAt(text, c.index, links), c.expected) << c.index;
}
