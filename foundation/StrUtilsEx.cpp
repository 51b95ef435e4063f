/*
 * Implements the text routines declared alongside it: integer parsing, template expansion, list
 * splitting and joining, mark-up stripping, percent encoding and a growable buffer. Most functions
 * read their arguments and return a new text; ExtractToken, ReplaceChars and DeleteRange change
 * their argument in place. QuotedListToLines collects its lines in a TMyStringBuilder. The wide
 * percent encoders convert to UTF-8 bytes, run the byte encoder and convert back. The byte encoder
 * looks up each byte in a 256-entry table of replacement strings: the two default tables are built
 * once and shared, while a table with extra characters is built on every call. CopyRange and
 * DeleteRange count positions from 1 and clamp them to the text.
 */
#include "StrUtilsEx.h"

#include "classlib/SysUtils.h"

#include <array>
#include <cstring>
#include <cwctype>

// Only one prefix is read, either a hex marker or a sign, so "-$10" and "$-10" give Default. The
// value builds up in 64 bits and is checked against the limit after each digit, so it stays below
// limit*16+15 and cannot wrap. Example: "-2147483648" with pliAllowSign reaches 0x80000000, equal
// to the negative limit, and returns INT_MIN; "2147483648" without a sign passes 0x7FFFFFFF and
// returns Default. Parsing stops at the first non-digit, so "12abc" gives 12.
int ParseLeadingInt(const std::wstring &s, int defaultValue, unsigned options) {
    size_t i = 0, n = s.size();
    if (options & pliSkipBlanks) {
        while (i < n && (s[i] == L' ' || s[i] == L'\t'))
            ++i;
    }
    // Empty text, or blanks only.
    if (i == n) return defaultValue;
    bool hex = false, negative = false;
    wchar_t c = s[i];
    if (c == L'$' || c == L'x' || c == L'X') {
        if (!(options & pliAllowHex)) return defaultValue;
        hex = true;
        ++i;
    } else if (c == L'+' || c == L'-') {
        if (!(options & pliAllowSign)) return defaultValue;
        negative = c == L'-';
        ++i;
    } else if (c == L'0' && i + 1 < n && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
        // Without pliAllowHex, "0x5" gives Default rather than 0.
        if (!(options & pliAllowHex)) return defaultValue;
        hex = true;
        i += 2;
    }
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t value = 0;
    size_t start = i;
    for (; i < n; ++i) {
        wchar_t d = s[i];
        unsigned digit;
        if (d >= L'0' && d <= L'9')
            digit = d - L'0';
        else if (hex && d >= L'a' && d <= L'f')
            digit = d - L'a' + 10;
        else if (hex && d >= L'A' && d <= L'F')
            digit = d - L'A' + 10;
        else
            break;
        value = value * (hex ? 16 : 10) + digit;
        if (value > limit) return defaultValue;
    }
    // A prefix with no digits after it, such as "$" or "-", gives Default.
    if (i == start) return defaultValue;
    if (hex) return static_cast<int>(static_cast<uint32_t>(value)); // "$FFFFFFFF" is -1
    return negative ? static_cast<int>(-static_cast<int64_t>(value)) : static_cast<int>(value);
}

// Copies the template in one pass and treats the escape as special only when a character follows
// it. Example with Escape '%', Codes "SD" and Values {"a","b"}: "%d%%%q" gives "b%%q", or "b%"
// with DropUnknown. A code whose index is past the end of Values vanishes. Only letters are looked
// up in Codes, so a non-letter after the escape is never a code, even if it appears in Codes.
std::wstring ExpandPercentCodes(const std::wstring &templ, wchar_t escape,
                                const std::wstring &codes, bool dropUnknown,
                                std::span<const std::wstring> values) {
    std::wstring out;
    out.reserve(templ.size());
    size_t n = templ.size();
    for (size_t i = 0; i < n; ++i) {
        wchar_t c = templ[i];
        if (c != escape || i + 1 == n) {
            out += c;
            continue;
        }
        wchar_t d = templ[++i];
        if (d == escape) {
            out += escape;
            continue;
        }
        size_t k = std::iswalpha(d) ? codes.find(static_cast<wchar_t>(std::towupper(d)))
                                    : std::wstring::npos;
        if (k != std::wstring::npos) {
            if (k < values.size()) out += values[k];
        } else if (!dropUnknown) {
            out += escape;
            out += d;
        }
    }
    return out;
}

