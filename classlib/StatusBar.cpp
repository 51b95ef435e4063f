/*
 * Drives the system status bar from a panel collection or from one simple text. Panel setters
 * report their changes to TStatusPanels::Update. Update either resends one panel's text or, for
 * null, has UpdatePanels rebuild every part edge, every panel text, the simple mode and the simple
 * text. Each text first goes through Fitted, which cuts it to the part's width, then Shown, which
 * adds right-to-left embedding; panel texts also get AlignedText's tab marks before being sent
 * with TextStyle's flag. UpdatePanels runs again after the window is created and on every resize
 * or font change, so fitted texts follow the bar's width.
 */
#include "StatusBar.h"

#include "classlib/ReadingOrder.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

// A panel's text with the bar's alignment marks: one tab centres, two right-align.
std::wstring AlignedText(const std::wstring &text, TAlignment alignment) {
    // Tabs are the status bar control's own marks for centring and right-aligning a part's text.
    switch (alignment) {
    case taCenter:
        return L"\t" + text;
    case taRightJustify:
        return L"\t\t" + text;
    default:
        return text;
    }
}

} // namespace

TStatusPanel::TStatusPanel(TCollection *collection) : TCollectionItem(nullptr) {
    SetCollection(collection);
}

void TStatusPanel::SetText(const std::wstring &value) {
    if (value == FText) return;
    FText = value;
    Changed(false);
}

// A width moves the edge of every later part, so this change is reported for all items; text and
// alignment affect only this panel.
void TStatusPanel::SetWidth(int value) {
    if (value == FWidth) return;
    FWidth = value;
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    Changed(false);
}

void TStatusPanel::Assign(const TPersistent *source) {
    // Copies the fields directly instead of through the setters, so one Changed(true) follows
    // instead of three. Sources of any other type go to the base.
    auto *other = dynamic_cast<const TStatusPanel *>(source);
    if (!other) return TCollectionItem::Assign(source);
    FText = other->FText;
    FWidth = other->FWidth;
    FAlignment = other->FAlignment;
    Changed(true);
}

TStatusPanels::TStatusPanels(TStatusBar *owner)
    : TCollection(ItemFactory<TStatusPanel>(), owner), FOwner(owner) {}

TStatusPanel *TStatusPanels::Add() {
    return static_cast<TStatusPanel *>(TCollection::Add());
}

TStatusPanel *TStatusPanels::Items(int index) const {
    return static_cast<TStatusPanel *>(TCollection::Items(index));
}

void TStatusPanels::Update(TCollectionItem *item) {
    // Without a window there is nothing to update, and CreateWndDone calls UpdatePanels once the
    // bar exists. A bar being destroyed is skipped too.
    if (!FOwner->HandleAllocated() || (FOwner->ComponentState() & csDestroying)) return;
    if (item)
        FOwner->UpdatePanelText(item->Index());
    else
        FOwner->UpdatePanels();
}

TStatusBar::TStatusBar(TComponent *owner) : TWinControl(owner), FPanels(this) {
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusBar::TStatusBar(TComponent *owner, const TStatusBarArgs &args) : TStatusBar(owner) {
    ApplyControlArgs(*this, args);
    ApplyStatusBarArgs(*this, args);
    if (args.Parent) SetParent(args.Parent);
}

void TStatusBar::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    // Uses the system status class. The bar's size and position come from the layer, not from the
    // control itself.
    params.WinClassName = STATUSCLASSNAMEW;
    params.OwnClass = false;
    // The layer places the bar; the bar does not move itself to its parent's bottom.
    params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
    // The grip is a creation style, which is why SetSizeGrip recreates the window.
    if (FSizeGrip) params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::CreateWndDone() {
    TWinControl::CreateWndDone();
    UpdatePanels();
}

void TStatusBar::UpdatePanels() {
    if (!HandleAllocated()) return;
    HWND wnd = Handle();
    std::vector<int> edges;
    int right = 0;
    for (int i = 0; i < FPanels.Count(); ++i) {
        right += FPanels.Items(i)->Width();
        // Each edge is the running sum of the widths, and the last part gets -1 so it reaches the
        // right end. Widths 50, 80 and 60 give edges 50, 130 and -1.
        edges.push_back(i + 1 == FPanels.Count() ? -1 : right);
    }
    // With no panels the bar still gets one full-width part, and SB_SIMPLE below switches to the
    // simple text.
    if (edges.empty()) edges.push_back(-1);
    SendMessageW(wnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 0; i < FPanels.Count(); ++i)
        UpdatePanelText(i);
    // Simple mode is on when asked for or when there are no panels. The simple text is resent
    // either way, fitted to the whole client width.
    SendMessageW(wnd, SB_SIMPLE, FSimplePanel || FPanels.Count() == 0, 0);
    const std::wstring simple = Shown(Fitted(FSimpleText, SB_SIMPLEID));
    SendMessageW(wnd, SB_SETTEXTW, SB_SIMPLEID | TextStyle(),
                 reinterpret_cast<LPARAM>(simple.c_str()));
}

// A new width fits the texts again.
LRESULT TStatusBar::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The base handles the message first, so texts are fitted to the new size or font.
    const LRESULT result = TWinControl::WndProc(msg, wp, lp);
    if (msg == WM_SIZE || msg == WM_SETFONT) UpdatePanels();
    return result;
}

