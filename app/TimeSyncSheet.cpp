/*
 * Gives each sheet its tab in PageControl1 and reaches the page's private state, loading flag,
 * live writes and rules through the page's friendship with this class. Commands are built as
 * actions in the page's action list and enable themselves from a predicate on every update.
 */
#include "TimeSyncSheet.h"

#include "app/DialogArrange.h"
#include "app/TimeSyncOptions.h"
#include "classlib/ActnList.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"

// The page owns the tab, and its hint holds the help topic that the page's GetHelpTopic returns.
TTimeSyncSheet::TTimeSyncSheet(TTimeSyncOptions &page, const wchar_t *name, const wchar_t *caption,
                               const wchar_t *topic)
    : Tab(new TTabSheet(
          &page,
          {.PageControl = page.PageControl1, .Caption = caption, .Name = name, .Hint = topic})),
      Page(page) {}

TSyncCfg *TTimeSyncSheet::LiveSync() const {
    return Page.FSyncCfg;
}

bool TTimeSyncSheet::Loading() const {
    return Page.Loading();
}

void TTimeSyncSheet::Changed() {
    Page.StoreLive();
}

void TTimeSyncSheet::RulesChanged() {
    Page.ApplyRules();
}

TAction *TTimeSyncSheet::AddAction(const wchar_t *name, const wchar_t *caption, const wchar_t *hint,
                                   std::function<bool()> enabled, std::function<void()> execute) {
    auto *a = new TAction(&Page);
    a->SetName(name);
    a->SetCaption(caption);
    a->SetHint(hint);
    a->SetActionList(Page.ActionList1);
    // The predicate is evaluated on every action-list update, so the enabled state follows the
    // page without explicit calls.
    a->OnUpdate = [a, enabled = std::move(enabled)](TObject *) { a->SetEnabled(enabled()); };
    a->OnExecute = [execute = std::move(execute)](TObject *) { execute(); };
    return a;
}

void TTimeSyncSheet::FitToCaptions(std::initializer_list<TButton *> buttons) const {
    const TDialogUnits du(Page);
    for (TButton *button : buttons) {
        // The caption's width plus 12 dialog units is needed. For example, a right-anchored button
        // at left 200, 75 wide, needing 98 keeps its right edge at 275 and moves to left 177.
        const int needed = CaptionExtent(button) + du.X(12);
        if (needed <= button->Width()) continue;
        const bool right = button->Anchors() & akRight;
        button->SetBounds(right ? button->Left() + button->Width() - needed : button->Left(),
                          button->Top(), needed, button->Height());
    }
}
