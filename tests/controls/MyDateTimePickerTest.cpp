// The date-time picker: the dropped calendar starts its weeks on the locale's first day or on
// the picker's own, changes while it is open show at once, and Esc and Enter stay with the
// open calendar instead of reaching the form's buttons.
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "controls/MyDateTimePicker.h"
#include "support/GuiInput.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

class TCountingPicker : public TMyDateTimePicker {
public:
    using TMyDateTimePicker::TMyDateTimePicker;
    int DropDowns = 0;

protected:
    void DropDown() override { ++DropDowns; }
};

struct TPickerForm {
    TPickerForm() {
        Form->SetClientWidth(300);
        Form->SetClientHeight(120);
        Picker =
            new TCountingPicker(Form.get(), {.Parent = Form.get(), .Bounds = {10, 10, 150, 0}});
        Cancel = new TButton(Form.get(), {.Parent = Form.get(),
                                          .Bounds = {200, 80, 75, 25},
                                          .Caption = L"Cancel",
                                          .Cancel = true,
                                          .OnClick = [this](TObject *) { ++Cancels; }});
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    // A click on the drop-down button (the keys that drop it do nothing under Wine).
    bool DropDown() {
        PostClick(Picker->Handle(), {Picker->Width() - 8, Picker->Height() / 2});
        return PumpApplicationUntil([&] { return Picker->DroppedDown(); });
    }
    int FirstDay() {
        HWND calendar = Picker->CalendarHandle();
        return calendar ? LOWORD(SendMessageW(calendar, MCM_GETFIRSTDAYOFWEEK, 0, 0)) : -1;
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TCountingPicker *Picker;
    TButton *Cancel;
    int Cancels = 0;
};

int LocaleFirstDay() {
    wchar_t digit[4] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, digit, 4);
    return digit[0] - L'0';
}

TEST(MyDateTimePicker, DroppedCalendarStartsItsWeeksOnTheRightDay) {
    EXPECT_EQ(CalendarFirstDay(dowLocaleDefault), LocaleFirstDay());
    EXPECT_EQ(CalendarFirstDay(dowSunday), 6);
    {
        TPickerForm f;
        ASSERT_TRUE(f.DropDown());
        EXPECT_EQ(f.Picker->DropDowns, 1);
        EXPECT_EQ(f.FirstDay(), LocaleFirstDay());
        // Without its own day the picker's setting shows nothing...
        f.Picker->SetFirstDayOfWeek(dowTuesday);
        EXPECT_EQ(f.FirstDay(), LocaleFirstDay());
        // ...until it is switched on, and then at once.
        f.Picker->SetCustomFirstDayOfWeek(true);
        EXPECT_EQ(f.FirstDay(), 1);
        f.Picker->SetFirstDayOfWeek(dowMonday);
        EXPECT_EQ(f.FirstDay(), 0);
    }
    {
        TPickerForm f;
        f.Picker->SetCustomFirstDayOfWeek(true);
        f.Picker->SetFirstDayOfWeek(dowWednesday);
        ASSERT_TRUE(f.DropDown());
        EXPECT_EQ(f.FirstDay(), 2);
    }
    {
        // The default of every picker without its own day.
        SetDefaultFirstDayOfWeek(dowFriday);
        TPickerForm f;
        ASSERT_TRUE(f.DropDown());
        EXPECT_EQ(f.FirstDay(), 4);
        SetDefaultFirstDayOfWeek(dowLocaleDefault);
    }
}

// Wine's calendar stays open on Esc, so what shows here is where the keys go: to the open
// calendar's picker, not to the form's Cancel button.
TEST(MyDateTimePicker, EscAndEnterStayWithTheOpenCalendar) {
    TPickerForm f;
    auto wants = [&](WPARAM key) {
        MSG msg{f.Picker->Handle(), WM_KEYDOWN, key, 1, 0, {}};
        return (SendMessageW(f.Picker->Handle(), WM_GETDLGCODE, key,
                             reinterpret_cast<LPARAM>(&msg)) &
                DLGC_WANTMESSAGE) != 0;
    };
    EXPECT_FALSE(wants(VK_ESCAPE));
    EXPECT_FALSE(wants(VK_RETURN));
    // Closed: Esc is the form's.
    PostMessageW(f.Picker->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    PumpApplicationUntil([&] { return f.Cancels > 0; });
    EXPECT_EQ(f.Cancels, 1);

    ASSERT_TRUE(f.DropDown());
    EXPECT_TRUE(wants(VK_ESCAPE));
    EXPECT_TRUE(wants(VK_RETURN));
    EXPECT_FALSE(wants(VK_TAB));
    PostMessageW(f.Picker->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    Application->ProcessMessages(); // the key, and whatever its handling posts
    EXPECT_EQ(f.Cancels, 1);

    // Closed again (as the picker tells it): the keys are the form's once more.
    NMHDR closeUp{f.Picker->Handle(), static_cast<UINT_PTR>(f.Picker->ControlId()),
                  static_cast<UINT>(DTN_CLOSEUP)};
    SendMessageW(f.Form->Handle(), WM_NOTIFY, closeUp.idFrom, reinterpret_cast<LPARAM>(&closeUp));
    EXPECT_FALSE(f.Picker->DroppedDown());
    EXPECT_FALSE(wants(VK_ESCAPE));
}

} // namespace
