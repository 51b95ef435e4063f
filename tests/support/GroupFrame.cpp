/*
 * Finds controls that lie on a group box's frame or title. Every visible group under a top window
 * is visited. Its contents are its visible children plus visible siblings wholly over it, minus
 * windows that are not ours and check boxes serving as its title. The group prints itself into a
 * magenta-filled bitmap, and every non-magenta pixel under a content control becomes a fault. Each
 * fault is sized by the smaller side of the covered bounds.
 */
#include "support/GroupFrame.h"

#include "classlib/Handles.h"
#include "classlib/StdCtrls.h"
#include "support/WindowText.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

RECT ScreenRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

bool Within(const RECT &inner, const RECT &outer) {
    RECT common;
    // True only when inner lies entirely inside outer: their intersection must equal inner.
    return IntersectRect(&common, &inner, &outer) && EqualRect(&common, &inner);
}

// The height of one line in the group's font, used as the depth of the title band.
int LineHeight(HWND window) {
    const TScreenDC dc;
    HGDIOBJ old = SelectObject(dc.Get(), WindowFont(window));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    SelectObject(dc.Get(), old);
    return metrics.tmHeight;
}

// What a group draws of itself, its children left out: the group paints its client area into a
// bitmap of a colour that no group draws in, so that every pixel of another colour is its frame,
// its title or the band behind the title.
class TGroupDrawing {
public:
    explicit TGroupDrawing(HWND group) {
        RECT client;
        GetClientRect(group, &client);
        FWidth = client.right;
        FHeight = client.bottom;
        if (FWidth <= 0 || FHeight <= 0) return;
        const TScreenDC screen;
        const TMemoryDC dc(CreateCompatibleDC(screen.Get()));
        BITMAPINFO info{};
        // The negative height makes the DIB top-down, so row y starts at index y * FWidth.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), FWidth, -FHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void *bits = nullptr;
        const TBitmapHandle bitmap(
            CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // On any failure FPixels stays empty, and DrawnWithin then reports nothing drawn.
        if (!dc || !bitmap) return;
        auto *pixels = static_cast<uint32_t *>(bits);
        // The bitmap is filled with Blank before printing, so any pixel the group leaves alone
        // stays Blank.
        std::fill_n(pixels, static_cast<size_t>(FWidth) * FHeight, Blank);
        HGDIOBJ old = SelectObject(dc.Get(), bitmap.Get());
        SendMessageW(group, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
        // GDI may batch drawing; the flush makes the printed pixels visible in the DIB memory
        // before they are copied.
        GdiFlush();
        FPixels.assign(pixels, pixels + static_cast<size_t>(FWidth) * FHeight);
        SelectObject(dc.Get(), old);
    }

    // The bounds of what the group draws within R, in its client coordinates.
    std::optional<RECT> DrawnWithin(RECT r) const {
        const RECT all{0, 0, FWidth, FHeight};
        // R is clipped to the client area first; an R wholly outside it yields nothing.
        if (FPixels.empty() || !IntersectRect(&r, &r, &all)) return std::nullopt;
        // Starts as an empty, inverted box that the first drawn pixel replaces. For R =
        // {10,10,30,30} with drawn pixels at x 12 to 14 on row 10, the result is {12,10,15,11}.
        RECT drawn{r.right, r.bottom, r.left - 1, r.top - 1};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                // The top byte is masked off, so the alpha value GDI leaves there does not count.
                if ((FPixels[static_cast<size_t>(y) * FWidth + x] & 0xFFFFFF) == Blank) continue;
                drawn = {std::min<LONG>(drawn.left, x), std::min<LONG>(drawn.top, y),
                         std::max<LONG>(drawn.right, x + 1), std::max<LONG>(drawn.bottom, y + 1)};
            }
        // Still inverted means no pixel in R differs from Blank.
        if (drawn.right < drawn.left) return std::nullopt;
        return drawn;
    }

private:
    static constexpr uint32_t Blank = 0xFF00FF; // magenta: no frame, title or face is
    int FWidth = 0, FHeight = 0;
    std::vector<uint32_t> FPixels;
};

// The controls that lie in Group: its own visible children, and visible siblings wholly over
// it (a sibling partly over it is an overlap, which the fit check names).
std::vector<HWND> ContentsOf(HWND group) {
    std::vector<HWND> contents;
    // GetWindow walks direct children only; grandchildren are not contents.
    for (HWND child = GetWindow(group, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) contents.push_back(child);
    const RECT bounds = ScreenRect(group);
    for (HWND sibling = GetWindow(GetParent(group), GW_CHILD); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT))
        if (sibling != group && IsWindowVisible(sibling) && Within(ScreenRect(sibling), bounds))
            contents.push_back(sibling);
    return contents;
}

void CheckGroup(std::vector<TFitFault> &found, HWND group) {
    std::vector<HWND> contents = ContentsOf(group);
    // Windows that are not controls of ours, and a check box or radio that serves as the group's
    // title, are exempt.
    std::erase_if(contents,
                  [group](HWND c) { return !TWinControl::FindControl(c) || IsTitleOf(c, group); });
    if (contents.empty()) return;
    const TGroupDrawing drawing(group);
    for (HWND c : contents) {
        RECT r = ScreenRect(c);
        // Converts the control's screen rectangle into the group's client coordinates, which is
        // the space the bitmap uses.
        MapWindowPoints(nullptr, group, reinterpret_cast<POINT *>(&r), 2);
        const std::optional<RECT> covered = drawing.DrawnWithin(r);
        if (!covered) continue;
        const int w = covered->right - covered->left, h = covered->bottom - covered->top;
        found.push_back({DescribeControl(c),
                         L"lies on the frame or title of " + DescribeControl(group) + L": covers " +
                             std::to_wstring(w) + L"x" + std::to_wstring(h) + L" px of it from " +
                             std::to_wstring(covered->left) + L"," + std::to_wstring(covered->top),
                         std::min(w, h)});
    }
}

BOOL CALLBACK CheckIfGroup(HWND window, LPARAM lp) {
    if (IsWindowVisible(window) && IsGroupBox(window))
        CheckGroup(*reinterpret_cast<std::vector<TFitFault> *>(lp), window);
    return TRUE;
}

} // namespace

bool IsGroupBox(HWND window) {
    if (IsWindowClass(window, WC_BUTTONW))
        return (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    // A window of another class counts only when it is one of our TGroupBox controls.
    return dynamic_cast<TGroupBox *>(TWinControl::FindControl(window)) != nullptr;
}

bool IsTitleOf(HWND box, HWND group) {
    // Applies only to a group with no text of its own.
    if (!IsCheckBoxOrRadio(box) || !WindowText(group).empty()) return false;
    const RECT b = ScreenRect(box), g = ScreenRect(group);
    // A box with top 100 and bottom 120 has its middle at 110. Under a group whose top is 95 with
    // a 16 px line, 110 lies in the band 95 to 111, so the box counts as the title.
    const int middle = (b.top + b.bottom) / 2;
    return b.left >= g.left && b.right <= g.right && middle >= g.top &&
           middle <= g.top + LineHeight(group);
}

std::vector<TFitFault> GroupFrameFaults(HWND top) {
    std::vector<TFitFault> found;
    EnumChildWindows(top, CheckIfGroup, reinterpret_cast<LPARAM>(&found));
    return found;
}
