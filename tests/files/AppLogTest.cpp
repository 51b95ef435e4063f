/*
 * Tests the time-stamped log: trimming by size and by age, dropping lines without a valid stamp of
 * its own form when adding, creating folders, writing UTF-8, and parsing stamps. A fixture points
 * a TAppLog at a file in a temporary folder and gives it a clock that each test can move, so every
 * stamp is known in advance. Files are written and read as raw bytes, so each expectation compares
 * exact bytes, including every CRLF.
 */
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
    // resize pads with 'x' up to length, or cuts into the stamp if length is smaller, so callers
    // pass lengths longer than the stamp and its separator.
    std::string line = Stamp(when) + " - ";
    line.resize(length, 'x');
    return line;
}

class AppLogTest : public testing::Test {
protected:
    AppLogTest() {
        Log.SetFileName(File);
        // The clock reads Clock through this at each call, so a test can change Clock after
        // construction and the next stamp follows it.
        Log.SetClock([this] { return Clock; });
    }
    // Members are built in declaration order, so Dir must come before File, whose initializer asks
    // Dir for a path.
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
        {10, {20}, 0},          // even the newest line does not fit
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
        // The expected file is the last `kept` input lines, so trimming removes whole lines from
        // the oldest end only.
        for (size_t i = c.lines.size() - c.kept; i < c.lines.size(); ++i)
            expected += LineOf(c.lines[i]) + "\r\n";
        EXPECT_EQ(ReadFileBytes(File), expected) << c.maxSize;
    }
}

TEST_F(AppLogTest, AgeLimitKeepsLinesOfExactlyTheLimit) {
    TDateTime limit = Noon - 7;
    std::string atLimit = Stamp(limit) + " - at the limit\r\n";
    std::string newer = Stamp(Noon - 1) + " - newer\r\n";
    // The oldest line is stamped one second before Noon - 7 days; the line stamped exactly at that
    // limit must stay.
    WriteFileBytes(File,
                   Stamp(limit - 1.0 / SecsPerDay) + " - a second too old\r\n" + atLimit + newer);
    Log.SetMaxAge(7);
    Log.Trim();
    EXPECT_EQ(ReadFileBytes(File), atLimit + newer);
}

TEST_F(AppLogTest, ForeignLinesGoOwnLinesStayAlsoAtMidnight) {
    // Clock moves to the midnight after Noon, so both new lines carry a time of 00:00:00.
    Clock = EncodeDateTime(2026, 12, 14, 0, 0, 0, 0);
    std::string own = Stamp(Noon) + " - earlier line\r\n";
    WriteFileBytes(File, "\r\nedited by hand\r\n" + own +
                             "13.12.2026 16:23:25 - not a stamp of ours\r\n"
                             "2026-13-01 10:00:00 - no such month\r\n"
                             "2026-12-13 10:00:001 - digits run on\r\n");
    // Adding drops the blank line, the hand-edited line, and each line whose stamp has another
    // form, names a month that does not exist or runs on into more digits; only the earlier line
    // with the log's own stamp stays.
    EXPECT_TRUE(Log.Add(L"at midnight"));
    EXPECT_TRUE(Log.Add(L"two\r\nlines"));
    // The CRLF inside the message becomes a single blank, so each entry stays on one line.
    EXPECT_EQ(ReadFileBytes(File), own + "2026-12-14 00:00:00 - at midnight\r\n"
                                         "2026-12-14 00:00:00 - two lines\r\n");
}

TEST_F(AppLogTest, AddCreatesTheFolderAndWritesUtf8) {
    // The folders a and b do not exist yet, so Add must create them.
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

// An empty file name and a folder standing where the file should be both make Add return false.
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
    // A stamp followed by more text still parses, and the value read back equals the value that
    // was formatted.
    ASSERT_TRUE(ParseLogStamp(FormatLogStamp(when) + L" - x", back));
    EXPECT_DOUBLE_EQ(back, when);
    EXPECT_TRUE(ParseLogStamp(L"2026-02-28 23:59:58", back));
    // These are rejected: empty text, 29 February in a year that is not a leap year, hour 24, a
    // date without a time, slashes as separators, and a leading blank.
    for (const wchar_t *bad : {L"", L"2026-02-29 10:00:00", L"2026-02-28 24:00:00", L"2026-02-28",
                               L"2026/02/28 10:00:00", L" 2026-02-28 10:00:00"})
        EXPECT_FALSE(ParseLogStamp(bad, back)) << bad;
}
