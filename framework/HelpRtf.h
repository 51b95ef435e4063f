// Help mark-up (already expanded) turned into a rich-text document for the help text view, the
// table of the topic links it holds, and the links under a character of the shown text.
#pragma once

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
};

// Colours of the rich text: default text, links, (unused), important, headers, (unused),
// window-style title line.
struct THelpRtfColor {
    int Red, Green, Blue;
};
extern const THelpRtfColor HelpRtfColors[7];

// "\red" + R + "\green" + G + "\blue" + B.
std::wstring ColorToRtfEntry(const THelpRtfColor &color);

// The body: help mark-up is rich text with the extra words "\ul ", "\form ", "\important ",
// "\header " and "\link target". Every character outside ASCII is written as "\uN?". With a
// link table each link to an existing topic is appended to it and shows as the placeholder
// "%%%" + its index (at least three digits) until PlaceHelpLinks; without one it shows its
// title. A link to an unknown topic is left out; a target that reaches the end of the text
// ends there.
std::wstring HelpMarkupToRtf(const std::wstring &text, const THelpRtfStyle &style,
                             std::vector<THelpLink> *links);
// The whole document: font and colour tables, margins, the optional empty lines and the body.
// The link table, when given, is cleared first.
std::wstring BuildHelpRtf(const std::wstring &text, const THelpRtfStyle &style,
                          std::vector<THelpLink> *links);

// One replacement in the loaded text: Length characters at Position (counted in the text as the
// earlier replacements left it) become the title of link Link.
struct THelpLinkPlacement {
    int Position;
    int Length;
    int Link;
};

// Finds the placeholders of the links, in order, in the text loaded from BuildHelpRtf, and sets
// each placed link's Start and End to where its title will be. Each placeholder is searched
// after the previous one, so titles and ordinary text holding "%%%" are never taken for one; a
// link whose placeholder is missing stays unplaced.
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
