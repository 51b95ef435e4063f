// The date-time picker whose calendar starts its weeks on a chosen day or on the locale's first
// day, and which keeps Esc and Enter for its open calendar.
#pragma once

#include "classlib/DateTimePicker.h"

enum TCalDayOfWeek {
    dowMonday,
    dowTuesday,
    dowWednesday,
    dowThursday,
    dowFriday,
    dowSaturday,
    dowSunday,
    dowLocaleDefault
};

// The first day of the week of every picker without its own (CustomFirstDayOfWeek off);
// dowLocaleDefault when the program starts.
TCalDayOfWeek DefaultFirstDayOfWeek();
void SetDefaultFirstDayOfWeek(TCalDayOfWeek value);
// The calendar's day number (0 = Monday ... 6 = Sunday): the locale's first day of the week
// (LOCALE_IFIRSTDAYOFWEEK) for dowLocaleDefault, the day's own number otherwise.
int CalendarFirstDay(TCalDayOfWeek day);

class TMyDateTimePicker : public TDateTimePicker {
    DECLARE_CLASS_INFO
public:
    explicit TMyDateTimePicker(TComponent *owner);
    TMyDateTimePicker(TComponent *owner, const TDateTimePickerArgs &args);

    // The first day of the calendar's weeks while CustomFirstDayOfWeek is on.
    TCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
    void SetFirstDayOfWeek(TCalDayOfWeek value);
    bool CustomFirstDayOfWeek() const { return FCustomFirstDayOfWeek; }
    void SetCustomFirstDayOfWeek(bool value);

protected:
    // Runs after the calendar has dropped down.
    virtual void DropDown() {}
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // While the calendar is open, Esc and Enter close it instead of reaching the form's
    // Cancel or default button.
    void WantKeys(UINT &code, const MSG *msg) override;

private:
    // Sets the day on the calendar window (nullptr: none, nothing happens).
    void ApplyFirstDayOfWeek(HWND calendar);
    void SetCalendarFirstDay(TCalDayOfWeek day, HWND calendar);

    TCalDayOfWeek FFirstDayOfWeek = dowLocaleDefault;
    bool FCustomFirstDayOfWeek = false;
};
