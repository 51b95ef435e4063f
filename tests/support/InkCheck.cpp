#include "support/InkCheck.h"

#include "classlib/Buttons.h"
#include "classlib/Handles.h"
#include "classlib/StatusBar.h"
#include "support/CaptionInk.h"
#include "support/DrawnTextRuns.h"
#include "support/HeldTexts.h"
#include "support/InkCanvas.h"
#include "support/WindowText.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

namespace {

RECT ClientArea(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// A list view shortens an item that its column is too narrow for (a host, a path), a status bar
// a message, and a label that shortens data does so by design. The columns of a header, tabs,
// buttons and the window's own texts are never shortened.
bool ShortensByDesign(HWND window) {
    if (IsWindowClass(window, WC_LISTVIEWW)) return true;
    // Our status bar cuts a message after its last word that fits.
    if (dynamic_cast<TStatusBar *>(TWinControl::FindControl(window))) return true;
    return IsWindowClass(window, WC_STATICW) && ShortensData(GetWindowLongW(window, GWL_STYLE));
}

// A control with a scroll bar shows a part of what it scrolls: a line or a row that the edge of
// its client area cuts comes into view whole when it is scrolled to. A list's header scrolls
// with the list.
RECT ScrolledRoom(HWND window, RECT room, const RECT &ink) {
    LONG style = GetWindowLongW(window, GWL_STYLE);
    if (IsWindowClass(window, WC_HEADERW))
        style |= GetWindowLongW(GetParent(window), GWL_STYLE) & WS_HSCROLL;
    const RECT client = ClientArea(window);
    if (style & WS_HSCROLL) {
        if (ink.left < client.left && room.left <= client.left) room.left = ink.left;
        if (ink.right > client.right && room.right >= client.right) room.right = ink.right;
    }
    if (style & WS_VSCROLL) {
        if (ink.top < client.top && room.top <= client.top) room.top = ink.top;
        if (ink.bottom > client.bottom && room.bottom >= client.bottom) room.bottom = ink.bottom;
    }
    return room;
}

// A push button, ours or the system's, draws its caption on its face: ink on the frame around
// it is a caption cut by its button, or one placed too low or too high, though the frame's
// clipping lets it show.
RECT FaceRoom(HWND window, RECT room) {
    const TWinControl *control = TWinControl::FindControl(window);
    const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    const bool pushButton =
        dynamic_cast<const TButton *>(control) || dynamic_cast<const TSpeedButton *>(control) ||
        (IsWindowClass(window, WC_BUTTONW) &&
         (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW));
    if (!pushButton) return room;
    RECT face = ClientArea(window);
    InflateRect(&face, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    IntersectRect(&room, &room, &face);
    return room;
}

std::wstring Shown(const TTextRun &run) {
    return run.Glyphs ? L"(" + std::to_wstring(run.Text.size()) + L" glyphs)" : run.Text;
}

// The text the control holds that Run shows shortened, if it does.
const std::wstring *ShortenedText(const TTextRun &run, const std::vector<std::wstring> &held) {
    if (run.Glyphs) return nullptr;
    for (const std::wstring &text : held)
        if (ShortenedFrom(run.Text, text)) return &text;
    return nullptr;
}

// How much wider than Run's room Whole is in Run's font.
int MissingWidth(const TTextRun &run, const std::wstring &whole) {
    using TFontHandle = TUniqueHandle<TGdiObjectTraits<HFONT>>;
    const TFontHandle font(CreateFontIndirectW(&run.Font));
    const TScreenDC screen;
    const TSelectedFont selected(screen.Get(), font.Get());
    SIZE size{};
    GetTextExtentPoint32W(screen.Get(), whole.c_str(), static_cast<int>(whole.size()), &size);
    return std::max<int>(1, size.cx - static_cast<int>(run.Room.right - run.Room.left));
}

// Whether the control shows anything on the screen: a client area of one colour shows nothing.
bool ShowsAnything(HWND window) {
    const std::vector<uint32_t> pixels = ShownPixels(window);
    return std::any_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels[0]; });
}

// The texts Window's ancestors draw, in Window's client coordinates: an ancestor paints them into
// the window too where it paints the window's background (a group's title behind a check box on
// its frame), and they are checked as the ancestor's.
std::vector<TTextRun> AncestorsTexts(HWND window) {
    std::vector<TTextRun> texts;
    for (HWND child = window, ancestor = GetParent(window);
         ancestor && (GetWindowLongW(child, GWL_STYLE) & WS_CHILD);
         child = ancestor, ancestor = GetParent(ancestor))
        for (TTextRun run : DrawnTextRuns(ancestor).Runs) {
            MapWindowPoints(ancestor, window, &run.Reference, 1);
            texts.push_back(std::move(run));
        }
    return texts;
}

bool Among(const std::vector<TTextRun> &texts, const TTextRun &run) {
    return std::any_of(texts.begin(), texts.end(), [&](const TTextRun &other) {
        return other.Text == run.Text && other.Reference.x == run.Reference.x &&
               other.Reference.y == run.Reference.y;
    });
}

TCheckedText CheckRun(HWND window, const TTextRun &run, const std::vector<std::wstring> &held,
                      const RECT &ink) {
    TCheckedText checked;
    checked.Text = Shown(run);
    const std::wstring *whole = ShortenedText(run, held);
    if (whole && !ShortensByDesign(window)) {
        checked.Pixels = MissingWidth(run, *whole);
        checked.Problem = L"its text '" + *whole + L"' is shortened to '" + run.Text + L"': " +
                          std::to_wstring(checked.Pixels) + L" px more needed";
    }
    IntersectRect(&checked.Shown, &ink, &run.Room);
    // A text shortened by design keeps both its ends in its room, as every other text does.
    const RECT face = FaceRoom(window, run.Room);
    const RECT room = ScrolledRoom(window, face, ink);
    if (!checked.Problem.empty()) return checked;
    const auto [past, side] = WorstSide(ink, room);
    if (past > InkSlack) {
        const RECT client = ClientArea(window);
        checked.Pixels = past;
        checked.Problem = L"its text '" + (whole ? *whole : checked.Text) + L"' reaches " +
                          std::to_wstring(past) + L" px past the " + side + L" of " +
                          (!EqualRect(&face, &run.Room)    ? L"its face"
                           : EqualRect(&run.Room, &client) ? L"the control"
                                                           : L"its room");
    } else if (whole && (run.Text.rfind(L"...", 0) == 0 || run.Text.rfind(L"\u2026", 0) == 0)) {
        checked.Pixels = 1;
        checked.Problem = L"its text '" + *whole + L"' is shortened to '" + run.Text +
                          L"', which keeps nothing of its start";
    }
    return checked;
}

} // namespace

