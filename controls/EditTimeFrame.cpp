/*
 * Implements a time-span editor frame: a number box, a drop-down button and a unit list, plus the
 * localized unit names and the ready-made values its menu offers. The constructor builds the child
 * controls, and RebuildLists refills the unit list and the quick menu together. It runs at
 * creation, after loading, on a language switch and when IncludedDurations changes. FUnitOfIndex
 * maps each list line back to its unit, so FillUnitList must run before SelectDuration or
 * UnitChosen read it. Every user change, whether typed, chosen in the list or picked from the
 * menu, ends in Change, which calls OnChange.
 */
#include "EditTimeFrame.h"

#include "classlib/Graphics.h"
#include "classlib/SysUtils.h"
#include "controls/ControlFunctions.h"
#include "foundation/LanguageConsts.h"

#include <algorithm>

// DurationName indexes this array with a TDuration value, so its order must match the enum's
// values, the same order as Units below.
const wchar_t *const DurationConstants[6] = {L"TimeDuration.durMilliseconds=millisecond(s)",
                                             L"TimeDuration.durSeconds=second(s)",
                                             L"TimeDuration.durMinutes=minute(s)",
                                             L"TimeDuration.durHours=hour(s)",
                                             L"TimeDuration.durDays=day(s)",
                                             L"TimeDuration.durWeeks=week(s)"};

namespace {

// Unit start-up: the constants go into the template language file in dump mode.
[[maybe_unused]] const bool Registered = [] {
    // The constants are registered only in dump mode; in normal runs this initializer does nothing
    // but set the flag.
    if (IsDumpConstantsMode())
        for (const wchar_t *constant : DurationConstants)
            RegisterLanguageConstants({constant});
    return true;
}();

// This order decides the order of the unit list and of the menu groups.
constexpr TDuration Units[] = {durMilliseconds, durSeconds, durMinutes,
                               durHours,        durDays,    durWeeks};

const TEnumInfo &DurationEnumInfo() {
    static const TEnumInfo info{
        {L"durMilliseconds", L"durSeconds", L"durMinutes", L"durHours", L"durDays", L"durWeeks"},
        0};
    return info;
}

} // namespace

std::wstring DurationName(TDuration unit) {
    return GetLocalizedText(DurationConstants[unit]);
}

const std::vector<int> &QuickDurationValues(TDuration unit) {
    // Seconds and minutes share one list; milliseconds falls to the default and gets the empty
    // list, so FillQuickMenu skips it.
    static const std::vector<int> none, shortUnits{1, 5, 10, 15, 30}, hours{1, 2, 4, 8, 12},
        days{1, 2}, weeks{1};
    switch (unit) {
    case durSeconds:
    case durMinutes:
        return shortUnits;
    case durHours:
        return hours;
    case durDays:
        return days;
    case durWeeks:
        return weeks;
    default:
        return none;
    }
}

// The defaults given here match the member initializers. Value needs a const_cast because the
// frame's Value() getter is not const.
const TClassInfo &TEditTimeFrame::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TEditTimeFrame>(L"TEditTimeFrame", TFrame::StaticClassInfo())
            .Set(L"IncludedDurations", DurationEnumInfo(), &TEditTimeFrame::IncludedDurations,
                 &TEditTimeFrame::SetIncludedDurations, AllDurations)
            .Set(L"QuickDurations", DurationEnumInfo(), &TEditTimeFrame::QuickDurations,
                 &TEditTimeFrame::SetQuickDurations,
                 MakeDurations({durMinutes, durHours, durDays, durWeeks}))
            .Enum(L"Duration", DurationEnumInfo(), &TEditTimeFrame::Duration,
                  &TEditTimeFrame::SetDuration, durMinutes)
            .Integer(
                L"Value",
                [](const TEditTimeFrame &f) { return const_cast<TEditTimeFrame &>(f).Value(); },
                &TEditTimeFrame::SetValue, 5)
            .Build();
    return info;
}

