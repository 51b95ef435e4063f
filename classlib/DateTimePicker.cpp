/*
 * Wraps the system date-time picker control as a TWinControl with published properties. The
 * setters keep the value, kind, mode and format in fields, and they send them to the window only
 * while a handle exists. Kind and mode are creation styles, so changing either one recreates the
 * window, and CreateWndDone sends the format and value again after each creation. WndProc handles
 * the control's notifications: it updates FDateTime, tracks whether the calendar is open, and
 * raises the events.
 */
#include "DateTimePicker.h"

#include <commctrl.h>

namespace {

const TEnumInfo &DateTimeKindEnumInfo() {
    static const TEnumInfo info{{L"dtkDate", L"dtkTime"}, 0};
    return info;
}

const TEnumInfo &DateModeEnumInfo() {
    static const TEnumInfo info{{L"dmComboBox", L"dmUpDown"}, 0};
    return info;
}

} // namespace

const TClassInfo &TDateTimePicker::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TDateTimePicker>(L"TDateTimePicker", TWinControl::StaticClassInfo())
            .DateTime(L"DateTime", &TDateTimePicker::DateTime, &TDateTimePicker::SetDateTime)
            .Enum(L"Kind", DateTimeKindEnumInfo(), &TDateTimePicker::Kind,
                  &TDateTimePicker::SetKind, dtkDate)
            .Enum(L"DateMode", DateModeEnumInfo(), &TDateTimePicker::DateMode,
                  &TDateTimePicker::SetDateMode, dmComboBox)
            .String(L"Format", &TDateTimePicker::Format, &TDateTimePicker::SetFormat)
            .Build();
    return info;
}

// The value starts as the current local time.
TDateTimePicker::TDateTimePicker(TComponent *owner) : TWinControl(owner), FDateTime(Now()) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 186, 21);
}

TDateTimePicker::TDateTimePicker(TComponent *owner, const TDateTimePickerArgs &args)
    : TDateTimePicker(owner) {
    ApplyControlArgs(*this, args);
    FKind = args.Kind;
    FDateMode = args.DateMode;
    FFormat = args.Format;
    // Zero means keep the constructor's Now(), so 1899-12-30 00:00 cannot be given here;
    // SetDateTime can set it.
    if (args.DateTime != 0) FDateTime = args.DateTime;
    OnChange = args.OnChange;
    // SetParent comes last, so the kind, mode and format are already set if the window is created
    // then.
    if (args.Parent) SetParent(args.Parent);
}

void TDateTimePicker::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = DATETIMEPICK_CLASSW;
    params.OwnClass = false;
    // Kind and mode take effect only here, at creation, which is why their setters recreate the
    // window.
    params.Style |= FKind == dtkTime ? DTS_TIMEFORMAT : DTS_SHORTDATEFORMAT;
    if (FDateMode == dmUpDown) params.Style |= DTS_UPDOWN;
}

void TDateTimePicker::CreateWndDone() {
    FDroppedDown = false;
    // With an empty format nothing is sent, and the kind's own format stays.
    if (!FFormat.empty())
        SendMessageW(Handle(), DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(FFormat.c_str()));
    // A new window starts without the kept value, so it is sent here after every creation.
    ApplyDateTime();
}

void TDateTimePicker::ApplyDateTime() {
    SYSTEMTIME st;
    // Without a handle the value waits in FDateTime for CreateWndDone; a value that
    // TryDateTimeToSystemTime rejects (not finite, or before 1601) is kept but not shown.
    if (HandleAllocated() && TryDateTimeToSystemTime(FDateTime, st))
        SendMessageW(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

void TDateTimePicker::SetDateTime(TDateTime value) {
    FDateTime = value;
    ApplyDateTime();
}

void TDateTimePicker::SetKind(TDateTimeKind value) {
    if (value == FKind) return;
    FKind = value;
    RecreateWnd();
}

void TDateTimePicker::SetDateMode(TDTDateMode value) {
    if (value == FDateMode) return;
    FDateMode = value;
    RecreateWnd();
}

void TDateTimePicker::SetFormat(const std::wstring &value) {
    FFormat = value;
    if (HandleAllocated())
        SendMessageW(Handle(), DTM_SETFORMATW, 0,
                     value.empty() ? 0 : reinterpret_cast<LPARAM>(FFormat.c_str()));
}

HWND TDateTimePicker::CalendarHandle() {
    // Outside the span from drop-down to close-up, this returns nullptr without asking the
    // control.
    if (!FDroppedDown || !HandleAllocated()) return nullptr;
    return reinterpret_cast<HWND>(SendMessageW(Handle(), DTM_GETMONTHCAL, 0, 0));
}

void TDateTimePicker::Change() {
    if (OnChange) OnChange(this);
}

LRESULT TDateTimePicker::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == CN_NOTIFY) {
        switch (reinterpret_cast<NMHDR *>(lp)->code) {
        case DTN_DATETIMECHANGE: {
            // Wine tells of a change also when a step changed nothing.
            auto *change = reinterpret_cast<NMDATETIMECHANGE *>(lp);
            // Only a GDT_VALID time is compared and stored; with any other flag FDateTime stays as
            // it was, but Change still fires.
            if (change->dwFlags == GDT_VALID) {
                const TDateTime value = SystemTimeToDateTime(change->st);
                if (value == FDateTime) return 0;
                FDateTime = value;
            }
            Change();
            return 0;
        }
        case DTN_DROPDOWN:
            FDroppedDown = true;
            if (OnDropDown) OnDropDown(this);
            return 0;
        case DTN_CLOSEUP:
            FDroppedDown = false;
            if (OnCloseUp) OnCloseUp(this);
            return 0;
        default:
            break;
        }
    }
    // Other messages, and notification codes not handled above, go to the base class.
    return TWinControl::WndProc(msg, wp, lp);
}
