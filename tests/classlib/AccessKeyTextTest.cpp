// Captions with an access key that the program draws itself: the key's letter underlined where
// it shows, in a line that reads right to left as in one that reads left to right.
#include "classlib/AccessKeyText.h"
#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Graphics.h"
#include "support/KeyUnderline.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Hebrew "change...", "synchronize..." and "help", as the main window's buttons say them.
const std::wstring Change = L"\u05E9\u05E0\u05D4...";
const std::wstring Synchronize = L"\u05E1\u05E0\u05DB\u05E8\u05DF...";
const std::wstring Help = L"\u05E2\u05D6\u05E8\u05D4";

const UINT Centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
const SIZE CaptionRoom{160, 60};

// Text drawn black on white in Font, into a bitmap of Size, by DrawAccessKeyText or by DrawText.
std::unique_ptr<TBitmap> DrawnKeyCaption(HFONT font, const std::wstring &text, SIZE size,
                                         UINT flags, bool byDrawText) {
    auto shot = std::make_unique<TBitmap>(size.cx, size.cy);
    HDC dc = shot->Canvas().Handle();
    const RECT rect{0, 0, size.cx, size.cy};
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    if (byDrawText) {
        RECT place = rect;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, flags);
    } else {
        DrawAccessKeyText(dc, text, rect, flags);
    }
    SelectObject(dc, old);
    return shot;
}

bool SamePixels(TBitmap &a, TBitmap &b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Canvas().Pixel(x, y) != b.Canvas().Pixel(x, y)) return false;
    return true;
}

// Where the underline of Text (one "&") lies against its letter, drawn by DrawAccessKeyText or by
// DrawText, against the text without its mark drawn by DrawText.
TKeyUnderline KeyUnderlineOf(HFONT font, const std::wstring &text, SIZE size, UINT flags,
                             bool byDrawText) {
    std::wstring plain = text;
    const size_t mark = plain.find(L'&');
    plain.erase(mark, 1);
    auto marked = DrawnKeyCaption(font, text, size, flags, byDrawText);
    auto unmarked = DrawnKeyCaption(font, plain, size, flags | DT_NOPREFIX, true);
    auto letter = DrawnAlone(font, plain.substr(mark, 1));
    return FindKeyUnderline(*marked, *unmarked, *letter, {0, 0, size.cx, size.cy});
}

struct TTahoma {
    explicit TTahoma(int height) {
        Font.SetName(L"Tahoma");
        Font.SetHeight(-height);
    }
    HFONT Handle() { return Font.Handle(); }
    TFont Font;
};

} // namespace

// Where the system lays a line out in its characters' order, its own underline is in the right
// place: the program's, drawn for the line read right to left, is the same, pixel for pixel.
TEST(AccessKeyText, UnderlinesAsDrawTextDoesInALineInItsCharactersOrder) {
    struct Case {
        const wchar_t *text;
        UINT flags;
    } cases[] = {
        {L"&Keep trying", Centred},
        {L"Ti&me zone", DT_LEFT | DT_SINGLELINE | DT_BOTTOM},
        {L"Ti&me zone", DT_RIGHT | DT_SINGLELINE},
        {L"Line one\r\nT&wo", DT_CENTER},
        {L"Line one\r\nT&wo", DT_RIGHT | DT_EXTERNALLEADING},
    };
    for (const auto &c : cases)
        for (int height : {11, 14, 17, 22})
            for (SIZE size : {CaptionRoom, SIZE{151, 63}}) {
                SCOPED_TRACE(testing::Message()
                             << c.text << ", height " << height << ", " << size.cx << "x" << size.cy
                             << ", flags " << c.flags);
                TTahoma font(height);
                const TKeyUnderline system =
                    KeyUnderlineOf(font.Handle(), c.text, size, c.flags, true);
                ASSERT_TRUE(system.UnderTheLetter()) << system.Text();
                auto bySystem = DrawnKeyCaption(font.Handle(), c.text, size, c.flags, true);
                auto ours =
                    DrawnKeyCaption(font.Handle(), c.text, size, c.flags | DT_RTLREADING, false);
                EXPECT_TRUE(SamePixels(*ours, *bySystem));
            }
}

// A Hebrew line: the underline sits under the letter that the caption marks, found in the same
// line drawn without the mark.
TEST(AccessKeyText, ARightToLeftLineUnderlinesTheLetterItsKeyMarks) {
    struct Case {
        std::wstring text;
        UINT flags;
    } cases[] = {
        {L"&" + Change, Centred | DT_RTLREADING},
        {Synchronize.substr(0, 1) + L"&" + Synchronize.substr(1), Centred | DT_RTLREADING},
        {Help.substr(0, 3) + L"&" + Help.substr(3), Centred | DT_RTLREADING},
        {L"&" + Change, DT_RIGHT | DT_SINGLELINE | DT_RTLREADING},
        {L"&" + Change, DT_LEFT | DT_RTLREADING | DT_NOCLIP},
        // read left to right, the Hebrew word still reads right to left, before the dots
        {L"&" + Change, Centred},
    };
    for (const auto &c : cases)
        for (int height : {11, 17, 22}) {
            SCOPED_TRACE(testing::Message() << "height " << height << ", flags " << c.flags);
            TTahoma font(height);
            const TKeyUnderline found =
                KeyUnderlineOf(font.Handle(), c.text, CaptionRoom, c.flags, false);
            EXPECT_TRUE(found.UnderTheLetter()) << found.Text();
        }
}

// DT_HIDEPREFIX, which Wine's DrawText ignores, hides the key: the text shows without its mark.
TEST(AccessKeyText, AHiddenKeyShowsNoUnderline) {
    TTahoma font(11);
    for (const std::wstring &text : {std::wstring(L"&Keep trying"), L"&" + Change})
        for (UINT reading : {0u, UINT(DT_RTLREADING)}) {
            std::wstring plain = text;
            plain.erase(0, 1);
            auto hidden = DrawnKeyCaption(font.Handle(), text, CaptionRoom,
                                          Centred | reading | DT_HIDEPREFIX, false);
            auto unmarked = DrawnKeyCaption(font.Handle(), plain, CaptionRoom,
                                            Centred | reading | DT_NOPREFIX, true);
            EXPECT_TRUE(SamePixels(*hidden, *unmarked)) << reading;
        }
}
