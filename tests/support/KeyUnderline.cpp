/*
 * Finds a caption's access-key underline and the letter it marks by comparing ink masks. Within
 * Area, pixels that Marked inks but Plain does not give the underline's rows and columns. Each
 * offset where Plain inks every ink pixel of Letter is counted as a place of the letter.
 * TKeyUnderline then judges and prints the result, and DrawnAlone draws the Letter picture.
 */
#include "support/KeyUnderline.h"

#include "classlib/Canvas.h"
#include "support/CaptionInk.h"

#include <algorithm>
#include <vector>

namespace {

// Which pixels of a picture are ink, read once.
class TInkMask {
public:
    // A pixel is ink when its darkness, 255 minus the mean of its channels, reaches InkLevel; for
    // example, RGB(100,130,160) has a mean of 130 and a darkness of 125. Each pixel is read from
    // the canvas once here, so the searches below test a stored flag.
    explicit TInkMask(TBitmap &shot) : FWidth(shot.Width()), FHeight(shot.Height()) {
        FInk.resize(static_cast<size_t>(FWidth * FHeight));
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                const COLORREF c = shot.Canvas().Pixel(x, y);
                FInk[static_cast<size_t>(y * FWidth + x)] =
                    255 - (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3 >= InkLevel;
            }
    }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Points outside the picture read as blank, so a shifted letter or an Area larger than the
    // picture needs no clipping.
    bool operator()(int x, int y) const {
        return x >= 0 && y >= 0 && x < FWidth && y < FHeight &&
               FInk[static_cast<size_t>(y * FWidth + x)];
    }

private:
    int FWidth, FHeight;
    std::vector<bool> FInk;
};

} // namespace

bool TKeyUnderline::UnderTheLetter() const {
    // Right is excluded, so columns 10 to 15 (Right 16) give a middle of 12. Top > Letter.bottom -
    // 1 requires the underline to start below the letter's last ink row.
    const int middle = (Left + Right - 1) / 2;
    return Rows == 1 && Matches == 1 && Top > Letter.bottom - 1 && middle >= Letter.left &&
           middle < Letter.right;
}

std::wstring TKeyUnderline::Text() const {
    return L"underline of " + std::to_wstring(Rows) + L" rows from row " + std::to_wstring(Top) +
           L", columns " + std::to_wstring(Left) + L" to " + std::to_wstring(Right) +
           L"; the letter " + std::to_wstring(Matches) + L" times, at columns " +
           std::to_wstring(Letter.left) + L" to " + std::to_wstring(Letter.right) + L", rows " +
           std::to_wstring(Letter.top) + L" to " + std::to_wstring(Letter.bottom);
}

TKeyUnderline FindKeyUnderline(TBitmap &marked, TBitmap &plain, TBitmap &letter, const RECT &area) {
    const TInkMask markedInk(marked), plainInk(plain), letterInk(letter);
    TKeyUnderline found;
    int bottom = -1;
    // Left and Top start at Area's far edges, while Right and bottom start below any column or row
    // in it, so the first differing pixel sets all four. If no pixel differs, Rows becomes 0.
    found.Left = area.right;
    found.Top = area.bottom;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (plainInk(x, y) || !markedInk(x, y)) continue;
            found.Left = std::min(found.Left, x);
            found.Right = std::max(found.Right, x + 1);
            found.Top = std::min(found.Top, y);
            bottom = std::max(bottom, y);
        }
    // Rows spans from the first to the last differing row, counting any blank rows between them;
    // rows 20 and 22 give 3.
    found.Rows = bottom < 0 ? 0 : bottom - found.Top + 1;

    // The letter's ink, and every place of Area where Plain inks all of it.
    std::vector<POINT> ink;
    // The box starts inverted, so the letter's first ink pixel sets it.
    RECT box{letterInk.Width(), letterInk.Height(), 0, 0};
    for (int y = 0; y < letterInk.Height(); ++y)
        for (int x = 0; x < letterInk.Width(); ++x)
            if (letterInk(x, y)) {
                ink.push_back({x, y});
                box = {std::min(box.left, LONG(x)), std::min(box.top, LONG(y)),
                       std::max(box.right, LONG(x + 1)), std::max(box.bottom, LONG(y + 1))};
            }
    // Without this return, all_of over an empty ink list would be true at every offset and count
    // each of them as a match.
    if (ink.empty()) return found;
    // The offsets move the letter's ink box from Area's left and top edges up to its right and
    // bottom edges. Letter keeps the last match, and Matches counts every match, which is why
    // UnderTheLetter requires exactly one.
    for (int dy = area.top - box.top; dy + box.bottom <= area.bottom; ++dy)
        for (int dx = area.left - box.left; dx + box.right <= area.right; ++dx)
            if (std::all_of(ink.begin(), ink.end(),
                            [&](const POINT &p) { return plainInk(p.x + dx, p.y + dy); })) {
                ++found.Matches;
                found.Letter = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
            }
    return found;
}

// The text is measured with DT_CALCRECT on a screen DC, then drawn into a white bitmap of that
// size plus an 8-pixel margin on each side. DT_NOPREFIX draws "&" as a character instead of an
// underline.
std::unique_ptr<TBitmap> DrawnAlone(HFONT font, const std::wstring &text) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    RECT measured{0, 0, 0, 0};
    DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    const int margin = 8;
    auto shot =
        std::make_unique<TBitmap>(measured.right + 2 * margin, measured.bottom + 2 * margin);
    HDC dc = shot->Canvas().Handle();
    RECT all{0, 0, shot->Width(), shot->Height()};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT place{margin, margin, all.right - margin, all.bottom - margin};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, DT_NOPREFIX | DT_SINGLELINE);
    // Selecting the old font back leaves the caller's font unselected from the bitmap's DC.
    SelectObject(dc, old);
    return shot;
}
