/*
 * Tests the text layer under the program's translations. TFastIniFile is filled with SetText,
 * queried or edited, and rendered back with GetText; the tests pin down how it trims keys, ignores
 * repeats and comments, and sorts what it writes. CommaListToLines and LinesToCommaList must
 * round-trip any list of lines. TLanguageFile reads <language>.lng files from a folder, follows a
 * chain of template languages, decodes UTF-8 or ANSI, and refuses files above MaxLanguageFileSize.
 * The rest covers splitting "Section.Key=Text" constants, the fallback to built-in texts, and
 * finding command-line switches.
 */
#include "foundation/FileUtils.h"
#include "foundation/LanguageConsts.h"
#include "foundation/LanguageFile.h"

#include "support/TestUtils.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

// Language files of a test live in a temp folder; the cache is emptied around each test.
class LanguageFileTest : public testing::Test {
protected:
    // Clearing before and after keeps a file cached by one test from answering for a same-named
    // file in another test's folder; "English" is written by two tests here.
    void SetUp() override { ClearLanguageFileCache(); }
    void TearDown() override { ClearLanguageFileCache(); }
    // Writes the bytes exactly as given to <language>.lng, so a test controls the encoding: a BOM,
    // raw ANSI bytes, or a size to the byte.
    void Lang(const std::wstring &language, const std::string &text) {
        WriteFileBytes(Dir.File(language + L".lng"), text);
    }
    TTempDir Dir;
};

// Mixes CRLF, LF and lone CR endings and puts a key before any section. It also has a repeated key
// in other case, a key with a leading blank, a line without "=", a header with a trailing blank, a
// repeated section in other case, and a section with no keys.
const char *const Sample = "key=before any section\r\n"
                           "[Main]\r\n"
                           "Caption = First \r\n"
                           "caption=Second\n"
                           "; comment\r"
                           " ;not a comment\r\n"
                           "NoValue \r\n"
                           "\r\n"
                           "[Trailing] \r\n"
                           "[main]\r\n"
                           "Late=ignored block\r\n"
                           "[Other]\r\n"
                           "Zeta=z\r\n"
                           "alpha=a\r\n"
                           "[Empty]\r\n";

} // namespace

TEST(FastIniFile, ParsesSectionsCommentsAndFirstOccurrences) {
    // An empty file name: the text comes only from SetText.
    TFastIniFile ini(L"");
    ini.SetText(Utf8ToWide(Sample));
    struct {
        const wchar_t *section, *key, *value;
    } cases[] = {
        {L"Main", L"Caption", L"First"},
        {L"MAIN", L"CAPTION", L"First"},   // case ignored, first wins
        {L"Main", L";not a comment", L""}, // comments only in column one
        {L"Main", L"NoValue", L""},        // no "=": the key is trimmed all the same
        {L"Main", L"[Trailing]", L""},     // a header with a trailing blank is a key
        {L"Main", L"Late", L"<none>"},     // a repeated section is ignored
        {L"Main", L"; comment", L"<none>"},
        {L"", L"key", L"<none>"}, // before the first section
        {L"Other", L"alpha", L"a"},
    };
    // The section and key are streamed into the failure message so the failing case can be told
    // apart.
    for (auto &c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, L"<none>"), c.value)
            << c.section << L"/" << c.key;
    std::vector<std::wstring> keys;
    // Keys come in file order and only once each: "caption" after "Caption" is dropped, and "Late"
    // is missing because the second [main] block is skipped.
    ini.ReadSection(L"Main", keys);
    EXPECT_THAT(keys, ElementsAre(L"Caption", L";not a comment", L"NoValue", L"[Trailing]"));
    ini.ReadSectionValues(L"Main", keys);
    // The five entries are Caption twice, ";not a comment", NoValue and "[Trailing]".
    EXPECT_EQ(keys.size(), 5u); // the duplicate is kept in the value list
    // A section with no keys still exists.
    EXPECT_TRUE(ini.SectionExists(L"Empty"));
}

