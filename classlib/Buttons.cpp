/*
 * Lays out and paints two self-drawing buttons. CalcButtonLayout turns content, image and caption
 * sizes plus margin and spacing into positions, and TSpeedButton::Paint uses it for its glyph and
 * caption. TBitBtn switches the native button to owner draw, sends the reflected draw message to
 * DrawItem and repaints on enable, focus and hover changes. TSpeedButton keeps its visible state
 * (FState) apart from its latched flag (FDown). Mouse down captures the mouse, moves update the
 * pressed look, and mouse up settles the click, the group's latch and the hover state.
 */
#include "Buttons.h"

#include "classlib/AccessKeyText.h"
#include "classlib/Handles.h"
#include "classlib/ImageDrawWatch.h"
#include "classlib/Themes.h"

#include <vsstyle.h>

TButtonLayoutResult CalcButtonLayout(SIZE content, SIZE image, SIZE caption, TButtonLayout layout,
                                     int margin, int spacing, bool rightToLeft, POINT offset) {
    // Mirroring swaps only the horizontal layouts, so the switch below needs no right-to-left
    // cases.
    if (rightToLeft) {
        if (layout == blGlyphLeft)
            layout = blGlyphRight;
        else if (layout == blGlyphRight)
            layout = blGlyphLeft;
    }
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    POINT imagePos{}, textPos{};
    if (horizontal) {
        // Centring across the axis; the +1 rounds odd gaps towards the far side, e.g. content 25
        // high and image 16 high gives y = (25-16+1)/2 = 5.
        imagePos.y = (content.cy - image.cy + 1) / 2;
        textPos.y = (content.cy - caption.cy + 1) / 2;
    } else {
        imagePos.x = (content.cx - image.cx + 1) / 2;
        textPos.x = (content.cx - caption.cx + 1) / 2;
    }
    // With only one part there is nothing to space. A -1 spacing also becomes 0 here, so the
    // margin branch then centres the single part.
    if (caption.cx == 0 || caption.cy == 0 || image.cx == 0 || image.cy == 0) spacing = 0;
    // Sizes along the layout's axis.
    const int room = horizontal ? content.cx : content.cy;
    const int imageSize = horizontal ? image.cx : image.cy;
    const int textSize = horizontal ? caption.cx : caption.cy;
    // Example for blGlyphLeft, content 75 wide, image 16, caption 40, spacing 4, margin -1: margin
    // = (75-16-4-40+1)/2 = 8, so the image sits at x 8 and the text at 8+16+4 = 28. With both -1:
    // (75-16-40)/3 = 6 for each.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (room - imageSize - textSize) / 3;
            spacing = margin;
        } else {
            margin = (room - imageSize - spacing - textSize + 1) / 2;
        }
    } else if (spacing == -1) {
        spacing = (room - margin - imageSize - textSize) / 2;
    }
    switch (layout) {
    case blGlyphLeft:
        imagePos.x = margin;
        textPos.x = imagePos.x + image.cx + spacing;
        break;
    case blGlyphRight:
        // Mirrors blGlyphLeft: margin is measured from the right edge and the caption lies to the
        // image's left.
        imagePos.x = content.cx - margin - image.cx;
        textPos.x = imagePos.x - spacing - caption.cx;
        break;
    case blGlyphTop:
        imagePos.y = margin;
        textPos.y = imagePos.y + image.cy + spacing;
        break;
    case blGlyphBottom:
        imagePos.y = content.cy - margin - image.cy;
        textPos.y = imagePos.y - spacing - caption.cy;
        break;
    }
    TButtonLayoutResult result;
    // The offset is added last, so every computation above works in content-relative coordinates.
    result.Image = {imagePos.x + offset.x, imagePos.y + offset.y};
    result.Text = {textPos.x + offset.x, textPos.y + offset.y, textPos.x + offset.x + caption.cx,
                   textPos.y + offset.y + caption.cy};
    return result;
}

