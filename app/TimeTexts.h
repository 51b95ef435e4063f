// Dates and times as the synchronization windows and reports show them, in the user's formats.
#pragma once

#include <string>

#include "classlib/DateTime.h"

struct TTimeTextFormat {
    std::wstring ShortDateFormat = L"M/d/yyyy";  // a system date picture
    std::wstring LongTimeFormat = L"h:mm:ss tt"; // a system time picture
    wchar_t TimeSeparator = L':';
    bool TwelveHour = false;
    std::wstring TimeAMString = L"AM";
    std::wstring TimePMString = L"PM";
};

// The program's formats now (a language may bring its own) and the user's clock style.
TTimeTextFormat CurrentTimeTextFormat();

// The short date, a blank and the time as hours, minutes and seconds of two digits each; then,
// when Ms is not 0, "." and Ms as three digits (5 ms reads ".005", never ".5"); then the AM or
// PM text when the user's clock has 12 hours.
std::wstring SuggestedTimeText(int ms, TDateTime value,
                               const TTimeTextFormat &format = CurrentTimeTextFormat());

// The time in the long time format.
std::wstring LongTimeText(TDateTime value, const TTimeTextFormat &format = CurrentTimeTextFormat());
// The date in the short date format, a blank and the time in the long time format.
std::wstring DateTimeText(TDateTime value, const TTimeTextFormat &format = CurrentTimeTextFormat());
