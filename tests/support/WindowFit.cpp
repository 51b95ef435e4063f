#include "WindowFit.h"

#include "classlib/Application.h"
#include "classlib/Controls.h"
#include "classlib/ExtCtrls.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "support/GroupFrame.h"
#include "support/InkCheck.h"
#include "support/TextRows.h"
#include "support/WindowText.h"

#include <commctrl.h>

#include <algorithm>
#include <set>

namespace {

// The control as the code knows it: its class and name when it is one of ours.
std::wstring Describe(HWND window) {
    std::wstring kind = WindowClassName(window);
    if (TWinControl *control = TWinControl::FindControl(window)) {
        kind = control->ClassName();
        if (!control->Name().empty()) kind += L" " + control->Name();
    }
    const std::wstring text = WindowText(window);
    return text.empty() ? kind : kind + L" '" + text + L"'";
}

template <class F> BOOL CALLBACK VisibleChild(HWND child, LPARAM lp) {
    if (IsWindowVisible(child)) (*reinterpret_cast<F *>(lp))(child);
    return TRUE;
}

// Every visible window under Top, at any depth.
template <class F> void ForEachVisibleChild(HWND top, F f) {
    EnumChildWindows(top, VisibleChild<F>, reinterpret_cast<LPARAM>(&f));
}

std::vector<HWND> VisibleChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) children.push_back(child);
    return children;
}

RECT ScreenRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

RECT ClientScreenRect(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

// The size Text takes in Window's font: one line, or wrapped at Width.
SIZE TextSize(HWND window, const std::wstring &text, UINT flags, int width) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, WindowFont(window));
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &r, flags | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return {r.right - r.left, r.bottom - r.top};
}

bool Inside(const RECT &inner, const RECT &outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Two siblings that lie on each other by design: a group and its contents or its title, an
// up-down control and its buddy, and two controls that share a border line.
bool OverlapByDesign(HWND a, HWND b, const RECT &common) {
    if (common.right - common.left <= 1 || common.bottom - common.top <= 1) return true;
    for (auto [first, other] : {std::pair{a, b}, std::pair{b, a}}) {
        if (IsGroupBox(first) &&
            (Inside(ScreenRect(other), ScreenRect(first)) || IsTitleOf(other, first)))
            return true;
        // The up-down sits on its buddy's left or right edge, sharing its border.
        if (IsWindowClass(first, UPDOWN_CLASSW) &&
            reinterpret_cast<HWND>(SendMessageW(first, UDM_GETBUDDY, 0, 0)) == other &&
            common.right - common.left <= 3)
            return true;
    }
    return false;
}

// The system places the parts of its own controls (the buttons of a date-time picker, the
// header of a list): only our own controls are checked for their place.
bool PlacedByUs(HWND child) {
    return TWinControl::FindControl(child) != nullptr;
}

// How much wider than Room a caption of Needed pixels is; a fault when it is.
void NeedRoom(std::vector<TFitFault> &found, HWND window, int needed, int room,
              const wchar_t *what) {
    if (needed > room)
        found.push_back({Describe(window),
                         std::wstring(what) + L" " + std::to_wstring(needed - room) + L" px",
                         needed - room});
}

void CheckStatic(std::vector<TFitFault> &found, HWND window, const std::wstring &text) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const LONG type = style & SS_TYPEMASK;
    if (ShortensData(style) || (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT &&
                                type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE))
        return;
    RECT client;
    GetClientRect(window, &client);
    const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
        NeedRoom(found, window, TextSize(window, text, DT_SINGLELINE | prefix, 0).cx, client.right,
                 L"caption wider than its label by");
        return;
    }
    const SIZE wrapped =
        TextSize(window, text, DT_WORDBREAK | DT_EXPANDTABS | prefix, client.right);
    NeedRoom(found, window, wrapped.cx, client.right, L"a word wider than its label by");
    NeedRoom(found, window, wrapped.cy, client.bottom, L"more lines than its label shows, by");
}