void FillLatchedPattern(HDC dc, const RECT &rect) {
    static const WORD checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // A 1-bit-per-pixel 8 x 8 bitmap from the table, turned into a pattern brush.
    TBitmapHandle pattern(CreateBitmap(8, 8, 1, 1, checker));
    TGdiObject brush(CreatePatternBrush(pattern.Get()));
    // If the brush cannot be made, nothing is painted and the DC's colours are left as they were.
    if (!brush) return;
    // A monochrome pattern paints its 0 bits in the text colour and its 1 bits in the
    // background colour.
    COLORREF oldText = SetTextColor(dc, ColorToRGB(clBtnFace));
    COLORREF oldBack = SetBkColor(dc, ColorToRGB(clBtnHighlight));
    FillRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
    // Restores the caller's colours, so later text drawn on this DC is not coloured by the
    // pattern.
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

const TClassInfo &TBitBtn::StaticClassInfo() {
    // Names follow the order of TButtonLayout's values.
    static const TEnumInfo layouts{
        {L"blGlyphLeft", L"blGlyphRight", L"blGlyphTop", L"blGlyphBottom"}, 0};
    // The defaults given here (blGlyphLeft, -1, 4) match the fields' initial values in the header.
    static const TClassInfo info =
        TClassInfoBuilder<TBitBtn>(L"TBitBtn", TButton::StaticClassInfo())
            .Enum(L"Layout", layouts, &TBitBtn::Layout, &TBitBtn::SetLayout, blGlyphLeft)
            .Integer(L"Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, -1)
            .Integer(L"Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, 4)
            .Build();
    return info;
}

TBitBtn::TBitBtn(TComponent *owner) : TButton(owner) {}

void TBitBtn::SetLayout(TButtonLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    Invalidate();
}

void TBitBtn::SetMargin(int value) {
    // Values below -1 are ignored; -1 asks CalcButtonLayout to centre.
    if (value == FMargin || value < -1) return;
    FMargin = value;
    Invalidate();
}

void TBitBtn::SetSpacing(int value) {
    if (value == FSpacing || value < -1) return;
    FSpacing = value;
    Invalidate();
}

void TBitBtn::ChangeScale(int m, int d) {
    // Only positive values are scaled; -1 (automatic) and 0 stay as they are. E.g. 4 at m=144,
    // d=96 becomes 6.
    if (FMargin > 0) FMargin = MulDiv(FMargin, m, d);
    if (FSpacing > 0) FSpacing = MulDiv(FSpacing, m, d);
}

void TBitBtn::CreateParams(TCreateParams &params) {
    TButton::CreateParams(params);
    // Clears only the button-type bits, keeping the other styles, and makes the system send
    // draw-item messages, which arrive here as CN_DRAWITEM.
    params.Style = (params.Style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW;
}

LRESULT TBitBtn::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CN_DRAWITEM:
        // TRUE tells the sender the item was drawn.
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT *>(lp));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        // An owner-drawn button reports a double click instead of its second click.
        msg = WM_LBUTTONDOWN;
        break;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The base handles the message first, so the repaint sees the new enabled or focus state.
        LRESULT result = TButton::WndProc(msg, wp, lp);
        Invalidate();
        return result;
    }
    default:
        break;
    }
    return TButton::WndProc(msg, wp, lp);
}

void TBitBtn::MouseEnter() {
    // The flag is set before Invalidate so the repaint shows the hot look; MouseLeave clears it in
    // the same order.
    FMouseInControl = true;
    Invalidate();
    TButton::MouseEnter();
}

void TBitBtn::MouseLeave() {
    FMouseInControl = false;
    Invalidate();
    TButton::MouseLeave();
}

