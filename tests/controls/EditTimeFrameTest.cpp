// The duration editor: the units and the ready-made values it offers, a value chosen from its
// menu by keys, a unit outside the list, a language switch, the range of the number, and the
// value and unit on their way through the settings.
#include "support/EditorTestForm.h"

#include "controls/EditTimeFrame.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageFile.h"
#include "support/FocusKeys.h"
#include "support/GuiInput.h"
#include "support/TestUtils.h"
#include "support/WindowFit.h"
#include "timesync/OrvCfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a TEditTimeFrame on the test form. Whatever the caller passes, Parent, Bounds, Name and
// OnChange are replaced, so every instance is named frPeriod and counts its own changes.
struct TFrameForm : TEditorTestForm {
    explicit TFrameForm(TEditTimeFrameArgs args = {}) {
        args.Parent = Form.get();
        args.Bounds = {10, 10, 0, 0};
        args.Name = L"frPeriod";
        args.OnChange = [this](TObject *) { ++Changes; };
        Frame = new TEditTimeFrame(Form.get(), args);
        Show();
    }
    // Reads the quick menu's items in order. A separator becomes "-". The 64-character buffer is
    // enough for the menu texts these tests expect.
    std::vector<std::wstring> Menu() {
        std::vector<std::wstring> items;
        HMENU menu = Frame->QuickMenu()->Handle();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = 64;
            GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
            items.push_back(info.fType & MFT_SEPARATOR ? L"-" : text);
        }
        return items;
    }
    // Returns the unit box's items in list order, so tests can compare the offered units and their
    // translated names.
    std::vector<std::wstring> Units() {
        std::vector<std::wstring> units;
        for (int i = 0; i < Frame->UnitList()->Items().Count(); ++i)
            units.push_back(Frame->UnitList()->Items().Get(i));
        return units;
    }
    // Opens the menu as Show does and types the keys into it.
    bool Choose(const std::vector<WORD> &keys, const std::function<void()> &show) {
        // The show callback opens the menu the way the test wants. TypeIntoMenu then sends the
        // keys to the popup list window and reports whether they got there.
        return TypeIntoMenu(PopupListWindow(), keys, show);
    }
    TEditTimeFrame *Frame;
    // Counts OnChange calls. Tests compare it with the number of user choices they made, which
    // shows that building the frame and setting values from code add nothing.
    int Changes = 0;
};

using Texts = std::vector<std::wstring>;

TEST(EditTimeFrame, UnitsAndReadyMadeValuesOnOffer) {
    TFrameForm f;
    EXPECT_EQ(f.Units(), (Texts{L"millisecond(s)", L"second(s)", L"minute(s)", L"hour(s)",
                                L"day(s)", L"week(s)"}));
    EXPECT_EQ(f.Frame->UnitList()->Text(), L"minute(s)");
    EXPECT_EQ(f.Frame->Value(), 5);
    EXPECT_EQ(f.Menu(),
              (Texts{L"1 minute(s)", L"5 minute(s)", L"10 minute(s)", L"15 minute(s)",
                     L"30 minute(s)", L"-", L"1 hour(s)", L"2 hour(s)", L"4 hour(s)", L"8 hour(s)",
                     L"12 hour(s)", L"-", L"1 day(s)", L"2 day(s)", L"-", L"1 week(s)"}));

    // The editor of a time-out.
    TFrameForm timeOut(
        {.IncludedDurations = MakeDurations({durMilliseconds, durSeconds, durMinutes}),
         .QuickDurations = MakeDurations({durSeconds, durMinutes, durHours, durDays, durWeeks}),
         .Duration = durSeconds,
         .Value = 3});
    EXPECT_EQ(timeOut.Units(), (Texts{L"millisecond(s)", L"second(s)", L"minute(s)"}));
    EXPECT_EQ(timeOut.Frame->UnitList()->Text(), L"second(s)");
    EXPECT_EQ(timeOut.Menu(),
              (Texts{L"1 second(s)", L"5 second(s)", L"10 second(s)", L"15 second(s)",
                     L"30 second(s)", L"-", L"1 minute(s)", L"5 minute(s)", L"10 minute(s)",
                     L"15 minute(s)", L"30 minute(s)"}));
    // Building either frame with its starting unit and value must not fire OnChange.
    EXPECT_EQ(f.Changes + timeOut.Changes, 0);
}

