/*
 * Table-driven checks of the StrUtilsEx string helpers. They cover integer parsing with options,
 * percent-style templates, splitting quoted lists into CRLF lines, stripping markup, percent
 * encoding in narrow and wide forms, a growing string builder, path and line helpers, 1-based text
 * ranges and byte buffers. Several inputs use the s suffix so embedded NUL characters reach the
 * helpers: QuotedListToLines, PercentEncode and GetFirstLine stop at the first NUL, while
 * StripMarkup keeps it.
 */
#include "foundation/StrUtilsEx.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace std::string_literals;

TEST(StrUtilsEx, ParseLeadingInt) {
    // The options are bit flags combined per row. With none set, leading blanks, a sign or a hex
    // prefix make the text fail and return the default.
    constexpr unsigned Blanks = pliSkipBlanks, Sign = pliAllowSign, Hex = pliAllowHex;
    constexpr int Def = 99;
    struct Case {
        std::wstring s;
        unsigned options;
        int expected;
    } cases[] = {
        {L"  42abc", Blanks, 42},
        {L"  42abc", 0, Def},
        {L"42", 0, 42},
        {L"$1F", Hex, 31},
        {L"$1F", 0, Def},
        {L"x1fz", Hex, 31},
        {L"0x10", Hex, 16},
        {L"0X10", 0, Def},
        {L"0x", Hex, Def},
        {L"-5", 0, Def},
        {L"-5", Sign, -5},
        {L"+7 days", Sign, 7},
        {L"-", Sign, Def},
        {L"   ", Blanks, Def},
        {L"", 0, Def},
        {L"2147483647", 0, 2147483647},
        {L"2147483648", 0, Def},
        {L"-2147483648", Sign, INT_MIN},
        {L"-2147483649", Sign, Def},
        {L"$FFFFFFFF", Hex, -1},
        {L"$100000000", Hex, Def},
        {L"99999999999999999999999", 0, Def},
        {L"12\n34", 0, 12},
    };
    // Only a leading number is read, and anything after it is ignored. Hex accepts the $, x and 0x
    // prefixes. A sign or prefix with no digits, and any value outside the 32-bit range, give the
    // default. The exception is hex up to $FFFFFFFF, which wraps to -1.
    for (const auto &c : cases)
        EXPECT_EQ(ParseLeadingInt(c.s, Def, c.options), c.expected) << c.s << " / " << c.options;
}

TEST(StrUtilsEx, TemplateSubstitution) {
    // %s and %S take the value, %% becomes one percent sign, and other codes and a trailing % stay
    // as they are. So %s%%%d with A gives A, then %, then %d.
    EXPECT_EQ(SubstituteS(L"%s%%%d", L"A"), L"A%%d");
    EXPECT_EQ(SubstituteS(L"[%S] 100%", L"x"), L"[x] 100%");
    const std::vector<std::wstring> ab = {L"A", L"B"}, none;
    // When there are more %s codes than values, the last value is repeated; an empty list gives
    // empty text.
    EXPECT_EQ(SubstituteSList(L"%s-%s-%s", ab), L"A-B-B");
    EXPECT_EQ(SubstituteSList(L"%S %% %d %", ab), L"A % %d %");
    EXPECT_EQ(SubstituteSList(L"<%s>", none), L"<>");

    const std::vector<std::wstring> values = {L"host", L"port"};
    struct Case {
        const wchar_t *templ;
        bool drop;
        const wchar_t *expected;
    } cases[] = {
        {L"%h:%P", false, L"host:port"},
        {L"%h %q %", false, L"host %q %"},
        {L"%h %q %", true, L"host  %"},
        {L"%%h", true, L"%h"},
        {L"%z", false, L""}, // a code without a value
    };
    // The code letter is looked up in HPZ without regard to case and picks the value at the same
    // index, so h gives host and P gives port. An unknown code is kept, or removed when drop is
    // set. %% gives one sign, and Z has no third value, so it expands to nothing.
    for (const auto &c : cases)
        EXPECT_EQ(ExpandPercentCodes(c.templ, L'%', L"HPZ", c.drop, values), c.expected) << c.templ;
}

