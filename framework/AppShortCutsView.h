// The list of the program's keyboard shortcuts: the description and the keys of each, with a
// check box that switches it on or off. It shows a collection of shortcuts (an edited copy)
// and follows the collection's changes.
#pragma once

#include "classlib/Forms.h"

#include <functional>

class TAppShortCut;
class TAppShortCuts;
class TCollectionItem;
class TListItem;
class TListViewEx;
class TNewImageList;
class TNewLocalizer;

// "AppShortCutsView.Title=Title", "AppShortCutsView.Shortcut=Shortcut": the column captions.
extern const wchar_t *const AppShortCutsViewTitle;
extern const wchar_t *const AppShortCutsViewShortcut;

// The user switched a shortcut's check box.
using TShortCutEnabledChangeEvent =
    std::function<void(TObject *Sender, TAppShortCut *ShortCut, bool NewState)>;

class TAppShortCutsView : public TFrame {
    DECLARE_CLASS_INFO
public:
    explicit TAppShortCutsView(TComponent *owner);
    ~TAppShortCutsView() override;

    TListViewEx *ListViewEx1;
    TNewImageList *ImageList1;
    TNewLocalizer *NewLocalizer1;

    // Shows another collection (none: an empty list).
    void SetShortCuts(TAppShortCuts *shortCuts);
    TAppShortCuts *ShortCuts() const { return FShortCuts; }
    // The shortcut of the selected row; none without a selection.
    TAppShortCut *SelectedShortCut() const;
    bool HasSelection() const { return SelectedShortCut() != nullptr; }

    TShortCutEnabledChangeEvent OnEnabledChange;

protected:
    void DoEnter() override;

private:
    void Fill(TObject *sender);
    void FillItem(TListItem *item, TAppShortCut *shortCut);
    void CollectionUpdated(TCollectionItem *item);
    void Localized();

    TAppShortCuts *FShortCuts = nullptr;
    bool FFilling = false;
};
