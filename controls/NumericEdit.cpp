#include "NumericEdit.h"

#include "classlib/FormatSettings.h"
#include "classlib/SysUtils.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr int MinEditWidth = 16;

// A whole number, optionally signed and between blanks; separators are left out first. Long
// runs of digits saturate far beyond any range, so that they clamp to its end.
bool ParseWholeNumber(std::wstring text, wchar_t separator, int64_t &value) {
    if (separator) text.erase(std::remove(text.begin(), text.end(), separator), text.end());
    size_t i = 0, n = text.size();
    while (i < n && std::iswspace(text[i]))
        ++i;
    while (n > i && std::iswspace(text[n - 1]))
        --n;
    bool negative = false;
    if (i < n && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    if (i == n) return false;
    constexpr int64_t Saturated = 1'000'000'000'000;
    int64_t result = 0;
    for (; i < n; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        result = std::min(result * 10 + (text[i] - L'0'), Saturated);
    }
    value = negative ? -result : result;
    return true;
}

// The number's own box. A new font brings the system's margins for it, which for some
// fonts leave too little room for two digits in a narrow box: the box keeps one pixel a side
// (at 96 pixels per inch).
class TNumberTextEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        const LRESULT result = TEdit::WndProc(msg, wp, lp);
        if (msg == WM_SETFONT)
            SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                         MAKELPARAM(ScaleDesigned(NumberMargin), ScaleDesigned(NumberMargin)));
        return result;
    }

private:
    static constexpr int NumberMargin = 1;
};

} // namespace

// Raises the update counter for its lifetime.
class TNumericEdit::TUpdate {
public:
    explicit TUpdate(TNumericEdit &edit) : FEdit(edit) { ++FEdit.FUpdating; }
    ~TUpdate() { --FEdit.FUpdating; }
    TUpdate(const TUpdate &) = delete;
    TUpdate &operator=(const TUpdate &) = delete;

private:
    TNumericEdit &FEdit;
};

const TClassInfo &TNumericEdit::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TNumericEdit>(L"TNumericEdit", TWinControl::StaticClassInfo())
            .Integer(
                L"Value",
                [](const TNumericEdit &e) { return const_cast<TNumericEdit &>(e).Value(); },
                &TNumericEdit::SetValue, 0)
            .Integer(L"MinValue", &TNumericEdit::MinValue, &TNumericEdit::SetMinValue, 0)
            .Integer(L"MaxValue", &TNumericEdit::MaxValue, &TNumericEdit::SetMaxValue, 100)
            .Bool(L"HideZero", &TNumericEdit::HideZero, &TNumericEdit::SetHideZero, false)
            .Build();
    return info;
}

TNumericEdit::TNumericEdit(TComponent *owner) : TSpinEditBox(owner) {
    TUpdate update(*this);
    TEdit *edit = new TNumberTextEdit(this);
    SetEdit(edit);
    edit->OnKeyDown = [this](TObject *, TKeyEventArgs &args) { KeyDown(args); };
    edit->OnChange = [this](TObject *) { EditChanged(); };
    edit->OnContextPopup = [this](TObject *, TContextPopupEventArgs &args) {
        ShowPopupMenuFor(args);
    };
    edit->AddMessageHook(TMessageHook(this, &TNumericEdit::EditHook));
    SetSpin(new TUpDown(this, {.Parent = this,
                               .Associate = edit,
                               .Min = FMinValue,
                               .Max = FMaxValue,
                               .Wrap = true,
                               .Thousands = false,
                               .OnClick = [this](TObject *, TUDBtnType) { SpinClicked(); }}));
    SetColor(clWindow);
    SetBounds(0, 0, ScaleDesigned(MinEditWidth) + Spin()->Width(), edit->Height());
    SetValue(0);
}

TNumericEdit::TNumericEdit(TComponent *owner, const TNumericEditArgs &args) : TNumericEdit(owner) {
    ApplyControlArgs(*this, args);
    FMinValue = args.MinValue;
    FMaxValue = args.MaxValue;
    Spin()->SetMin(FMinValue);
    Spin()->SetMax(FMaxValue);
    Spin()->SetWrap(args.Wrap);
    FHideZero = args.HideZero;
    SetValue(args.Value);
    OnChange = args.OnChange;
    if (args.Parent) SetParent(args.Parent);
}

