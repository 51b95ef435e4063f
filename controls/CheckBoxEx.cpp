/*
 * A check box that, while AutoSize is on, resizes itself to its caption. It resizes when its
 * handle is created, when loading ends, and when its text or font changes. Each of those overrides
 * runs the base class first and then AdjustSize. AdjustSize measures the caption in the current
 * font, adds the check-mark size measured once per run, and sets the width and height while
 * keeping Left and Top.
 */
#include "CheckBoxEx.h"

#include <algorithm>

// Example: text 60x15, check mark 13x13, border 1 gives a width of 60+13+6=79 and a height of
// max(4+15, 13)=19.
SIZE CheckBoxSizeForText(SIZE text, SIZE checkMark, int borderHeight) {
    return {text.cx + checkMark.cx + checkMark.cx / 2,
            std::max<LONG>(4 * borderHeight + text.cy, checkMark.cy)};
}

SIZE GetCheckMarkSize() {
    // The lambda runs on the first call only. When the bitmap cannot be loaded or read, the 13x13
    // fallback stays.
    static SIZE size = [] {
        SIZE s{13, 13};
        // The classic check-box bitmap holds 4 x 3 check marks.
        if (HBITMAP bmp = LoadBitmapW(nullptr, MAKEINTRESOURCEW(32759 /* OBM_CHECKBOXES */))) {
            BITMAP info{};
            // Four columns and three rows: a 52x39 bitmap yields 13x13.
            if (GetObjectW(bmp, sizeof(info), &info)) s = {info.bmWidth / 4, info.bmHeight / 3};
            DeleteObject(bmp);
        }
        // The system draws the box at the screen's scale, whatever the bitmap's size.
        if (HDC dc = GetDC(nullptr)) {
            const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
            ReleaseDC(nullptr, dc);
            // At 144 pixels per inch MulDiv(13, 144, 96) rounds 19.5 to 20, so the size only grows
            // with the screen's scale.
            s.cx = std::max<LONG>(s.cx, MulDiv(13, dpi, 96));
            s.cy = std::max<LONG>(s.cy, MulDiv(13, dpi, 96));
        }
        return s;
    }();
    return size;
}

const TClassInfo &TCheckBoxEx::StaticClassInfo() {
    // AutoSize is registered as a boolean property with its getter and setter, on top of
    // TCheckBox's class info.
    static const TClassInfo info =
        TClassInfoBuilder<TCheckBoxEx>(L"TCheckBoxEx", TCheckBox::StaticClassInfo())
            .Bool(L"AutoSize", &TCheckBoxEx::AutoSize, &TCheckBoxEx::SetAutoSize, true)
            .Build();
    return info;
}

// Without a handle this call does nothing; CreateWndDone repeats it once the handle exists.
TCheckBoxEx::TCheckBoxEx(TComponent *owner) : TCheckBox(owner) {
    AdjustSize();
}

TCheckBoxEx::TCheckBoxEx(TComponent *owner, const TCheckBoxArgs &args) : TCheckBox(owner, args) {
    AdjustSize();
}

void TCheckBoxEx::SetAutoSize(bool value) {
    // Turning AutoSize off keeps the size the box has now.
    if (value == FAutoSize) return;
    FAutoSize = value;
    if (value) AdjustSize();
}

void TCheckBoxEx::CreateWndDone() {
    TCheckBox::CreateWndDone();
    AdjustSize();
}

void TCheckBoxEx::Loaded() {
    TCheckBox::Loaded();
    AdjustSize();
}

void TCheckBoxEx::TextChanged() {
    TCheckBox::TextChanged();
    AdjustSize();
}

void TCheckBoxEx::FontChanged() {
    TCheckBox::FontChanged();
    AdjustSize();
}

void TCheckBoxEx::AdjustSize() {
    // Measuring waits for a handle and for loading to end; CreateWndDone and Loaded call this
    // again at those points.
    if (!FAutoSize || !HandleAllocated() || (ComponentState() & csLoading)) return;
    SIZE size = CheckBoxSizeForText(TextExtent(Font().Handle(), Caption()), GetCheckMarkSize(),
                                    GetSystemMetrics(SM_CYBORDER));
    SetBounds(Left(), Top(), size.cx, size.cy);
}
