/*
 * Tests reading a program's version resource block: named string values, the chosen translation,
 * and empty results for files that have no block. It also covers the running program's own block
 * through the app-level getters, and the pure helpers behind them. Those helpers pick a
 * translation, place a version decoration, take a build number and cut a year range out of a
 * notice.
 */
#include "foundation/VerInfo.h"

#include "support/TestUtils.h"

#include <gmock/gmock.h>

TEST(VerInfo, ReadsTheVersionBlockOfAnotherProgram) {
    TVerInfo info(BuildPath("tests/programs/dumpconst.exe"));
    ASSERT_TRUE(info.HasVersionInfo());
    // The translation is eight hex digits: the language word first, then the code page word.
    EXPECT_EQ(info.Translation(), L"040904B0");
    EXPECT_EQ(info.GetValue(L"ProductName"), L"Orvix Probe");
    EXPECT_EQ(info.GetValue(L"CompanyName"), L"Pelmora Software");
    EXPECT_EQ(info.GetValue(L"OriginalFilename"), L"dumpconst.exe");
    EXPECT_EQ(info.GetValue(L"LegalCopyright"), L"Copyright \u00A9 2026 Pelmora Software");
    // A name that is absent and a name whose value is not set both come back as an empty string,
    // so callers cannot tell them apart.
    EXPECT_EQ(info.GetValue(L"NoSuchValue"), L"");
    EXPECT_EQ(info.GetValue(L"Comments"), L"");
}

TEST(VerInfo, FilesWithoutBlockGiveEmptyValues) {
    TTempDir dir;
    WriteFileBytes(dir.File(L"plain.txt"), "no resources");
    TVerInfo none(dir.File(L"plain.txt"));
    EXPECT_FALSE(none.HasVersionInfo());
    EXPECT_EQ(none.Translation(), L"");
    EXPECT_EQ(none.GetValue(L"ProductName"), L"");
    // An empty path gives empty values instead of throwing.
    EXPECT_EQ(TVerInfo(L"").GetValue(L"ProductName"), L"");
}

TEST(VerInfo, TheRunningProgramsOwnBlock) {
    // The build text joins the product version and the build number with " Build ".
    EXPECT_EQ(GetAppProductName(), L"Orvix Tests");
    EXPECT_EQ(GetAppProductVersion(), L"Beta 1.0");
    EXPECT_EQ(GetAppBuildNumber(), L"0");
    EXPECT_EQ(GetAppVersionBuildText(), L"Beta 1.0 Build 0");
    EXPECT_EQ(GetAppYearRange(), L"2026");
}

// The cases show the rule: the user's language wins wherever it appears in the table, otherwise
// the first entry is used. An empty table gives an empty string.
TEST(VerInfo, TranslationPrefersTheUserLanguageAfterTheFirstEntry) {
    const DWORD en = MAKELONG(0x0409, 0x04E4), de = MAKELONG(0x0407, 0x04E4);
    struct {
        std::vector<DWORD> table;
        LANGID user;
        const wchar_t *translation;
    } cases[] = {
        {{en}, 0x0407, L"040904E4"},         {{de, en}, 0x0407, L"040704E4"},
        {{de, en}, 0x0409, L"040904E4"},     {{de, en}, 0x040C, L"040704E4"},
        {{en, de, en}, 0x0409, L"040904E4"}, {{}, 0x0409, L""},
    };
    for (auto &c : cases)
        EXPECT_EQ(ChooseTranslation(c.table, c.user), c.translation) << c.user;
}

TEST(VerInfo, VersionTextsBuildNumbersAndYearRanges) {
    // The literal is split because a hex escape takes every hex digit after it, so "\x01Beta"
    // would read as one character 0x1BE followed by "ta". A leading \x01 puts the decoration
    // before the version.
    EXPECT_EQ(DecorateProductVersion(L"1.2", L"\x01"
                                             L"Beta"),
              L"Beta 1.2");
    EXPECT_EQ(DecorateProductVersion(L"1.2", L"Beta"), L"1.2 Beta");
    EXPECT_EQ(DecorateProductVersion(L"1.2", L""), L"1.2");
    struct {
        const wchar_t *in, *out;
    } builds[] = {{L"4.5.0.123", L"123"}, {L"4.5.0", L""}, {L"", L""}, {L"1.2.3.4.5", L"4.5"}};
    for (auto &c : builds)
        EXPECT_EQ(BuildNumberOf(c.in), c.out) << c.in;
    struct {
        const wchar_t *in, *out;
    } years[] = {{L"Copyright (C) 1999-2004 Maker", L"1999-2004"},
                 {L"No digits", L""},
                 {L"\u00A9 2026, all rights", L"2026"},
                 {L"v-12-x", L"12-"}};
    for (auto &c : years)
        EXPECT_EQ(ExtractYearRange(c.in), c.out) << c.in;
}