int TNumericEdit::Value() {
    return Spin()->Position();
}

void TNumericEdit::SetValue(int value) {
    const int clamped = value < FMinValue ? FMinValue : value > FMaxValue ? FMaxValue : value;
    TUpdate update(*this);
    Spin()->SetPosition(clamped);
    Edit()->SetText(TextOf(clamped));
}

std::wstring TNumericEdit::TextOf(int value) const {
    return value == 0 && FHideZero ? std::wstring() : IntToStr(value);
}

void TNumericEdit::SetMinValue(int16_t value) {
    if (value == FMinValue) return;
    FMinValue = value;
    Spin()->SetMin(value);
}

void TNumericEdit::SetMaxValue(int16_t value) {
    if (value == FMaxValue) return;
    FMaxValue = value;
    Spin()->SetMax(value);
}

void TNumericEdit::SetThousands(bool value) {
    Spin()->SetThousands(value);
    PlaceInnerControls();
}

void TNumericEdit::SetHideZero(bool value) {
    if (value == FHideZero) return;
    FHideZero = value;
    if (!(ComponentState() & csLoading)) SetValue(Value());
}

// A new edit window is attached to the spin again, which narrows it: the places are set anew.
void TNumericEdit::SetBorderStyle(TBorderStyle value) {
    Edit()->SetBorderStyle(value);
    PlaceInnerControls();
}

void TNumericEdit::SetHideSelection(bool value) {
    Edit()->SetHideSelection(value);
    PlaceInnerControls();
}

void TNumericEdit::SetBounds(int left, int top, int width, int height) {
    const int spinWidth = Spin() ? Spin()->Width() : 0;
    TSpinEditBox::SetBounds(left, top, std::max(width, ScaleDesigned(MinEditWidth) + spinWidth),
                            height);
}

// The spin moves next to its buddy, and narrows it, when the buddy is attached.
void TNumericEdit::CreateWndDone() {
    TSpinEditBox::CreateWndDone();
    PlaceInnerControls();
}

// The typed text counts at once, clamped to the range in 64 bits so that no number turns
// into another on its way to the spin; the text itself stays as typed until the box is left.
void TNumericEdit::EditChanged() {
    if (FUpdating == 0 && HandleAllocated() && IsWindowVisible(Handle())) {
        int64_t typed = 0;
        const wchar_t separator = Thousands() ? FormatSettings().ThousandSeparator : L'\0';
        if (!ParseWholeNumber(Edit()->Text(), separator, typed)) typed = FMinValue;
        const int value = static_cast<int>(std::clamp<int64_t>(typed, FMinValue, FMaxValue));
        {
            TUpdate update(*this);
            FKeepTypedText = true;
            try {
                Spin()->SetPosition(value);
            } catch (...) {
                FKeepTypedText = false;
                throw;
            }
            FKeepTypedText = false;
        }
        Change();
    } else if (FHideZero && FUpdating == 0 && Value() == 0) {
        TUpdate update(*this);
        Edit()->SetText(L"");
    }
}

void TNumericEdit::EditHook(TObject *, TMessage &message, bool &handled) {
    if (message.Msg != WM_SETTEXT || !FKeepTypedText) return;
    message.Result = TRUE;
    handled = true;
}

// The spin has written its position into the edit, which told of the change; a hidden zero
// still has to go.
void TNumericEdit::SpinClicked() {
    if (FUpdating != 0 || !FHideZero || Value() != 0) return;
    TUpdate update(*this);
    Edit()->SetText(L"");
}

// A right click (or the menu key) in the edit shows the box's own menu, when it has one.
void TNumericEdit::ShowPopupMenuFor(TContextPopupEventArgs &args) {
    if (!PopupMenu()) return;
    args.Handled = true;
    POINT at = args.MousePos;
    if (at.x != -1 || at.y != -1) ClientToScreen(Edit()->Handle(), &at);
    Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Handle()), MAKELPARAM(at.x, at.y));
}

void TNumericEdit::DoExit() {
    SetValue(Value());
    TSpinEditBox::DoExit();
}
