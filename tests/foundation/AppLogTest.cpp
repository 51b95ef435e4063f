#include "foundation/AppLog.h"
#include "foundation/FileUtils.h"

#include "support/TestUtils.h"

#include <gmock/gmock.h>

namespace {

const TDateTime Noon = EncodeDateTime(2026, 12, 13, 12, 0, 0, 0);

std::string Stamp(TDateTime when) {
    return WideToUtf8(FormatLogStamp(when));
}

// A line of exactly `length` characters that begins with a time stamp.
std::string LineOf(size_t length, TDateTime when = Noon) {
    std::string line = Stamp(when) + " - ";
    line.resize(length, 'x');
    return line;
}

class AppLogTest : public testing::Test {
protected:
    AppLogTest() {
        Log.SetFileName(File);
        Log.SetClock([this] { return Clock; });
    }
    TTempDir Dir;
    std::wstring File = Dir.File(L"Orvix Log.txt");
    TDateTime Clock = Noon;
    TAppLog Log;
};

} // namespace

TEST_F(AppLogTest, SizeLimitKeepsTheNewestLinesThatFit) {
    struct {
        int maxSize;
        std::vector<size_t> lines; // oldest first
        size_t kept;               // newest lines left
    } cases[] = {
        {100, {40, 30, 30}, 2}, // 106 bytes: 32 + 32 fit, 42 more would not
        {10, {30}, 0},          // even the newest line does not fit
        {106, {40, 30, 30}, 3}, // a file of exactly the limit is not cut
        {200, {40, 30, 30}, 3},
    };
    for (auto &c : cases) {
        std::string content;
        for (size_t n : c.lines)
            content += LineOf(n) + "\r\n";
        WriteFileBytes(File, content);
        Log.SetMaxSize(c.maxSize);
        Log.Trim();
        std::string expected;
        for (size_t i = c.lines.size() - c.kept; i < c.lines.size(); ++i)
            expected += LineOf(c.lines[i]) + "\r\n";
        EXPECT_EQ(ReadFileBytes(File), expected) << c.maxSize;
    }
}

TEST_F(AppLogTest, AgeLimitKeepsLinesOfExactlyTheLimit) {
    TDateTime limit = Noon - 7;
    std::string atLimit = Stamp(limit) + " - at the limit\r\n";
    std::string newer = Stamp(Noon - 1) + " - newer\r\n";
    WriteFileBytes(File,
                   Stamp(limit - 1.0 / SecsPerDay) + " - a second too old\r\n" + atLimit + newer);
    Log.SetMaxAge(7);
    Log.Trim();
    EXPECT_EQ(ReadFileBytes(File), atLimit + newer);
}

TEST_F(AppLogTest, LinesWithoutItsStampStayAlsoAtMidnight) {
    Clock = EncodeDateTime(2026, 12, 14, 0, 0, 0, 0);
    std::string own = Stamp(Noon) + " - earlier line\r\n";
    std::string foreign = "\r\nedited by hand\r\n" + own +
                          "13.12.2026 16:23:25 - not a stamp of ours\r\n"
                          "2026-13-01 10:00:00 - no such month\r\n"
                          "2026-12-13 10:00:001 - digits run on\r\n";
    WriteFileBytes(File, foreign);
    EXPECT_TRUE(Log.Add(L"at midnight"));
    EXPECT_TRUE(Log.Add(L"two\r\nlines"));
    EXPECT_EQ(ReadFileBytes(File), foreign + "2026-12-14 00:00:00 - at midnight\r\n"
                                             "2026-12-14 00:00:00 - two lines\r\n");
}

