/*
 * Fills a TFormatSettings from the user's locale through GetLocaleInfoW, and uses the given
 * default whenever a query fails or returns nothing. FormatSettings keeps one copy, filled on its
 * first call, which callers may then change. FloatToStr reads that copy's decimal separator on
 * every call.
 */
#include "FormatSettings.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::wstring Info(LCTYPE type, const wchar_t *fallback) {
    wchar_t buf[128];
    int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buf, 128);
    // n counts the ending null, so n > 1 means at least one character came back; a failed call
    // returns 0.
    return n > 1 ? std::wstring(buf, static_cast<size_t>(n - 1)) : std::wstring(fallback);
}

wchar_t InfoChar(LCTYPE type, wchar_t fallback) {
    std::wstring s = Info(type, L"");
    return s.empty() ? fallback : s[0];
}

int InfoInt(LCTYPE type, int fallback) {
    std::wstring s = Info(type, L"");
    // Text that is not a number gives 0, not the fallback.
    return s.empty() ? fallback : static_cast<int>(std::wcstol(s.c_str(), nullptr, 10));
}

} // namespace

TFormatSettings GetLocaleFormatSettings() {
    TFormatSettings f;
    f.CurrencyString = Info(LOCALE_SCURRENCY, L"$");
    f.CurrencyFormat = InfoInt(LOCALE_ICURRENCY, 0);
    f.NegCurrFormat = InfoInt(LOCALE_INEGCURR, 0);
    f.DecimalSeparator = InfoChar(LOCALE_SDECIMAL, L'.');
    f.ThousandSeparator = InfoChar(LOCALE_STHOUSAND, L',');
    f.CurrencyDecimals = InfoInt(LOCALE_ICURRDIGITS, 2);
    f.ListSeparator = InfoChar(LOCALE_SLIST, L',');
    f.DateSeparator = InfoChar(LOCALE_SDATE, L'/');
    f.ShortDateFormat = Info(LOCALE_SSHORTDATE, L"M/d/yyyy");
    f.LongDateFormat = Info(LOCALE_SLONGDATE, L"dddd, MMMM d, yyyy");
    f.TimeSeparator = InfoChar(LOCALE_STIME, L':');
    f.TimeAMString = Info(LOCALE_S1159, L"AM");
    f.TimePMString = Info(LOCALE_S2359, L"PM");
    f.LongTimeFormat = Info(LOCALE_STIMEFORMAT, L"h:mm:ss tt");
    f.ShortTimeFormat = f.LongTimeFormat;
    for (int i = 0; i < 12; ++i) {
        f.ShortMonthNames[i] = Info(LOCALE_SABBREVMONTHNAME1 + i, L"");
        f.LongMonthNames[i] = Info(LOCALE_SMONTHNAME1 + i, L"");
    }
    // The system lists Monday first; the program's lists begin with Sunday.
    for (int i = 0; i < 7; ++i) {
        // Example: i = 0 (Sunday) gives day 6, the seventh system name; i = 1 gives day 0, Monday.
        int day = (i + 6) % 7;
        f.ShortDayNames[i] = Info(LOCALE_SABBREVDAYNAME1 + day, L"");
        f.LongDayNames[i] = Info(LOCALE_SDAYNAME1 + day, L"");
    }
    return f;
}

TFormatSettings &FormatSettings() {
    // Filled once, on the first call; later changes to the returned reference are seen by every
    // caller.
    static TFormatSettings settings = GetLocaleFormatSettings();
    return settings;
}

std::wstring FloatToStr(double value) {
    wchar_t buf[64];
    // Tries more significant digits until the text reads back as exactly the value. Example: 0.1
    // stops at precision 1. Seventeen digits are enough for any finite double; NaN never compares
    // equal, so it goes on to 17.
    for (int precision = 1; precision <= 17; ++precision) {
        std::swprintf(buf, 64, L"%.*g", precision, value);
        if (std::wcstod(buf, nullptr) == value) break;
    }
    std::wstring s = buf;
    for (wchar_t &c : s)
        if (c == L'.') c = FormatSettings().DecimalSeparator;
    return s;
}