TEST(FastIniFile, WritesBackSortedWithoutCommentsOrDuplicates) {
    TFastIniFile ini(L"");
    ini.SetText(Utf8ToWide(Sample));
    // The existing first value wins over the write, so the text below still shows "First".
    ini.WriteString(L"Main", L"Caption", L"Third"); // first value stays
    ini.WriteString(L"New", L"b", L"2");
    ini.DeleteKey(L"Other", L"Zeta");
    ini.DeleteKey(L"Other", L"alpha"); // section left empty goes
    // Sections and keys come out sorted, and the blank in " ;" and " [" sorts before letters. The
    // comment and the second "caption" are gone, and [Other] is dropped once DeleteKey has emptied
    // it. [Empty] has no keys and is not printed, yet ReadSections below still lists it.
    EXPECT_EQ(ini.GetText(), L"[Main]\r\n"
                             L" ;not a comment=\r\n" // a blank keeps it from being a comment
                             L"Caption=First\r\n"
                             L"NoValue=\r\n"
                             L" [Trailing]=\r\n"
                             L"[New]\r\n"
                             L"b=2\r\n");
    std::vector<std::wstring> sections;
    ini.ReadSections(sections);
    EXPECT_THAT(sections, ElementsAre(L"Empty", L"Main", L"New"));
    // "2" parses, while "First" is no number, so the next line gets the default 7.
    EXPECT_EQ(ini.ReadInteger(L"New", L"b", 7), 2);
    EXPECT_EQ(ini.ReadInteger(L"Main", L"Caption", 7), 7);
}

TEST(FastIniFile, KeysStayTheSameThroughWriteBack) {
    TFastIniFile ini(L"");
    // Trimming removes blanks, tabs and control characters such as \x01 from both ends of a key. "
    // ;semicolon" and "[Header] " become keys, not a comment or a header, and a line of only
    // blanks gives the empty key "", unlike a truly empty line.
    ini.SetText(L"[S]\r\n"
                L"  Blanks  \r\n"
                L"\tTab\x01\r\n"
                L" ;semicolon\r\n"
                L" ; spaced = v\r\n"
                L"[Header] \r\n"
                L" [x]=]\r\n"
                L"   \r\n"
                L"Plain = v \r\n");
    // The written key is trimmed to "Written" as well.
    ini.WriteString(L"S", L" Written\t", L"w");
    std::vector<std::wstring> keys, keysAgain;
    ini.ReadSection(L"S", keys);
    EXPECT_THAT(keys, ElementsAre(L"Blanks", L"Tab", L";semicolon", L"; spaced", L"[Header]",
                                  L"[x]", L"", L"Plain", L"Written"));
    // Parsing GetText again must give the same keys and values; the order is compared loosely
    // because GetText sorts.
    TFastIniFile again(L"");
    again.SetText(ini.GetText());
    again.ReadSection(L"S", keysAgain);
    EXPECT_THAT(keysAgain, testing::UnorderedElementsAreArray(keys)) << ini.GetText();
    for (const auto &key : keys)
        EXPECT_EQ(again.ReadString(L"S", key, L"<none>"), ini.ReadString(L"S", key, L"<none>"))
            << key;
    // The rendered text is a fixed point: writing, reading and writing again gives the same
    // characters.
    EXPECT_EQ(again.GetText(), ini.GetText());
    EXPECT_EQ(ini.ReadString(L"S", L"\tWritten ", L"<none>"), L"w"); // looked up trimmed too
}

