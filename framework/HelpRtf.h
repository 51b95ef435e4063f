// Help mark-up (already expanded) turned into a rich-text document for the help text view, the
// table of the topic links it holds, and the links under a character of the shown text.
#pragma once

#include "HelpBudget.h"

#include <string>
#include <vector>

// A topic link of a shown help text. Start and End are the character positions of its title
// in the shown text, -1 until placed.
struct THelpLink {
    std::wstring Title;
    std::wstring Target; // "help:" + topic name
    int Start = -1;
    int End = -1;
};

// How the text is rendered; the defaults are the popup's.
struct THelpRtfStyle {
    bool DisplayOwnBorder = true; // popup style; false: window style with a title line
    bool BigFirstLine = true;     // window style: the title line at twice the body size
    bool InsertEmptyLine = true;
    bool InsertLastEmptyLine = true;
    int FontHalfPoints = 16; // body size
    int Charset = 1;         // character set number of the font
    std::wstring FaceName = L"Segoe UI";
    std::wstring CurrentContext; // topic shown; links beginning with "." are relative to it
    bool RightToLeft = false;    // every paragraph reads right to left, aligned on the right
};

// Colours of the rich text: default text, links, (unused), important, headers, (unused),
// window-style title line.
struct THelpRtfColor {
    int Red, Green, Blue;
};
extern const THelpRtfColor HelpRtfColors[7];

// "\red" + R + "\green" + G + "\blue" + B.
std::wstring ColorToRtfEntry(const THelpRtfColor &color);

// A text shows at most this many topic links; later ones are left out, as a link whose title
// does not fit the budget.
constexpr size_t MaxHelpLinks = 1000;

// What the control shows for the placeholder of link Index until PlanHelpLinks: characters that
// no text can hold (the writer leaves them out of text and data).
std::wstring HelpLinkPlaceholder(size_t index);

// The body: help mark-up is rich text with the extra words "\ul ", "\form ", "\important ",
// "\header " and "\link target". Every character outside ASCII is written as "\uN?". With a
// link table each link to an existing topic is appended to it and shows as its placeholder
// until PlanHelpLinks; without one it shows its title. A link to an unknown topic is left out;
// the target is data up to a blank, a line break, an unescaped brace or the end of the text.
// Whatever the mark-up holds, the body's braces balance (a "}" with nothing to close is left
// out, open groups close at the end of the title line and of the body), data never adds a
// brace or a control word, and a backslash that escapes nothing shows as itself.
// The body and the titles of its links are drawn from Budget; where it runs out the body ends
// (a link title that does not fit is left out, as its link). Once the body's runs between line
// breaks have spent HelpLayoutBudget, a long run ends with a line break after a blank.
std::wstring HelpMarkupToRtf(const std::wstring &text, const THelpRtfStyle &style,
                             std::vector<THelpLink> *links);
std::wstring HelpMarkupToRtf(const std::wstring &text, const THelpRtfStyle &style,
                             std::vector<THelpLink> *links, THelpBudget &budget);
// The whole document: font and colour tables, margins, the optional empty lines and the body.
// The link table, when given, is cleared first.
std::wstring BuildHelpRtf(const std::wstring &text, const THelpRtfStyle &style,
                          std::vector<THelpLink> *links);
std::wstring BuildHelpRtf(const std::wstring &text, const THelpRtfStyle &style,
                          std::vector<THelpLink> *links, THelpBudget &budget);

// One replacement in the loaded text: Length characters at Position (counted in the text as the
// earlier replacements left it) become the title of link Link.
struct THelpLinkPlacement {
    int Position;
    int Length;
    int Link;
};

// Finds the placeholders of the links, in order, in the text loaded from BuildHelpRtf, and sets
// each placed link's Start and End to where its title will be. No text can hold a placeholder,
// and each is searched after the previous one; a link whose placeholder is missing stays
// unplaced, and so do the links after it.
std::vector<THelpLinkPlacement> PlanHelpLinks(const std::wstring &loadedText,
                                              std::vector<THelpLink> &links);
// Applies a plan to a copy of the loaded text (what the control shows afterwards).
std::wstring ApplyHelpLinks(const std::wstring &loadedText,
                            const std::vector<THelpLinkPlacement> &plan,
                            const std::vector<THelpLink> &links);

// The link at a character index of the shown text: a placed topic link's target, else the web
// or mail address in the word around the index (MakeHelpLink), else empty. Indices are the
// control's own (a paragraph ends with one CR, as EM_GETTEXTEX with GT_DEFAULT gives the text);
// for "the selection" pass the selection start.
std::wstring GetHelpLinkAt(const std::wstring &shownText, int index,
                           const std::vector<THelpLink> &links);