// A document the user chose as the log: every line of it survives trimming by age and by size,
// byte for byte, whatever its encoding and line breaks; only the log's own lines go, and the
// size limit counts only them.
TEST_F(AppLogTest, TrimmingAChosenDocumentRemovesOnlyTheLogsOwnLines) {
    const std::string document = "Meeting notes\r\n"
                                 "2026-01-05 09:00:00 dated by hand, not by the log\r\n"
                                 "\xE4\xF6\xFC ANSI bytes\n"
                                 "\xEF\xBB\xBF"
                                 "a byte order mark inside\n"
                                 "old mac line\r"
                                 "\r\n"
                                 "last line without a break";
    const std::string old = Stamp(Noon - 40) + " - forty days old\r\n";
    const std::string big = LineOf(300, Noon - 1) + "\r\n";
    const std::string recent = Stamp(Noon) + " - today\r\n";
    // The log went on after the document's last line, on a line of its own.
    const std::string content = old + document + "\r\n" + big + recent;
    struct {
        double maxAge;
        int maxSize;
        std::string expected;
    } cases[] = {
        {0, 0, content},
        {30, 0, document + "\r\n" + big + recent},   // by age
        {0, 100, document + "\r\n" + recent},        // by size: the newest that fit
        {0, 1, document + "\r\n"},                   // none of its own lines fits
        {30, 400, document + "\r\n" + big + recent}, // the document does not count
    };
    for (const auto &c : cases) {
        WriteFileBytes(File, content);
        Log.SetMaxAge(c.maxAge);
        Log.SetMaxSize(c.maxSize);
        Log.Trim();
        EXPECT_EQ(ReadFileBytes(File), c.expected) << c.maxAge << " " << c.maxSize;
    }
}

TEST_F(AppLogTest, ALineAfterADocumentWithoutAFinalBreakStartsOnItsOwnLine) {
    WriteFileBytes(File, "notes without a final break");
    EXPECT_TRUE(Log.Add(L"first"));
    EXPECT_TRUE(Log.Add(L"second"));
    EXPECT_EQ(ReadFileBytes(File), "notes without a final break\r\n" + Stamp(Noon) +
                                       " - first\r\n" + Stamp(Noon) + " - second\r\n");
}

TEST_F(AppLogTest, AddCreatesTheFolderAndWritesUtf8) {
    std::wstring nested = Dir.File(L"a\\b\\log.txt");
    Log.SetFileName(nested);
    EXPECT_TRUE(IsLogFileMissing(nested));
    EXPECT_TRUE(Log.Add(L"Gr\u00FC\u00DFe"));
    EXPECT_EQ(ReadFileBytes(nested), Stamp(Noon) + " - Gr\xC3\xBC\xC3\x9F"
                                                   "e\r\n");
    EXPECT_FALSE(IsLogFileMissing(nested));
    DeleteLogFile(nested);
    EXPECT_TRUE(IsLogFileMissing(nested));
    DeleteLogFile(nested); // missing: nothing happens
}

TEST_F(AppLogTest, FailuresGiveFalseAndLeaveNoFile) {
    Log.SetFileName(L"");
    EXPECT_FALSE(Log.Add(L"x"));
    Log.SetFileName(Dir.File(L"sub"));
    CreateDirectoryW(Dir.File(L"sub").c_str(), nullptr); // a folder in the file's place
    EXPECT_FALSE(Log.Add(L"x"));
    EXPECT_TRUE(IsLogFileMissing(L"   "));
}

TEST(LogStamp, ParsesOnlyItsOwnFixedForm) {
    TDateTime when = EncodeDateTime(2026, 2, 28, 23, 59, 58, 0);
    TDateTime back = 0;
    ASSERT_TRUE(ParseLogStamp(FormatLogStamp(when) + L" - x", back));
    EXPECT_DOUBLE_EQ(back, when);
    EXPECT_TRUE(ParseLogStamp(L"2026-02-28 23:59:58", back));
    for (const wchar_t *bad : {L"", L"2026-02-29 10:00:00", L"2026-02-28 24:00:00", L"2026-02-28",
                               L"2026/02/28 10:00:00", L" 2026-02-28 10:00:00"})
        EXPECT_FALSE(ParseLogStamp(bad, back)) << bad;
}
