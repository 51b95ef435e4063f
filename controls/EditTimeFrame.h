// The editor of a time span: a number box, a drop-down button with a menu of ready-made values,
// and a list of units; and its creation arguments (see ApplyControlArgs).
#pragma once

#include "classlib/Forms.h"
#include "classlib/Lists.h"
#include "classlib/Menus.h"
#include "controls/MyButtons.h"
#include "controls/NumericEdit.h"
#include "foundation/Durations.h"
#include "foundation/Localizer.h"

#include <string>
#include <vector>

struct TEditTimeFrameArgs;

// The unit names, section "TimeDuration", one per unit in order
// ("TimeDuration.durMilliseconds=millisecond(s)", ...).
extern const wchar_t *const DurationConstants[6];
// The translated name of a unit.
std::wstring DurationName(TDuration unit);
// The ready-made values the menu offers for a unit (none for milliseconds).
const std::vector<int> &QuickDurationValues(TDuration unit);

// A span as a whole number from 1 to 99 and a unit. The unit list offers IncludedDurations in
// their order; the menu (F4 or Alt+Down in the number box, the drop-down button, or a right
// click) offers the ready-made values of the units that are in both IncludedDurations and
// QuickDurations, a line between the units. The names follow the program's language.
class TEditTimeFrame : public TFrame {
    DECLARE_CLASS_INFO
public:
    explicit TEditTimeFrame(TComponent *owner);
    TEditTimeFrame(TComponent *owner, const TEditTimeFrameArgs &args);

    // The number, kept from 1 to 99.
    int Value() { return edTime->Value(); }
    void SetValue(int value) { edTime->SetValue(value); }
    // The unit; one the list does not offer is kept, while the list shows its last choice.
    TDuration Duration() const { return FDuration; }
    void SetDuration(TDuration value);
    TDurations IncludedDurations() const { return FIncludedDurations; }
    void SetIncludedDurations(TDurations value);
    // Taken at the next rebuild of the lists.
    TDurations QuickDurations() const { return FQuickDurations; }
    void SetQuickDurations(TDurations value) { FQuickDurations = value; }

    TNumericEdit *TimeEdit() const { return edTime; }
    TDropDownButton *DropDownButton() const { return DropDownButton1; }
    TComboBox *UnitList() const { return cbTimeKind; }
    TPopupMenu *QuickMenu() const { return PopupMenu1; }

    // The user changed the number or the unit (typing, the spin buttons, the list, the menu).
    TNotifyHandler OnChange;

protected:
    void Loaded() override;
    void EnabledChanged() override;
    void FontChanged() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    virtual void Change();

private:
    void RebuildLists();
    void FillUnitList();
    // The frame grows, never shrinks, until its unit box shows every unit whole.
    void FitUnitBox();
    void FillQuickMenu();
    void SelectDuration();
    void QuickValueChosen(int value, TDuration unit);
    void TimeKeyDown(TKeyEventArgs &args);
    void UnitChosen();

    TNumericEdit *edTime;
    TDropDownButton *DropDownButton1;
    TComboBox *cbTimeKind;
    TPopupMenu *PopupMenu1;
    TNewLocalizer *NewLocalizer1;
    // The unit of each line of the unit list.
    std::vector<TDuration> FUnitOfIndex;
    TDurations FIncludedDurations = AllDurations;
    TDurations FQuickDurations = MakeDurations({durMinutes, durHours, durDays, durWeeks});
    TDuration FDuration = durMinutes;
};

struct TEditTimeFrameArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{}; // 143 x 21 unless given
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    TDurations IncludedDurations = AllDurations;
    TDurations QuickDurations = MakeDurations({durMinutes, durHours, durDays, durWeeks});
    TDuration Duration = durMinutes;
    int Value = 5;
    TNotifyHandler OnChange{};
};
