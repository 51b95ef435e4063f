// The offset editor: minutes in and out with their sign, +-23:59 as the limit, the sign's text
// and keys (through the picker's notifications, which Wine does not send for a callback field),
// the spin buttons on the sign, and the stored offset on its way through the settings.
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
    // The picker's notifications, as it would send them to its parent.
    std::wstring SignText() {
        NMDATETIMEFORMATW format{};
        format.nmhdr = Header(DTN_FORMATW);
        format.pszFormat = L"X";
        Notify(format.nmhdr);
        return format.pszDisplay ? format.pszDisplay : L"?";
    }
    SIZE SignSize() {
        NMDATETIMEFORMATQUERYW query{};
        query.nmhdr = Header(DTN_FORMATQUERYW);
        query.pszFormat = L"X";
        Notify(query.nmhdr);
        return query.szMax;
    }
    void SignKey(int key) {
        NMDATETIMEWMKEYDOWNW keyDown{};
        keyDown.nmhdr = Header(DTN_WMKEYDOWNW);
        keyDown.nVirtKey = key;
        keyDown.pszFormat = L"X";
        Notify(keyDown.nmhdr);
    }
    // Selects the field at a place of the picker's text with a click (the sign is first); the
    // click gives the picker the focus.
    void Select(int x) {
        const LPARAM at = MAKELPARAM(x, Editor->Height() / 2);
        PostMessageW(Editor->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(Editor->Handle(), WM_LBUTTONUP, 0, at);
        Application->ProcessMessages();
    }
    // A key pressed on the picker (Left and Right move the selection between its fields).
    void Key(WORD key) {
        PostMessageW(Editor->Handle(), WM_KEYDOWN, key, 1);
        Application->ProcessMessages();
    }
    // A click on a spin button of the picker, handled with all that it posts in turn (the sign
    // turns on a message of the editor's own).
    void Spin(bool up) {
        HWND spin = FindWindowExW(Editor->Handle(), nullptr, UPDOWN_CLASSW, nullptr);
        RECT r{};
        GetClientRect(spin, &r);
        const LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
        PostMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(spin, WM_LBUTTONUP, 0, at);
        Application->ProcessMessages();
    }
    SYSTEMTIME Shown() {
        SYSTEMTIME st{};
        SendMessageW(Editor->Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
        return st;
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TBiasEditFrame *Editor;
    int Changes = 0;

private:
    NMHDR Header(UINT code) {
        return {Editor->Handle(), static_cast<UINT_PTR>(Editor->ControlId()), code};
    }
    void Notify(NMHDR &header) {
        SendMessageW(Form->Handle(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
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
    const SIZE plus = TextExtent(f.Editor->Font().Handle(), L"+");
    EXPECT_EQ(f.SignSize().cx, plus.cx);
    EXPECT_EQ(f.SignSize().cy, plus.cy);
}

TEST(BiasEditFrame, KeysOnTheSignField) {
    struct {
        bool Positive;
        int Key;
        bool Expected;
        int Changes;
    } cases[] = {
        {true, VK_END, false, 1},  {true, VK_SUBTRACT, false, 1}, {false, VK_SUBTRACT, false, 1},
        {false, VK_HOME, true, 1}, {false, VK_ADD, true, 1},      {true, VK_ADD, true, 1},
        {true, VK_UP, false, 1},   {false, VK_UP, true, 1},       {true, VK_DOWN, false, 1},
        {false, VK_DOWN, true, 1}, {true, 'A', true, 0},          {false, VK_LEFT, false, 0},
    };
    TBiasForm f;
    for (const auto &c : cases) {
        f.Editor->SetMinutes(c.Positive ? 75 : -75);
        f.Changes = 0;
        f.SignKey(c.Key);
        EXPECT_EQ(f.Editor->Positive(), c.Expected) << c.Key;
        EXPECT_EQ(f.Editor->GetMinutes(), c.Expected ? 75 : -75) << c.Key;
        EXPECT_EQ(f.SignText(), c.Expected ? L"+" : L"-") << c.Key;
        EXPECT_EQ(f.Changes, c.Changes) << c.Key;
    }
    // The numpad minus, however often: negative.
    f.SignKey(VK_SUBTRACT);
    f.SignKey(VK_SUBTRACT);
    f.SignKey(VK_SUBTRACT);
    EXPECT_EQ(f.Editor->GetMinutes(), -75);
}

// The picker moves the selected field only while it has the focus, so a spin without the focus
// would also leave the time alone: the test holds the picker to having the focus throughout, and
// to the sign field being the selected one (Right from it moves on to the hours).
TEST(BiasEditFrame, SpinButtonsTurnTheSignOnlyOnTheSignField) {
    TBiasForm f;
    f.Editor->SetMinutes(75);
    TFocusWatch watch(f.Editor);
    f.Select(4); // the sign
    ASSERT_EQ(GetFocus(), f.Editor->Handle());
    for (bool up : {true, false, true}) {
        const bool before = f.Editor->Positive();
        f.Changes = 0;
        f.Spin(up);
        EXPECT_EQ(f.Editor->Positive(), !before);
        EXPECT_EQ(f.Shown().wHour * 60 + f.Shown().wMinute, 75); // the time stays
        EXPECT_EQ(f.Changes, 1);
    }
    EXPECT_EQ(f.Editor->GetMinutes(), -75);
    f.Key(VK_RIGHT); // the hours
    f.Changes = 0;
    f.Spin(true);
    EXPECT_EQ(f.Editor->GetMinutes(), -135);
    EXPECT_EQ(f.Changes, 1);
    f.Key(VK_LEFT); // the sign again
    f.Spin(true);
    EXPECT_EQ(f.Editor->GetMinutes(), 135);

    f.Editor->SetMinutes(-75);
    f.Select(40); // the minutes
    f.Changes = 0;
    f.Spin(true);
    EXPECT_EQ(f.Editor->GetMinutes(), -76);
    EXPECT_EQ(f.Changes, 1);
    EXPECT_EQ(GetFocus(), f.Editor->Handle());
    EXPECT_TRUE(watch.LostTo.empty());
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
