/*
 * Checks the system helpers: OS errors with their text, UTF-8 conversion, Format's handling of
 * wide and narrow texts, date serials and their conversion to SYSTEMTIME, the handle wrapper's
 * ownership, and the test-support temporary directory.
 */
#include "classlib/DateTime.h"
#include "classlib/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SysUtils, OSErrorCarriesSystemText) {
    try {
        RaiseOSError(ERROR_FILE_NOT_FOUND);
        FAIL();
    } catch (const EOSError &e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        EXPECT_FALSE(e.Message().empty());
        // The system's message text has its trailing line break removed.
        EXPECT_NE(e.Message().back(), L'\n');
    }
}

TEST(SysUtils, Utf8RoundTrip) {
    std::wstring w = L"Z\u00fcrich \u65e5\u672c";
    EXPECT_EQ(Utf8ToWide(WideToUtf8(w)), w);
    EXPECT_EQ(Format(L"%ls-%d", L"a", 7), L"a-7");
}

// Texts given to Format are wide whether the format says %s or %ls (translated texts keep
// their %s), and the other conversions and sizes stay what they are.
TEST(SysUtils, FormatTakesWideTexts) {
    EXPECT_EQ(Format(L"File %s does not exist", L"C:\\x.txt"), L"File C:\\x.txt does not exist");
    // "%5s" pads "ab" to five with three leading spaces, "%-4s" pads on the right, "%.2s" cuts
    // "xyz" to "xy", and "%*s" reads its width, 3, from the arguments.
    EXPECT_EQ(Format(L"[%5s|%-4s|%.2s|%*s]", L"ab", L"c", L"xyz", 3, L"d"), L"[   ab|c   |xy|  d]");
    EXPECT_EQ(Format(L"%c%lc%ls %hs", L'\u0416', L'b', L"wide", "narrow"), L"\u0416bwide narrow");
    EXPECT_EQ(
        Format(L"100%% %s %d %lld %zu %5.1f %#x", L"sure", -1, 1LL << 40, size_t(4), 2.5, 255),
        L"100% sure -1 1099511627776 4   2.5 0xff");
    EXPECT_EQ(Format(L"%I64d %s", 7LL, L"end"), L"7 end");
}

TEST(DateTime, EncodeDecodeAcrossRange) {
    struct Case {
        int y, m, d;
        double serial;
    } cases[] = {{1899, 12, 30, 0},     {1900, 1, 1, 2},         {2000, 1, 1, 36526},
                 {1601, 1, 1, -109205}, {9999, 12, 31, 2958465}, {2036, 2, 7, 49712}};
    // Serials count days from the first case, day zero, so earlier dates are negative. The largest
    // case is the last day a date can have.
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y;
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
    TDateTime v;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, v));
    EXPECT_TRUE(TryEncodeDate(2024, 2, 29, v));
}

TEST(DateTime, SystemTimeRoundTrip) {
    SYSTEMTIME st{};
    ASSERT_TRUE(TryDateTimeToSystemTime(EncodeDateTime(2026, 12, 14, 9, 46, 44, 123), st));
    EXPECT_EQ(st.wYear, 2026);
    EXPECT_EQ(st.wMilliseconds, 123);
    EXPECT_EQ(st.wDayOfWeek, 1); // Monday
    // SYSTEMTIME cannot hold a year before 1601. Serial 2958466 is one day past the largest case
    // above.
    EXPECT_FALSE(TryDateTimeToSystemTime(EncodeDate(1600, 12, 31), st));
    for (double bad : {1e300, -1e300, 2958466.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(TryDateTimeToSystemTime(bad, st)) << bad;
}

#include "classlib/Handles.h"
#include "support/TestUtils.h"

TEST(Handles, CloseOnceAndMove) {
    THandle ev(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(ev.Valid());
    HANDLE raw = ev.Get();
    THandle moved(std::move(ev));
    EXPECT_FALSE(ev.Valid());
    EXPECT_EQ(moved.Get(), raw);
    // Reset closes the handle, so asking the system about the raw value fails afterwards.
    moved.Reset();
    DWORD flags;
    EXPECT_FALSE(GetHandleInformation(raw, &flags));
}

TEST(TestSupport, TempDirAndHostPaths) {
    std::wstring path;
    {
        TTempDir dir;
        path = dir.Path();
        // The embedded NUL checks that all three bytes are written and read back, not just the
        // text up to the NUL.
        WriteFileBytes(dir.File(L"a.bin"), std::string("x\0y", 3));
        EXPECT_EQ(ReadFileBytes(dir.File(L"a.bin")), std::string("x\0y", 3));
    }
    // The temporary directory and its file are gone once TTempDir leaves scope.
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(SourcePath("README.md").c_str()), INVALID_FILE_ATTRIBUTES);
}