void CheckButton(std::vector<TFitFault> &found, HWND window, const std::wstring &text) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    RECT client;
    GetClientRect(window, &client);
    if (type == BS_OWNERDRAW) {
        // Only the button knows where it draws its image and caption.
        SIZE ideal{};
        if (SendMessageW(window, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) {
            NeedRoom(found, window, ideal.cx, client.right, L"caption wider than its button by");
            NeedRoom(found, window, ideal.cy, client.bottom, L"caption taller than its button by");
        }
        return;
    }
    if (style & (BS_BITMAP | BS_ICON)) return;
    const int line = TextSize(window, text, DT_SINGLELINE, 0).cx;
    const int edges = 2 * GetSystemMetrics(SM_CXEDGE);
    switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        // The frame and the focus rectangle take a few pixels on each side.
        NeedRoom(found, window, line + edges + 4, client.right,
                 L"caption wider than its button by");
        break;
    case BS_GROUPBOX:
        // The caption sits in the frame line, a little in from each corner.
        NeedRoom(found, window, line + edges + 8, client.right, L"title wider than its group by");
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        const int mark = GetSystemMetrics(SM_CXMENUCHECK) + 4;
        if (style & BS_MULTILINE)
            NeedRoom(found, window, TextSize(window, text, DT_WORDBREAK, client.right - mark).cy,
                     client.bottom, L"more lines than its box shows, by");
        else
            NeedRoom(found, window, line + mark, client.right, L"caption wider than its box by");
        break;
    }
    default:
        break;
    }
}

// Tabs that do not fit their row reach past the control's edge (and hide behind its arrows).
void CheckTabs(std::vector<TFitFault> &found, HWND window) {
    const int count = static_cast<int>(SendMessageW(window, TCM_GETITEMCOUNT, 0, 0));
    if (count <= 0 || (GetWindowLongW(window, GWL_STYLE) & TCS_MULTILINE)) return;
    RECT client, last{};
    GetClientRect(window, &client);
    SendMessageW(window, TCM_GETITEMRECT, static_cast<WPARAM>(count - 1),
                 reinterpret_cast<LPARAM>(&last));
    NeedRoom(found, window, last.right, client.right, L"tabs wider than their row by");
}

// A one-line edit shows its text from the start: what the edit cuts off at its end is hidden
// until the caret gets there (a password edit that masks its text is not measured).
void CheckEdit(std::vector<TFitFault> &found, HWND window, const std::wstring &text) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    if ((style & ES_MULTILINE) || SendMessageW(window, EM_GETPASSWORDCHAR, 0, 0)) return;
    RECT client;
    GetClientRect(window, &client);
    const LRESULT margins = SendMessageW(window, EM_GETMARGINS, 0, 0);
    NeedRoom(found, window,
             TextSize(window, text, DT_SINGLELINE | DT_NOPREFIX, 0).cx + LOWORD(margins) +
                 HIWORD(margins),
             client.right, L"text wider than its edit by");
}

