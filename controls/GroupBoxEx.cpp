/*
 * A group box that paints itself, with an optional title colour, a switch for the frame, and,
 * under the classic look, an option to show the parent's background. StaticClassInfo registers the
 * four properties with their setters and defaults. Each setter stores its field and repaints
 * through Changed. Paint picks themed or classic drawing, and with ShowBorder off it draws nothing
 * at all, caption included.
 */
#include "GroupBoxEx.h"

#include "classlib/AccessKeyText.h"
#include "classlib/Themes.h"

namespace {
// Theme part and state ids for the group box frame and text, passed to ThemeServices.
constexpr int BP_GROUPBOX_ = 4;
constexpr int GBS_NORMAL_ = 1;
constexpr int GBS_DISABLED_ = 2;
} // namespace

const TClassInfo &TGroupBoxEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TGroupBoxEx>(L"TGroupBoxEx", TGroupBox::StaticClassInfo())
            .Integer(L"CustomTitleColor", &TGroupBoxEx::CustomTitleColor,
                     &TGroupBoxEx::SetCustomTitleColor, clWindowText)
            .Bool(L"UseCustomTitleColor", &TGroupBoxEx::UseCustomTitleColor,
                  &TGroupBoxEx::SetUseCustomTitleColor, false)
            .Bool(L"ShowBorder", &TGroupBoxEx::ShowBorder, &TGroupBoxEx::SetShowBorder, true)
            .Bool(L"ParentBackgroundNonXP", &TGroupBoxEx::ParentBackgroundNonXP,
                  &TGroupBoxEx::SetParentBackgroundNonXP, false)
            .Build();
    return info;
}

TGroupBoxEx::TGroupBoxEx(TComponent *owner) : TGroupBox(owner) {}

void TGroupBoxEx::Changed() {
    // There is no repaint while loading, so setting stored properties does not invalidate once per
    // property.
    if (!(ComponentState() & csLoading)) Invalidate();
}

void TGroupBoxEx::SetCustomTitleColor(TColor value) {
    FCustomTitleColor = value;
    Changed();
}

void TGroupBoxEx::SetShowBorder(bool value) {
    FShowBorder = value;
    Changed();
}

void TGroupBoxEx::SetParentBackgroundNonXP(bool value) {
    FParentBackgroundNonXP = value;
    Changed();
}

LRESULT TGroupBoxEx::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND && !ThemeServices::Enabled() && ParentBackground() &&
        FParentBackgroundNonXP) {
        // Returning 1 tells Windows the background is erased, so the default erase is skipped.
        PaintParentBackground(reinterpret_cast<HDC>(wp));
        return 1;
    }
    return TGroupBox::WndProc(msg, wp, lp);
}

void TGroupBoxEx::Paint(HDC dc) {
    if (!FShowBorder) return;
    if (ThemeServices::Enabled())
        PaintThemed(dc);
    else
        PaintClassic(dc);
}

void TGroupBoxEx::PaintThemed(HDC dc) {
    SIZE text = TextExtent(Font().Handle(), Caption());
    int left = UseRightToLeftReading() ? Width() - text.cx - TitleInset() : TitleInset();
    RECT caption{left, 0, left + text.cx, text.cy};
    RECT frame;
    GetClientRect(Handle(), &frame);
    // Lowering the frame's top by half the text height runs its top line through the middle of the
    // caption.
    frame.top += text.cy / 2;
    int saved = SaveDC(dc);
    // The caption's box is cut out of the clip so that the frame line stops at the text. RestoreDC
    // takes the clip back before the text is drawn.
    if (!Caption().empty())
        ExcludeClipRect(dc, caption.left, caption.top, caption.right, caption.bottom);
    ThemeServices::DrawButtonPart(Handle(), dc, BP_GROUPBOX_,
                                  Enabled() ? GBS_NORMAL_ : GBS_DISABLED_, frame, nullptr);
    RestoreDC(dc, saved);
    if (Caption().empty()) return;
    const UINT flags = DT_SINGLELINE | DT_LEFT | (UseRightToLeftReading() ? DT_RTLREADING : 0);
    if (FUseCustomTitleColor) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(FCustomTitleColor));
        DrawAccessKeyText(dc, Caption(), caption, flags);
    } else {
        ThemeServices::DrawButtonText(Handle(), dc, BP_GROUPBOX_,
                                      Enabled() ? GBS_NORMAL_ : GBS_DISABLED_, Caption().c_str(),
                                      flags, caption);
    }
}

void TGroupBoxEx::PaintClassic(HDC dc) {
    // The height of "0" sets the frame's top line, so the line sits at mid-text whatever the
    // caption is.
    int h = TextExtent(Font().Handle(), L"0").cy;
    bool clearCaption = ParentBackground() && FParentBackgroundNonXP;
    SIZE text = TextExtent(Font().Handle(), Caption());
    RECT caption{TitleInset(), 0, TitleInset() + text.cx, h};
    if (UseRightToLeftReading()) {
        caption.right = Width() - TitleInset();
        caption.left = caption.right - text.cx;
    }
    int saved = SaveDC(dc);
    if (clearCaption && !Caption().empty())
        ExcludeClipRect(dc, caption.left, caption.top, caption.right, caption.bottom);
    auto frame = [&](int dx, TColor color) {
        HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(color));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        // GDI leaves out the right and bottom edges. So with h 14 the shadow spans 0..Width()-2
        // starting at y 6, and the highlight lies one pixel lower and further right.
        Rectangle(dc, dx, h / 2 - 1 + dx, Width() - 1 + dx, Height() - 1 + dx);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    };
    // The 3D look: highlight one pixel down and right, then the shadow over it.
    frame(1, clBtnHighlight);
    frame(0, clBtnShadow);
    RestoreDC(dc, saved);
    if (Caption().empty()) return;
    // Over the parent's background, the frame is clipped under the caption and the text is drawn
    // transparent. Otherwise an opaque background in the control's Color covers the frame line
    // behind the text.
    if (clearCaption) {
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, ColorToRGB(Color()));
    }
    SetTextColor(dc, ColorToRGB(FUseCustomTitleColor ? FCustomTitleColor : Font().Color()));
    UINT flags = DT_SINGLELINE | DT_LEFT | (UseRightToLeftReading() ? DT_RTLREADING : 0);
    DrawAccessKeyText(dc, Caption(), caption, flags);
}