TEST(EditTimeFrame, ReadyMadeValueChosenByKeys) {
    TFrameForm f;
    TFocusWatch focus(f.Frame->TimeEdit()->Edit());
    HWND box = f.Frame->TimeEdit()->Edit()->Handle();
    // F4 in the number box; the tenth item is "12 hour(s)".
    std::vector<WORD> keys(10, VK_DOWN);
    // Return picks the highlighted item. Before it, the first Down highlights the first item, and
    // separators are skipped.
    keys.push_back(VK_RETURN);
    ASSERT_TRUE(f.Choose(keys, [&] { SendMessageW(box, WM_KEYDOWN, VK_F4, 1); }));
    EXPECT_EQ(f.Frame->Value(), 12);
    EXPECT_EQ(f.Frame->Duration(), durHours);
    EXPECT_EQ(f.Frame->UnitList()->Text(), L"hour(s)");
    EXPECT_EQ(f.Changes, 1);
    // Opening the menu from the number box must leave or put the keyboard focus there.
    EXPECT_TRUE(focus.Gained);

    // Alt+Down and a right click open the same menu.
    ASSERT_TRUE(f.Choose({VK_DOWN, VK_DOWN, VK_RETURN},
                         [&] { SendMessageW(box, WM_SYSKEYDOWN, VK_DOWN, 1 << 29); }));
    EXPECT_EQ(f.Frame->Value(), 5);
    EXPECT_EQ(f.Frame->Duration(), durMinutes);
    ASSERT_TRUE(f.Choose({VK_UP, VK_RETURN}, [&] {
        SendMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), MAKELPARAM(20, 20));
    }));
    // Up with nothing highlighted wraps round to the last item, "1 week(s)".
    EXPECT_EQ(f.Frame->Value(), 1);
    EXPECT_EQ(f.Frame->Duration(), durWeeks);
    // Three choices made, three changes counted.
    EXPECT_EQ(f.Changes, 3);
}

TEST(EditTimeFrame, TabGoesThroughTheNumberAndTheUnit) {
    TFrameForm f;
    EXPECT_TRUE(TabMovesFocus(f.Other, f.Frame->TimeEdit()->Edit()));
    EXPECT_TRUE(TabMovesFocus(f.Frame->TimeEdit()->Edit(), f.Frame->UnitList()));
}

