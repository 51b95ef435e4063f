// Pages with tabs: the page control and its tab sheets, with their creation arguments (see
// ApplyControlArgs).
#pragma once

#include "classlib/Controls.h"

#include <functional>
#include <vector>

class TTabSheet;
struct TPageControlArgs;
struct TTabSheetArgs;

// The user is about to leave the active page; a handler that clears AllowChange keeps it.
struct TTabChangingEventArgs {
    bool AllowChange{};
};
using TTabChangingEvent = std::function<void(TObject *Sender, TTabChangingEventArgs &Args)>;

// Tabs over a stack of pages: each TTabSheet placed in it is a page, its caption the tab's text.
// Only the active page shows; a page whose tab is hidden can still be activated from code.
class TPageControl : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TPageControl(TComponent *owner);
    TPageControl(TComponent *owner, const TPageControlArgs &args);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet *Pages(int index) const { return FPages.at(static_cast<size_t>(index)); }
    TTabSheet *ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet *page);
    // -1 when there is no active page; an index outside the pages activates none.
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // Tabs that do not fit one row wrap into more rows, and the page area gives them the room;
    // off, the row scrolls and hides the tabs past its end.
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool value);

    // The user chose another page (not fired when code sets it).
    TNotifyHandler OnChange;
    TTabChangingEvent OnChanging;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void AlignControls() override;
    // The tabs' height follows the font, and the pages' area with it.
    void FontChanged() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet *page);
    void RemovePage(TTabSheet *page);
    void UpdateTabs();
    int TabOfPage(const TTabSheet *page) const;
    TTabSheet *PageOfTab(int tab) const;
    void ShowActivePage();
    std::vector<TTabSheet *> FPages;
    TTabSheet *FActivePage = nullptr;
    bool FMultiLine = false;
};

// One page of a page control; the controls of the page are its children.
class TTabSheet : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TTabSheet(TComponent *owner);
    TTabSheet(TComponent *owner, const TTabSheetArgs &args);
    ~TTabSheet() override;

    TPageControl *PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl *value);
    int PageIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool value);
    void SetParent(TWinControl *parent) override;

protected:
    void CreateParams(TCreateParams &params) override;
    void TextChanged() override;
    // A page gets its windows when it is first shown: most pages of a dialog are never looked
    // at, and their controls' windows would cost the most of its opening.
    bool MakesWindowWithParent() const override { return Visible(); }
    // Its rows go on their baselines then (TCustomForm::AlignRowsOf).
    void CreateWndDone() override;

private:
    friend class TPageControl;
    TPageControl *FPageControl = nullptr;
    bool FTabVisible = true;
};

struct TPageControlArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool MultiLine = false;
    TNotifyHandler OnChange{};
};

// A sheet's place is its page control's page area: it has no Bounds, Align or Anchors.
struct TTabSheetArgs {
    TPageControl *PageControl = nullptr;
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    bool TabVisible = true;
};
