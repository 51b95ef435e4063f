/*
 * Keeps an ordered list of sheets over a native tab control. Sheets join and leave through their
 * SetParent, which calls InsertPage and RemovePage, and each change rebuilds the tabs and re-lays
 * the pages. Tab indexes count only sheets with a visible tab, so TabOfPage and PageOfTab
 * translate between tabs and list positions. The active sheet is the only visible one; code sets
 * it through SetActivePage, the user through TCN_SELCHANGE.
 */
#include "PageControl.h"

#include "classlib/Forms.h"

#include <commctrl.h>

#include <algorithm>

const TClassInfo &TPageControl::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TPageControl>(L"TPageControl", TWinControl::StaticClassInfo())
            .Integer(L"ActivePageIndex", &TPageControl::ActivePageIndex,
                     &TPageControl::SetActivePageIndex)
            .Bool(L"MultiLine", &TPageControl::MultiLine, &TPageControl::SetMultiLine, false)
            .Build();
    return info;
}

TPageControl::TPageControl(TComponent *owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

// The parent is set last, so the control enters it with its arguments already applied.
TPageControl::TPageControl(TComponent *owner, const TPageControlArgs &args) : TPageControl(owner) {
    ApplyControlArgs(*this, args);
    FMultiLine = args.MultiLine;
    OnChange = args.OnChange;
    if (args.Parent) SetParent(args.Parent);
}

// The sheets go with the control's children; they must not reach back into it then.
TPageControl::~TPageControl() {
    for (TTabSheet *page : FPages)
        page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

void TPageControl::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = WC_TABCONTROLW;
    params.OwnClass = false;
    params.Style |= WS_CLIPCHILDREN;
    if (FMultiLine) params.Style |= TCS_MULTILINE;
    // Tab and the dialog keys reach the controls of the pages.
    params.ExStyle |= WS_EX_CONTROLPARENT;
}

void TPageControl::SetMultiLine(bool value) {
    if (value == FMultiLine) return;
    FMultiLine = value;
    if (!HandleAllocated()) return;
    // A live window takes the style change directly; SWP_FRAMECHANGED makes it apply, and the page
    // area is re-laid because the tab rows change its height.
    const LONG style = GetWindowLongW(Handle(), GWL_STYLE);
    SetWindowLongW(Handle(), GWL_STYLE, value ? style | TCS_MULTILINE : style & ~TCS_MULTILINE);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    AlignControls();
    Invalidate();
}

void TPageControl::CreateWndDone() {
    // UpdateTabs did nothing while no window existed, so tabs of pages added earlier are created
    // here.
    UpdateTabs();
}

int TPageControl::ActivePageIndex() const {
    auto it = std::find(FPages.begin(), FPages.end(), FActivePage);
    return it == FPages.end() ? -1 : static_cast<int>(it - FPages.begin());
}

void TPageControl::SetActivePageIndex(int index) {
    // An index outside 0..PageCount()-1 leaves no page active and hides every sheet.
    SetActivePage(index >= 0 && index < PageCount() ? FPages[static_cast<size_t>(index)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet *page) {
    // A sheet of another page control is ignored; null is accepted and clears the selection, since
    // TabOfPage then gives -1.
    if (page && page->FPageControl != this) return;
    FActivePage = page;
    if (HandleAllocated()) SendMessageW(Handle(), TCM_SETCURSEL, TabOfPage(page), 0);
    ShowActivePage();
}

void TPageControl::ShowActivePage() {
    for (TTabSheet *page : FPages)
        if (page != FActivePage) page->SetVisible(false);
    if (FActivePage) FActivePage->SetVisible(true);
}

int TPageControl::TabOfPage(const TTabSheet *page) const {
    // Pages with hidden tabs are skipped without counting: with A shown, B hidden and C shown, C
    // is tab 1; null or a page with a hidden tab gives -1.
    int tab = 0;
    for (const TTabSheet *p : FPages) {
        if (!p->TabVisible()) continue;
        if (p == page) return tab;
        ++tab;
    }
    return -1;
}

TTabSheet *TPageControl::PageOfTab(int tab) const {
    for (TTabSheet *p : FPages)
        if (p->TabVisible() && tab-- == 0) return p;
    return nullptr;
}

void TPageControl::InsertPage(TTabSheet *page) {
    FPages.push_back(page);
    // The sheet takes the page area at once, so that what is placed on it and anchored to its
    // edges sees its real size (the parent's alignment ran before it was a page).
    AlignControls();
    UpdateTabs();
    // The first page becomes active; later ones start hidden.
    if (!FActivePage)
        SetActivePage(page);
    else
        page->SetVisible(false);
}

void TPageControl::RemovePage(TTabSheet *page) {
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end()) return;
    // The position is kept so a neighbour can take the active page's place: removing the active
    // page at 2 of 3 leaves 2 and activates min(2, 1) = 1.
    const size_t index = static_cast<size_t>(it - FPages.begin());
    FPages.erase(it);
    UpdateTabs();
    // The page that takes the place of the active one becomes active.
    if (page == FActivePage)
        SetActivePage(FPages.empty() ? nullptr : FPages[std::min(index, FPages.size() - 1)]);
}

void TPageControl::UpdateTabs() {
    if (!HandleAllocated()) return;
    // All items are deleted and reinserted in page order, so tab indexes match TabOfPage.
    SendMessageW(Handle(), TCM_DELETEALLITEMS, 0, 0);
    int tab = 0;
    for (TTabSheet *page : FPages) {
        if (!page->TabVisible()) continue;
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t *>(page->Caption().c_str());
        SendMessageW(Handle(), TCM_INSERTITEMW, static_cast<WPARAM>(tab++),
                     reinterpret_cast<LPARAM>(&item));
    }
    // The active page's tab is selected again after the rebuild, and the pages re-laid because the
    // tab rows may have changed height.
    SendMessageW(Handle(), TCM_SETCURSEL, TabOfPage(FActivePage), 0);
    AlignControls();
}

// The pages fill the area inside the tabs and the frame.
void TPageControl::AlignControls() {
    TWinControl::AlignControls();
    RECT area = ClientRect();
    // TCM_ADJUSTRECT with FALSE turns the client rectangle into the display area inside the tabs;
    // without a window the pages take the whole client rectangle.
    if (HandleAllocated())
        SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (TTabSheet *page : FPages)
        page->SetBounds(area.left, area.top, std::max<int>(area.right - area.left, 0),
                        std::max<int>(area.bottom - area.top, 0));
}

void TPageControl::FontChanged() {
    TWinControl::FontChanged();
    AlignControls();
}

LRESULT TPageControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == CN_NOTIFY) {
        switch (reinterpret_cast<NMHDR *>(lp)->code) {
        case TCN_SELCHANGING: {
            // AllowChange starts true; answering TRUE to TCN_SELCHANGING keeps the current tab.
            TTabChangingEventArgs args{true};
            if (OnChanging) OnChanging(this, args);
            return args.AllowChange ? FALSE : TRUE;
        }
        case TCN_SELCHANGE:
            // The newly selected tab is mapped back to its page before the sheets are shown or
            // hidden and OnChange fires.
            FActivePage = PageOfTab(static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0)));
            ShowActivePage();
            if (OnChange) OnChange(this);
            return 0;
        default:
            break;
        }
    }
    return TWinControl::WndProc(msg, wp, lp);
}

