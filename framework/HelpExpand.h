// Expansion of help mark-up: includes of other topics, conditional blocks, help variables and
// generated lists of links to sub-topics.
#pragma once

#include "HelpBudget.h"

#include <string>
#include <vector>

// Includes nest at most this deep; deeper ones, and includes of a topic that is already being
// expanded, expand to nothing.
constexpr size_t MaxHelpIncludeDepth = 16;
// Text that one expansion may insert in total (included topics and link lists, in characters).
// Past it further inserts expand to nothing.
constexpr size_t MaxHelpInsertSize = MaxHelpTopicSize / 2;
// A title is one line of the contents or of a link: its expansion ends after this many
// characters, and may insert this many in total.
constexpr size_t MaxHelpTitleSize = 256;
constexpr size_t MaxHelpTitleInsertSize = 4096;

// A help variable's name is made of the letters A to Z and a to z, the digits and "_". The word
// after ">" ends at the first other character, which stays: a translation may put a comma, a
// closing quote or a letter of its own script right after a name (">appname," or "«>appname»").
bool IsHelpVariableNameCharacter(wchar_t c);

// "\", "{" and "}" written as rich-text escapes, so that data shows as itself inside mark-up.
std::wstring EscapeHelpMarkup(const std::wstring &data);

// Expands Text as the text of topic TopicName (may be empty). A scan from left to right:
// - "!" + name at the very start or right after a CR LF, and ">!" + name anywhere, are replaced
//   by the text of that topic, which is then scanned as well;
// - "{?name ...}" keeps its content when variable name exists, "{?!name ...}" when it does
//   not; otherwise the content goes;
// - ">linkstochilds" and ">linkstochildsrecursive" become links to the sub-topics of TopicName;
// - ">" + name becomes the value of help variable name: escaped, underlined when it is a web
//   or mail address, and not scanned again (variable values are data). A ">" that no name
//   follows stays as it is.
// Each character is scanned once: the work grows with the input and what is inserted, and an
// insert is built only once it is known to fit. The result ends where it reaches what is left
// of the topic's budget, which the rich text written from it spends: the rich text could show
// no more.
std::wstring ExpandHelpText(const std::wstring &topicName, const std::wstring &text);
std::wstring ExpandHelpText(const std::wstring &topicName, const std::wstring &text,
                            const THelpBudget &budget);
// ExpandHelpText of the part of Text before the first CR LF "[".
std::wstring ExpandHintText(const std::wstring &text, const std::wstring &topicName);

// One "{\link name}" line per child of the topic at a header index, each child indented with
// Level - 1 "\tab"; with Recursive each child's own children follow it one level deeper.
std::wstring BuildChildLinks(int index, bool recursive, int level);

// The title of the resolved topic at a header index: its expanded title line up to the first
// line break and at most MaxHelpTitleSize characters (the expansion stops there); empty when
// unknown.
std::wstring GetHelpTopicTitle(int index);
// The same, also ending where it reaches what is left of Budget (a link's title, written into
// its topic's rich text).
std::wstring GetHelpTopicTitle(int index, const THelpBudget &budget);

// The tips of topic "App.Tips", one per "{\b". Not raw: expanded mark-up, each beginning with
// "{\b ". Raw: unexpanded plain text, LF and "}" dropped, each CR doubled into two CR LF.
std::vector<std::wstring> GetHelpTips(bool raw);
