/*
 * Measures in GDI-drawn bitmaps what a face puts down: the ink of a letter's mark against its
 * base, the total ink of a line, and where a line's ink ends compared with DrawText's measure.
 * Each fault function loops over heights from LowestHeight to HighestHeight, over styles and
 * sample lines, builds fonts with StyledFont, and turns each shortfall into one readable line.
 * FaceFaults joins the four checks in a fixed order. Every drawing clears its canvas and starts
 * one font height in from the corner, so ink that leans or hangs still lands on the canvas.
 */
#include "support/LetterInk.h"

#include "classlib/SysUtils.h"
#include "support/CaptionInk.h"
#include "support/InkCanvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// The order matters, because MarkFaults takes index 0 as the regular style to compare the others
// against.
const TFontStyleCase FontStyleCases[4] = {
    {"regular", false, false},
    {"bold", true, false},
    {"italic", false, true},
    {"bold italic", true, true},
};

const std::vector<TMarkCase> MarkCases = {
    {L"\u0439", L"\u0438"}, {L"\u0419", L"\u0418"}, {L"\u0451", L"\u0435"}, {L"\u0401", L"\u0415"},
    {L"d", L"x"},           {L"b", L"x"},           {L"h", L"x"},           {L"k", L"x"},
    {L"l", L"x"},           {L"\uFB2A", L"\u05E9"}, {L"\uFB2B", L"\u05E9"}, {L"\uFB4B", L"\u05D5"},
    {L"\uFB2E", L"\u05D0"}, {L"\uFB2F", L"\u05D0"},
};

