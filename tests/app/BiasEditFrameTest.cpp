// The offset editor: minutes in and out with their sign, +-23:59 as the limit, the sign drawn
// by its own box (a picker's callback field stays blank under Wine), the sign's keys, the clicks
// and the picker's spin buttons on the sign, and the stored offset on its way through the
// settings.
#include "app/AdjustResultsText.h"
#include "app/BiasEditFrame.h"
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "foundation/AppIni.h"
#include "support/FocusKeys.h"
#include "timesync/OrvCfg.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace {

struct TBiasForm {
    TBiasForm() {
        Form->SetClientWidth(200);
        Form->SetClientHeight(60);
        Editor = new TBiasEditFrame(Form.get(), {.Parent = Form.get(),
                                                 .Bounds = {10, 10, 0, 0},
                                                 .OnChange = [this](TObject *) { ++Changes; }});
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    std::wstring SignText() const { return Editor->Positive() ? L"+" : L"-"; }
    // A click at a place of a control, handled with all that it posts in turn.
    void Click(TWinControl *control, int x) {
        const LPARAM at = MAKELPARAM(x, control->Height() / 2);
        PostMessageW(control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(control->Handle(), WM_LBUTTONUP, 0, at);
        Application->ProcessMessages();
    }
    void Key(TWinControl *control, WORD key) {
        PostMessageW(control->Handle(), WM_KEYDOWN, key, 1);
        Application->ProcessMessages();
    }
    // A click on a spin button of the picker, handled with all that it posts in turn.
    void Spin(bool up) {
        HWND spin = FindWindowExW(Editor->Picker()->Handle(), nullptr, UPDOWN_CLASSW, nullptr);
        RECT r{};
        GetClientRect(spin, &r);
        const LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
        PostMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(spin, WM_LBUTTONUP, 0, at);
        Application->ProcessMessages();
    }
    SYSTEMTIME Shown() {
        SYSTEMTIME st{};
        SendMessageW(Editor->Picker()->Handle(), DTM_GETSYSTEMTIME, 0,
                     reinterpret_cast<LPARAM>(&st));
        return st;
    }
    // The pixels of the sign box's picture in a colour, or (CLR_INVALID) in any colour but
    // the window's.
    int SignPixels(COLORREF colour) {
        TOffsetSignBox *sign = Editor->Sign();
        RECT r{};
        GetClientRect(sign->Handle(), &r);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(sign->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                     PRF_CLIENT | PRF_ERASEBKGND);
        int count = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) {
                const COLORREF pixel = GetPixel(dc, x, y);
                if (colour == CLR_INVALID ? pixel != GetSysColor(COLOR_WINDOW) : pixel == colour)
                    ++count;
            }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return count;
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TBiasEditFrame *Editor;
    int Changes = 0;
};

TEST(BiasEditFrame, MinutesShowAsSignHoursAndMinutesUpToADay) {
    struct {
        int Set, Get;
        const wchar_t *Sign;
        int Hour, Minute;
    } cases[] = {
        {-90, -90, L"-", 1, 30},        {0, 0, L"+", 0, 0},
        {90, 90, L"+", 1, 30},          {1439, 1439, L"+", 23, 59},
        {-1439, -1439, L"-", 23, 59},   {1440, 1439, L"+", 23, 59},
        {-100000, -1439, L"-", 23, 59}, {INT_MIN, -1439, L"-", 23, 59},
        {INT_MAX, 1439, L"+", 23, 59},  {-1, -1, L"-", 0, 1},
    };
    TBiasForm f;
    for (const auto &c : cases) {
        f.Editor->SetMinutes(c.Set);
        EXPECT_EQ(f.Editor->GetMinutes(), c.Get) << c.Set;
        EXPECT_EQ(f.SignText(), c.Sign) << c.Set;
        const SYSTEMTIME st = f.Shown();
        EXPECT_EQ(st.wHour, c.Hour) << c.Set;
        EXPECT_EQ(st.wMinute, c.Minute) << c.Set;
    }
    EXPECT_EQ(f.Changes, 0); // none of these is the user's
}

// The sign is drawn, whatever the system makes of a picker's callback field: "+" has more ink
// than "-", and "-" has some; with the focus it is drawn as a selected field.
TEST(BiasEditFrame, TheSignIsDrawnInItsOwnBox) {
    TBiasForm f;
    SetFocus(f.Form->Handle());
    f.Editor->SetMinutes(90);
    const int plus = f.SignPixels(CLR_INVALID);
    f.Editor->SetMinutes(-90);
    const int minus = f.SignPixels(CLR_INVALID);
    EXPECT_GT(minus, 0);
    EXPECT_GT(plus, minus);
    EXPECT_EQ(f.SignPixels(GetSysColor(COLOR_HIGHLIGHT)), 0);
    f.Editor->Sign()->SetFocus(); // drawn as selected
    EXPECT_GT(f.SignPixels(GetSysColor(COLOR_HIGHLIGHT)), 0);
    RECT sign{}, picker{};
    GetWindowRect(f.Editor->Sign()->Handle(), &sign);
    GetWindowRect(f.Editor->Picker()->Handle(), &picker);
    EXPECT_LE(sign.right, picker.left) << "the sign stands beside the time, not over it";
    EXPECT_EQ(f.Editor->Width(), 115);
}

TEST(BiasEditFrame, KeysOnTheSign) {
    struct {
        bool Positive;
        int Key;
        bool Expected;
        int Changes;
    } cases[] = {
        {true, VK_END, false, 1},       {true, VK_SUBTRACT, false, 1},
        {false, VK_SUBTRACT, false, 1}, {false, VK_HOME, true, 1},
        {false, VK_ADD, true, 1},       {true, VK_ADD, true, 1},
        {true, VK_UP, false, 1},        {false, VK_UP, true, 1},
        {true, VK_DOWN, false, 1},      {false, VK_DOWN, true, 1},
        {true, 'A', true, 0},           {false, VK_LEFT, false, 0},
        {true, VK_OEM_MINUS, false, 1},
    };
    TBiasForm f;
    f.Editor->Sign()->SetFocus();
    for (const auto &c : cases) {
        f.Editor->SetMinutes(c.Positive ? 75 : -75);
        f.Changes = 0;
        f.Key(f.Editor->Sign(), static_cast<WORD>(c.Key));
        EXPECT_EQ(f.Editor->Positive(), c.Expected) << c.Key;
        EXPECT_EQ(f.Editor->GetMinutes(), c.Expected ? 75 : -75) << c.Key;
        EXPECT_EQ(f.Changes, c.Changes) << c.Key;
    }
    // The numpad minus, however often: negative.
    for (int i = 0; i < 3; ++i)
        f.Key(f.Editor->Sign(), VK_SUBTRACT);
    EXPECT_EQ(f.Editor->GetMinutes(), -75);
    // The numpad's plus and minus in the picker set the sign too.
    f.Key(f.Editor->Picker(), VK_ADD);
    EXPECT_EQ(f.Editor->GetMinutes(), 75);
    f.Key(f.Editor->Picker(), VK_SUBTRACT);
    EXPECT_EQ(f.Editor->GetMinutes(), -75);
    // Right leaves the sign for the hours; Tab does too.
    EXPECT_EQ(FocusAfterKey(f.Editor->Sign(), VK_RIGHT), f.Editor->Picker());
    EXPECT_TRUE(TabMovesFocus(f.Editor->Sign(), f.Editor->Picker()));
}

// The picker moves the selected field only while it has the focus, so a spin without the focus
// would also leave the time alone: the test holds the focus to the editor throughout.
TEST(BiasEditFrame, ClicksAndSpinButtonsOnTheSign) {
    TBiasForm f;
    f.Editor->SetMinutes(75);
    TFocusWatch signWatch(f.Editor->Sign());
    f.Click(f.Editor->Sign(), 4); // a click turns the sign and selects it
    ASSERT_EQ(GetFocus(), f.Editor->Sign()->Handle());
    EXPECT_EQ(f.Editor->GetMinutes(), -75);
    EXPECT_EQ(f.Changes, 1);
    for (bool up : {true, false, true}) {
        const bool before = f.Editor->Positive();
        f.Changes = 0;
        f.Spin(up);
        EXPECT_EQ(f.Editor->Positive(), !before);
        EXPECT_EQ(f.Shown().wHour * 60 + f.Shown().wMinute, 75); // the time stays
        EXPECT_EQ(f.Changes, 1);
    }
    EXPECT_EQ(f.Editor->GetMinutes(), 75);
    f.Key(f.Editor->Sign(), VK_RIGHT); // the hours
    ASSERT_EQ(GetFocus(), f.Editor->Picker()->Handle());
    f.Changes = 0;
    f.Spin(true);
    EXPECT_EQ(f.Editor->GetMinutes(), 135);
    EXPECT_EQ(f.Changes, 1);
    f.Click(f.Editor->Sign(), 4);
    f.Spin(true);
    EXPECT_EQ(f.Editor->GetMinutes(), 135);

    f.Editor->SetMinutes(-75);
    const SIZE hours = TextExtent(f.Editor->Picker()->Font().Handle(), L"00:");
    f.Click(f.Editor->Picker(), hours.cx + 6); // the minutes
    ASSERT_EQ(GetFocus(), f.Editor->Picker()->Handle());
    f.Changes = 0;
    f.Spin(true);
    EXPECT_EQ(f.Editor->GetMinutes(), -76);
    EXPECT_EQ(f.Changes, 1);
    for (HWND to : signWatch.LostTo)
        EXPECT_EQ(to, f.Editor->Picker()->Handle()) << "the focus stays in the editor";
}

// The offset is stored in days; the editor holds whole minutes within a day either way.
class BiasSettings : public testing::Test {
protected:
    void SetUp() override { AppIni->SetAppKey(FKey); }
    void TearDown() override {
        AppIni->Close();
        AppIni->SetAppKey(L"");
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
    }
    const std::wstring FKey = L"\\OrvixTests\\BiasEdit" + std::to_wstring(GetCurrentProcessId());
};

TEST_F(BiasSettings, StoredOffsetRoundTripsAndOneOutOfRangeIsClampedOnLoading) {
    for (int minutes : {-150, 0, 1, 1439, -1439}) {
        TBiasForm f;
        f.Editor->SetMinutes(minutes);
        {
            TOrvCfg cfg;
            cfg.Sync.StoreCustomClockOffset(AcceptedCustomOffset(true, f.Editor->GetMinutes()));
            cfg.Save();
        }
        TOrvCfg loaded;
        loaded.Load();
        f.Editor->SetMinutes(OffsetEditorMinutes(loaded.Sync.CustomClockOffset));
        EXPECT_EQ(f.Editor->GetMinutes(), minutes);
    }
    // Values put into the store by hand.
    struct {
        const wchar_t *Stored;
        int Minutes;
    } cases[] = {{L"3", 1439}, {L"-1", -1439}, {L"1e300", 1439}, {L"-0.5", -720}, {L"x", 0}};
    for (const auto &c : cases) {
        AppIni->WriteInteger(L"Options", L"Settings Layout", 2);
        AppIni->WriteString(L"Options", L"Sync.CustomClockOffset", c.Stored);
        TOrvCfg loaded;
        loaded.Load();
        TBiasForm f;
        f.Editor->SetMinutes(OffsetEditorMinutes(loaded.Sync.CustomClockOffset));
        EXPECT_EQ(f.Editor->GetMinutes(), c.Minutes) << c.Stored;
    }
}

} // namespace