TEST(StrUtilsEx, QuotedListToLines) {
    struct Case {
        std::wstring s, expected;
    } cases[] = {
        {L"a, b,", L"a\r\nb\r\n"},
        {L"  one ,\t\"two, three\" , \"say \"\"hi\"\"\"", L"one\r\ntwo, three\r\nsay \"hi\""},
        {L"a,,b", L"a\r\n\r\nb"},
        {L"\"open, never closed", L"open, never closed"},
        {L"a b", L"a\r\nb"},
        {L"", L""},
        {L" \r\n ", L""},
        {L"a,\0b,c"s, L"a\r\n"},
        {L"\0\0"s, L""},
        {L"x\x01,y", L"x\r\ny"},
    };
    // Items are split at commas or blanks and trimmed, and control characters count as blanks.
    // Quotes protect separators, and a doubled quote inside stands for one quote. An unclosed
    // quote runs to the end. Every item becomes a CRLF line, so a trailing comma adds an empty
    // last line.
    for (const auto &c : cases)
        EXPECT_EQ(QuotedListToLines(c.s), c.expected) << c.s;
    // The separator and quote characters can be chosen, here a semicolon and an apostrophe.
    EXPECT_EQ(QuotedListToLines(L"'a;b';c", L';', L'\''), L"a;b\r\nc");
}

TEST(StrUtilsEx, StripMarkup) {
    struct Case {
        std::wstring s;
        bool compress, drop;
        std::wstring expected;
    } cases[] = {
        {L"{\\b bold} text", false, false, L" bold text"},
        {L"{\\i\titalic}", false, false, L"\titalic"},
        {L"{\\b", false, false, L""},
        {L"a  {x}  b", true, false, L"a x b"},
        {L"a  {x}  b", false, false, L"a  x  b"},
        {L"line1\r\nline2", false, true, L"line1line2"},
        {L"line1\r\nline2", false, false, L"line1\r\nline2"},
        {L"a\0b}"s, false, false, L"a\0b"s},
    };
    // Braces are removed, and so is a backslash word inside them, but the blank or tab after it is
    // kept. The unclosed {\b leaves nothing. compress folds runs of spaces into one, and drop
    // removes line breaks.
    for (const auto &c : cases)
        EXPECT_EQ(StripMarkup(c.s, c.compress, c.drop), c.expected) << c.s;
}

TEST(StrUtilsEx, PercentEncoding) {
    const std::string text = "a b/\xE9";
    // With the flag set, bytes from 0x80 up are encoded as well. The space is encoded either way,
    // and the slash is left alone.
    EXPECT_EQ(PercentEncode(text, true), "a%20b/%E9");
    EXPECT_EQ(PercentEncode(text, false), "a%20b/\xE9");
    EXPECT_EQ(UrlEncode(text), "a%20b/%E9");
    // Punctuation outside the allowed set and DEL are encoded with upper-case hex, while backtick,
    // underscore, hyphen and dot pass through.
    EXPECT_EQ(PercentEncode("\"#%'<>[\\]^{|}~\x7F`_-.", true),
              "%22%23%25%27%3C%3E%5B%5C%5D%5E%7B%7C%7D%7E%7F`_-.");
    // Encoding stops at the embedded NUL.
    EXPECT_EQ(PercentEncode("x\ty\0z"s, true), "x%09y");
    // Slash and ampersand are added to the characters to encode, while ? stays literal.
    EXPECT_EQ(PercentEncodeEx("a/b?c&d", true, "/&"), "a%2Fb?c%26d");
    // The default tables are not changed by a call with extra characters.
    EXPECT_EQ(PercentEncode("a/b", true), "a/b");

    // Wide text is encoded as UTF-8 bytes: e-acute becomes two bytes and the euro sign three. With
    // the flag off, those characters are left as they are.
    EXPECT_EQ(PercentEncode(L"caf\u00e9 \u20ac", true), L"caf%C3%A9%20%E2%82%AC");
    EXPECT_EQ(PercentEncode(L"caf\u00e9 \u20ac", false), L"caf\u00e9%20\u20ac");
    EXPECT_EQ(PercentEncodeEx(L"a@b", false, "@"), L"a%40b");
}