namespace {

// Lines of each picture language: English, Russian, Hebrew.
const wchar_t *const Lines[] = {
    L"This program will keep your time accurate",
    L"Current time is:",
    L"\u041D\u0430\u0441\u0442\u0440\u043E\u0439\u043A\u0438 \u043E\u0431\u043E\u043B\u043E\u0447"
    L"\u043A\u0438: \u0451\u0436, \u0419\u043E\u0434",
    L"\u05D4\u05D2\u05D3\u05E8\u05D5\u05EA \u05DE\u05E2\u05D8\u05E4\u05EA",
};

// Text drawn alone in black with TextOut, a character height from the canvas's corner: room for
// what leans or hangs out of its cells.
void Draw(TInkCanvas &canvas, HFONT font, const wchar_t *text, int height) {
    // Clearing first lets a canvas be drawn on again, and GdiFlush makes batched GDI output reach
    // the bitmap before its pixels are read.
    canvas.Clear();
    const TSelectedFont selected(canvas.DC(), font);
    SetTextColor(canvas.DC(), RGB(0, 0, 0));
    SetBkMode(canvas.DC(), TRANSPARENT);
    TextOutW(canvas.DC(), height, height, text, lstrlenW(text));
    GdiFlush();
}

int FontHeight(HFONT font) {
    LOGFONTW logFont{};
    GetObjectW(font, sizeof logFont, &logFont);
    // StyledFont stores negative heights, so an lfHeight of -11 yields 11.
    return std::abs(logFont.lfHeight);
}

bool IsRightToLeft(wchar_t letter) {
    // Code points from 0x0590 up to, but not including, 0x0900 count as right to left; this range
    // starts with the Hebrew block.
    return letter >= 0x0590 && letter < 0x0900;
}

std::string Utf8(const wchar_t *text) {
    return WideToUtf8(text);
}

double InkPerPixel(const TFontHandle &font, const wchar_t *line) {
    // Ink is divided by the measured width, with at least 1 to avoid division by zero; 300 pixels
    // of ink over a 200-pixel measure give 1.5.
    return TextInk(font.Get(), line) / std::max(1, TextReach(font.Get(), line).Measured);
}

std::string Quoted(const wchar_t *line) {
    std::string text(1, '"');
    text += Utf8(line);
    text += '"';
    return text;
}

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

TFontHandle StyledFont(const wchar_t *face, int height, const TFontStyleCase &style) {
    LOGFONTW logFont{};
    // A negative lfHeight asks GDI for that character height rather than that cell height.
    // DEFAULT_QUALITY leaves smoothing to the system setting.
    logFont.lfHeight = -height;
    logFont.lfWeight = style.Bold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = style.Italic;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(logFont.lfFaceName, face, LF_FACESIZE);
    return TFontHandle(CreateFontIndirectW(&logFont));
}

TMarkInk MarkInk(HFONT font, const TMarkCase &mark) {
    const int height = FontHeight(font);
    // Both canvases are 4 heights wide and 3 high, and both texts are drawn at (height, height).
    // If either DC is missing, the result is all zeros, which MarkFaults reports as a faint mark.
    TInkCanvas letter(4 * height, 3 * height), base(4 * height, 3 * height);
    if (!letter.DC() || !base.DC()) return {};
    Draw(letter, font, mark.Letter, height);
    Draw(base, font, mark.Base, height);
    const std::optional<RECT> body = base.InkBounds(InkLevel);
    TMarkInk result;
    for (int y = 0; y < letter.Height(); ++y) {
        // Rows that hold the base's ink are skipped, so only what the letter adds above or below
        // its base is counted. If the base has no ink, every row counts.
        if (body && y >= body->top && y < body->bottom) continue;
        for (int x = 0; x < letter.Width(); ++x) {
            // A letter pixel of 200 over a base pixel of 50 adds 150/255 of a black pixel; a pixel
            // where the base is darker adds nothing.
            const int ink = std::max(0, letter.Ink(x, y) - base.Ink(x, y));
            result.Ink += ink / 255.0;
            result.Darkest = std::max(result.Darkest, ink);
        }
    }
    return result;
}

double TextInk(HFONT font, const std::wstring &text) {
    const int height = FontHeight(font);
    // The canvas gives each character two heights of room plus margins; a 16-character line at 11
    // pixels gets (16+2)*2*11 = 396 pixels of width.
    TInkCanvas canvas(static_cast<int>(text.size() + 2) * 2 * height, 3 * height);
    if (!canvas.DC()) return 0;
    Draw(canvas, font, text.c_str(), height);
    double ink = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            ink += canvas.Ink(x, y) / 255.0;
    return ink;
}

TTextReach TextReach(HFONT font, const std::wstring &text) {
    const int height = FontHeight(font);
    TInkCanvas canvas(static_cast<int>(text.size() + 2) * 2 * height, 3 * height);
    if (!canvas.DC()) return {};
    const TSelectedFont selected(canvas.DC(), font);
    TTextReach reach;
    // The place starts empty at (height, height), and DT_CALCRECT widens it to the text. Drawing
    // in that same rectangle with DT_NOCLIP leaves ink past the measure uncut, and measuring
    // InkRight from place.left makes it comparable with Measured. With no ink, InkRight stays 0.
    RECT place{height, height, height, height};
    DrawTextW(canvas.DC(), text.c_str(), -1, &place, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    reach.Measured = place.right - place.left;
    SetTextColor(canvas.DC(), RGB(0, 0, 0));
    SetBkMode(canvas.DC(), TRANSPARENT);
    DrawTextW(canvas.DC(), text.c_str(), -1, &place, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    if (const std::optional<RECT> ink = canvas.InkBounds(InkLevel))
        reach.InkRight = ink->right - place.left;
    // A right-to-left line ends on the right with its first letter.
    const wchar_t last = text.empty()                  ? 0
                         : IsRightToLeft(text.front()) ? text.front()
                                                       : text.back();
    ABC widths{};
    // If the lookup fails, RightC stays 0.
    if (last && GetCharABCWidthsW(canvas.DC(), last, last, &widths)) reach.RightC = widths.abcC;
    return reach;
}

std::vector<std::string> FaceNameFaults(const wchar_t *face) {
    std::vector<std::string> faults;
    const TScreenDC screen;
    for (const TFontStyleCase &style : FontStyleCases) {
        const TFontHandle font = StyledFont(face, LowestHeight, style);
        const TSelectedFont selected(screen.Get(), font.Get());
        wchar_t found[LF_FACESIZE] = {};
        // GetTextFaceW reports the face GDI actually selected; a case-insensitive mismatch means
        // another face was substituted. Only LowestHeight is checked.
        GetTextFaceW(screen.Get(), LF_FACESIZE, found);
        if (lstrcmpiW(found, face) != 0)
            faults.push_back(std::string(style.Name) + ": GDI draws " + Utf8(found) + " for " +
                             Utf8(face));
    }
    return faults;
}

std::vector<std::string> MarkFaults(const wchar_t *face) {
    std::vector<std::string> faults;
    for (int height = LowestHeight; height <= HighestHeight; ++height) {
        // The regular font is built once per height and serves as the base for every mark. Each
        // styled font is a temporary that lives until its MarkInk call ends.
        const TFontHandle regularFont = StyledFont(face, height, FontStyleCases[0]);
        for (const TMarkCase &mark : MarkCases) {
            const TMarkInk regular = MarkInk(regularFont.Get(), mark);
            const std::string where = Utf8(mark.Letter) + " at " + std::to_string(height) + " px";
            if (regular.Darkest < InkLevel)
                faults.push_back(where + ": the regular style draws its mark no darker than " +
                                 std::to_string(regular.Darkest) + " of 255");
            for (const TFontStyleCase &style : FontStyleCases) {
                if (!style.Bold && !style.Italic) continue;
                const TMarkInk styled = MarkInk(StyledFont(face, height, style).Get(), mark);
                // With a regular mark of 6.0 pixels of ink and a darkest pixel of 200, a styled
                // mark needs at least 3.0 and 100 at a MarkShare of 0.5.
                if (styled.Ink < MarkShare * regular.Ink ||
                    styled.Darkest < MarkShare * regular.Darkest)
                    faults.push_back(where + " in " + style.Name + ": its mark has " +
                                     Figure(styled.Ink) + " px of ink, darkest " +
                                     std::to_string(styled.Darkest) + "; the regular's " +
                                     Figure(regular.Ink) + ", darkest " +
                                     std::to_string(regular.Darkest));
            }
        }
    }
    return faults;
}

std::vector<std::string> WeightFaults(const wchar_t *face) {
    std::vector<std::string> faults;
    for (int height = LowestHeight; height <= HighestHeight; ++height)
        for (const wchar_t *line : Lines)
            for (bool italic : {false, true}) {
                // The italic flag is shared, so bold is compared with regular and bold italic with
                // italic. The style names are left empty because nothing prints them. No ink at
                // all in the lighter style also counts as a fault.
                const double light =
                    InkPerPixel(StyledFont(face, height, {"", false, italic}), line);
                const double bold = InkPerPixel(StyledFont(face, height, {"", true, italic}), line);
                if (light <= 0 || bold < BoldInk * light)
                    faults.push_back(Quoted(line) + " at " + std::to_string(height) +
                                     " px: " + (italic ? "bold italic " : "bold ") + Figure(bold) +
                                     " of ink per pixel of its measure, " +
                                     (italic ? "italic " : "regular ") + Figure(light));
            }
    return faults;
}

std::vector<std::string> MeasureFaults(const wchar_t *face) {
    std::vector<std::string> faults;
    for (int height = LowestHeight; height <= HighestHeight; ++height)
        for (const TFontStyleCase &style : FontStyleCases)
            for (const wchar_t *line : Lines) {
                const TTextReach reach = TextReach(StyledFont(face, height, style).Get(), line);
                // Where GDI says the ink ends; a smoothed edge may pass it by a pixel.
                const int end = reach.Measured - reach.RightC;
                // A negative RightC in italic moves the end to the right. Measured 200 with RightC
                // -2 gives an end of 202, so ink ending from 198 to 203 passes with a MeasureSlack
                // of 4.
                if (reach.InkRight > end + 1 || reach.InkRight < end - MeasureSlack)
                    faults.push_back(Quoted(line) + " at " + std::to_string(height) + " px in " +
                                     style.Name + ": measured " + std::to_string(reach.Measured) +
                                     " with a last C width of " + std::to_string(reach.RightC) +
                                     ", ink to " + std::to_string(reach.InkRight));
            }
    return faults;
}

std::vector<std::string> FaceFaults(const wchar_t *face) {
    std::vector<std::string> faults;
    // The checks run in a fixed order (face name, marks, weight, measure), so the faults list in
    // that order too.
    for (auto check : {FaceNameFaults, MarkFaults, WeightFaults, MeasureFaults})
        for (std::string &fault : check(face))
            faults.push_back(std::move(fault));
    return faults;
}