std::wstring SubstituteS(const std::wstring &templ, const std::wstring &value) {
    // The single value sits at index 0, which matches the one code 'S'. Other pairs, such as "%d",
    // stay as they are.
    return ExpandPercentCodes(templ, L'%', L"S", false, std::span<const std::wstring>(&value, 1));
}

// Example with Values {"a","b"}: "%s-%s-%s" gives "a-b-b", because next stops at the last index.
// With no values, every "%s" vanishes. A "%" followed by any other character, or standing last in
// the text, is copied unchanged.
std::wstring SubstituteSList(const std::wstring &templ, std::span<const std::wstring> values) {
    std::wstring out;
    size_t next = 0, n = templ.size();
    for (size_t i = 0; i < n; ++i) {
        wchar_t c = templ[i];
        if (c == L'%' && i + 1 < n) {
            wchar_t d = templ[i + 1];
            if (d == L'%') {
                out += L'%';
                ++i;
                continue;
            }
            if (d == L's' || d == L'S') {
                // The empty check keeps values[next] in range; otherwise next never goes past
                // size-1.
                if (!values.empty()) {
                    out += values[next];
                    if (next + 1 < values.size()) ++next;
                }
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Blanks (codes 1 to 32) also end an unquoted item, so "a b,c" gives the three lines a, b and c.
// Text after a closing quote that is not a separator starts a new item: "\"x\"y" gives x and y. An
// unterminated quote takes the rest of the text. Empty items are kept: ",," gives three empty
// lines.
std::wstring QuotedListToLines(const std::wstring &s, wchar_t separator, wchar_t quote) {
    size_t n = s.find(L'\0');
    if (n == std::wstring::npos) n = s.size();
    auto isBlank = [](wchar_t c) { return c >= 1 && c <= 32; };
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(s[i]))
            ++i;
    };
    // Capacity starts at the input length and grows in steps of a tenth of it, or one character
    // when that tenth is 0.
    TMyStringBuilder result(n, n / 10);
    bool first = true;
    skipBlanks();
    // Every pass consumes at least one character: blanks are skipped, the text ends at NUL.
    while (i < n) {
        std::wstring item;
        if (s[i] == quote) {
            for (++i; i < n; ++i) {
                if (s[i] == quote) {
                    // A doubled quote inside quotes stands for one quote and does not close the
                    // item.
                    if (i + 1 < n && s[i + 1] == quote) {
                        item += quote;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += s[i];
            }
        } else {
            size_t j = i;
            while (j < n && s[j] > 32 && s[j] != separator)
                ++j;
            item.assign(s, i, j - i);
            i = j;
        }
        if (!first) result.Append(L"\r\n");
        result.Append(item);
        first = false;
        skipBlanks();
        if (i < n && s[i] == separator) {
            // Only a separator that is the very last character adds the empty line; "a, " ends in
            // a blank and adds none.
            if (i == n - 1) result.Append(L"\r\n");
            ++i;
            skipBlanks();
        }
    }
    return result.GetText();
}

// Example: "{\b bold}" gives " bold": the control word goes, the blank after it stays, and the
// closing brace goes. A backslash without a brace before it is ordinary text. CompressBlanks
// merges runs of spaces only, not tabs.
std::wstring StripMarkup(const std::wstring &s, bool compressBlanks, bool dropLineBreaks) {
    std::wstring out;
    out.reserve(s.size());
    size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        wchar_t c = s[i];
        if (c == L'{' && i + 1 < n && s[i + 1] == L'\\') {
            // A control word ends before the next blank or tab, which stays as text.
            i += 2;
            while (i < n && s[i] != L' ' && s[i] != L'\t')
                ++i;
            // Stepping back one lets the loop's increment land on the blank, so the blank is
            // handled as text; at the end of the text the increment reaches n and the loop ends.
            --i;
            continue;
        }
        if (c == L'{' || c == L'}') continue;
        if (dropLineBreaks && (c == L'\r' || c == L'\n')) continue;
        if (compressBlanks && c == L' ' && !out.empty() && out.back() == L' ') continue;
        out += c;
    }
    return out;
}

namespace {

using TEncodeTable = std::array<std::string, 256>;

// Bytes from 123 to 127 are always in the set; bytes above 127 are in it only with
// EncodeHighBytes.
bool InDefaultSet(unsigned b, bool encodeHighBytes) {
    if (b <= 32 || b == 34 || b == 35 || b == 37 || b == 39 || b == 60 || b == 62 ||
        (b >= 91 && b <= 94))
        return true;
    return b >= 123 && (encodeHighBytes || b <= 127);
}

// Example: byte 32 is in the set and becomes '%' followed by hexDigits[2] and hexDigits[0], giving
// "%20"; a byte outside the set maps to itself. Extra characters can only add bytes to the set,
// never remove them.
TEncodeTable BuildTable(bool encodeHighBytes, const std::string &extraChars) {
    static const char hexDigits[] = "0123456789ABCDEF";
    bool set[256];
    for (unsigned b = 0; b < 256; ++b)
        set[b] = InDefaultSet(b, encodeHighBytes);
    for (char c : extraChars)
        set[static_cast<uint8_t>(c)] = true;
    TEncodeTable table;
    for (unsigned b = 0; b < 256; ++b) {
        if (set[b])
            table[b] = {'%', hexDigits[b >> 4], hexDigits[b & 15]};
        else
            table[b] = std::string(1, static_cast<char>(b));
    }
    return table;
}

// Both tables are function statics, built on the first call whichever flag it asks for, and shared
// by every later call; C++ guarantees each is constructed only once.
const TEncodeTable &DefaultTable(bool encodeHighBytes) {
    static const TEncodeTable withHigh = BuildTable(true, {});
    static const TEncodeTable withoutHigh = BuildTable(false, {});
    return encodeHighBytes ? withHigh : withoutHigh;
}

// Output stops at the first NUL byte, even when more bytes follow it.
std::string Encode(const std::string &bytes, const TEncodeTable &table) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        if (c == '\0') break;
        out += table[static_cast<uint8_t>(c)];
    }
    return out;
}

} // namespace

std::string PercentEncode(const std::string &bytes, bool encodeHighBytes) {
    return Encode(bytes, DefaultTable(encodeHighBytes));
}

std::string PercentEncodeEx(const std::string &bytes, bool encodeHighBytes,
                            const std::string &extraChars) {
    // A new table is built on every call.
    return Encode(bytes, BuildTable(encodeHighBytes, extraChars));
}

std::string UrlEncode(const std::string &bytes) {
    return PercentEncode(bytes, true);
}

// Unencoded high bytes stay whole UTF-8 sequences, so the result decodes back.
std::wstring PercentEncode(const std::wstring &s, bool encodeHighBytes) {
    // With EncodeHighBytes, each UTF-8 byte of a non-ASCII character is encoded separately, so a
    // two-byte character becomes two "%XX" groups.
    return Utf8ToWide(PercentEncode(WideToUtf8(s), encodeHighBytes));
}

std::wstring PercentEncodeEx(const std::wstring &s, bool encodeHighBytes,
                             const std::string &extraChars) {
    return Utf8ToWide(PercentEncodeEx(WideToUtf8(s), encodeHighBytes, extraChars));
}

std::wstring UrlEncode(const std::wstring &s) {
    return PercentEncode(s, true);
}

// The buffer is filled with NULs up to its capacity; FLength, not the buffer size, marks where the
// text ends.
TMyStringBuilder::TMyStringBuilder(size_t initialCapacity, size_t growBy)
    : FBuffer(initialCapacity, L'\0'), FGrowBy(growBy), FInitialCapacity(initialCapacity) {}

// Growth is rounded up to whole steps. Example: capacity 16, GrowBy 16 and 40 needed gives (24 +
// 15) / 16 = 2 steps, so capacity becomes 48. A GrowBy of 0 grows by exactly the amount needed.
void TMyStringBuilder::Reserve(size_t needed) {
    size_t capacity = FBuffer.size();
    if (needed <= capacity) return;
    size_t step = FGrowBy ? FGrowBy : 1;
    size_t steps = (needed - capacity + step - 1) / step;
    FBuffer.resize(capacity + steps * step);
}

void TMyStringBuilder::Append(const std::wstring &s) {
    Reserve(FLength + s.size());
    // Reserve runs first, so the copy always has room.
    s.copy(FBuffer.data() + FLength, s.size());
    FLength += s.size();
}

void TMyStringBuilder::Append(wchar_t c) {
    Reserve(FLength + 1);
    FBuffer[FLength++] = c;
}

// The capacity drops to the length and FLength is kept, so later appends continue the same text
// and grow the buffer again.
std::wstring TMyStringBuilder::GetText() {
    FBuffer.resize(FLength);
    FBuffer.shrink_to_fit();
    return FBuffer;
}

std::wstring PCharOrDefault(const wchar_t *p, const std::wstring &defaultValue) {
    return p ? std::wstring(p) : defaultValue;
}

std::wstring PadLeft(const std::wstring &s, wchar_t ch, size_t width) {
    if (s.size() >= width) return s;
    return std::wstring(width - s.size(), ch) + s;
}

std::wstring AppendIfNotEmpty(const std::wstring &s, const std::wstring &suffix) {
    return s.empty() ? std::wstring() : s + suffix;
}

std::wstring WrapIfNotEmpty(const std::wstring &prefix, const std::wstring &s,
                            const std::wstring &suffix) {
    return s.empty() ? std::wstring() : prefix + s + suffix;
}

std::wstring JoinNonEmpty(const std::wstring &a, const std::wstring &sep, const std::wstring &b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + sep + b;
}

// Moving S into Token leaves S in an unspecified state, which is why it is cleared. An empty Sep
// never matches, so all of S moves. Example: S "a=b=c" with Sep "=" gives Token "a" and S "b=c".
void ExtractToken(std::wstring &s, const std::wstring &sep, std::wstring &token) {
    size_t p = sep.empty() ? std::wstring::npos : s.find(sep);
    if (p == std::wstring::npos) {
        token = std::move(s);
        s.clear();
        return;
    }
    token = s.substr(0, p);
    s.erase(0, p + sep.size());
}

std::wstring JoinPath(const std::wstring &dir, const std::wstring &name) {
    // Example: "C:" and "x" give "C:x"; "C:\dir" and "x" give "C:\dir\x".
    if (dir.empty() || dir.back() == L'\\' || dir.back() == L':') return dir + name;
    return dir + L'\\' + name;
}

std::wstring ExtractFolder(const std::wstring &path) {
    // Example: "C:\dir\file" gives "C:\dir", "C:\file" gives "C:\", "C:file" gives "C:", and a
    // name with no separator gives an empty text.
    size_t p = path.find_last_of(L"\\:");
    if (p == std::wstring::npos) return {};
    // Drop the separating backslash unless it is the root's ("C:\", "\", "\\").
    if (p > 0 && path[p] == L'\\' && path[p - 1] != L'\\' && path[p - 1] != L':')
        return path.substr(0, p);
    return path.substr(0, p + 1);
}

std::wstring GetFirstLine(const std::wstring &s) {
    // The three-character constructor keeps the NUL, where a plain literal would stop at it. If
    // none of the three occurs, npos makes substr take the whole text.
    return s.substr(0, s.find_first_of(std::wstring(L"\r\n\0", 3)));
}

ptrdiff_t IndexOfPointer(std::span<const void *const> items, const void *item,
                         ptrdiff_t defaultValue) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) return static_cast<ptrdiff_t>(i);
    return defaultValue;
}