TEST(CommaList, ReadsItemsIntoLines) {
    // Quoted items keep blanks and "" inside quotes is one quote. Unquoted blanks and commas both
    // split, and a trailing comma adds an empty item. An unclosed quote takes the rest of the
    // text, and a value of only blanks gives no lines at all.
    struct {
        const wchar_t *value;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"\"a b\",\"c\"", {L"a b", L"c"}},
        {L"two words", {L"two", L"words"}},
        {L"\"\"", {L""}},
        {L"a,b,", {L"a", L"b", L""}},
        {L"a,,b", {L"a", L"", L"b"}},
        {L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
        {L"\"open", {L"open"}},
        {L"  ", {}},
    };
    for (auto &c : cases)
        EXPECT_EQ(CommaListToLines(c.value), c.lines) << c.value;
}

TEST(CommaList, WritesLinesThatReadBackEqual) {
    // Cases include an empty line alone, commas, quotes and tabs inside items, and the empty list.
    std::vector<std::vector<std::wstring>> cases = {
        {L""}, {L"a b", L"c"}, {L"x,y"}, {L"q\"q"}, {L"a", L""}, {L"", L"b"}, {L"tab\there"}, {}};
    for (auto &lines : cases)
        EXPECT_EQ(CommaListToLines(LinesToCommaList(lines)), lines) << LinesToCommaList(lines);
    // A single empty line must be quoted; an empty value would read back as no lines.
    EXPECT_EQ(LinesToCommaList({L""}), L"\"\"");
    // The blanks force quotes; without them the words would split into three lines.
    EXPECT_EQ(LinesToCommaList({L"Can't adjust time."}), L"\"Can't adjust time.\"");
    EXPECT_EQ(LinesToCommaList({L"OK", L"Cancel"}), L"OK,Cancel");
    // Splits on CRLF, LF or CR alone, and the final CRLF adds no empty last line.
    EXPECT_THAT(TextToLines(L"a\r\nb\nc\rd\r\n"), ElementsAre(L"a", L"b", L"c", L"d"));
}

TEST_F(LanguageFileTest, TemplateSuppliesMissingTexts) {
    // The [Template section] of German names Base as the file to fall back to.
    Lang(L"German", "[Template section]\r\nTemplate=Base\r\n[TimeSync]\r\nOther=x\r\n");
    Lang(L"Base", "[TimeSync]\r\nCantAdjustTime=\"From base\"\r\nOther=base other\r\n");
    TLanguageFile file(Dir.Path());
    // Before SetLanguage the language is "Default".
    EXPECT_EQ(file.Language(), L"Default");
    file.SetLanguage(L"German");
    EXPECT_EQ(file.TemplateLanguage(), L"Base");
    // German lacks this key, so it comes from Base with its quotes removed by ReadText.
    EXPECT_EQ(file.ReadText(L"TimeSync", L"CantAdjustTime", L"dflt"), L"From base");
    // German's own value beats the template's "base other".
    EXPECT_EQ(file.ReadText(L"TimeSync", L"Other", L"dflt"), L"x");
    EXPECT_EQ(file.ReadText(L"TimeSync", L"Missing", L"dflt"), L"dflt");
}

// A→B→A and Eng→English→Eng are template cycles; the lookup must stop and fall back to the
// default.
TEST_F(LanguageFileTest, TemplateLoopsEndWithTheDefault) {
    Lang(L"A", "[Template section]\r\nTemplate=B\r\n");
    Lang(L"B", "[Template section]\r\nTemplate=A\r\n");
    Lang(L"Eng", "[Template section]\r\nTemplate=English\r\n");
    Lang(L"English", "[Template section]\r\nTemplate=Eng\r\n[S]\r\nOnlyEnglish=e\r\n");
    TLanguageFile file(Dir.Path());
    file.SetLanguage(L"A");
    EXPECT_EQ(file.ReadValue(L"S", L"K", L"dflt"), L"dflt");
    file.SetLanguage(L"Eng");
    EXPECT_EQ(file.ReadValue(L"S", L"K", L"dflt"), L"dflt");
    // Inside the cycle English is still searched, so its key is found through Eng.
    EXPECT_EQ(file.ReadValue(L"S", L"OnlyEnglish", L"dflt"), L"e");
}

