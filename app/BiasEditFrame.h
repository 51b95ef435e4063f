// The editor of a signed clock offset in hours and minutes (the custom clock offset), and its
// creation arguments (see ApplyControlArgs).
#pragma once

#include "app/OffsetSignBox.h"
#include "classlib/Forms.h"
#include "controls/MyDateTimePicker.h"

struct TBiasEditFrameArgs;

// A box with the sign and a time picker with spin buttons for hours and minutes ("HH:mm").
// The sign box changes the sign by itself (see TOffsetSignBox); while it has the focus the
// picker's spin buttons turn the sign, and numpad plus or minus in the picker set it.
class TBiasEditFrame : public TFrame {
    DECLARE_CLASS_INFO
public:
    explicit TBiasEditFrame(TComponent *owner);
    TBiasEditFrame(TComponent *owner, const TBiasEditFrameArgs &args);

    // Hours times 60 plus minutes, negative with the minus sign.
    int GetMinutes() const;
    // Shows an offset; one beyond 23:59 either way (a time of day cannot hold it) shows
    // +-23:59.
    void SetMinutes(int minutes);
    bool Positive() const { return SignBox->Positive(); }

    TOffsetSignBox *Sign() const { return SignBox; }
    TMyDateTimePicker *Picker() const { return TimePicker; }

    // The user changed the sign, the hours or the minutes.
    TNotifyHandler OnChange;

protected:
    void EnabledChanged() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Change();
    // The picker's spin buttons turn the sign while the sign box has the focus.
    void PickerHook(TObject *sender, TMessage &message, bool &handled);
    void PickerKeyDown(TKeyEventArgs &args);
    // Right on the sign: the focus and the selection move on to the hours.
    void SelectHours();

    TOffsetSignBox *SignBox;
    TMyDateTimePicker *TimePicker;
};

struct TBiasEditFrameArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{}; // 115 x 21 unless given
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    int Minutes = 0;
    TNotifyHandler OnChange{};
};