std::wstring TrimTrailingBreaks(const std::wstring &s) {
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == L'\r' || s[n - 1] == L'\n'))
        --n;
    return s.substr(0, n);
}

void ReplaceChars(std::wstring &s, const std::wstring &chars, wchar_t newChar) {
    for (wchar_t &c : s)
        if (chars.find(c) != std::wstring::npos) c = newChar;
}

std::wstring BufferToStr(const void *buffer, size_t size) {
    if (!buffer) return {};
    auto p = static_cast<const char *>(buffer);
    // memchr scans at most Size bytes, so the buffer does not need a terminator.
    const void *nul = std::memchr(p, 0, size);
    size_t n = nul ? static_cast<size_t>(static_cast<const char *>(nul) - p) : size;
    return AnsiToWide(std::string(p, n));
}

std::wstring BufferToStrW(const void *buffer, size_t sizeInBytes) {
    if (!buffer) return {};
    // An odd last byte is ignored.
    std::wstring s(sizeInBytes / 2, L'\0');
    std::memcpy(s.data(), buffer, s.size() * sizeof(wchar_t)); // the buffer may be unaligned
    // wcslen cuts at the first NUL; when the buffer has no NUL, the string's own terminator bounds
    // the scan.
    s.resize(std::wcslen(s.c_str()));
    return s;
}