// A drop-down list shows the chosen item beside its arrow button: every item must fit there.
void CheckComboItems(std::vector<TFitFault> &found, HWND window) {
    if ((GetWindowLongW(window, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) return;
    RECT client;
    GetClientRect(window, &client);
    const int room =
        client.right - GetSystemMetrics(SM_CXVSCROLL) - 2 * GetSystemMetrics(SM_CXEDGE);
    const int count = static_cast<int>(SendMessageW(window, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0) continue;
        std::wstring item(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<size_t>(length));
        const int width = TextSize(window, item, DT_SINGLELINE | DT_NOPREFIX, 0).cx;
        if (width > room)
            found.push_back({Describe(window),
                             L"its item '" + item + L"' wider than the box shows by " +
                                 std::to_wstring(width - room) + L" px",
                             width - room});
    }
}

// A list that draws its own items (the options' categories) draws their texts in its width.
void CheckListItems(std::vector<TFitFault> &found, HWND window) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    if (!(style & LBS_HASSTRINGS) || !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
        return;
    RECT client;
    GetClientRect(window, &client);
    const int count = static_cast<int>(SendMessageW(window, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(window, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0) continue;
        std::wstring item(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<size_t>(length));
        const int width = TextSize(window, item, DT_SINGLELINE | DT_NOPREFIX, 0).cx + 4;
        if (width > client.right)
            found.push_back({Describe(window),
                             L"its item '" + item + L"' wider than the list by " +
                                 std::to_wstring(width - client.right) + L" px",
                             width - static_cast<int>(client.right)});
    }
}

// Why Window's caption does not fit it, if it does not.
void CheckCaption(std::vector<TFitFault> &found, HWND window) {
    if (IsWindowClass(window, WC_LISTBOXW)) {
        CheckListItems(found, window);
        return;
    }
    if (IsWindowClass(window, WC_TABCONTROLW)) {
        CheckTabs(found, window);
        return;
    }
    if (IsWindowClass(window, WC_COMBOBOXW)) {
        CheckComboItems(found, window);
        return;
    }
    const std::wstring text = WindowText(window);
    if (text.empty()) return;
    if (IsWindowClass(window, WC_STATICW)) {
        CheckStatic(found, window, text);
        return;
    }
    if (IsWindowClass(window, WC_BUTTONW)) {
        CheckButton(found, window, text);
        return;
    }
    if (IsWindowClass(window, WC_EDITW)) {
        CheckEdit(found, window, text);
        return;
    }
    TWinControl *control = TWinControl::FindControl(window);
    RECT client;
    GetClientRect(window, &client);
    if (dynamic_cast<TGroupBox *>(control)) {
        // Drawn 8 pixels in from the corner; the frame line needs as much at the other end.
        NeedRoom(found, window, TextSize(window, text, DT_SINGLELINE, 0).cx + 16, client.right,
                 L"title wider than its group by");
    } else if (auto *panel = dynamic_cast<TPanel *>(control)) {
        const int frame = 2 * (panel->BevelWidth() + panel->BorderWidth());
        NeedRoom(found, window, TextSize(window, text, DT_SINGLELINE, 0).cx + frame, client.right,
                 L"caption wider than its panel by");
    }
}

// A key of one text a control draws: its words and where they show.
std::wstring TextKey(const TCheckedText &text) {
    return text.Text + L"@" + std::to_wstring(text.Shown.left) + L"," +
           std::to_wstring(text.Shown.top);
}

// Every text the control draws shows whole, and not under a sibling (a control on a group's
// title); a group box lies under its contents by design and is no such sibling. Report: whether
// to give its faults (the measures found none); the tally counts what was looked at either way.
void CheckInk(std::vector<TFitFault> &found, HWND window, bool report, TInkTally *tally) {
    const TTextCheck check = CheckDrawnTexts(window);
    if (!check.NotChecked.empty()) {
        if (tally) tally->NotChecked.insert(window);
        found.push_back({Describe(window),
                         L"holds text that the ink check cannot look at: " + check.NotChecked, 1});
        return;
    }
    HWND parent = GetParent(window);
    for (const TCheckedText &text : check.Texts) {
        if (tally) tally->Texts.insert({window, TextKey(text)});
        if (!report) continue;
        if (!text.Problem.empty()) {
            found.push_back({Describe(window), text.Problem, text.Pixels});
            continue;
        }
        RECT shown = text.Shown;
        if (!parent || !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD) || IsRectEmpty(&shown))
            continue;
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&shown), 2);
        for (HWND sibling : VisibleChildrenOf(parent)) {
            RECT bounds = ScreenRect(sibling), common;
            if (sibling == window || IsGroupBox(sibling) ||
                !IntersectRect(&common, &shown, &bounds))
                continue;
            const int w = common.right - common.left, h = common.bottom - common.top;
            if (w <= InkSlack || h <= InkSlack) continue;
            found.push_back({Describe(window),
                             L"its text's ink runs under " + Describe(sibling) + L" by " +
                                 std::to_wstring(w) + L"x" + std::to_wstring(h) + L" px",
                             std::min(w, h)});
            break;
        }
    }
}