const TClassInfo &TSpeedButton::StaticClassInfo() {
    // Caption is published from TWinControl, since TCustomControl's class info is the base here.
    static const TClassInfo info =
        TClassInfoBuilder<TSpeedButton>(L"TSpeedButton", TCustomControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Bool(L"AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false)
            .Integer(L"GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0)
            .Bool(L"Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false)
            .Bool(L"Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false)
            .Build();
    return info;
}

TSpeedButton::TSpeedButton(TComponent *owner) : TCustomControl(owner) {
    // Default 23 x 22 pixels.
    SetBounds(0, 0, 23, 22);
    FGlyph.SetTransparent(true);
    // Any change to the glyph repaints the button; the glyph is a member, so it never outlives the
    // captured this.
    FGlyph.OnChange = [this](TObject *) { Invalidate(); };
}

void TSpeedButton::CreateParams(TCreateParams &params) {
    TCustomControl::CreateParams(params);
    params.WinClassName = L"OrvixSpeedButton";
}

void TSpeedButton::SetDown(bool value) {
    // With GroupIndex 0 the button can never be down, so a request to go down becomes a request to
    // go up.
    if (FGroupIndex == 0) value = false;
    if (value == FDown) return;
    // The one button of a group that is down stays so unless all may be up.
    if (FDown && !FAllowAllUp) return;
    FDown = value;
    SetState(value ? bsExclusive : bsUp);
    if (!value || !Parent()) return;
    // Siblings are let up by writing their fields directly, not through SetDown, which would
    // refuse while they are down and AllowAllUp is false.
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto *other = dynamic_cast<TSpeedButton *>(Parent()->Controls(i));
        if (other && other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
            other->FDown = false;
            other->SetState(bsUp);
        }
    }
}

void TSpeedButton::SetGroupIndex(int value) {
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    // Leaving all groups releases a latched button, keeping Down false for GroupIndex 0.
    if (value == 0 && FDown) {
        FDown = false;
        SetState(bsUp);
    }
}

void TSpeedButton::SetAllowAllUp(bool value) {
    FAllowAllUp = value;
}

void TSpeedButton::SetFlat(bool value) {
    if (value == FFlat) return;
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetState(TButtonState value) {
    // Repaints only on a real change.
    if (value == FState) return;
    FState = value;
    Invalidate();
}

void TSpeedButton::Click() {
    if (OnClick) OnClick(this);
}

bool TSpeedButton::ContainsPoint(int x, int y) {
    // Client coordinates, right and bottom edges excluded.
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void TSpeedButton::MouseDown(const TMouseEventArgs &args) {
    TCustomControl::MouseDown(args);
    if (args.Button != mbLeft || !Enabled()) return;
    // A latched button keeps bsExclusive; only an up button shows bsDown.
    if (!FDown) SetState(bsDown);
    FDragging = true;
    // Capture makes moves and the release arrive here even outside the button.
    SetCapture(Handle());
}

void TSpeedButton::MouseMove(const TMouseMoveEventArgs &args) {
    TCustomControl::MouseMove(args);
    if (!FDragging) return;
    TButtonState state = FDown ? bsExclusive : bsUp;
    // While dragging, the pressed look follows the pointer: bsDown inside, bsUp outside, and a
    // latched button stays bsExclusive either way.
    if (ContainsPoint(args.X, args.Y)) state = FDown ? bsExclusive : bsDown;
    SetState(state);
}

void TSpeedButton::MouseUp(const TMouseEventArgs &args) {
    TCustomControl::MouseUp(args);
    if (!FDragging || args.Button != mbLeft) return;
    // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED this triggers does not reset the
    // state a second time.
    FDragging = false;
    const bool click = ContainsPoint(args.X, args.Y);
    if (GetCapture() == Handle()) ReleaseCapture();
    // In a group a click toggles the latch through SetDown, which may refuse to let the last
    // button up; a release outside only restores the look.
    if (FGroupIndex == 0)
        SetState(bsUp);
    else if (click)
        SetDown(!FDown);
    else
        SetState(FDown ? bsExclusive : bsUp);
    // OnClick runs after the state is settled; UpdateTracking then rechecks the hover, because the
    // pointer may have left during the handler.
    if (click) Click();
    UpdateTracking();
}

void TSpeedButton::MouseEnter() {
    // A disabled button never shows the hot look.
    FMouseInControl = Enabled();
    Invalidate();
    TCustomControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
    FMouseInControl = false;
    Invalidate();
    TCustomControl::MouseLeave();
}

void TSpeedButton::UpdateTracking() {
    if (!HandleAllocated()) return;
    POINT p;
    // A window lying over the button counts as outside, since only the topmost window under the
    // cursor is compared.
    bool inside = Enabled() && GetCursorPos(&p) && WindowFromPoint(p) == Handle();
    if (inside == FMouseInControl) return;
    FMouseInControl = inside;
    Invalidate();
}

LRESULT TSpeedButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CAPTURECHANGED:
        // Losing the capture mid-press cancels it without a click.
        if (FDragging) {
            FDragging = false;
            SetState(FDown ? bsExclusive : bsUp);
        }
        break;
    case WM_ENABLE:
        if (!wp) FMouseInControl = false;
        Invalidate();
        break;
    case WM_ERASEBKGND:
        // Paint covers the whole client area itself, so the default erase is skipped.
        return 1;
    default:
        break;
    }
    return TCustomControl::WndProc(msg, wp, lp);
}

namespace {

// The glyph centred in rect, greyed when disabled.
void DrawGlyph(HDC dc, TBitmap &glyph, const RECT &rect, bool enabled) {
    if (glyph.Empty()) return;
    // Offsets go negative when the glyph is larger than rect; it is still centred and overhangs on
    // both sides.
    const int x = rect.left + (rect.right - rect.left - glyph.Width()) / 2;
    const int y = rect.top + (rect.bottom - rect.top - glyph.Height()) / 2;
    if (enabled) {
        // The canvas borrows dc only for this call; its Draw also records the drawing.
        TCanvas canvas(dc);
        canvas.Draw(x, y, &glyph);
        return;
    }
    // Records the drawing as TCanvas::StretchDraw does, because this path bypasses the canvas.
    // Handle() takes the bitmap out of its own canvas's DC before DrawStateW uses it.
    const TImageDrawnNote note(dc, {x, y, x + glyph.Width(), y + glyph.Height()}, &glyph);
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(glyph.Handle()), 0, x, y,
               glyph.Width(), glyph.Height(), DST_BITMAP | DSS_DISABLED);
}

} // namespace

void TSpeedButton::Paint(HDC dc) {
    RECT r{0, 0, Width(), Height()};
    const bool enabled = Enabled();
    // pressed covers both the held and the latched state, but never when disabled.
    const bool pressed = enabled && (FState == bsDown || FState == bsExclusive);
    bool drawn = false;
    if (ThemeServices::Enabled()) {
        ThemeServices::DrawParentBackground(Handle(), dc, &r);
        if (FFlat) {
            int state = !enabled                ? TS_DISABLED
                        : FState == bsExclusive ? (FMouseInControl ? TS_HOTCHECKED : TS_CHECKED)
                        : pressed               ? TS_PRESSED
                        : FMouseInControl       ? TS_HOT
                                                : TS_NORMAL;
            // A flat button at rest shows only the parent's background, so TS_NORMAL counts as
            // drawn without drawing a part. A failed DrawPart falls through to the classic drawing
            // below.
            drawn = state == TS_NORMAL ||
                    ThemeServices::DrawPart(Handle(), dc, L"TOOLBAR", TP_BUTTON, state, r, nullptr);
        } else {
            int state = !enabled          ? PBS_DISABLED
                        : pressed         ? PBS_PRESSED
                        : FMouseInControl ? PBS_HOT
                                          : PBS_NORMAL;
            drawn =
                ThemeServices::DrawPart(Handle(), dc, L"BUTTON", BP_PUSHBUTTON, state, r, nullptr);
        }
    }
    if (!drawn) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        // A flat button gets a frame only while pressed or hot.
        if (!FFlat || pressed || FMouseInControl) {
            RECT frame = r;
            DrawFrameControl(dc, &frame, DFC_BUTTON,
                             DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) |
                                 (FFlat ? DFCS_FLAT : 0));
        }
        if (FState == bsExclusive && !FMouseInControl) {
            RECT inner = r;
            // Inset by the edge size so the pattern leaves the frame visible.
            InflateRect(&inner, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
            FillLatchedPattern(dc, inner);
        }
    }
    RECT content = r;
    // The content moves 1 pixel right and down while pressed, as the classic pushed frame does.
    if (pressed) OffsetRect(&content, 1, 1);
    if (Caption().empty()) {
        DrawGlyph(dc, FGlyph, content, enabled);
        return;
    }
    // DT_CALCRECT writes the caption's size into right and bottom without drawing.
    RECT measured{0, 0, content.right - content.left, 0};
    DrawTextW(dc, Caption().c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    SIZE glyphSize{FGlyph.Width(), FGlyph.Height()};
    // The glyph keeps its pixel size while the spacing is scaled; margin -1 centres glyph and
    // caption together.
    TButtonLayoutResult place =
        CalcButtonLayout({content.right - content.left, content.bottom - content.top}, glyphSize,
                         {measured.right, measured.bottom}, blGlyphLeft, -1, ScaleDesigned(4),
                         UseRightToLeftReading(), {content.left, content.top});
    RECT glyphRect{place.Image.x, place.Image.y, place.Image.x + glyphSize.cx,
                   place.Image.y + glyphSize.cy};
    DrawGlyph(dc, FGlyph, glyphRect, enabled);
    // The text goes straight onto the face already painted, grey when disabled.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawAccessKeyText(dc, Caption(), place.Text,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE |
                          (UseRightToLeftReading() ? DT_RTLREADING : 0));
}
