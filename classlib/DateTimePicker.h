// The date-time picker: the system's box for a date or a time, with a drop-down calendar or
// spin buttons, and its creation arguments (see ApplyControlArgs).
#pragma once

#include "classlib/Controls.h"
#include "classlib/DateTime.h"

#include <string>

struct TDateTimePickerArgs;

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateMode {
    dmComboBox, // a drop-down calendar
    dmUpDown    // spin buttons
};

// The picker keeps its value, kind, mode and format across re-creation.
class TDateTimePicker : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TDateTimePicker(TComponent *owner);
    TDateTimePicker(TComponent *owner, const TDateTimePickerArgs &args);

    // The date and time shown (both parts are kept, whatever the kind shows).
    TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TDateTime value);
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind value);
    TDTDateMode DateMode() const { return FDateMode; }
    void SetDateMode(TDTDateMode value);
    // The picker's format string (DTM_SETFORMAT); empty: the kind's own.
    const std::wstring &Format() const { return FFormat; }
    void SetFormat(const std::wstring &value);
    // The calendar is open: from its drop-down notification to its close-up.
    bool DroppedDown() const { return FDroppedDown; }
    // The calendar window while it is open, nullptr otherwise.
    HWND CalendarHandle();

    // The user changed the date or time (a notification of the picker that brings the same
    // value is none).
    TNotifyHandler OnChange;
    TNotifyHandler OnDropDown, OnCloseUp;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    virtual void Change();

private:
    void ApplyDateTime();
    TDateTime FDateTime;
    TDateTimeKind FKind = dtkDate;
    TDTDateMode FDateMode = dmComboBox;
    std::wstring FFormat;
    bool FDroppedDown = false;
};

struct TDateTimePickerArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    TDateTimeKind Kind = dtkDate;
    TDTDateMode DateMode = dmComboBox;
    std::wstring Format{};
    TDateTime DateTime = 0; // 0: now
    TNotifyHandler OnChange{};
};