void CheckOutside(std::vector<TFitFault> &found, HWND child) {
    HWND parent = GetParent(child);
    const auto worst = WorstSide(ScreenRect(child), ClientScreenRect(parent));
    if (worst.first > 0)
        found.push_back({Describe(child),
                         L"reaches " + std::to_wstring(worst.first) + L" px past the " +
                             worst.second + L" of " + Describe(parent),
                         worst.first});
}

void CheckOverlaps(std::vector<TFitFault> &found, HWND parent) {
    const std::vector<HWND> children = VisibleChildrenOf(parent);
    for (size_t i = 0; i < children.size(); ++i)
        for (size_t j = i + 1; j < children.size(); ++j) {
            RECT a = ScreenRect(children[i]), b = ScreenRect(children[j]), common;
            if (!PlacedByUs(children[i]) || !PlacedByUs(children[j]) ||
                !IntersectRect(&common, &a, &b) ||
                OverlapByDesign(children[i], children[j], common))
                continue;
            const int w = common.right - common.left, h = common.bottom - common.top;
            found.push_back({Describe(children[i]),
                             L"lies over " + Describe(children[j]) + L" by " + std::to_wstring(w) +
                                 L"x" + std::to_wstring(h) + L" px",
                             std::min(w, h)});
        }
}

std::vector<TFitFault> Outside(HWND top) {
    std::vector<TFitFault> found;
    ForEachVisibleChild(top, [&](HWND child) {
        if (PlacedByUs(child)) CheckOutside(found, child);
    });
    return found;
}

std::vector<TFitFault> Captions(HWND top, TInkTally *tally) {
    std::vector<TFitFault> found;
    // The window's own drawing (a balloon's texts) too, and every control in it.
    CheckInk(found, top, true, tally);
    ForEachVisibleChild(top, [&](HWND child) {
        // The faults of ink are given where the measures found none.
        const size_t before = found.size();
        CheckCaption(found, child);
        CheckInk(found, child, found.size() == before, tally);
    });
    return found;
}

std::vector<std::wstring> Lines(const std::vector<TFitFault> &faults) {
    std::vector<std::wstring> lines;
    for (const TFitFault &f : faults)
        lines.push_back(f.Text());
    return lines;
}

} // namespace

std::wstring DescribeControl(HWND window) {
    return Describe(window);
}

std::vector<TFitFault> WindowFitFaults(HWND top, TInkTally *tally) {
    std::vector<TFitFault> found = Outside(top);
    CheckOverlaps(found, top);
    ForEachVisibleChild(top, [&](HWND child) {
        if (TWinControl::FindControl(child)) CheckOverlaps(found, child);
    });
    for (const std::vector<TFitFault> &more :
         {GroupFrameFaults(top), RowBaselineFaults(top), Captions(top, tally)})
        found.insert(found.end(), more.begin(), more.end());
    return found;
}

std::vector<TFitFault> WindowFitFaultsOnEverySheet(HWND top, TInkTally *tally) {
    std::vector<TFitFault> found = WindowFitFaults(top, tally);
    std::set<std::wstring> seen;
    for (const TFitFault &f : found)
        seen.insert(f.Text());
    std::vector<TPageControl *> pageControls;
    ForEachVisibleChild(top, [&](HWND child) {
        if (auto *pages = dynamic_cast<TPageControl *>(TWinControl::FindControl(child)))
            pageControls.push_back(pages);
    });
    for (TPageControl *pages : pageControls) {
        TTabSheet *shown = pages->ActivePage();
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet *sheet = pages->Pages(i);
            if (sheet == shown || !sheet->TabVisible()) continue;
            pages->SetActivePage(sheet);
            // As a click on its tab shows it: what the sheet lays out once shown is done.
            Application->ProcessMessages();
            for (TFitFault &f : WindowFitFaults(top, tally))
                if (seen.insert(f.Text()).second) found.push_back(std::move(f));
        }
        pages->SetActivePage(shown);
    }
    return found;
}

std::vector<std::wstring> ControlsOutsideTheirParents(HWND top) {
    return Lines(Outside(top));
}

std::vector<std::wstring> CaptionsCutOff(HWND top) {
    return Lines(Captions(top, nullptr));
}
