/*
 * Adds a chosen first day of the week to a date-time picker's drop-down calendar, either the
 * picker's own day or a program-wide default. The setters push the day to the calendar if it is
 * open, and each drop-down pushes it again. CalendarFirstDay turns dowLocaleDefault into the user
 * locale's day number.
 */
#include "MyDateTimePicker.h"

#include "foundation/SysInfo.h"

#include <commctrl.h>

namespace {

// Every picker with CustomFirstDayOfWeek off reads this at its next drop-down. Changing it does
// not touch a calendar that is already open.
TCalDayOfWeek TheDefaultFirstDayOfWeek = dowLocaleDefault;

const TEnumInfo &CalDayOfWeekEnumInfo() {
    static const TEnumInfo info{{L"dowMonday", L"dowTuesday", L"dowWednesday", L"dowThursday",
                                 L"dowFriday", L"dowSaturday", L"dowSunday", L"dowLocaleDefault"},
                                0};
    return info;
}

} // namespace

TCalDayOfWeek DefaultFirstDayOfWeek() {
    return TheDefaultFirstDayOfWeek;
}

void SetDefaultFirstDayOfWeek(TCalDayOfWeek value) {
    TheDefaultFirstDayOfWeek = value;
}

int CalendarFirstDay(TCalDayOfWeek day) {
    if (day != dowLocaleDefault) return static_cast<int>(day);
    wchar_t digit[4] = {};
    // Falls back to 0 (Monday) when the locale cannot be read or its first character is not 0 to
    // 6. For example, a locale answering "6" gives 6, Sunday.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, digit, 4) > 0 &&
        digit[0] >= L'0' && digit[0] <= L'6')
        return digit[0] - L'0';
    return 0;
}

const TClassInfo &TMyDateTimePicker::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMyDateTimePicker>(L"TMyDateTimePicker",
                                             TDateTimePicker::StaticClassInfo())
            .Enum(L"FirstDayOfWeek", CalDayOfWeekEnumInfo(), &TMyDateTimePicker::FirstDayOfWeek,
                  &TMyDateTimePicker::SetFirstDayOfWeek, dowLocaleDefault)
            .Bool(L"CustomFirstDayOfWeek", &TMyDateTimePicker::CustomFirstDayOfWeek,
                  &TMyDateTimePicker::SetCustomFirstDayOfWeek, false)
            .Build();
    return info;
}

TMyDateTimePicker::TMyDateTimePicker(TComponent *owner) : TDateTimePicker(owner) {}

TMyDateTimePicker::TMyDateTimePicker(TComponent *owner, const TDateTimePickerArgs &args)
    : TDateTimePicker(owner, args) {}

void TMyDateTimePicker::ApplyFirstDayOfWeek(HWND calendar) {
    SetCalendarFirstDay(FCustomFirstDayOfWeek ? FFirstDayOfWeek : TheDefaultFirstDayOfWeek,
                        calendar);
}

void TMyDateTimePicker::SetCalendarFirstDay(TCalDayOfWeek day, HWND calendar) {
    if (calendar) SendMessageW(calendar, MCM_SETFIRSTDAYOFWEEK, 0, CalendarFirstDay(day));
}

void TMyDateTimePicker::SetCustomFirstDayOfWeek(bool value) {
    // Only a real change re-applies. Switching off hands the open calendar back to the default
    // day.
    if (value == FCustomFirstDayOfWeek) return;
    FCustomFirstDayOfWeek = value;
    ApplyFirstDayOfWeek(CalendarHandle());
}

void TMyDateTimePicker::SetFirstDayOfWeek(TCalDayOfWeek value) {
    // While CustomFirstDayOfWeek is off, the value is only stored; it takes effect when that is
    // switched on.
    if (FCustomFirstDayOfWeek) SetCalendarFirstDay(value, CalendarHandle());
    FFirstDayOfWeek = value;
}

LRESULT TMyDateTimePicker::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == CN_NOTIFY && reinterpret_cast<NMHDR *>(lp)->code == DTN_DROPDOWN) {
        // The calendar exists now and gets its first day before anyone sees it.
        ApplyFirstDayOfWeek(reinterpret_cast<HWND>(SendMessageW(Handle(), DTM_GETMONTHCAL, 0, 0)));
        LRESULT result = TDateTimePicker::WndProc(msg, wp, lp);
        // Runs after the base class has handled the notification, so an override sees the opened
        // calendar.
        DropDown();
        return result;
    }
    return TDateTimePicker::WndProc(msg, wp, lp);
}

void TMyDateTimePicker::WantKeys(UINT &code, const MSG *msg) {
    TDateTimePicker::WantKeys(code, msg);
    // DLGC_WANTMESSAGE is added to what the base class asked for only on Vista or later, only
    // while the calendar is dropped down, and only for key-down and character messages of Esc or
    // Enter.
    if (!IsWinVistaOrLater() || !DroppedDown() || !msg) return;
    if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
        (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        code |= DLGC_WANTMESSAGE;
}
