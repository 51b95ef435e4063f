// TDateTime: days since 1899-12-30 as a double, the fraction being the time of day.
#pragma once

#include <windows.h>

using TDateTime = double;

constexpr double MSecsPerDay = 86400000.0;
constexpr double SecsPerDay = 86400.0;

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime &value);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime &value);
// Raise EConvertError-like Exception when the parts are out of range.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

// Negative values follow the usual convention: the date part counts back, the time part is
// the absolute value of the fraction.
void DecodeDate(TDateTime value, int &year, int &month, int &day);
void DecodeTime(TDateTime value, int &hour, int &min, int &sec, int &msec);
int DayOfWeek(TDateTime value); // 1 = Sunday ... 7 = Saturday

TDateTime SystemTimeToDateTime(const SYSTEMTIME &st);
// Returns false when the value lies outside the years 1601..30827 that SYSTEMTIME holds.
bool TryDateTimeToSystemTime(TDateTime value, SYSTEMTIME &st);

TDateTime Now();  // local time
TDateTime Date(); // local date, midnight