bool ShortensData(LONG style) {
    const LONG ellipsis = style & SS_ELLIPSISMASK;
    return ellipsis == SS_PATHELLIPSIS || (ellipsis && (style & SS_NOPREFIX));
}

std::pair<int, const wchar_t *> WorstSide(const RECT &inner, const RECT &outer) {
    const std::pair<int, const wchar_t *> sides[] = {{outer.left - inner.left, L"left"},
                                                     {outer.top - inner.top, L"top"},
                                                     {inner.right - outer.right, L"right"},
                                                     {inner.bottom - outer.bottom, L"bottom"}};
    return *std::max_element(std::begin(sides), std::end(sides));
}

TTextCheck CheckDrawnTexts(HWND window) {
    TTextCheck check;
    const TDrawnTextRuns drawn = DrawnTextRuns(window);
    const std::vector<std::wstring> held = HeldTexts(window);
    if (!drawn.Unreadable.empty() && (!held.empty() || !drawn.Runs.empty())) {
        check.NotChecked = drawn.Unreadable;
        return check;
    }
    // A control that shows nothing at all (a group without its frame) shows no text either.
    if (drawn.Runs.empty() && !held.empty() && ShowsAnything(window)) {
        check.NotChecked = L"it holds '" + held.front() + L"' but draws no text the check can read";
        return check;
    }
    const std::vector<TTextRun> ancestors =
        drawn.Runs.empty() ? std::vector<TTextRun>() : AncestorsTexts(window);
    for (const TTextRun &run : drawn.Runs) {
        const std::optional<RECT> ink = RunInk(run);
        // A text that draws no ink, that is clipped away whole (scrolled out of view), that is
        // painted over, or that an ancestor drew shows nothing of this control's.
        if (!ink || IsRectEmpty(&run.Room) || Covered(drawn, run, *ink) || Among(ancestors, run))
            continue;
        check.Texts.push_back(CheckRun(window, run, held, *ink));
    }
    return check;
}

std::vector<uint32_t> ShownPixels(HWND window) {
    const RECT client = ClientArea(window);
    std::vector<uint32_t> pixels;
    if (client.right <= 0 || client.bottom <= 0) return pixels;
    TInkCanvas canvas(client.right, client.bottom);
    if (!canvas.DC()) return pixels;
    canvas.CopyClientArea(window);
    pixels.reserve(static_cast<size_t>(client.right) * client.bottom);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}