ptrdiff_t FindByte(const void *buffer, uint8_t value, size_t count) {
    // A null buffer gives -1, the same as a miss.
    if (!buffer) return -1;
    const void *hit = std::memchr(buffer, value, count);
    return hit ? static_cast<const uint8_t *>(hit) - static_cast<const uint8_t *>(buffer) : -1;
}

std::wstring ReplicateString(const std::wstring &s, int count) {
    std::wstring out;
    if (count <= 0 || s.empty()) return out;
    out.reserve(s.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out += s;
    return out;
}

// Positions are 1-based and inclusive. Example: "abcdef" with 2 and 4 gives "bcd"; 0 and 99 give
// all six characters; 5 and 3 give an empty text.
std::wstring CopyRange(const std::wstring &s, ptrdiff_t from, ptrdiff_t to) {
    if (from < 1) from = 1;
    auto len = static_cast<ptrdiff_t>(s.size());
    if (to > len) to = len;
    if (to < from) return {};
    return s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
}

std::wstring CopyFrom(const std::wstring &s, ptrdiff_t from) {
    // Example: "abcdef" from 4 gives "def"; a From past the length gives an empty text.
    return CopyRange(s, from, static_cast<ptrdiff_t>(s.size()));
}

// Clamps the same way as CopyRange; an empty or inverted range leaves S unchanged.
void DeleteRange(std::wstring &s, ptrdiff_t from, ptrdiff_t to) {
    if (from < 1) from = 1;
    auto len = static_cast<ptrdiff_t>(s.size());
    if (to > len) to = len;
    if (to < from) return;
    s.erase(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
}

// Runs of delimiters produce no empty items: "a,,b," with "," gives a and b. With empty
// Delimiters, a non-empty text comes back as a single item.
std::vector<std::wstring> SplitToList(const std::wstring &s, const std::wstring &delimiters) {
    std::vector<std::wstring> list;
    size_t i = 0, n = s.size();
    while (i < n) {
        size_t start = s.find_first_not_of(delimiters, i);
        if (start == std::wstring::npos) break;
        size_t end = s.find_first_of(delimiters, start);
        if (end == std::wstring::npos) end = n;
        list.push_back(s.substr(start, end - start));
        i = end;
    }
    return list;
}
