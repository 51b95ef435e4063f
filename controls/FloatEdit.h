// A box for a decimal number kept to a number of decimals, with spin buttons beside it, and its
// creation arguments (see ApplyControlArgs).
#pragma once

#include "controls/SpinEditBox.h"

struct TFloatEditArgs;

// Value is always normalized: rounded to Precision decimals (halves to even), then raised to
// MinValue and lowered to MaxValue where those are used. A value that cannot be rounded (not
// finite, or too large) counts as 0, so the box never holds an infinity or NaN. The spin
// buttons and the arrow keys step by Increment, optionally onto multiples of it. OnChange: the
// box's text changed (typing, a step, leaving it, or a new value from code).
class TFloatEdit : public TSpinEditBox {
    DECLARE_CLASS_INFO
public:
    explicit TFloatEdit(TComponent *owner);
    TFloatEdit(TComponent *owner, const TFloatEditArgs &args);

    double Value() const { return FValue; }
    // Stores the normalized value and shows it (not while the box's own text is being taken).
    void SetValue(double value);
    // The bounds and the step take effect when the value is next written.
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }
    bool UseMinValue() const { return FUseMinValue; }
    void SetUseMinValue(bool value) { FUseMinValue = value; }
    bool UseMaxValue() const { return FUseMaxValue; }
    void SetUseMaxValue(bool value) { FUseMaxValue = value; }
    double Increment() const { return FIncrement; }
    void SetIncrement(double value) { FIncrement = value; }
    // A step from a value off the grid of Increment goes to the next line of the grid.
    bool RoundIncrement() const { return FRoundIncrement; }
    void SetRoundIncrement(bool value) { FRoundIncrement = value; }
    // Decimals kept (0 to 15); the text is shown again when it changes.
    int Precision() const { return FPrecision; }
    void SetPrecision(int value);
    // Show exactly Precision decimals (otherwise the shortest text of the value).
    bool FixedFormat() const { return FFixedFormat; }
    void SetFixedFormat(bool value);

    // Value normalized as the box would store it.
    double NormalizeValue(double value) const;
    // The text the box shows for its value, with the locale's decimal separator.
    std::wstring FormatValue() const;
    // One step up or down from the number in the box.
    void StepValue(bool up);

protected:
    // The locale's decimal separator; "-" while MinValue is below 0.
    wchar_t DecimalMark() const override;
    bool AllowsNegative() const override { return FMinValue < 0; }

private:
    void EditChanged();
    void ShowValue();

    double FValue = 0;
    double FMinValue = 0, FMaxValue = 0;
    bool FUseMinValue = false, FUseMaxValue = false;
    double FIncrement = 1.0;
    bool FRoundIncrement = false;
    int FPrecision = 2;
    bool FFixedFormat = false;
    bool FHandlingText = false;
};

// A number typed in the box: the locale's decimal separator, an optional sign and exponent,
// blanks around it. Empty or other text gives 0; a number too large gives an infinity, which
// NormalizeValue turns into 0.
double ParseFloatEditText(const std::wstring &text, wchar_t decimalSeparator);

struct TFloatEditArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool UseMinValue = false;
    double MinValue = 0;
    bool UseMaxValue = false;
    double MaxValue = 0;
    double Increment = 1.0;
    bool RoundIncrement = false;
    int Precision = 2;
    bool FixedFormat = false;
    double Value = 0;
    TNotifyHandler OnChange{};
};