TEST(StrUtilsEx, StringBuilderGrowsInSteps) {
    struct Case {
        size_t initial, growBy;
        std::vector<size_t> appends, capacities;
    } cases[] = {
        {4, 3, {2, 2, 1, 7}, {4, 4, 7, 13}},
        {0, 0, {3, 1}, {3, 4}},
        {10, 100, {10, 1}, {10, 110}},
    };
    // When an append does not fit, capacity grows in steps of growBy until it does, or to the
    // exact length when growBy is 0. In the first row, length 12 needs two steps, from 7 to 10 to
    // 13. GetText then trims the capacity to the length.
    for (const auto &c : cases) {
        TMyStringBuilder b(c.initial, c.growBy);
        std::wstring expected;
        for (size_t i = 0; i < c.appends.size(); ++i) {
            std::wstring chunk(c.appends[i], static_cast<wchar_t>(L'a' + i));
            b.Append(chunk);
            expected += chunk;
            EXPECT_EQ(b.Capacity(), c.capacities[i]) << c.initial << "/" << c.growBy << " #" << i;
            EXPECT_EQ(b.Length(), expected.size());
        }
        EXPECT_EQ(b.GetText(), expected);
        EXPECT_EQ(b.Capacity(), expected.size());
    }
}

TEST(StrUtilsEx, PathsAndLines) {
    struct Join {
        const wchar_t *dir, *name, *expected;
    } joins[] = {{L"C:", L"x", L"C:x"},
                 {L"", L"x", L"x"},
                 {L"C:\\", L"x", L"C:\\x"},
                 {L"C:\\dir", L"x", L"C:\\dir\\x"},
                 {L"\\\\srv\\share", L"x", L"\\\\srv\\share\\x"}};
    // A backslash is added only when the directory does not already end in one and is not a bare
    // drive, so C: and x give the drive-relative C:x.
    for (const auto &j : joins)
        EXPECT_EQ(JoinPath(j.dir, j.name), j.expected) << j.dir;

    struct Folder {
        const wchar_t *path, *folder;
    } folders[] = {{L"C:\\dir\\file.txt", L"C:\\dir"},
                   {L"C:\\file.txt", L"C:\\"},
                   {L"C:file.txt", L"C:"},
                   {L"\\file", L"\\"},
                   {L"\\\\srv\\share\\file", L"\\\\srv\\share"},
                   {L"dir\\", L"dir"},
                   {L"file.txt", L""}};
    for (const auto &f : folders)
        EXPECT_EQ(ExtractFolder(f.path), f.folder) << f.path;

    EXPECT_EQ(GetFirstLine(L"one\r\ntwo"), L"one");
    EXPECT_EQ(GetFirstLine(L"one\ntwo"), L"one");
    EXPECT_EQ(GetFirstLine(L"one\0two"s), L"one");
    EXPECT_EQ(GetFirstLine(L"single"), L"single");
    // All trailing CR and LF characters are removed, in any order, while breaks inside the text
    // stay.
    EXPECT_EQ(TrimTrailingBreaks(L"a\r\nb\r\n\n\r"), L"a\r\nb");
    EXPECT_EQ(TrimTrailingBreaks(L"\r\n"), L"");
}

TEST(StrUtilsEx, RangesOfText) {
    struct Case {
        ptrdiff_t from, to;
        const wchar_t *copied, *leftAfterDelete;
    } cases[] = {
        {0, 2, L"ab", L"cdef"},  {-5, 1, L"a", L"bcdef"}, {2, 4, L"bcd", L"aef"},
        {5, 99, L"ef", L"abcd"}, {4, 3, L"", L"abcdef"},  {7, 9, L"", L"abcdef"},
        {1, 6, L"abcdef", L""},
    };
    // Positions are 1-based and inclusive. A start below 1 counts as 1, an end past the text stops
    // at the last character, and a start beyond the end or after the end gives nothing. For
    // example, 2 to 4 of abcdef copies bcd, and deleting that range leaves aef.
    for (const auto &c : cases) {
        EXPECT_EQ(CopyRange(L"abcdef", c.from, c.to), c.copied) << c.from << ".." << c.to;
        std::wstring s = L"abcdef";
        DeleteRange(s, c.from, c.to);
        EXPECT_EQ(s, c.leftAfterDelete) << c.from << ".." << c.to;
    }
    // CopyFrom counts from 1 as well and treats 0 as 1.
    EXPECT_EQ(CopyFrom(L"abcdef", 3), L"cdef");
    EXPECT_EQ(CopyFrom(L"abcdef", 0), L"abcdef");
    EXPECT_EQ(CopyFrom(L"abcdef", 7), L"");

    using List = std::vector<std::wstring>;
    // Any character of the delimiter set splits the text, and empty pieces are dropped.
    EXPECT_EQ(SplitToList(L";a;;b c;", L"; "), (List{L"a", L"b", L"c"}));
    EXPECT_EQ(SplitToList(L";;", L";"), List{});
    EXPECT_EQ(SplitToList(L"abc", L","), List{L"abc"});

    std::wstring s = L"key=value=more", token;
    // The text before the delimiter becomes the token, and the source keeps what follows. When the
    // delimiter is absent, all of the text becomes the token and the source is left empty.
    ExtractToken(s, L"=", token);
    EXPECT_EQ(token, L"key");
    EXPECT_EQ(s, L"value=more");
    ExtractToken(s, L"::", token);
    EXPECT_EQ(token, L"value=more");
    EXPECT_EQ(s, L"");
}

