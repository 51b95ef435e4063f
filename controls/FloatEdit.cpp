/*
 * Implements a decimal-number box with spin buttons, and the parser for the text typed into it.
 * Text becomes a value through ParseFloatEditText and NormalizeValue, and a value becomes text
 * through FormatValue, both using the locale's decimal separator. FHandlingText is set while typed
 * text is being read, which stops SetValue from rewriting the text the user is typing. Leaving the
 * box, a spin click or an arrow key writes the normalized value back as text.
 */
#include "FloatEdit.h"

#include "classlib/FormatSettings.h"
#include "classlib/SysUtils.h"
#include "foundation/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>

namespace {

// The control's start width is 35 plus this, which gives 51.
constexpr int SpinWidth = 16;
// This is the bound that both the arguments constructor and SetPrecision clamp Precision to.
constexpr int MaxPrecision = 15;

// Only ASCII digits are accepted, so the narrowing casts below copy each accepted character
// unchanged.
bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

} // namespace

// For example, with separator ',' the text "  -1,5e3 " becomes "-1.5e3" and gives -1500. Digits on
// either side of the separator count, so ",5" gives 0.5.
double ParseFloatEditText(const std::wstring &text, wchar_t decimalSeparator) {
    // Checked by hand: the C library would also take "inf", "nan" and hexadecimal numbers.
    size_t i = 0, n = text.size();
    while (i < n && std::iswspace(text[i]))
        ++i;
    while (n > i && std::iswspace(text[n - 1]))
        --n;
    std::string plain;
    if (i < n && (text[i] == L'-' || text[i] == L'+')) plain += static_cast<char>(text[i++]);
    size_t digits = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++digits)
        plain += static_cast<char>(text[i]);
    if (i < n && text[i] == decimalSeparator) {
        plain += '.';
        for (++i; i < n && IsDigit(text[i]); ++i, ++digits)
            plain += static_cast<char>(text[i]);
    }
    // A sign or separator with no digit, such as "-" or ",", gives 0.
    if (digits == 0) return 0;
    if (i < n && (text[i] == L'e' || text[i] == L'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == L'-' || text[i] == L'+')) plain += static_cast<char>(text[i++]);
        size_t exponent = 0;
        for (; i < n && IsDigit(text[i]); ++i, ++exponent)
            plain += static_cast<char>(text[i]);
        // An "e" with no exponent digits, as in "1e" or "1e+", gives 0.
        if (exponent == 0) return 0;
    }
    // Any leftover character, as in "1,5x", rejects the whole text.
    if (i != n) return 0;
    return std::strtod(plain.c_str(), nullptr);
}

const TClassInfo &TFloatEdit::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TFloatEdit>(L"TFloatEdit", TWinControl::StaticClassInfo())
            .Float(L"Value", &TFloatEdit::Value, &TFloatEdit::SetValue, 0.0)
            .Float(L"MinValue", &TFloatEdit::MinValue, &TFloatEdit::SetMinValue, 0.0)
            .Float(L"MaxValue", &TFloatEdit::MaxValue, &TFloatEdit::SetMaxValue, 0.0)
            .Bool(L"UseMinValue", &TFloatEdit::UseMinValue, &TFloatEdit::SetUseMinValue, false)
            .Bool(L"UseMaxValue", &TFloatEdit::UseMaxValue, &TFloatEdit::SetUseMaxValue, false)
            .Float(L"Increment", &TFloatEdit::Increment, &TFloatEdit::SetIncrement, 1.0)
            .Bool(L"RoundIncrement", &TFloatEdit::RoundIncrement, &TFloatEdit::SetRoundIncrement,
                  false)
            .Integer(L"Precision", &TFloatEdit::Precision, &TFloatEdit::SetPrecision, 2)
            .Bool(L"FixedFormat", &TFloatEdit::FixedFormat, &TFloatEdit::SetFixedFormat, false)
            .Build();
    return info;
}

// The up and down arrow keys step the value and are swallowed. The up-down control's position is
// never read; only the button passed to OnClick matters.
TFloatEdit::TFloatEdit(TComponent *owner) : TSpinEditBox(owner) {
    SetTabStop(false);
    TEdit *edit = new TEdit(this);
    SetEdit(edit);
    edit->OnKeyDown = [this](TObject *, TKeyEventArgs &args) {
        if (args.Key != VK_UP && args.Key != VK_DOWN) return;
        StepValue(args.Key == VK_UP);
        args.Key = 0;
    };
    edit->OnChange = [this](TObject *) { EditChanged(); };
    // Leaving the box shows the value it holds.
    edit->OnExit = [this](TObject *) {
        // Leaving the box parses the text again and shows it normalized: "1,239" with precision 2
        // becomes "1,24".
        SetValue(ParseFloatEditText(Edit()->Text(), FormatSettings().DecimalSeparator));
    };
    SetSpin(new TUpDown(
        this, {.Parent = this,
               .Bounds = {0, 0, SpinWidth, 22},
               .Min = -10,
               .Max = 10,
               .Wrap = true,
               .OnClick = [this](TObject *, TUDBtnType button) { StepValue(button == btNext); }}));
    SetBounds(0, 0, 35 + SpinWidth, 22);
    ShowValue();
}

