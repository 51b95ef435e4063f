// The menu of a right click on the header: a column shown or hidden, and the layout the window
// was made with brought back.
#include "ListViewEx.h"

#include "foundation/LanguageConsts.h"

namespace {

const wchar_t *const ResetColumnsText = L"ListView.ResetColumns=Reset columns";
// The width a hidden column comes back with, at 96 pixels per inch.
constexpr int ShownColumnWidth = 100;

const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({ResetColumnsText});
    return true;
}();

} // namespace

void TCustomListViewEx::ApplyColumnState(const TListViewColumnsState &state) {
    SetListViewColumnsState(this, state);
    Invalidate();
}

// The menu of the header: an item per column that shows or hides it, and "Reset columns"
// while the layout differs from the one the window was made with.
void TCustomListViewEx::ColRightClick(TListColumn *, POINT point) {
    const bool canReset = FDefaultColumns.Count >= 0;
    if ((!FAutoColSetup && !canReset) || Columns().Count() == 0) return;
    if (!FColumnMenu) FColumnMenu = new TMyPopupMenu(this);
    TMenuItem *root = FColumnMenu->Items();
    root->Clear();
    auto add = [&](const std::wstring &caption) {
        auto *item = new TMenuItem(FColumnMenu);
        item->SetCaption(caption);
        root->Add(item);
        return item;
    };
    if (FAutoColSetup)
        for (int i = 0; i < Columns().Count(); ++i) {
            TListColumn *column = Columns().Items(i);
            TMenuItem *item = add(column->Caption());
            item->SetChecked(column->Width() > 3);
            item->OnClick = [this, id = column->ID()](TObject *) {
                if (auto *column = static_cast<TListColumn *>(Columns().FindItemID(id))) {
                    const int width = column->Width();
                    column->SetWidth(width < 0 || width > 3 ? 0 : ScaleDesigned(ShownColumnWidth));
                }
            };
        }
    if (canReset) {
        if (FAutoColSetup) add(L"-");
        TMenuItem *reset = add(GetLocalizedText(ResetColumnsText));
        TListViewColumnsState now;
        GetListViewColumnsState(this, now);
        reset->SetEnabled(!SameListViewColumnsState(now, FDefaultColumns));
        reset->OnClick = [this](TObject *) { ApplyColumnState(FDefaultColumns); };
    }
    POINT screen = point;
    ClientToScreen(Handle(), &screen);
    FColumnMenu->SetPopupComponent(this);
    FColumnMenu->Popup(screen.x, screen.y);
    FColumnMenuShown = true;
}

void TCustomListViewEx::DoContextPopup(POINT mousePos, bool &handled) {
    if (std::exchange(FColumnMenuShown, false)) {
        handled = true;
        return;
    }
    const bool fromKeyboard = mousePos.x == -1 && mousePos.y == -1;
    if (fromKeyboard || ChildWindowFromPoint(Handle(), mousePos) == Handle()) {
        TCustomListView::DoContextPopup(mousePos, handled);
        return;
    }
    ColRightClick(nullptr, mousePos);
    FColumnMenuShown = false;
    handled = true;
}
