// Text routines: templates, splitting and joining, quoted lists, mark-up stripping, percent
// encoding, a growable buffer. Texts are UTF-16; positions count from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "classlib/MethodList.h"

// ParseLeadingInt options.
enum : unsigned {
    pliSkipBlanks = 1,
    pliAllowSign = 2,
    pliAllowHex = 4,
};

// The integer at the start of S: decimal, or hexadecimal after "$", "x" or "0x" with
// pliAllowHex; Default when there is none or it does not fit in 32 bits.
int ParseLeadingInt(const std::wstring &s, int defaultValue, unsigned options);

// Template expansion: Escape followed by a letter whose upper case is the k-th character of
// Codes gives Values[k] (empty when there is no such value); a doubled Escape gives one; other
// pairs stay, or vanish with DropUnknown. A lone Escape at the end stays.
std::wstring ExpandPercentCodes(const std::wstring &templ, wchar_t escape,
                                const std::wstring &codes, bool dropUnknown,
                                std::span<const std::wstring> values);
// Every "%s" or "%S" becomes Value, "%%" becomes "%".
std::wstring SubstituteS(const std::wstring &templ, const std::wstring &value);
// Each "%s" or "%S" takes the next value; the last one repeats (empty when there is none).
std::wstring SubstituteSList(const std::wstring &templ, std::span<const std::wstring> values);

// Items of a separated list, each optionally quoted (a doubled quote stands for one), as lines
// joined by CR LF. A separator at the very end adds an empty last line. The text ends at its
// first NUL.
std::wstring QuotedListToLines(const std::wstring &s, wchar_t separator = L',',
                               wchar_t quote = L'"');
// Plain text of brace mark-up: "{\word" control words and braces are dropped.
std::wstring StripMarkup(const std::wstring &s, bool compressBlanks, bool dropLineBreaks);

// Percent-encoding of bytes up to the first NUL. The default set covers 0-32, '"', '#', '%',
// '\'', '<', '>', '[' to '^', and '{' to 127, plus 128-255 with EncodeHighBytes.
std::string PercentEncode(const std::string &bytes, bool encodeHighBytes);
// The same with the bytes of ExtraChars added to the set.
std::string PercentEncodeEx(const std::string &bytes, bool encodeHighBytes,
                            const std::string &extraChars);
std::string UrlEncode(const std::string &bytes);
// Wide texts are encoded as their UTF-8 bytes.
std::wstring PercentEncode(const std::wstring &s, bool encodeHighBytes);
std::wstring PercentEncodeEx(const std::wstring &s, bool encodeHighBytes,
                             const std::string &extraChars);
std::wstring UrlEncode(const std::wstring &s);

// A text buffer whose capacity grows in steps of GrowBy.
class TMyStringBuilder {
public:
    explicit TMyStringBuilder(size_t initialCapacity = 16, size_t growBy = 16);
    void Append(const std::wstring &s);
    void Append(wchar_t c);
    // The text so far; the capacity shrinks to it.
    std::wstring GetText();
    size_t Length() const noexcept { return FLength; }
    size_t Capacity() const noexcept { return FBuffer.size(); }
    size_t GrowBy() const noexcept { return FGrowBy; }
    size_t InitialCapacity() const noexcept { return FInitialCapacity; }

private:
    void Reserve(size_t needed);
    std::wstring FBuffer; // its size is the capacity
    size_t FLength = 0;
    size_t FGrowBy;
    size_t FInitialCapacity;
};

// The text at P, Default when P is null.
std::wstring PCharOrDefault(const wchar_t *p, const std::wstring &defaultValue);
// S preceded by Ch up to Width characters.
std::wstring PadLeft(const std::wstring &s, wchar_t ch, size_t width);
std::wstring AppendIfNotEmpty(const std::wstring &s, const std::wstring &suffix);
std::wstring WrapIfNotEmpty(const std::wstring &prefix, const std::wstring &s,
                            const std::wstring &suffix);
// A + Sep + B when both are non-empty, else whichever is.
std::wstring JoinNonEmpty(const std::wstring &a, const std::wstring &sep, const std::wstring &b);
// Token := text before the first Sep, S := text after it; without Sep all of S moves.
void ExtractToken(std::wstring &s, const std::wstring &sep, std::wstring &token);

// Dir + "\" + Name, without a second backslash and not after a drive colon.
std::wstring JoinPath(const std::wstring &dir, const std::wstring &name);
// The folder of a path without its trailing backslash; a root keeps it.
std::wstring ExtractFolder(const std::wstring &path);
// The text up to the first CR, LF or NUL.
std::wstring GetFirstLine(const std::wstring &s);
// Position (from 0) of Item in Items, Default when absent.
ptrdiff_t IndexOfPointer(std::span<const void *const> items, const void *item,
                         ptrdiff_t defaultValue);
std::wstring TrimTrailingBreaks(const std::wstring &s);
// Every character of S that occurs in Chars becomes NewChar.
void ReplaceChars(std::wstring &s, const std::wstring &chars, wchar_t newChar);
// Size bytes of ANSI text, cut at the first NUL.
std::wstring BufferToStr(const void *buffer, size_t size);
// SizeInBytes / 2 UTF-16 characters, cut at the first NUL.
std::wstring BufferToStrW(const void *buffer, size_t sizeInBytes);
// Position (from 0) of the first byte equal to Value among Count bytes, -1 when none.
ptrdiff_t FindByte(const void *buffer, uint8_t value, size_t count);

// Two event handlers with the same code and the same object.
template <class Sig> bool SameMethod(const TMethod<Sig> &a, const TMethod<Sig> &b) {
    return a == b;
}

// S repeated Count times; empty when Count <= 0.
std::wstring ReplicateString(const std::wstring &s, int count);
// Characters From to To (From below 1 counts as 1); empty when To < From.
std::wstring CopyRange(const std::wstring &s, ptrdiff_t from, ptrdiff_t to);
// The rest of S from From.
std::wstring CopyFrom(const std::wstring &s, ptrdiff_t from);
// Deletes characters From to To (From below 1 counts as 1).
void DeleteRange(std::wstring &s, ptrdiff_t from, ptrdiff_t to);
// The non-empty runs of S between characters of Delimiters.
std::vector<std::wstring> SplitToList(const std::wstring &s, const std::wstring &delimiters);
