#include "DialogArrange.h"

#include "classlib/Graphics.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "controls/FormPlacement.h"
#include "controls/RadioButtonEx.h"

#include <algorithm>

namespace {

// A control never shrinks below this many pixels (at 96 pixels per inch) for a long caption
// beside it.
constexpr int MinControlWidth = 30;

} // namespace

int CaptionExtent(TWinControl *control) {
    const std::wstring shown = StripAccelerators(control->Caption());
    if (dynamic_cast<TLabel *>(control) || dynamic_cast<TButton *>(control))
        return TextExtent(control->Font().Handle(), shown).cx;
    // Measured as the boxes size themselves (a check box counts its "&"), so that nothing
    // beside them is covered.
    const bool check = dynamic_cast<TCheckBox *>(control) != nullptr;
    if (check || dynamic_cast<TRadioButton *>(control))
        return CheckBoxSizeForText(
                   TextExtent(control->Font().Handle(), check ? control->Caption() : shown),
                   GetCheckMarkSize(), GetSystemMetrics(SM_CYBORDER))
            .cx;
    return control->Width();
}

void AlignLabelledColumn(const std::vector<TLabelledControl> &column, int gap) {
    int widest = 0;
    for (const TLabelledControl &row : column)
        widest = std::max(widest, CaptionExtent(row.Label));
    for (const TLabelledControl &row : column) {
        TWinControl *c = row.Control;
        int m = 1, d = 1;
        GetFormDesignScale(c, m, d);
        const int left = row.Label->Left() + widest + gap;
        const int width =
            row.KeepRight ? std::max(c->Left() + c->Width() - left, MulDiv(MinControlWidth, m, d))
                          : c->Width();
        c->SetBounds(left, c->Top(), width, c->Height());
    }
}

int PlaceAfterCaption(TWinControl *left, TWinControl *control, int gap) {
    control->SetLeft(left->Left() + CaptionExtent(left) + gap);
    return control->Left() + control->Width();
}
