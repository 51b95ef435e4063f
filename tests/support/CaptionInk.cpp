#include "support/CaptionInk.h"

#include "classlib/ExtCtrls.h"
#include "classlib/Graphics.h"
#include "classlib/Handles.h"
#include "classlib/StdCtrls.h"
#include "support/InkCanvas.h"
#include "support/WindowText.h"

#include <algorithm>
#include <cstdint>

namespace {

RECT ClientRect(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

// Text as DrawText lays it out in Font with Flags: wrapped at Width when Flags wrap.
SIZE Measured(HFONT font, const std::wstring &text, UINT flags, int width) {
    const TScreenDC dc;
    const TSelectedFont selected(dc.Get(), font);
    RECT r{0, 0, width, 0};
    DrawTextW(dc.Get(), text.c_str(), -1, &r, flags | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

TEXTMETRICW Metrics(HFONT font) {
    const TScreenDC dc;
    const TSelectedFont selected(dc.Get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    return metrics;
}

UINT ReadingFlags(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_RTLREADING) ? DT_RTLREADING : 0;
}

// The system's label: DrawText into its client area, with the flags its style stands for.
std::optional<TDrawnCaption> StaticCaption(HWND window, TDrawnCaption caption) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    UINT flags = 0;
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
        flags = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;
        break;
    case SS_CENTER:
        flags = DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        flags = DT_RIGHT | DT_EXPANDTABS | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        flags = DT_LEFT | DT_EXPANDTABS;
        break;
    case SS_SIMPLE:
        flags = DT_LEFT | DT_SINGLELINE;
        break;
    default:
        return std::nullopt;
    }
    if (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_RIGHT)
        flags = DT_RIGHT | (flags & ~(DT_LEFT | DT_CENTER));
    if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
    if ((style & SS_TYPEMASK) != SS_SIMPLE) {
        if (style & SS_CENTERIMAGE) flags |= DT_SINGLELINE | DT_VCENTER;
        if (style & SS_EDITCONTROL) flags |= DT_EDITCONTROL;
        switch (style & SS_ELLIPSISMASK) {
        case SS_ENDELLIPSIS:
            flags |= DT_SINGLELINE | DT_END_ELLIPSIS;
            break;
        case SS_PATHELLIPSIS:
            flags |= DT_SINGLELINE | DT_PATH_ELLIPSIS;
            break;
        case SS_WORDELLIPSIS:
            flags |= DT_SINGLELINE | DT_WORD_ELLIPSIS;
            break;
        default:
            break;
        }
    }
    caption.Flags = flags | ReadingFlags(window);
    caption.Place = caption.Room = ClientRect(window);
    caption.RoomName = L"its label";
    return caption;
}

UINT ButtonAlignment(LONG style, UINT otherwise) {
    switch (style & BS_CENTER) {
    case BS_LEFT:
        return DT_LEFT;
    case BS_RIGHT:
        return DT_RIGHT;
    case BS_CENTER:
        return DT_CENTER;
    default:
        return otherwise;
    }
}

// The caption within Label as the system's button places it: on one line centred across the
// label's height, or wrapped and the lines centred so.
RECT ButtonTextPlace(const TDrawnCaption &caption, const RECT &label, bool multiLine) {
    if (!multiLine) return label;
    const int height =
        Measured(caption.Font, caption.Text, caption.Flags, label.right - label.left).cy;
    const int top = label.top + (label.bottom - label.top - height) / 2;
    return {label.left, top, label.right, top + height};
}

// The system's buttons. A push button centres its caption in its client area, 4 pixels in from
// its edges when aligned to a side; a check box or radio button puts it after its mark (12
// pixels at 96 per inch and one more), half the width of a "0" and a pixel; a group box draws
// its title 7 pixels in and clips it to what it measures.
std::optional<TDrawnCaption> ButtonCaption(HWND window, TDrawnCaption caption) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const RECT client = ClientRect(window);
    const bool multiLine = (style & BS_MULTILINE) != 0;
    const UINT lines = multiLine ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    if (style & (BS_BITMAP | BS_ICON)) return std::nullopt;
    caption.Room = client;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: {
        caption.Flags = ButtonAlignment(style, DT_CENTER) | lines | ReadingFlags(window);
        const RECT label{client.left + 4, client.top, client.right - 4, client.bottom};
        caption.Place = ButtonTextPlace(caption, label, multiLine);
        caption.RoomName = L"its button";
        return caption;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        const TScreenDC screen;
        INT zero = 0;
        {
            const TSelectedFont selected(screen.Get(), caption.Font);
            GetCharWidth32W(screen.Get(), L'0', L'0', &zero);
        }
        const int mark = 12 * GetDeviceCaps(screen.Get(), LOGPIXELSY) / 96 + 1 + zero / 2 + 1;
        RECT label = client;
        if ((style & BS_LEFTTEXT) || (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_RIGHT))
            label.right -= mark;
        else
            label.left += mark;
        caption.Flags = ButtonAlignment(style, DT_LEFT) | lines | ReadingFlags(window);
        caption.Place = ButtonTextPlace(caption, label, multiLine);
        caption.RoomName = L"its box";
        return caption;
    }
    case BS_GROUPBOX: {
        caption.Flags = DT_SINGLELINE | DT_LEFT | ReadingFlags(window);
        const SIZE text = Measured(caption.Font, caption.Text, caption.Flags, 0);
        caption.Place = caption.Room = {7, 0, 7 + text.cx, text.cy};
        caption.RoomName = L"its title's rectangle";
        return caption;
    }
    default:
        return std::nullopt;
    }
}

