// A box for a whole number within a range, with spin buttons beside it, and its creation
// arguments (see ApplyControlArgs).
#pragma once

#include "controls/SpinEditBox.h"

#include <cstdint>

struct TNumericEditArgs;

// An edit with spin buttons for a number between MinValue and MaxValue. Only digits, "." and
// (with a negative minimum) "-" can be typed; whatever the text, Value stays inside the range,
// and leaving the box shows the value it holds. OnChange: the typed text, or a step of the spin
// buttons, changed the value.
class TNumericEdit : public TSpinEditBox {
    DECLARE_CLASS_INFO
public:
    explicit TNumericEdit(TComponent *owner);
    TNumericEdit(TComponent *owner, const TNumericEditArgs &args);

    // Writing clamps to the range and shows the number (0 as an empty box with HideZero).
    int Value();
    void SetValue(int value);
    // The range; a new bound does not clamp the value until it is written again.
    int16_t MinValue() const { return FMinValue; }
    void SetMinValue(int16_t value);
    int16_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int16_t value);
    // Stepping past one end goes to the other.
    bool Wrap() const { return Spin()->Wrap(); }
    void SetWrap(bool value) { Spin()->SetWrap(value); }
    // The spin buttons write the number with thousands separators.
    bool Thousands() const { return Spin()->Thousands(); }
    void SetThousands(bool value);
    bool HideZero() const { return FHideZero; }
    void SetHideZero(bool value);
    bool AutoSelect() const { return Edit()->AutoSelect(); }
    void SetAutoSelect(bool value) { Edit()->SetAutoSelect(value); }
    TBorderStyle BorderStyle() const { return Edit()->BorderStyle(); }
    void SetBorderStyle(TBorderStyle value);
    bool HideSelection() const { return Edit()->HideSelection(); }
    void SetHideSelection(bool value);

    // Never narrower than 16 pixels (at 96 pixels per inch) plus the spin buttons.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void CreateWndDone() override;
    void DoExit() override;
    // "." is let through (and taken for no number); "-" with a negative minimum.
    wchar_t DecimalMark() const override { return L'.'; }
    bool AllowsNegative() const override { return FMinValue < 0; }

private:
    class TUpdate;
    void EditChanged();
    void SpinClicked();
    void ShowPopupMenuFor(TContextPopupEventArgs &args);
    // The edit keeps the text the user typed while the spin takes the value from it.
    void EditHook(TObject *sender, TMessage &message, bool &handled);
    // What the spin shows for a value.
    std::wstring TextOf(int value) const;

    int16_t FMinValue = 0;
    int16_t FMaxValue = 100;
    bool FHideZero = false;
    int FUpdating = 0;
    bool FKeepTypedText = false;
};

struct TNumericEditArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{}; // never narrower than 16 pixels (at 96 DPI) plus the spin buttons
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    int16_t MinValue = 0, MaxValue = 100;
    int Value = 0;
    bool Wrap = true;
    bool HideZero = false;
    TNotifyHandler OnChange{};
};
