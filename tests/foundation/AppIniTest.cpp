/*
 * Tests TAppIni, the settings store, in its two modes: registry keys under the current user and a
 * UTF-16 INI file. The registry fixture gives each test process its own key, then closes the store
 * and deletes that key tree afterwards. It also writes raw registry values, to check how the store
 * reads data it did not write itself. The tests cover how integers, booleans, date-times,
 * enumerations and multi-line texts are stored, lists of numbered items with a Count, nested
 * sections, and a store without a key. In file mode they cover values kept whole and text outside
 * the ANSI code page.
 */
#include "foundation/AppIni.h"

#include "classlib/Handles.h"
#include "support/TestUtils.h"
#include "support/ListContents.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every test process gets its own key below HKCU\Software\OrvixTests, removed at the end.
class AppIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running in parallel from sharing a key.
        FKey = L"\\OrvixTests\\AppIni" + IntToStr(GetCurrentProcessId());
        Ini.SetAppKey(FKey);
    }
    void TearDown() override {
        Ini.Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
    }
    std::wstring SubKey(const std::wstring &section) const {
        return L"Software" + FKey + L"\\" + section;
    }
    // The raw registry value: its type and data.
    DWORD RawType(const std::wstring &section, const std::wstring &name) const {
        DWORD type = REG_NONE;
        // RRF_RT_ANY accepts every value type. A missing value reports REG_NONE.
        if (RegGetValueW(HKEY_CURRENT_USER, SubKey(section).c_str(), name.c_str(), RRF_RT_ANY,
                         &type, nullptr, nullptr) != ERROR_SUCCESS)
            return REG_NONE;
        return type;
    }
    void PutDword(const std::wstring &section, const std::wstring &name, DWORD v) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, SubKey(section).c_str(), name.c_str(),
                                  REG_DWORD, &v, sizeof v),
                  ERROR_SUCCESS);
    }
    void PutText(const std::wstring &section, const std::wstring &name, const std::wstring &v) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, SubKey(section).c_str(), name.c_str(), REG_SZ,
                                  v.c_str(), static_cast<DWORD>((v.size() + 1) * 2)),
                  ERROR_SUCCESS);
    }
    std::wstring FKey;
    TAppIni Ini;
};

// Texts outside the ANSI code page, with the blanks and quotes that INI values need care for.
const wchar_t *const ForeignTexts[] = {
    L"\u0421\u0435\u0440\u0432\u0435\u0440 \u0432\u0440\u0435\u043C\u0435\u043D\u0438", // Cyrillic
    L"\u038F\u03C1\u03B1 \u03B4\u03B9\u03B1\u03BA\u03BF\u03BC\u03B9\u03C3\u03C4\u03AE", // Greek
    L"\u6642\u523B\u540C\u671F\u30B5\u30FC\u30D0\u30FC",                                // CJK
    L" \"\u00AB\u0451\u043B\u043A\u0430\u00BB\" ",
    L"\U0001F552 \u65E5\u672C, \u0395\u03BB\u03BB\u03AC\u03B4\u03B1",
};

// Count = 2147483647 and three items: the lists hold those three.
void ExpectCountBoundByItems(TAppIni &ini) {
    TStringList read;
    read.Add(L"old");
    // ReadStrings replaces the list, so "old" is gone. ReadTextList with false appends, and it
    // splits the quoted "b c" item read as a list into two lines.
    ini.ReadStrings(L"L", read);
    EXPECT_EQ(LinesOf(read), (std::vector<std::wstring>{L"a", L"b c", L"d"}));
    ini.ReadTextList(L"L", read, false);
    EXPECT_EQ(LinesOf(read),
              (std::vector<std::wstring>{L"a", L"b c", L"d", L"a", L"b\r\nc", L"d"}));
}

} // namespace