TEST(EditTimeFrame, UnitOutsideTheListAndTheUsersChoice) {
    TFrameForm f(
        {.IncludedDurations = MakeDurations({durSeconds, durMinutes}), .Duration = durSeconds});
    // A unit outside the list is kept as the Duration. The box keeps showing its previous text,
    // and because this is set from code, no change is counted.
    f.Frame->SetDuration(durDays);
    EXPECT_EQ(f.Frame->Duration(), durDays);
    EXPECT_EQ(f.Frame->UnitList()->Text(), L"second(s)");
    // The user picks a unit from the list.
    SendMessageW(f.Frame->UnitList()->Handle(), CB_SETCURSEL, 1, 0);
    SendMessageW(f.Form->Handle(), WM_COMMAND,
                 MAKEWPARAM(f.Frame->UnitList()->ControlId(), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(f.Frame->UnitList()->Handle()));
    EXPECT_EQ(f.Frame->Duration(), durMinutes);
    EXPECT_EQ(f.Changes, 1);
    // The number stays within 1 to 99.
    f.Frame->TimeEdit()->SetFocus();
    // Typing 150 clamps Value to 99 at once. The box text only shows 99 after focus leaves.
    TEditorTestForm::Type(f.Frame->TimeEdit()->Edit(), L"150");
    EXPECT_EQ(f.Frame->Value(), 99);
    f.Leave();
    EXPECT_EQ(f.Frame->TimeEdit()->Edit()->Text(), L"99");
    f.Frame->SetValue(0);
    EXPECT_EQ(f.Frame->Value(), 1);
}

TEST(EditTimeFrame, NamesFollowTheLanguage) {
    // The process id keeps the language file apart from that of any other test run going at the
    // same time.
    const std::wstring language = L"Units" + std::to_wstring(GetCurrentProcessId());
    const std::wstring file = GetLanguageFileName(language);
    WriteFileBytes(file, "[TimeDuration]\r\n"
                         "durMinutes=Minute(n)\r\n"
                         "durHours=Stunde(n)\r\n"
                         "durDays=Tag(e)\r\n"
                         "durWeeks=\"Kalenderwoche(n) zu sieben Tagen\"\r\n");
    // Clearing the cache makes the new file get read instead of a cached result.
    ClearLanguageFileCache();
    {
        TComponent module(nullptr);
        auto *global = new TGlobalLocalizer(&module);
        TFrameForm f({.Duration = durHours});
        const int width = f.Frame->Width();
        global->SetActiveLanguage(language);
        // Units the file doesn't name keep their English names.
        EXPECT_EQ(f.Units(), (Texts{L"millisecond(s)", L"second(s)", L"Minute(n)", L"Stunde(n)",
                                    L"Tag(e)", L"Kalenderwoche(n) zu sieben Tagen"}));
        EXPECT_EQ(f.Frame->UnitList()->Text(), L"Stunde(n)");
        // Index 6 is the first item after the five minute values and their separator.
        EXPECT_EQ(f.Menu()[6], L"1 Stunde(n)");
        // The longest name widens the unit box, and the frame with it, to show it whole.
        EXPECT_GT(f.Frame->Width(), width);
        // No fit fault may mention cbTimeKind, so the widened unit box shows the long name whole.
        for (const TFitFault &fault : WindowFitFaults(f.Form->Handle()))
            EXPECT_EQ(fault.Text().find(L"cbTimeKind"), std::wstring::npos)
                << testing::PrintToString(fault.Text());
    }
    // Deleted only after the block, so the form and localizer are gone before the file is removed.
    DeleteFileW(file.c_str());
    ClearLanguageFileCache();
}

TEST(EditTimeFrame, ValueAndUnitRoundTripThroughTheSettings) {
    const std::wstring key = L"\\OrvixTests\\EditTime" + std::to_wstring(GetCurrentProcessId());
    // Points the settings at a key of this process alone, so the saved values touch no other run.
    AppIni->SetAppKey(key);
    {
        TFrameForm period({.Duration = durHours, .Value = 12});
        TFrameForm timeOut(
            {.IncludedDurations = MakeDurations({durMilliseconds, durSeconds, durMinutes}),
             .Duration = durMilliseconds,
             .Value = 75});
        // Save happens inside this block, so the second block must read the values from the
        // settings, not from these frames.
        TOrvCfg cfg;
        cfg.Sync.AutoAdjustPeriod = period.Frame->Value();
        cfg.Sync.AutoAdjustPeriodUnit = period.Frame->Duration();
        cfg.Advanced.TimeOut = timeOut.Frame->Value();
        cfg.Advanced.TimeOutDuration = timeOut.Frame->Duration();
        cfg.Save();
    }
    {
        TOrvCfg loaded;
        loaded.Load();
        // Fresh frames start at minutes and 5. Both offer all six units, so milliseconds can show
        // in the time-out's box.
        TFrameForm period, timeOut;
        period.Frame->SetValue(loaded.Sync.AutoAdjustPeriod);
        period.Frame->SetDuration(loaded.Sync.AutoAdjustPeriodUnit);
        timeOut.Frame->SetValue(loaded.Advanced.TimeOut);
        timeOut.Frame->SetDuration(loaded.Advanced.TimeOutDuration);
        EXPECT_EQ(period.Frame->Value(), 12);
        EXPECT_EQ(period.Frame->Duration(), durHours);
        EXPECT_EQ(period.Frame->UnitList()->Text(), L"hour(s)");
        EXPECT_EQ(timeOut.Frame->Value(), 75);
        EXPECT_EQ(timeOut.Frame->Duration(), durMilliseconds);
        EXPECT_EQ(timeOut.Frame->UnitList()->Text(), L"millisecond(s)");
    }
    // Closing comes before the key is reset and the registry tree under Software plus the key is
    // deleted.
    AppIni->Close();
    AppIni->SetAppKey(L"");
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + key).c_str());
}

} // namespace