TEST_F(LanguageFileTest, TextValuesAndEncodings) {
    // X starts with the UTF-8 byte order mark; Y's byte E9 is not valid UTF-8.
    Lang(L"X", "\xEF\xBB\xBF[S]\r\nEmpty=\"\"\r\nTwo=\"a b\",c\r\nWords=a b\r\n"
               "Utf=\xC3\xBC\r\n");
    Lang(L"Y", "[S]\r\nAnsi=caf\xE9\r\n");
    TLanguageFile file(Dir.Path());
    file.SetLanguage(L"X");
    EXPECT_EQ(file.ReadText(L"S", L"Empty", L"dflt"), L"");
    // A comma list value becomes lines joined with CRLF.
    EXPECT_EQ(file.ReadText(L"S", L"Two", L"dflt"), L"a b\r\nc");
    // Unquoted words split on the blank as well.
    EXPECT_EQ(file.ReadText(L"S", L"Words", L"dflt"), L"a\r\nb");
    EXPECT_EQ(file.ReadText(L"S", L"Utf", L"dflt"), L"\u00FC");
    file.SetLanguage(L"Y");
    // Y is decoded with the ANSI code page, so the expectation goes through AnsiToWide to match.
    EXPECT_EQ(file.ReadText(L"S", L"Ansi", L"dflt"), AnsiToWide("caf\xE9"));
}

TEST_F(LanguageFileTest, WritingKeepsFirstValueAndWritesUtf8Sorted) {
    Lang(L"W", "[S]\r\nCaption=A\r\nCaption=B\r\n; gone\r\n");
    TLanguageFile file(Dir.Path());
    file.SetLanguage(L"W");
    EXPECT_EQ(file.ReadText(L"S", L"Caption", L""), L"A");
    // Returns true although the first value "A" is kept.
    EXPECT_TRUE(file.WriteText(L"S", L"Caption", L"C"));
    EXPECT_TRUE(file.WriteText(L"R", L"Lines", L"one two\r\n\u00E4"));
    // The file is rewritten as UTF-8 without a BOM and with sorted sections. The duplicate
    // Caption=B and the comment are dropped, and the two lines become one comma list with the
    // blank item quoted.
    EXPECT_EQ(ReadFileBytes(Dir.File(L"W.lng")),
              "[R]\r\nLines=\"one two\",\xC3\xA4\r\n[S]\r\nCaption=A\r\n");
    file.EraseSection(L"R");
    // WriteValue stores the value as given, with no comma-list conversion.
    EXPECT_TRUE(file.WriteValue(L"S", L"New", L"v"));
    EXPECT_EQ(ReadFileBytes(Dir.File(L"W.lng")), "[S]\r\nCaption=A\r\nNew=v\r\n");
}

TEST_F(LanguageFileTest, OversizedFileReadsAsEmptyAndIsNotWrittenOver) {
    std::string text = "[S]\r\nCaption=Big\r\n;";
    // "AtLimit" is exactly MaxLanguageFileSize bytes; "Over" below is one byte more.
    text.resize(MaxLanguageFileSize, ';'); // the rest is one comment line
    Lang(L"AtLimit", text);
    text += ";";
    Lang(L"Over", text);
    TLanguageFile file(Dir.Path());
    file.SetLanguage(L"AtLimit");
    EXPECT_EQ(file.ReadValue(L"S", L"Caption", L"dflt"), L"Big");
    file.SetLanguage(L"Over");
    // A file over the limit reads as empty, so the default comes back.
    EXPECT_EQ(file.ReadValue(L"S", L"Caption", L"dflt"), L"dflt");
    // The write is refused, and the next line checks that the file's bytes are unchanged.
    file.WriteValue(L"S", L"Other", L"x");
    EXPECT_TRUE(ReadFileBytes(Dir.File(L"Over.lng")) == text); // no print of megabytes
}