TEST_F(AppIniTest, IntegersAndBooleansKeepTheirRegistryTypes) {
    EXPECT_TRUE(Ini.WriteBool(L"Options", L"Flag", true));
    // A boolean is stored as the text 1, not as a DWORD.
    EXPECT_EQ(RawType(L"Options", L"Flag"), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(Ini.ReadString(L"Options", L"Flag", L""), L"1");
    EXPECT_TRUE(Ini.WriteInteger(L"Options", L"Flag", 0)); // existing text stays text
    EXPECT_EQ(RawType(L"Options", L"Flag"), static_cast<DWORD>(REG_SZ));
    // The 0 written as text reads back as false, so ReadBool parses text values.
    EXPECT_FALSE(Ini.ReadBool(L"Options", L"Flag", true));

    EXPECT_TRUE(Ini.WriteInteger(L"Options", L"Port", 123));
    EXPECT_EQ(RawType(L"Options", L"Port"), static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(Ini.ReadInteger(L"Options", L"Port", 0), 123);
    EXPECT_EQ(Ini.ReadString(L"Options", L"Port", L"dflt"), L"dflt"); // wrong type

    // A DWORD written outside the store still reads as a boolean.
    PutDword(L"Options", L"ByHand", 1);
    EXPECT_TRUE(Ini.ReadBool(L"Options", L"ByHand", false));
    struct Case {
        const wchar_t *text;
        int expected;
    } cases[] = {{L"-17", -17}, {L" 42 ", 42},       {L"12x", 99},
                 {L"", 99},     {L"2147483648", 99}, {L"-2147483648", INT_MIN}};
    // Blanks around the number are ignored. Trailing letters, empty text and 2147483648, one past
    // the largest int, all give the default 99, while -2147483648 fits exactly.
    for (const auto &c : cases) {
        PutText(L"Options", L"Text", c.text);
        EXPECT_EQ(Ini.ReadInteger(L"Options", L"Text", 99), c.expected) << c.text;
    }
    EXPECT_EQ(Ini.ReadInteger(L"Options", L"Missing", 7), 7);
}

TEST_F(AppIniTest, DateTimeAsTimeAndDateHalves) {
    // A date-time is split into two integers: Date, a day count in which 693594 is day 0, and
    // Time, milliseconds into the day. For -1.25, the whole part -1 gives 693593 and the fraction
    // 0.25 gives 0.25 x 86400000 = 21600000, as checked below.
    const double values[] = {0.0, 46370.6829340278, -1.25, 2.5, -693593.0};
    for (double v : values) {
        EXPECT_TRUE(Ini.WriteDateTime(L"Options", L"When", v));
        EXPECT_NEAR(Ini.ReadDateTime(L"Options", L"When", 1.0), v, 1e-8) << v;
    }
    Ini.WriteDateTime(L"Options", L"When", -1.25); // 28 Dec 1899, 06:00
    EXPECT_EQ(Ini.ReadInteger(L"Options", L"When.Date", 0), 693593);
    EXPECT_EQ(Ini.ReadInteger(L"Options", L"When.Time", 0), 21600000);

    // A missing half comes from the default; an impossible pair gives the default.
    Ini.WriteInteger(L"Options", L"DateOnly.Date", 693594 + 10);
    // Only the date half is stored here: day 10, plus the time 0.75 taken from the default 3.75,
    // gives 10.75.
    EXPECT_NEAR(Ini.ReadDateTime(L"Options", L"DateOnly", 3.75), 10.75, 1e-9);
    Ini.WriteInteger(L"Options", L"Zero.Date", 0);
    // A Date of 0 cannot be decoded, so the whole default 3.75 comes back rather than a mix of the
    // two.
    EXPECT_EQ(Ini.ReadDateTime(L"Options", L"Zero", 3.75), 3.75);
    Ini.WriteInteger(L"Options", L"Neg.Date", 693600);
    Ini.WriteInteger(L"Options", L"Neg.Time", -1);
    // A negative Time is refused too, even though the Date is valid.
    EXPECT_EQ(Ini.ReadDateTime(L"Options", L"Neg", 3.75), 3.75);
}

TEST_F(AppIniTest, MultiLineTextsAsQuotedLists) {
    struct Case {
        const wchar_t *text, *stored, *readBack;
    } cases[] = {
        {L"a b\r\n\r\nc", L"\"a b\",,c", L"a b\r\n\r\nc"},
        {L"\r\nfirst empty", L",\"first empty\"", L"\r\nfirst empty"},
        {L"\r\n", L"\"\"", L""},
        {L"", L"", L""},
        {L"x\ny\rz\r\n", L"x,y,z", L"x\r\ny\r\nz"},
        {L"say \"hi\"", L"\"say \"\"hi\"\"\"", L"say \"hi\""},
        {L"1,2\r\ntab\there", L"\"1,2\",\"tab\there\"", L"1,2\r\ntab\there"},
        {L"last\r\n\r\n", L"last,", L"last\r\n"},
    };
    // Each text is split at CR, LF or CRLF. Items with blanks, commas, tabs or quotes are quoted,
    // with each quote doubled, and empty items stay empty between commas. A final line break adds
    // no item, so x, y and z need no trailing comma. A lone break is stored as a pair of quotes,
    // one empty item rather than none. Reading joins the items with CRLF, so "last," returns
    // "last" plus one break.
    for (const auto &c : cases) {
        EXPECT_EQ(TextToQuotedList(c.text), c.stored) << c.text;
        EXPECT_TRUE(Ini.WriteText(L"Texts", L"T", c.text));
        // The stored value is the quoted list itself, which ReadString returns unchanged.
        EXPECT_EQ(Ini.ReadString(L"Texts", L"T", L"?"), c.stored);
        EXPECT_EQ(Ini.ReadText(L"Texts", L"T", L"dflt"), c.readBack) << c.text;
    }
    EXPECT_EQ(Ini.ReadText(L"Texts", L"Missing", L"dflt"), L"dflt");
    // Texts written by hand: blanks split unquoted items, an unclosed quote runs to the end.
    Ini.WriteString(L"Texts", L"Hand", L"  two words , \"open");
    // Unquoted items are split at blanks and the blanks are dropped, so the two words become two
    // lines.
    EXPECT_EQ(Ini.ReadText(L"Texts", L"Hand", L""), L"two\r\nwords\r\nopen");
}

TEST_F(AppIniTest, EnumerationsByNameAndOrdinalsInRange) {
    const TEnumInfo units{{L"durSeconds", L"durMinutes", L"durHours"}, 0};
    EXPECT_TRUE(Ini.WriteEnum(L"Options", L"Unit", units, 2));
    EXPECT_EQ(Ini.ReadString(L"Options", L"Unit", L""), L"durHours");
    // An ordinal past the last name is refused: 3, when only 0 to 2 exist.
    EXPECT_FALSE(Ini.WriteEnum(L"Options", L"Unit", units, 3));
    struct Case {
        const wchar_t *stored;
        int expected;
    } cases[] = {{L"durminutes", 1}, {L"DURSECONDS", 0}, {L"durDays", 2}, {L"", 2}, {L"1", 2}};
    for (const auto &c : cases) {
        Ini.WriteString(L"Options", L"Unit", c.stored);
        // Names match without regard to case. An unknown name, empty text or a number all give the
        // default 2.
        EXPECT_EQ(Ini.ReadEnum(L"Options", L"Unit", 2, units), c.expected) << c.stored;
    }
    Ini.WriteOrdinal(L"Options", L"Mode", 7);
    // 7 lies outside the range 0 to 3, so the default 1 comes back. 3 reads back, so the upper
    // bound is included.
    EXPECT_EQ(Ini.ReadOrdinal(L"Options", L"Mode", 1, {0, 3}), 1);
    Ini.WriteOrdinal(L"Options", L"Mode", 3);
    EXPECT_EQ(Ini.ReadOrdinal(L"Options", L"Mode", 1, {0, 3}), 3);
}

TEST_F(AppIniTest, ListsLeaveLongerLeftoversUnread) {
    TStringList five, two, read;
    five.SetText(L"a\nb\nc\nd\ne");
    two.SetText(L"x\ny");
    EXPECT_TRUE(Ini.WriteStrings(L"History.Hosts", five));
    // Writing two items over five rewrites Count but leaves items 2 to 4 in place.
    EXPECT_TRUE(Ini.WriteStrings(L"History.Hosts", two));
    EXPECT_EQ(Ini.ReadString(L"History.Hosts", L"4", L""), L"e");
    read.Add(L"old");
    // ReadStrings clears "old" and stops at the stored Count of 2.
    Ini.ReadStrings(L"History.Hosts", read);
    EXPECT_EQ(LinesOf(read), (std::vector<std::wstring>{L"x", L"y"}));

    TStringList texts;
    texts.Add(L"two\r\nlines");
    texts.Add(L"");
    EXPECT_TRUE(Ini.WriteTextList(L"Colors", texts));
    TStringList got;
    got.Add(L"kept");
    // With false the items are appended after "kept", and the multi-line text and the empty item
    // come back whole.
    Ini.ReadTextList(L"Colors", got, false);
    EXPECT_EQ(LinesOf(got), (std::vector<std::wstring>{L"kept", L"two\r\nlines", L""}));
    // With true the list is cleared first, leaving only the two stored items.
    Ini.ReadTextList(L"Colors", got, true);
    EXPECT_EQ(got.Count(), 2);
}

TEST_F(AppIniTest, ListReadThatFailsLeavesNoHalfList) {
    TStringList five;
    five.SetText(L"a\nb\nc\nd\ne");
    Ini.WriteStrings(L"L", five);
    // Item 2 is now a DWORD, which ReadStrings cannot take as text.
    PutDword(L"L", L"2", 5); // a value of the wrong type stops the read
    TStringList read;
    read.Add(L"old");
    Ini.ReadStrings(L"L", read);
    // The failed read leaves an empty list: "old" is gone, and items 0 and 1 are not returned
    // either.
    EXPECT_EQ(read.Count(), 0);

    Ini.WriteTextList(L"T", five);
    PutDword(L"T", L"3", 5);
    read.SetText(L"p\nq");
    // A failing ReadTextList that appends leaves the list as it was, with none of items 0 to 2
    // added.
    Ini.ReadTextList(L"T", read, false);
    EXPECT_EQ(LinesOf(read), (std::vector<std::wstring>{L"p", L"q"}));
    read.Clear();
    Ini.ReadTextList(L"T", read, false);
    EXPECT_EQ(read.Count(), 0);
}

TEST_F(AppIniTest, StoredCountsReachNoFurtherThanTheItems) {
    // Count claims 2147483647 items, far more than are stored.
    PutDword(L"L", L"Count", 0x7FFFFFFF);
    PutText(L"L", L"0", L"a");
    PutText(L"L", L"1", L"b c");
    PutText(L"L", L"2", L"d");
    PutText(L"L", L"4", L"after a gap"); // the first missing item ends the list
    ExpectCountBoundByItems(Ini);
    // An item that holds the text of code 1 is still an item.
    PutText(L"L", L"3", L"\x01");
    TStringList read;
    Ini.ReadStrings(L"L", read);
    // Item 3 closes the gap, so items 0 to 4 make five.
    EXPECT_EQ(read.Count(), 5);
}

TEST_F(AppIniTest, TextOutsideTheCodePageReadsBack) {
    for (const wchar_t *text : ForeignTexts) {
        // Each text serves as section, name and value, so key paths carry these characters too.
        EXPECT_TRUE(Ini.WriteString(text, text, text));
        EXPECT_EQ(Ini.ReadString(text, text, L""), text);
        EXPECT_TRUE(Ini.WriteText(L"Texts", L"T", text));
        EXPECT_EQ(Ini.ReadText(L"Texts", L"T", L""), text);
    }
}

TEST_F(AppIniTest, NestedSectionsAreSubkeys) {
    // A backslash in a section name opens a subkey, so Balloons exists only under Options.
    Ini.WriteBool(L"Options\\Balloons", L"Enabled", false);
    Ini.WriteString(L"Options", L"Last language", L"Default");
    EXPECT_TRUE(Ini.SectionExists(L"Options"));
    EXPECT_TRUE(Ini.SectionExists(L"Options\\Balloons"));
    EXPECT_FALSE(Ini.SectionExists(L"Balloons"));
    EXPECT_EQ(RawType(L"Options\\Balloons", L"Enabled"), static_cast<DWORD>(REG_SZ));
    EXPECT_TRUE(Ini.ValueExists(L"Options", L"Last language"));
    Ini.DeleteKey(L"Options", L"Last language");
    EXPECT_FALSE(Ini.ValueExists(L"Options", L"Last language"));
    Ini.DeleteKey(L"Options", L"Last language"); // absent: nothing happens
    // Erasing a section removes its subkeys with it, and later reads return their defaults.
    Ini.EraseSection(L"Options");
    EXPECT_FALSE(Ini.SectionExists(L"Options\\Balloons"));
    EXPECT_FALSE(Ini.SectionExists(L"Options"));
    EXPECT_TRUE(Ini.ReadBool(L"Options\\Balloons", L"Enabled", true));
}

TEST_F(AppIniTest, UnopenableStoreGivesDefaultsAndTriesAgain) {
    TAppIni none;
    // Without an app key the path is only \Software and nothing opens: reads give defaults, writes
    // return false, and the list read ends with an empty list.
    EXPECT_EQ(none.RegistryPath(), L"\\Software");
    EXPECT_FALSE(none.HasAppKey());
    EXPECT_EQ(none.ReadString(L"S", L"I", L"dflt"), L"dflt");
    EXPECT_EQ(none.ReadInteger(L"S", L"I", 5), 5);
    EXPECT_FALSE(none.WriteString(L"S", L"I", L"v"));
    EXPECT_FALSE(none.ValueExists(L"S", L"I"));
    TStringList list;
    list.Add(L"x");
    none.ReadTextList(L"S", list, false);
    EXPECT_EQ(list.Count(), 0);

    none.SetAppKey(FKey); // the next operation opens
    EXPECT_TRUE(none.HasAppKey());
    EXPECT_EQ(none.RegistryPath(), L"\\Software" + FKey);
    EXPECT_TRUE(none.WriteString(L"S", L"I", L"v"));
    EXPECT_EQ(Ini.ReadString(L"S", L"I", L""), L"v");

    // The program's own store is keyed but not opened until used.
    EXPECT_EQ(AppIni->RegistryPath(), L"\\Software\\Pelmora Software\\Orvix");
}

// In file mode, values come back exactly as written: quotes at either end, padding blanks, commas
// and the empty text are kept.
TEST(AppIniFile, IniModeKeepsValuesWhole) {
    TTempDir dir;
    TAppIni ini;
    ini.SetFileName(dir.File(L"settings.ini"));
    const wchar_t *values[] = {L"\"quoted\"", L"'single'", L"  padded  ",
                               L"\"a b\",,c", L"",         L"\""};
    for (const wchar_t *v : values) {
        EXPECT_TRUE(ini.WriteString(L"Options", L"V", v));
        EXPECT_EQ(ini.ReadString(L"Options", L"V", L"dflt"), v);
    }
    // A value holding line breaks is refused, so it cannot start a new section in the file.
    EXPECT_FALSE(ini.WriteString(L"Options", L"Inject", L"x\r\n[Other]\r\nKey=1"));
    EXPECT_FALSE(ini.SectionExists(L"Other"));
    // A value of 65535 characters round-trips whole.
    std::wstring big(65535, L'x');
    EXPECT_TRUE(ini.WriteString(L"Options", L"Big", big));
    EXPECT_EQ(ini.ReadString(L"Options", L"Big", L""), big);

    ini.WriteInteger(L"Options", L"Port", 13);
    ini.WriteText(L"Options", L"Lines", L"a b\r\nc");
    ini.Close();
    const std::string bytes = ReadFileBytes(dir.File(L"settings.ini"));
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE"); // UTF-16 LE from the first write on
    // The two-byte order mark is skipped and the rest is copied as UTF-16 code units.
    std::wstring content((bytes.size() - 2) / 2, L'\0');
    std::memcpy(content.data(), bytes.data() + 2, content.size() * 2);
    EXPECT_NE(content.find(L"Port=13"), std::wstring::npos);
    EXPECT_EQ(ini.ReadInteger(L"Options", L"Port", 0), 13);
    EXPECT_EQ(ini.ReadText(L"Options", L"Lines", L""), L"a b\r\nc");
    // Value names match without regard to case.
    EXPECT_TRUE(ini.ValueExists(L"Options", L"port"));
    ini.DeleteKey(L"Options", L"Port");
    EXPECT_FALSE(ini.ValueExists(L"Options", L"Port"));
    ini.EraseSection(L"Options");
    EXPECT_FALSE(ini.SectionExists(L"Options"));
}

TEST(AppIniFile, IniModeKeepsTextOutsideTheCodePage) {
    TTempDir dir;
    const std::wstring file = dir.File(L"settings.ini");
    {
        // This store is destroyed at the end of the block, so the next store reads only what
        // reached the file.
        TAppIni ini;
        ini.SetFileName(file);
        for (const wchar_t *text : ForeignTexts) {
            EXPECT_TRUE(ini.WriteString(text, text, text));
            EXPECT_EQ(ini.ReadString(text, text, L""), text);
            EXPECT_TRUE(ini.WriteText(L"Texts", text, text));
        }
    }
    TAppIni again; // reads what reached the file
    again.SetFileName(file);
    for (const wchar_t *text : ForeignTexts) {
        EXPECT_EQ(again.ReadString(text, text, L""), text);
        EXPECT_EQ(again.ReadText(L"Texts", text, L""), text);
    }

    // A file in the ANSI code page made elsewhere cannot keep such text: the write fails.
    const std::wstring ansi = dir.File(L"ansi.ini");
    // This file has no byte order mark and holds a byte of the ANSI code page.
    WriteFileBytes(ansi, "[Options]\r\nName=Z\xFCrich\r\n");
    TAppIni old;
    old.SetFileName(ansi);
    // Text outside the code page cannot be stored in this file, so the write fails and the old
    // value stays.
    EXPECT_FALSE(old.WriteString(L"Options", L"Name", ForeignTexts[0]));
    EXPECT_EQ(old.ReadString(L"Options", L"Name", L""), L"Z\u00FCrich");
    // Text the code page can hold is still written and read back.
    EXPECT_TRUE(old.WriteString(L"Options", L"Port", L"\u00E9t\u00E9"));
    EXPECT_EQ(old.ReadString(L"Options", L"Port", L""), L"\u00E9t\u00E9");
}

TEST(AppIniFile, IniStoredCountsReachNoFurtherThanTheItems) {
    TTempDir dir;
    const std::wstring file = dir.File(L"settings.ini");
    // The same data as the registry test, in INI form: a huge Count, the quoted "b c" and a gap
    // before item 4.
    WriteFileBytes(file, "[L]\r\nCount=2147483647\r\n0=a\r\n1=\"b c\"\r\n2=d\r\n4=after a gap\r\n");
    TAppIni ini;
    ini.SetFileName(file);
    ExpectCountBoundByItems(ini);
}
