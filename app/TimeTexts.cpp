/*
 * Turns TDateTime values into display text in the user's formats. CurrentTimeTextFormat gathers
 * the pictures, separator and clock style; each text function converts the value to a SYSTEMTIME,
 * returning an empty string when that fails, and fills the pictures through the Windows formatting
 * calls.
 */
#include "TimeTexts.h"

#include "classlib/FormatSettings.h"
#include "classlib/SysUtils.h"
#include "foundation/DateUtilsEx.h"

namespace {

// The Windows call returns the count of characters including the terminating null, or 0 on failure
// (a result longer than 256 characters among others), so an n of 0 or 1 yields an empty string.
std::wstring SystemPicture(bool date, const SYSTEMTIME &st, const std::wstring &picture) {
    wchar_t buffer[256];
    int n = date ? GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, picture.c_str(), buffer, 256)
                 : GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, picture.c_str(), buffer, 256);
    return n > 1 ? std::wstring(buffer, static_cast<size_t>(n - 1)) : std::wstring();
}

} // namespace

TTimeTextFormat CurrentTimeTextFormat() {
    const TFormatSettings &fs = FormatSettings();
    TTimeTextFormat f;
    f.ShortDateFormat = fs.ShortDateFormat;
    f.LongTimeFormat = fs.LongTimeFormat;
    f.TimeSeparator = fs.TimeSeparator;
    f.TwelveHour = Is12HourClock();
    f.TimeAMString = fs.TimeAMString;
    f.TimePMString = fs.TimePMString;
    return f;
}

std::wstring SuggestedTimeText(int ms, TDateTime value, const TTimeTextFormat &format) {
    SYSTEMTIME st;
    if (!TryDateTimeToSystemTime(value, st)) return {};
    int hour = st.wHour;
    // Example: hour 0 gives 12, hour 12 stays 12 and hour 13 gives 1.
    if (format.TwelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
    const wchar_t sep[2] = {format.TimeSeparator, 0};
    std::wstring text = SystemPicture(true, st, format.ShortDateFormat) +
                        Format(L" %02d%ls%02d%ls%02d", hour, sep, st.wMinute, sep, st.wSecond);
    if (ms != 0) text += Format(L".%03d", ms);
    // The AM or PM text follows the digits with no blank between, and is chosen from the 24-hour
    // value.
    if (format.TwelveHour) text += st.wHour < 12 ? format.TimeAMString : format.TimePMString;
    return text;
}

std::wstring LongTimeText(TDateTime value, const TTimeTextFormat &format) {
    SYSTEMTIME st;
    if (!TryDateTimeToSystemTime(value, st)) return {};
    return SystemPicture(false, st, format.LongTimeFormat);
}

std::wstring DateTimeText(TDateTime value, const TTimeTextFormat &format) {
    SYSTEMTIME st;
    if (!TryDateTimeToSystemTime(value, st)) return {};
    return SystemPicture(true, st, format.ShortDateFormat) + L" " +
           SystemPicture(false, st, format.LongTimeFormat);
}