TEditTimeFrame::TEditTimeFrame(TComponent *owner) : TFrame(owner) {
    SetBounds(0, 0, 143, 21);
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName(L"PopupMenu1");
    // The layout is 38 for the edit plus 17 for the button plus 88 for the list, which fills the
    // frame's width of 143. The list is anchored right, so widening the frame widens it.
    edTime = new TNumericEdit(this, {.Parent = this,
                                     .Bounds = {0, 0, 38, 21},
                                     .Name = L"edTime",
                                     .MinValue = 1,
                                     .MaxValue = 99,
                                     .Value = 1,
                                     .OnChange = [this](TObject *) { Change(); }});
    edTime->SetPopupMenu(PopupMenu1);
    // F4 and Alt+Down in the number box open the same menu as the button.
    edTime->OnKeyDown = [this](TObject *, TKeyEventArgs &args) { TimeKeyDown(args); };
    DropDownButton1 = new TDropDownButton(this, {.Parent = this,
                                                 .Bounds = {38, 0, 17, 21},
                                                 .Name = L"DropDownButton1",
                                                 .DropDownMenu = PopupMenu1,
                                                 .DropDownControl = edTime,
                                                 .ButtonStyle = bsCombobox});
    cbTimeKind = new TComboBox(this, {.Parent = this,
                                      .Bounds = {55, 0, 88, 0},
                                      .Name = L"cbTimeKind",
                                      .Anchors = akLeft | akTop | akRight,
                                      .Style = csDropDownList});
    cbTimeKind->SetTabStop(true);
    cbTimeKind->OnChange = [this](TObject *) { UnitChosen(); };
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    // Rebuilding on a language switch reloads the unit names in the list and the menu captions.
    NewLocalizer1->OnLocalize = [this](TObject *) { RebuildLists(); };
    // OnChange is still empty here, so setting the start value notifies nobody.
    SetValue(5);
    RebuildLists();
}

// The fields are written directly rather than through the setters, then the lists are rebuilt
// once. OnChange is assigned after SetValue, so the start value fires no handler, and the parent
// is set last.
TEditTimeFrame::TEditTimeFrame(TComponent *owner, const TEditTimeFrameArgs &args)
    : TEditTimeFrame(owner) {
    ApplyControlArgs(*this, args);
    FIncludedDurations = args.IncludedDurations;
    FQuickDurations = args.QuickDurations;
    FDuration = args.Duration;
    SetValue(args.Value);
    OnChange = args.OnChange;
    RebuildLists();
    if (args.Parent) SetParent(args.Parent);
}

// SetQuickDurations does not rebuild, so a streamed QuickDurations only reaches the menu through
// this rebuild.
void TEditTimeFrame::Loaded() {
    TFrame::Loaded();
    RebuildLists();
}

void TEditTimeFrame::SetDuration(TDuration value) {
    // A new unit only moves the list selection; it does not call Change.
    if (value == FDuration) return;
    FDuration = value;
    SelectDuration();
}

void TEditTimeFrame::SetIncludedDurations(TDurations value) {
    if (value == FIncludedDurations) return;
    FIncludedDurations = value;
    RebuildLists();
}

// SelectDuration searches FUnitOfIndex, so it must come after FillUnitList.
void TEditTimeFrame::RebuildLists() {
    FillUnitList();
    FillQuickMenu();
    SelectDuration();
}

// Items and FUnitOfIndex are cleared and filled in step, keeping line i mapped to FUnitOfIndex[i].
// EndUpdate runs even when filling throws. With no included units, both stay empty.
void TEditTimeFrame::FillUnitList() {
    TStrings &items = cbTimeKind->Items();
    items.BeginUpdate();
    try {
        items.Clear();
        FUnitOfIndex.clear();
        for (TDuration unit : Units)
            if (HasDuration(FIncludedDurations, unit)) {
                items.Add(DurationName(unit));
                FUnitOfIndex.push_back(unit);
            }
    } catch (...) {
        items.EndUpdate();
        throw;
    }
    items.EndUpdate();
    FitUnitBox();
}

void TEditTimeFrame::FitUnitBox() {
    // The box's own font is the frame's (it follows it) and may not have reached it yet.
    int widest = 0;
    // The texts are measured with the frame's font, because the list follows that font and may not
    // have it yet.
    for (int i = 0; i < cbTimeKind->Items().Count(); ++i)
        widest = std::max<int>(widest, TextExtent(Font().Handle(), cbTimeKind->Items().Get(i)).cx);
    // For example, a widest name of 80 plus a 17-pixel scroll bar and two 2-pixel edges needs 101.
    // Against a list 88 wide, the frame grows by 13, and the anchored list grows with it.
    const int needed = widest + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
    if (needed > cbTimeKind->Width()) SetWidth(Width() + needed - cbTimeKind->Width());
}