// Precision is clamped as SetPrecision does. The value is set only after the bounds are in place,
// and OnChange is assigned after that, so the text shown for the start value reaches no handler.
TFloatEdit::TFloatEdit(TComponent *owner, const TFloatEditArgs &args) : TFloatEdit(owner) {
    ApplyControlArgs(*this, args);
    FMinValue = args.MinValue;
    FMaxValue = args.MaxValue;
    FUseMinValue = args.UseMinValue;
    FUseMaxValue = args.UseMaxValue;
    FIncrement = args.Increment;
    FRoundIncrement = args.RoundIncrement;
    FPrecision = std::clamp(args.Precision, 0, MaxPrecision);
    FFixedFormat = args.FixedFormat;
    SetValue(args.Value);
    OnChange = args.OnChange;
    if (args.Parent) SetParent(args.Parent);
}

// The value is rounded first, then Min is applied, then Max, so Max wins when both are used and
// Min exceeds Max. For example, 7.126 with precision 2 and Max 5 gives 7.13, then 5. A value of
// -0.001 rounds to -0 and is stored as 0.
double TFloatEdit::NormalizeValue(double value) const {
    double result = 0;
    try {
        result = RoundToDecimals(FPrecision, value);
    } catch (const EOverflow &) {
        result = 0;
    }
    if (FUseMinValue && result < FMinValue) result = FMinValue;
    if (FUseMaxValue && result > FMaxValue) result = FMaxValue;
    // A bound may itself be out of the finite range; and no "-0" is shown.
    if (!std::isfinite(result) || result == 0) result = 0;
    return result;
}

void TFloatEdit::SetValue(double value) {
    // While typed text is being handled, the value is stored but the text is left alone.
    FValue = NormalizeValue(value);
    if (!FHandlingText) ShowValue();
}

void TFloatEdit::ShowValue() {
    Edit()->SetText(FormatValue());
}

std::wstring TFloatEdit::FormatValue() const {
    // With FixedFormat and precision 2, the value 1.5 gives "1.50", shown as "1,50" when the
    // separator is ','.
    std::wstring text =
        FFixedFormat ? Format(L"%.*f", FPrecision, FValue) : Format(L"%.15g", FValue);
    std::replace(text.begin(), text.end(), L'.', FormatSettings().DecimalSeparator);
    return text;
}

void TFloatEdit::SetPrecision(int value) {
    // Only the shown text changes; FValue keeps its old rounding until it is next set.
    value = std::clamp(value, 0, MaxPrecision);
    if (value == FPrecision) return;
    FPrecision = value;
    ShowValue();
}

void TFloatEdit::SetFixedFormat(bool value) {
    if (value == FFixedFormat) return;
    FFixedFormat = value;
    // While the control is loading, the text is not redrawn.
    if (!(ComponentState() & csLoading)) ShowValue();
}

// The text counts as typed; it stays as it is while the value follows it.
void TFloatEdit::EditChanged() {
    // The flag guards against re-entry, since SetValue and Change could otherwise reach this
    // handler again. It is cleared on both the normal path and the exception path.
    if (FHandlingText) return;
    FHandlingText = true;
    try {
        SetValue(ParseFloatEditText(Edit()->Text(), FormatSettings().DecimalSeparator));
        Change();
    } catch (...) {
        FHandlingText = false;
        throw;
    }
    FHandlingText = false;
}

void TFloatEdit::StepValue(bool up) {
    // The step starts from the text, normalized, not from FValue. For example, with step 0.5 and
    // text 1.2, the grid point is 1.0: up gives 1.5 and down gives 1.0. With text 1.4 the grid
    // point is 1.5: up gives 1.5 and down gives 1.0.
    const double v =
        NormalizeValue(ParseFloatEditText(Edit()->Text(), FormatSettings().DecimalSeparator));
    const double step = FIncrement;
    // When the increment is 0, the value is set back unchanged.
    if (FRoundIncrement && step != 0) {
        const double grid = std::nearbyint(v / step) * step;
        if (grid != v) {
            if (up)
                SetValue(grid < v ? grid + step : grid);
            else
                SetValue(grid > v ? grid - step : grid);
            return;
        }
    }
    SetValue(up ? v + step : v - step);
}

wchar_t TFloatEdit::DecimalMark() const {
    // This is read on every call, the same separator that parsing and formatting use.
    return FormatSettings().DecimalSeparator;
}
