// The stored view: the columns (widths, order), the sort and the grid of a list on a form,
// kept under "View" of the settings store by the list's name path, read once the window exists
// and written when it goes.
#include "ListViewEx.h"

#include "classlib/Forms.h"
#include "foundation/AppIni.h"

#include <algorithm>

namespace {

const std::wstring ViewSection = L"View";

// The names of the named components from the outermost owner down to Component.
std::wstring NamePath(const TComponent *component) {
    std::wstring path;
    for (const TComponent *c = component; c; c = c->Owner())
        if (!c->Name().empty()) path = path.empty() ? c->Name() : c->Name() + L"." + path;
    return path;
}

// Owned by a form, or by frames whose owners lead to a form.
bool IsOnForm(const TComponent *component) {
    for (const TComponent *owner = component->Owner(); owner; owner = owner->Owner()) {
        if (dynamic_cast<const TCustomForm *>(owner)) return true;
        if (!IsFrame(owner)) return false;
    }
    return false;
}

} // namespace

// The name path is only remembered for a list on a form (whose form may already be going).
bool TCustomListViewEx::CanStoreSettings() const {
    return FAutoStore && !FNamePath.empty() && AppIni->HasAppKey();
}

// The store is read for the first window on a form only: a window made again (another reading
// order, a form made again) keeps the columns, widths and sort the user set meanwhile, which the
// list carries over from the window that went.
void TCustomListViewEx::LoadSettings() {
    bool loaded = false;
    Items().BeginUpdate();
    try {
        if (FNamePath.empty()) GetListViewColumnsState(this, FDefaultColumns);
        if (FNamePath.empty() && AppIni->HasAppKey() && IsOnForm(this)) {
            const std::wstring path = NamePath(this);
            if (FAutoStore) {
                LoadListViewColumns(this, ViewSection, path);
                int column = AppIni->ReadInteger(ViewSection, path + L".SortCol", FSortColumn);
                column = std::clamp(column, -1, Columns().Count() - 1);
                bool ascending = AppIni->ReadBool(ViewSection, path + L".SortAsc", true);
                SetSortOrder(column, ascending, -1, -1);
                SetGridStyle(static_cast<TGridStyle>(AppIni->ReadEnum(
                    ViewSection, path + L".GridStyle", FGridStyle, GridStyleEnumInfo())));
                loaded = true;
            }
            FNamePath = path;
        }
    } catch (...) {
        Items().EndUpdate();
        throw;
    }
    Items().EndUpdate();
    if (loaded) UpdateSortHeader();
    if (!FReadyDone) {
        FReadyDone = true;
        ListViewReady();
    }
}

void TCustomListViewEx::SaveSettings() noexcept {
    try {
        if (!CanStoreSettings()) return;
        std::vector<int> widths;
        for (int i = 0; i < Columns().Count(); ++i)
            widths.push_back(Columns().Items(i)->Width());
        SaveListViewColumns(this, ViewSection, FNamePath, widths != FFittedWidths);
        AppIni->WriteInteger(ViewSection, FNamePath + L".SortCol", FSortColumn);
        AppIni->WriteBool(ViewSection, FNamePath + L".SortAsc", FSortAscending);
        AppIni->WriteEnum(ViewSection, FNamePath + L".GridStyle", GridStyleEnumInfo(), FGridStyle);
    } catch (...) {
        HandleWindowException();
    }
}