void TEditTimeFrame::FontChanged() {
    TFrame::FontChanged();
    // A new font can make the unit names wider, so the list is fitted again.
    FitUnitBox();
}

// One group of items per unit, a line before each; the menu leaves out the line that would
// stand first.
void TEditTimeFrame::FillQuickMenu() {
    // The menu owns every item, and Clear drops the items of the previous build.
    TMenuItem *root = PopupMenu1->Items();
    root->Clear();
    for (TDuration unit : Units) {
        // A unit gets a group only if it is included, chosen for the menu and has ready-made
        // values.
        if (!HasDuration(FIncludedDurations, unit) || !HasDuration(FQuickDurations, unit) ||
            QuickDurationValues(unit).empty())
            continue;
        auto *line = new TMenuItem(PopupMenu1);
        line->SetCaption(L"-");
        root->Add(line);
        for (int value : QuickDurationValues(unit)) {
            auto *item = new TMenuItem(PopupMenu1);
            item->SetCaption(IntToStr(value) + L" " + DurationName(unit));
            // The lambda captures value and unit by copy, so each item keeps its own pair after
            // the loop.
            item->OnClick = [this, value, unit](TObject *) { QuickValueChosen(value, unit); };
            root->Add(item);
        }
    }
}

// A unit the list does not offer leaves its choice as it is.
void TEditTimeFrame::SelectDuration() {
    if (!HasDuration(FIncludedDurations, FDuration)) return;
    // If the list has not been rebuilt since IncludedDurations changed, the unit may be missing
    // here, and the selection is then left alone.
    auto it = std::find(FUnitOfIndex.begin(), FUnitOfIndex.end(), FDuration);
    if (it != FUnitOfIndex.end())
        cbTimeKind->SetItemIndex(static_cast<int>(it - FUnitOfIndex.begin()));
}

// The menu's choice is the user's: both parts change, and the change is told once.
void TEditTimeFrame::QuickValueChosen(int value, TDuration unit) {
    edTime->SetValue(value);
    // FDuration is set directly so the handler called by Change sees the new unit.
    FDuration = unit;
    SelectDuration();
    edTime->SetFocus();
    Change();
}

void TEditTimeFrame::TimeKeyDown(TKeyEventArgs &args) {
    // F4 counts only with no modifier, and Down only with Alt alone. Zeroing the key keeps the
    // edit from handling it too.
    const bool f4 = args.Key == VK_F4 && (args.Shift & (ssShift | ssAlt | ssCtrl)) == 0;
    const bool altDown = args.Key == VK_DOWN && (args.Shift & (ssShift | ssAlt | ssCtrl)) == ssAlt;
    if (!f4 && !altDown) return;
    args.Key = 0;
    DropDownButton1->DropDown(edTime);
}

void TEditTimeFrame::UnitChosen() {
    // An index of -1 (no selection) keeps the current unit but still calls Change. An index past
    // FUnitOfIndex throws.
    const int index = cbTimeKind->ItemIndex();
    if (index >= 0) {
        if (index >= static_cast<int>(FUnitOfIndex.size()))
            throw EAssertionFailed(Format(L"Unit list index %d out of range", index));
        FDuration = FUnitOfIndex[static_cast<size_t>(index)];
    }
    Change();
}

void TEditTimeFrame::Change() {
    if (OnChange) OnChange(this);
}

void TEditTimeFrame::EnabledChanged() {
    // The edit and the list get their colours changed together with their enabled state; the
    // button is only enabled or disabled.
    EnableControlWithColor(edTime, Enabled());
    EnableControlWithColor(cbTimeKind, Enabled());
    DropDownButton1->SetEnabled(Enabled());
}

// The frame takes the focus for its number box.
LRESULT TEditTimeFrame::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The message is not passed on, so the frame itself never keeps the focus.
    if (msg == WM_SETFOCUS) {
        edTime->SetFocus();
        return 0;
    }
    return TFrame::WndProc(msg, wp, lp);
}