TEST_F(LanguageFileTest, LanguageFilesListedWithoutExtension) {
    Lang(L"English", "");
    Lang(L"Deutsch", "");
    // A folder with the .lng extension must not be listed.
    CreateDirectoryW(Dir.File(L"Folder.lng").c_str(), nullptr);
    std::vector<std::wstring> names;
    EXPECT_TRUE(GetLanguageFiles(Dir.Path(), &names));
    EXPECT_THAT(names, UnorderedElementsAre(L"English", L"Deutsch"));
    // A null output list makes the call fail.
    EXPECT_FALSE(GetLanguageFiles(Dir.Path(), nullptr));
}

TEST(LanguageConstants, SplitIntoSectionKeyAndDefault) {
    struct {
        // The text is everything after the first "=". The section is what comes before the first
        // dot in front of it, so "A.B.C=x=y" gives section A, key "B.C" and text "x=y". Without a
        // dot, or with nothing after the dot as in "Dot.", the whole name is the key in "String
        // constants section".
        const wchar_t *constant, *section, *key, *text;
    } cases[] = {
        {L"TimeSync.CantAdjustTime=Can't adjust time.", L"TimeSync", L"CantAdjustTime",
         L"Can't adjust time."},
        {L"RemoveReopenItem=File %s does not exist. Remove it from the reopen list?",
         L"String constants section", L"RemoveReopenItem",
         L"File %s does not exist. Remove it from the reopen list?"},
        {L"A.B.C=x=y", L"A", L"B.C", L"x=y"},
        {L"NoText", L"String constants section", L"NoText", L""},
        {L"Dot.=t", L"String constants section", L"Dot.", L"t"},
    };
    for (auto &c : cases) {
        std::wstring section, key, text;
        SplitLanguageConstant(c.constant, section, key, text);
        EXPECT_EQ(section, c.section) << c.constant;
        EXPECT_EQ(key, c.key) << c.constant;
        EXPECT_EQ(text, c.text) << c.constant;
    }
}

TEST(LanguageConstants, BuiltInTextsWithoutAProgramLanguage) {
    const wchar_t *adjust = L"TimeSync.CantAdjustTime=Can't adjust time.";
    // With no language source set, the program language is "Default".
    EXPECT_EQ(GetProgramLanguage(), L"Default");
    EXPECT_EQ(GetLocalizedText(adjust), L"Can't adjust time.");
    EXPECT_EQ(GetLocalizedText(L""), L"");
    // An empty name, "Default" and a language with no file all fall back to the built-in text.
    for (const wchar_t *language : {L"", L"Default", L"NoSuchLanguageFile"}) {
        SetProgramLanguageSource([language] { return std::wstring(language); });
        EXPECT_EQ(GetLocalizedText(adjust), L"Can't adjust time.") << language;
        EXPECT_EQ(GetLanguageConstant(L"Missing", L"dflt"), L"dflt") << language;
    }
    // A null source restores the "Default" language.
    SetProgramLanguageSource(nullptr);
    EXPECT_EQ(GetProgramLanguage(), L"Default");
}

TEST(CommandLine, SwitchesAreFoundInAnyCaseAfterDashOrSlash) {
    // A switch needs one leading "-" or "/" and compares without case. "--x" therefore matches
    // "-x", while "dump" and "file.txt" are plain parameters.
    std::vector<std::wstring> params = {L"file.txt", L"-Tray", L"/HELP", L"--x", L"dump"};
    EXPECT_TRUE(FindSwitchIn(params, L"tray"));
    EXPECT_TRUE(FindSwitchIn(params, L"help"));
    EXPECT_TRUE(FindSwitchIn(params, L"-x"));
    EXPECT_FALSE(FindSwitchIn(params, L"dump"));
    EXPECT_FALSE(FindSwitchIn(params, L"file.txt"));
    // Expects the test process to be run without a dumpconstants switch, so dump-constants mode is
    // off.
    EXPECT_FALSE(FindCmdSwitch(L"dumpconstants"));
    EXPECT_FALSE(IsDumpConstantsMode());
}
