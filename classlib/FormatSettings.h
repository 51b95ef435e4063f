// The program's number, currency, date and time formats: taken from the system and replaced
// by a language's own when it brings them.
#pragma once

#include <string>

// Separators, formats and names used when numbers, money and dates are shown.
struct TFormatSettings {
    std::wstring CurrencyString;
    int CurrencyFormat = 0;
    int NegCurrFormat = 0;
    wchar_t DecimalSeparator = L'.';
    wchar_t ThousandSeparator = L',';
    int CurrencyDecimals = 2;
    wchar_t ListSeparator = L',';
    wchar_t DateSeparator = L'/';
    std::wstring ShortDateFormat;
    std::wstring LongDateFormat;
    wchar_t TimeSeparator = L':';
    std::wstring TimeAMString;
    std::wstring TimePMString;
    std::wstring ShortTimeFormat;
    std::wstring LongTimeFormat;
    std::wstring ShortMonthNames[12];
    std::wstring LongMonthNames[12];
    std::wstring ShortDayNames[7]; // Sunday first
    std::wstring LongDayNames[7];
};

// The formats of the user's locale as the system gives them now.
TFormatSettings GetLocaleFormatSettings();
// The formats in use; start with the system's.
TFormatSettings &FormatSettings();
// Shortest text that reads back as the same number, with the current decimal separator.
std::wstring FloatToStr(double value);