std::wstring TStatusBar::Fitted(const std::wstring &text, int panel) {
    HWND wnd = Handle();
    RECT part{};
    const bool simple = panel == SB_SIMPLEID;
    GetClientRect(wnd, &part);
    // A panel uses its part's rectangle. If the bar cannot give that rectangle, the text is
    // returned uncut.
    if (!simple &&
        !SendMessageW(wnd, SB_GETRECT, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(&part)))
        return text;
    const bool last = simple || panel + 1 >= FPanels.Count();
    HDC dc = GetDC(wnd);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The bar's border and text margins, and the size grip over the last part.
    const int room = part.right - part.left - 2 * GetSystemMetrics(SM_CXEDGE) -
                     metrics.tmAveCharWidth -
                     (last && FSizeGrip ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    auto width = [&](const std::wstring &s) {
        SIZE size{};
        GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    std::wstring shown = text;
    if (width(text) > room) {
        const std::wstring ellipsis = L"\u2026";
        // A character takes a pixel at least: what lies past the room's width never fits.
        const std::wstring head = text.substr(0, static_cast<size_t>(std::max(room, 0)) + 1);
        // The longest run of whole words that fits with the ellipsis; else as many characters.
        shown.clear();
        // Tries a cut at each space, starting from the end: "Saving file report.txt" yields
        // "Saving file…", then "Saving…". Trailing spaces and , ; : are dropped before the
        // ellipsis is added. A cut at position 0, or one that leaves nothing, is skipped.
        for (size_t end = head.rfind(L' '); end != std::wstring::npos && end > 0;
             end = head.rfind(L' ', end - 1)) {
            std::wstring words = head.substr(0, end);
            words.erase(words.find_last_not_of(L" ,;:") + 1);
            if (!words.empty() && width(words + ellipsis) <= room) {
                shown = words + ellipsis;
                break;
            }
        }
        // When no word cut fits, characters are dropped one at a time. This can go down to the
        // ellipsis alone if even one character is too wide.
        if (shown.empty()) {
            size_t n = head.size();
            while (n > 0 && width(head.substr(0, n) + ellipsis) > room)
                --n;
            shown = head.substr(0, n) + ellipsis;
        }
    }
    // The bar's font was selected only for measuring, so the old object goes back before the DC is
    // released.
    SelectObject(dc, old);
    ReleaseDC(wnd, dc);
    return shown;
}

WPARAM TStatusBar::TextStyle() const {
    // The flag is OR'd into the part index that SB_SETTEXTW takes as its wParam.
    return UseRightToLeftReading() ? SBT_RTLREADING : 0;
}

// Some systems draw a bar's text left to right whatever SBT_RTLREADING says: the embedding
// reads it right to left there too.
std::wstring TStatusBar::Shown(const std::wstring &fitted) const {
    return UseRightToLeftReading() ? RightToLeftReadingText(fitted) : fitted;
}

void TStatusBar::UpdatePanelText(int index) {
    if (!HandleAllocated()) return;
    TStatusPanel *panel = FPanels.Items(index);
    // Fitting measures the bare text. The embedding and the tab marks are added afterwards, with
    // the tabs in front so the bar reads them.
    std::wstring text = AlignedText(Shown(Fitted(panel->Text(), index)), panel->Alignment());
    SendMessageW(Handle(), SB_SETTEXTW, static_cast<WPARAM>(index) | TextStyle(),
                 reinterpret_cast<LPARAM>(text.c_str()));
}

void TStatusBar::SetSimplePanel(bool value) {
    if (value == FSimplePanel) return;
    FSimplePanel = value;
    UpdatePanels();
}

void TStatusBar::SetSimpleText(const std::wstring &value) {
    // The text is kept even without a window, and UpdatePanels sends it once the bar is created.
    FSimpleText = value;
    if (!HandleAllocated()) return;
    const std::wstring shown = Shown(Fitted(FSimpleText, SB_SIMPLEID));
    SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID | TextStyle(),
                 reinterpret_cast<LPARAM>(shown.c_str()));
}

void TStatusBar::SetSizeGrip(bool value) {
    if (value == FSizeGrip) return;
    FSizeGrip = value;
    RecreateWnd();
}

void TStatusBar::ChangeScale(int m, int d) {
    // A negative width (the last panel's, up to the right edge) stays.
    for (int i = 0; i < FPanels.Count(); ++i)
        if (TStatusPanel *panel = FPanels.Items(i); panel->Width() > 0)
            panel->SetWidth(MulDiv(panel->Width(), m, d));
}