const TClassInfo &TTabSheet::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TTabSheet>(L"TTabSheet", TWinControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Bool(L"TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible)
            .Build();
    return info;
}

TTabSheet::TTabSheet(TComponent *owner) : TWinControl(owner) {
    // A new sheet is hidden, so it gets no window until it becomes the active page.
    SetVisible(false);
}

TTabSheet::TTabSheet(TComponent *owner, const TTabSheetArgs &args) : TTabSheet(owner) {
    if (!args.Name.empty()) SetName(args.Name);
    SetCaption(args.Caption);
    SetHint(args.Hint);
    FTabVisible = args.TabVisible;
    // Joining the page control comes last, so InsertPage and the tab rebuild see the caption and
    // TabVisible already set.
    SetPageControl(args.PageControl);
}

TTabSheet::~TTabSheet() {
    Destroying();
    // A page control that goes first has set FPageControl to null, so only a living control is
    // told.
    if (FPageControl) FPageControl->RemovePage(this);
    FPageControl = nullptr;
}

void TTabSheet::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = L"OrvixTabSheet";
    params.Style |= WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CONTROLPARENT;
}

void TTabSheet::CreateWndDone() {
    TWinControl::CreateWndDone();
    if (TCustomForm *form = GetParentForm(this)) form->AlignRowsOf(*this);
}

void TTabSheet::SetPageControl(TPageControl *value) {
    SetParent(value);
}

void TTabSheet::SetParent(TWinControl *parent) {
    if (parent == Parent()) return;
    if (FPageControl) {
        TPageControl *old = FPageControl;
        // The link is cut before RemovePage runs and is set again only when the new parent is a
        // TPageControl; any other parent leaves the sheet without one.
        FPageControl = nullptr;
        old->RemovePage(this);
    }
    TWinControl::SetParent(parent);
    if (auto *pages = dynamic_cast<TPageControl *>(parent)) {
        FPageControl = pages;
        pages->InsertPage(this);
    }
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    // The position counts all pages, hidden tabs included.
    const auto &pages = FPageControl->FPages;
    auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

void TTabSheet::SetTabVisible(bool value) {
    if (value == FTabVisible) return;
    FTabVisible = value;
    // The tabs are rebuilt so that the native indexes again skip exactly the hidden sheets.
    if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::TextChanged() {
    // The tab's text is the caption, so a text change rebuilds the tabs.
    if (FPageControl) FPageControl->UpdateTabs();
}
