// One sheet of the "Exact time" options page: it builds its controls on its own tab, moves its
// settings in and out, and takes its part in the page's enable rules and in the check on OK.
// The page owns the controls, so their names stay those the language files know; a sheet keeps
// only pointers to them.
#pragma once

#include "app/TimeSyncOptionsRules.h"
#include "classlib/DialogLayout.h"

#include <functional>
#include <initializer_list>
#include <string>

class TAction;
class TAdvancedCfg;
class TButton;
class TEdit;
class TSyncCfg;
class TTabSheet;
class TTimeSyncOptions;

// Dialog units: the page's design size and the content of its sheets.
namespace TimeSyncLayout {
inline constexpr int PageWidth = 286;
inline constexpr int PageHeight = 230;
inline constexpr int SheetContentWidth = PageWidth - 2 * TDialogLayout::Margin - 6;
inline constexpr int Indent = 12;
inline constexpr int GroupLeft = 8;
inline constexpr int GroupTop = 12;
inline constexpr int PortWidth = 40;
inline constexpr int NumberWidth = 44;
inline constexpr int RowStep = TDialogLayout::EditHeight + TDialogLayout::Spacing;
} // namespace TimeSyncLayout

// The port a local server and the program's own server take when the text is no port.
inline constexpr int DefaultDayTimePort = 13;

// An entry in use that OK refuses: the box to bring up and what to tell (nothing is refused
// while Error is empty).
struct TRefusedEntry {
    TEdit *Edit = nullptr;
    std::wstring Error;
};

class TTimeSyncSheet {
public:
    TTimeSyncSheet(const TTimeSyncSheet &) = delete;
    TTimeSyncSheet &operator=(const TTimeSyncSheet &) = delete;
    virtual ~TTimeSyncSheet() = default;

    // The settings into the controls; the page is loading, so no handler writes back.
    virtual void Load(const TSyncCfg &syncCfg, const TAdvancedCfg &advancedCfg) = 0;
    // What a test or synchronization started from the page must see, written at once.
    virtual void StoreLive(TSyncCfg &, TAdvancedCfg &) {}
    // On OK: the rest.
    virtual void Store(TSyncCfg &, TAdvancedCfg &) {}
    // The sheet's part of the enable rules: its choices in, then the states out.
    virtual void ReadChoices(TTimeSyncChoices &) const {}
    virtual void ApplyStates(const TTimeSyncControlStates &) {}
    // Controls beside a caption follow its translated width.
    virtual void Arrange() {}
    // On OK: the first entry in use that is refused, if any.
    virtual TRefusedEntry RefusedEntry() const { return {}; }

    TTabSheet *const Tab;

protected:
    // Adds the sheet's tab to the page; the hint is its help topic.
    TTimeSyncSheet(TTimeSyncOptions &page, const wchar_t *name, const wchar_t *caption,
                   const wchar_t *topic);

    // The settings the page edits; null until it first loads.
    TSyncCfg *LiveSync() const;
    bool Loading() const;
    // A control changed: the live settings follow, and the enable rules run.
    void Changed();
    // A control that only the enable rules follow changed.
    void RulesChanged();
    // A command in the page's action list, enabled while Enabled says so.
    TAction *AddAction(const wchar_t *name, const wchar_t *caption, const wchar_t *hint,
                       std::function<bool()> enabled, std::function<void()> execute);
    // Buttons as wide as their captions need, never narrower than they are made; one anchored
    // right keeps its right edge.
    void FitToCaptions(std::initializer_list<TButton *> buttons) const;

    TTimeSyncOptions &Page;
};
