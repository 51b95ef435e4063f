// The editor of a signed clock offset in hours and minutes (the custom clock offset), and its
// creation arguments (see ApplyControlArgs).
#pragma once

#include "controls/MyDateTimePicker.h"

struct TBiasEditFrameArgs;

// A time picker with spin buttons showing a sign, hours and minutes ("XHH:mm"). The sign is a
// callback field of the picker: the control keeps it, the picker asks for its text, and keys
// or the spin buttons change it while the field is selected (End or numpad minus: negative;
// Home or numpad plus: positive; Up, Down and the spin buttons: the other sign).
class TBiasEditFrame : public TMyDateTimePicker {
    DECLARE_CLASS_INFO
public:
    explicit TBiasEditFrame(TComponent *owner);
    TBiasEditFrame(TComponent *owner, const TBiasEditFrameArgs &args);

    // Hours times 60 plus minutes, negative with the minus sign.
    int GetMinutes() const;
    // Shows an offset; one beyond 23:59 either way (a time of day cannot hold it) shows
    // +-23:59.
    void SetMinutes(int minutes);
    bool Positive() const { return FPositive; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Change() override;

private:
    // A key pressed while the sign field is selected.
    void SignKey(int key);
    void SetSign(bool positive);

    bool FPositive = true;
    // The picker told of a change since the last press of a spin button.
    bool FValueChanged = false;
};

struct TBiasEditFrameArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    int Minutes = 0;
    TNotifyHandler OnChange{};
};
