#include "support/TextRows.h"

#include "classlib/Controls.h"
#include "classlib/RowBaselines.h"
#include "classlib/TextBaseline.h"
#include "support/GroupFrame.h"
#include "support/WindowText.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

namespace {

// A control as it shows: its bounds and its text line, both on the screen.
struct TShown {
    HWND Window;
    RECT Bounds;
    TTextLine Line;
    HWND Group; // the group box it lies in, if any
};

// Only our controls: the parts of the system's (a combo box's edit, a picker's spin buttons)
// belong to their control's line.
BOOL CALLBACK AddIfVisibleControl(HWND child, LPARAM lp) {
    if (IsWindowVisible(child) && TWinControl::FindControl(child))
        reinterpret_cast<std::vector<HWND> *>(lp)->push_back(child);
    return TRUE;
}

std::vector<HWND> VisibleControls(HWND top) {
    std::vector<HWND> found;
    EnumChildWindows(top, AddIfVisibleControl, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The smallest group box among Groups that holds Bounds (a group is in itself neither).
HWND GroupHolding(HWND window, const RECT &bounds, const std::vector<TShown> &groups) {
    HWND holder = nullptr;
    LONG area = 0;
    for (const TShown &g : groups) {
        const RECT &r = g.Bounds;
        if (g.Window == window || bounds.left < r.left || bounds.top < r.top ||
            bounds.right > r.right || bounds.bottom > r.bottom)
            continue;
        const LONG a = (r.right - r.left) * (r.bottom - r.top);
        if (!holder || a < area) holder = g.Window, area = a;
    }
    return holder;
}

std::vector<TShown> ShownControls(HWND top) {
    std::vector<TShown> shown, groups;
    for (HWND window : VisibleControls(top)) {
        TShown s{window, {}, FirstTextLine(window), nullptr};
        GetWindowRect(window, &s.Bounds);
        for (int *y : {&s.Line.Top, &s.Line.Baseline, &s.Line.Bottom})
            *y += s.Bounds.top;
        if (IsGroupBox(window)) groups.push_back(s);
        shown.push_back(s);
    }
    for (TShown &s : shown)
        s.Group = GroupHolding(s.Window, s.Bounds, groups);
    return shown;
}

// A text that names what lies beside it: a static text, a check box, a radio button.
bool IsLabel(const TShown &s) {
    return s.Line.Kind == TTextLine::tlText &&
           (IsWindowClass(s.Window, L"Static") || IsCheckBoxOrRadio(s.Window));
}

// A static text whose "&" marks a key: the key focuses the next control in the tab order.
bool HasAccessKey(HWND window) {
    if (!IsWindowClass(window, L"Static") || (GetWindowLongW(window, GWL_STYLE) & SS_NOPREFIX))
        return false;
    const std::wstring text = WindowText(window);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') return true;
        ++i;
    }
    return false;
}

// Where Other lies beside Label in Label's row. A control whose line is not known is read across
// its whole height.
std::optional<TBesideInRow> Beside(const TShown &label, const TShown &other) {
    if (other.Window == label.Window || other.Line.Kind == TTextLine::tlNone ||
        IsChild(label.Window, other.Window) || IsChild(other.Window, label.Window))
        return {};
    TTextLine line = other.Line;
    if (line.Kind == TTextLine::tlUnknown)
        line.Top = other.Bounds.top, line.Bottom = other.Bounds.bottom;
    return BesideInRow(label.Bounds, label.Line, other.Bounds, line);
}

// Other is among the controls of Label's parent: there, or in a frame or plain panel there, not
// in a box with rows of its own.
bool AmongItsNeighbours(HWND label, HWND other) {
    HWND parent = GetParent(label);
    for (HWND h = GetParent(other); h; h = GetParent(h)) {
        if (h == parent) return true;
        TWinControl *holder = TWinControl::FindControl(h);
        if (!holder || HasRowsOfItsOwn(*holder)) return false;
    }
    return false;
}

// The control Label names in its row: the one its access key focuses, when that lies in the
// row, else the nearest beside it among its neighbours, in the same group.
const TShown *Named(const TShown &label, const std::vector<TShown> &shown, HWND top) {
    if (HasAccessKey(label.Window)) {
        HWND target = GetNextDlgTabItem(top, label.Window, FALSE);
        for (const TShown &s : shown)
            if (s.Window == target && Beside(label, s)) return &s;
    }
    const TShown *named = nullptr;
    TBesideInRow nearest{};
    for (const TShown &s : shown) {
        const std::optional<TBesideInRow> beside = Beside(label, s);
        if (!beside || s.Group != label.Group || !AmongItsNeighbours(label.Window, s.Window))
            continue;
        if (!named || beside->Before(nearest)) named = &s, nearest = *beside;
    }
    return named;
}

} // namespace

std::vector<TFitFault> RowBaselineFaults(HWND top) {
    const std::vector<TShown> shown = ShownControls(top);
    std::vector<TFitFault> found;
    std::set<std::pair<HWND, HWND>> seen;
    for (const TShown &label : shown) {
        if (!IsLabel(label)) continue;
        const TShown *other = Named(label, shown, top);
        if (!other || !seen.insert(std::minmax(label.Window, other->Window)).second) continue;
        if (other->Line.Kind == TTextLine::tlUnknown) {
            found.push_back({DescribeControl(label.Window),
                             L"cannot be compared with " + DescribeControl(other->Window) +
                                 L" beside it: where that draws its text is not known",
                             1});
            continue;
        }
        const int off = label.Line.Baseline - other->Line.Baseline;
        if (std::abs(off) <= BaselineSlack) continue;
        found.push_back({DescribeControl(label.Window),
                         L"its text sits " + std::to_wstring(std::abs(off)) + L" px " +
                             (off < 0 ? L"above" : L"below") + L" the text of " +
                             DescribeControl(other->Window) + L" beside it",
                         std::abs(off)});
    }
    return found;
}