// Our group boxes draw the title 8 pixels in from the corner (from the right one in right-to-left
// reading) into a rectangle of its measured size, which clips it.
TDrawnCaption GroupCaption(TGroupBox &group, TDrawnCaption caption) {
    const bool rightToLeft = group.UseRightToLeftReading();
    caption.Flags = DT_SINGLELINE | DT_LEFT | (rightToLeft ? DT_RTLREADING : 0);
    const SIZE text = TextExtent(caption.Font, caption.Text);
    const int height = TextExtent(caption.Font, L"0").cy;
    const int left = rightToLeft ? group.Width() - 8 - text.cx : 8;
    caption.Place = caption.Room = {left, 0, left + text.cx, height};
    caption.RoomName = L"its title's rectangle";
    return caption;
}

// A panel draws its caption on one line, across the height of a "W", inside its bevels and
// border, and clips it there.
TDrawnCaption PanelCaption(HWND window, TPanel &panel, TDrawnCaption caption) {
    RECT inside = ClientRect(window);
    const int bevels = (panel.BevelOuter() != bvNone ? panel.BevelWidth() : 0) +
                       panel.BorderWidth() +
                       (panel.BevelInner() != bvNone ? panel.BevelWidth() : 0);
    InflateRect(&inside, -bevels, -bevels);
    const int line = Measured(caption.Font, L"W", DT_SINGLELINE, 0).cy;
    inside.top = (inside.top + inside.bottom - line) / 2;
    inside.bottom = inside.top + line;
    caption.Place = caption.Room = inside;
    caption.Flags = DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER |
                    (panel.Alignment() == taLeftJustify    ? DT_LEFT
                     : panel.Alignment() == taRightJustify ? DT_RIGHT
                                                           : DT_CENTER) |
                    (panel.UseRightToLeftReading() ? DT_RTLREADING : 0);
    caption.RoomName = L"its panel";
    return caption;
}

} // namespace

std::optional<TDrawnCaption> DrawnCaption(HWND window) {
    TDrawnCaption caption;
    caption.Text = WindowText(window);
    caption.Font = WindowFont(window);
    if (caption.Text.empty() || !caption.Font) return std::nullopt;
    if (IsWindowClass(window, WC_STATICW)) return StaticCaption(window, caption);
    if (IsWindowClass(window, WC_BUTTONW)) return ButtonCaption(window, caption);
    TWinControl *control = TWinControl::FindControl(window);
    if (auto *group = dynamic_cast<TGroupBox *>(control)) return GroupCaption(*group, caption);
    if (auto *panel = dynamic_cast<TPanel *>(control)) return PanelCaption(window, *panel, caption);
    return std::nullopt;
}

std::optional<RECT> CaptionInk(const TDrawnCaption &caption) {
    // Room around the place for what reaches out of it: a line's height, and as much as the text
    // is wider or taller than the place.
    const SIZE text = Measured(caption.Font, caption.Text, caption.Flags & ~DT_VCENTER,
                               caption.Place.right - caption.Place.left);
    const int line = Metrics(caption.Font).tmHeight;
    const int across =
        line +
        std::max<int>(0, text.cx - static_cast<int>(caption.Place.right - caption.Place.left));
    const int down =
        line +
        std::max<int>(0, text.cy - static_cast<int>(caption.Place.bottom - caption.Place.top));
    const POINT origin{caption.Place.left - across, caption.Place.top - down};
    TInkCanvas canvas(caption.Place.right - caption.Place.left + 2 * across,
                      caption.Place.bottom - caption.Place.top + 2 * down);
    if (!canvas.DC()) return std::nullopt;
    const TSelectedFont selected(canvas.DC(), caption.Font);
    SetTextColor(canvas.DC(), RGB(0, 0, 0));
    SetBkMode(canvas.DC(), TRANSPARENT);
    RECT place = caption.Place;
    OffsetRect(&place, -origin.x, -origin.y);
    DrawTextW(canvas.DC(), caption.Text.c_str(), -1, &place, caption.Flags | DT_NOCLIP);
    std::optional<RECT> ink = canvas.InkBounds(InkLevel);
    if (ink) OffsetRect(&*ink, origin.x, origin.y);
    return ink;
}
