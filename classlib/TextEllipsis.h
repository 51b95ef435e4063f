// A text shortened to a width with an ellipsis in its middle, as a path is shown: its start and
// its end stay readable. The system's path ellipsis cannot be trusted for that: Wine's puts the
// ellipsis before a text without a separator and then cuts its end. No window is needed here;
// the caller measures.
#pragma once

#include <functional>
#include <string>

// The width in pixels of a text as it will be drawn.
using TTextMeasure = std::function<int(const std::wstring &text)>;

// Text as it fits Width: whole when it fits. Otherwise a part of its middle gives way to "…": a
// path (a "\" or "/" after its first character) keeps its last part whole from the separator on,
// and as much of its start as fits before it; a path whose last part leaves no room for a start,
// and any other text, keep as much of their start and of their end as fits, the start a
// character longer where the two cannot be equal. A surrogate pair is never split; "…" alone
// where not even that fits.
std::wstring PathEllipsis(const std::wstring &text, int width, const TTextMeasure &measure);