TEST(StrUtilsEx, SmallTextHelpers) {
    // Only a null pointer gives the default; an empty string is returned as empty.
    EXPECT_EQ(PCharOrDefault(nullptr, L"def"), L"def");
    EXPECT_EQ(PCharOrDefault(L"", L"def"), L"");
    EXPECT_EQ(PadLeft(L"7", L'0', 3), L"007");
    EXPECT_EQ(PadLeft(L"1234", L'0', 3), L"1234");
    EXPECT_EQ(AppendIfNotEmpty(L"a", L": "), L"a: ");
    EXPECT_EQ(AppendIfNotEmpty(L"", L": "), L"");
    EXPECT_EQ(WrapIfNotEmpty(L"(", L"x", L")"), L"(x)");
    EXPECT_EQ(WrapIfNotEmpty(L"(", L"", L")"), L"");
    EXPECT_EQ(JoinNonEmpty(L"a", L", ", L"b"), L"a, b");
    EXPECT_EQ(JoinNonEmpty(L"", L", ", L"b"), L"b");
    EXPECT_EQ(JoinNonEmpty(L"a", L", ", L""), L"a");
    EXPECT_EQ(ReplicateString(L"ab", 3), L"ababab");
    // A negative count gives empty text.
    EXPECT_EQ(ReplicateString(L"ab", -1), L"");
    std::wstring s = L"a/b\\c:d";
    ReplaceChars(s, L"/\\:", L'_');
    EXPECT_EQ(s, L"a_b_c_d");

    int x, y, z;
    const void *items[] = {&x, &y};
    EXPECT_EQ(IndexOfPointer(items, &y, -1), 1);
    EXPECT_EQ(IndexOfPointer(items, &z, -1), -1);

    struct Listener {
        void A(TObject *) {}
        void B(TObject *) {}
    } one, two;
    // Two method handles are the same only when both the object and the member function match.
    EXPECT_TRUE(SameMethod(TNotifyEvent(&one, &Listener::A), TNotifyEvent(&one, &Listener::A)));
    EXPECT_FALSE(SameMethod(TNotifyEvent(&one, &Listener::A), TNotifyEvent(&one, &Listener::B)));
    EXPECT_FALSE(SameMethod(TNotifyEvent(&one, &Listener::A), TNotifyEvent(&two, &Listener::A)));
}

TEST(StrUtilsEx, Buffers) {
    const char bytes[] = {'a', 'b', 0, 'c', 'd'};
    // Conversion stops at the first zero byte or at the given length, whichever comes first.
    EXPECT_EQ(BufferToStr(bytes, sizeof(bytes)), L"ab");
    EXPECT_EQ(BufferToStr(bytes + 3, 2), L"cd");
    const wchar_t wide[] = {L'h', L'i', 0, L'x'};
    EXPECT_EQ(BufferToStrW(wide, sizeof(wide)), L"hi");
    EXPECT_EQ(BufferToStrW(wide, 3), L"h"); // an odd byte is ignored
    // Sizes are in bytes: with 2-byte wide characters, 3 bytes hold one character and an offset of
    // 6 reaches x.
    EXPECT_EQ(BufferToStrW(reinterpret_cast<const char *>(wide) + 6, 2), L"x");
    // The result is a 0-based index, or -1 when the byte is absent. Only the given number of bytes
    // is searched, and a zero byte can be found too.
    EXPECT_EQ(FindByte(bytes, 'c', sizeof(bytes)), 3);
    EXPECT_EQ(FindByte(bytes, 'c', 3), -1);
    EXPECT_EQ(FindByte(bytes, 0, sizeof(bytes)), 2);
}
