// The tray icon: the records it hands the shell, its mouse notifications, its return after a
// shell restart and the time-out of its balloons.
#include "classlib/Application.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "framework/TrayIcon.h"
#include "support/DesktopScreenshot.h"
#include "support/GuiInput.h"
#include "support/PostedMessages.h"
#include "support/Pump.h"
#include "support/WindowEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One record handed to NotifyShell: the shell message, a copy of the record as it was at that
// moment, and the result returned, which is true when nothing was forwarded.
struct TShellCall {
    DWORD Message;
    NOTIFYICONDATAW Data;
    bool Result;
};

// Writes down every record handed to the shell; with Real set the shell gets it too.
class TRecordingTrayIcon : public TTrayIcon {
public:
    // With real false nothing reaches the shell and every call counts as having succeeded, so the
    // records can be checked without a notification area.
    explicit TRecordingTrayIcon(TComponent *owner, bool real = false)
        : TTrayIcon(owner), FReal(real) {}
    std::vector<TShellCall> Calls;
    // Keeps the order in which the calls were made; the vector is empty when no call had that
    // message.
    std::vector<TShellCall> CallsOf(DWORD message) const {
        std::vector<TShellCall> result;
        for (const TShellCall &c : Calls)
            if (c.Message == message) result.push_back(c);
        return result;
    }

protected:
    // The record is pushed after forwarding, so Result holds the shell's own answer; TShellCall
    // stores the structure by value, so later changes the icon makes to data leave the recorded
    // copy as it was.
    bool NotifyShell(DWORD message, NOTIFYICONDATAW &data) override {
        bool result = FReal ? TTrayIcon::NotifyShell(message, data) : true;
        Calls.push_back({message, data, result});
        return result;
    }

private:
    bool FReal;
};

// The hint is set inside the loading bracket, so the single NIM_ADD sent at EndLoading already
// carries it, and the tests can count the calls that follow from that one.
std::unique_ptr<TRecordingTrayIcon> LoadedIcon(bool real = false,
                                               const std::wstring &hint = L"Orvix") {
    auto icon = std::make_unique<TRecordingTrayIcon>(nullptr, real);
    icon->BeginLoading();
    icon->SetHint(hint);
    icon->EndLoading();
    return icon;
}

// Builds the string up to the field's terminating zero rather than over the whole array, so the
// comparisons see only the text.
std::wstring Field(const wchar_t *field) {
    return field;
}

// The whole wide record with the balloon fields (not the 488 bytes of the old narrow one); the
// 32-bit build only compiles the tests, so this is checked while building both.
static_assert(sizeof(NOTIFYICONDATAW) == (sizeof(void *) == 8 ? 976 : 956));

TEST(TrayIcon, RecordsAreTheWideStructureOfThisArchitecture) {
    auto icon = LoadedIcon();
    // The time-out is given in seconds and reaches the record as 5000 ms; 7 is the id that
    // LastBalloonId reports back.
    icon->ShowBalloon(L"Text", L"Title", tbkInfo, 5, 7);
    icon->SetActive(false);
    ASSERT_EQ(icon->Calls.size(), 3u);
    EXPECT_EQ(icon->Calls[0].Message, DWORD(NIM_ADD));
    EXPECT_EQ(icon->Calls[1].Message, DWORD(NIM_MODIFY));
    EXPECT_EQ(icon->Calls[2].Message, DWORD(NIM_DELETE));
    // The add, the balloon and the delete all name the same icon: the icon's own window, id 0 and
    // the full wide record size.
    for (const TShellCall &call : icon->Calls) {
        EXPECT_EQ(call.Data.cbSize, sizeof(NOTIFYICONDATAW));
        EXPECT_EQ(call.Data.hWnd, icon->Handle());
        EXPECT_EQ(call.Data.uID, 0u);
    }
    const NOTIFYICONDATAW &add = icon->Calls[0].Data;
    EXPECT_EQ(add.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(add.uCallbackMessage, WM_TRAYNOTIFY);
    EXPECT_NE(add.hIcon, nullptr) << "the program's MAINICON";
    EXPECT_EQ(Field(add.szTip), L"Orvix");
    const NOTIFYICONDATAW &balloon = icon->Calls[1].Data;
    // The balloon record sets only NIF_INFO, so the tip and icon from the add are left as they
    // were.
    EXPECT_EQ(balloon.uFlags, UINT(NIF_INFO));
    EXPECT_EQ(balloon.uTimeout, 5000u);
    EXPECT_EQ(balloon.dwInfoFlags, DWORD(NIIF_INFO));
    EXPECT_EQ(icon->LastBalloonId(), 7);
}

TEST(TrayIcon, TextsAreCutToTheirLimitsAndFields) {
    const std::wstring pair = L"\xD83D\xDD52"; // one character in two code units
    struct TCase {
        const char *What;
        std::wstring Hint, Text, Title;
        size_t HintLength, TextLength, TitleLength;
    } cases[] = {
        {"short texts stay", L"tip", L"text", L"title", 3, 4, 5},
        {"at the limits", std::wstring(127, L'h'), std::wstring(255, L't'), std::wstring(63, L'i'),
         127, 255, 63},
        {"past the limits", std::wstring(500, L'h'), std::wstring(1000, L't'),
         std::wstring(200, L'i'), 127, 255, 63},
        {"a pair across the cut is dropped whole", std::wstring(126, L'h') + pair,
         std::wstring(254, L't') + pair, std::wstring(62, L'i') + pair, 126, 254, 62},
        {"a pair before the cut stays", std::wstring(125, L'h') + pair + L"x",
         std::wstring(253, L't') + pair + L"x", std::wstring(61, L'i') + pair + L"x", 127, 255, 63},
    };
    // The limits are 127, 255 and 63 code units. With 126 'h' and a pair, the cut at 127 would
    // split the pair, so both of its units go and 126 remain; with 125 'h', a pair and an 'x', the
    // pair fills units 126 and 127 and only the 'x' is cut, leaving 127.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        auto icon = LoadedIcon(false, c.Hint);
        icon->ShowBalloon(c.Text, c.Title, tbkWarning, 1, 0);
        // Only the add and the balloon's modify are expected, since the icon stays active
        // throughout.
        ASSERT_EQ(icon->Calls.size(), 2u);
        EXPECT_EQ(Field(icon->Calls[0].Data.szTip), c.Hint.substr(0, c.HintLength));
        EXPECT_EQ(Field(icon->Calls[1].Data.szInfo), c.Text.substr(0, c.TextLength));
        EXPECT_EQ(Field(icon->Calls[1].Data.szInfoTitle), c.Title.substr(0, c.TitleLength));
    }
}

TEST(TrayIcon, ChangesUpdateTheShownIcon) {
    auto icon = LoadedIcon();
    icon->Calls.clear();
    // A hint change on a shown icon sends one NIM_MODIFY carrying the tip and the callback
    // message, but not the icon.
    icon->SetHint(L"Orvix - synchronizing");
    ASSERT_EQ(icon->Calls.size(), 1u);
    EXPECT_EQ(icon->Calls[0].Message, DWORD(NIM_MODIFY));
    EXPECT_EQ(icon->Calls[0].Data.uFlags, UINT(NIF_MESSAGE | NIF_TIP)) << "the hint alone";
    icon->Calls.clear();
    icon->LoadIconResource(L"MAINICON");
    ASSERT_FALSE(icon->Calls.empty());
    EXPECT_EQ(icon->Calls.back().Data.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    icon->Calls.clear();
    icon->LoadIconResource(L"NO_SUCH_ICON");
    EXPECT_TRUE(icon->Calls.empty()) << "a missing resource leaves the icon as it was";
    EXPECT_FALSE(icon->Icon().Empty());
    // an image list decides the icon; index -1 shows none
    TImageList images(nullptr);
    // The list holds a single icon, so 0 is its only valid index.
    images.AddIcon(LoadIconW(nullptr, IDI_WARNING));
    icon->SetImages(&images);
    icon->SetImageIndex(0);
    EXPECT_NE(icon->Calls.back().Data.hIcon, nullptr);
    icon->SetImageIndex(-1);
    EXPECT_EQ(icon->Calls.back().Data.hIcon, nullptr);
    // images is declared after icon and so is destroyed first; detaching it here leaves the icon
    // without a pointer to it.
    icon->SetImages(nullptr);
}

// While loading, changes only update the state: the off and on pair cancels out, the balloon is
// not sent even afterwards, and EndLoading sends a single NIM_ADD.
TEST(TrayIcon, NothingReachesTheShellBeforeLoadingEnds) {
    auto icon = std::make_unique<TRecordingTrayIcon>(nullptr);
    icon->BeginLoading();
    icon->SetHint(L"x");
    icon->SetActive(false);
    icon->SetActive(true);
    icon->ShowBalloon(L"a", L"b", tbkNone, 1, 1);
    EXPECT_TRUE(icon->Calls.empty());
    icon->EndLoading();
    ASSERT_EQ(icon->Calls.size(), 1u);
    EXPECT_EQ(icon->Calls[0].Message, DWORD(NIM_ADD));
    // inactive: no balloons
    icon->SetActive(false);
    icon->Calls.clear();
    icon->ShowBalloon(L"a", L"b", tbkNone, 1, 1);
    EXPECT_TRUE(icon->Calls.empty());
}

TEST(TrayIcon, MouseNotificationsBecomeEvents) {
    auto icon = LoadedIcon();
    std::vector<std::string> events;
    icon->OnMouseDown = [&](TObject *, const TMouseEventArgs &a) {
        events.push_back(a.Button == mbLeft ? "down left" : "down right");
    };
    icon->OnMouseUp = [&](TObject *, const TMouseEventArgs &a) {
        events.push_back(a.Button == mbLeft ? "up left" : "up right");
    };
    icon->OnMouseMove = [&](TObject *, const TMouseMoveEventArgs &) { events.push_back("move"); };
    icon->OnClick = [&](TObject *sender) {
        EXPECT_EQ(sender, icon.get());
        events.push_back("click");
    };
    icon->OnDblClick = [&](TObject *) { events.push_back("double"); };
    icon->OnBalloonClick = [&](TObject *, int id) {
        events.push_back("balloon " + std::to_string(id));
    };
    // The mouse message travels in lParam of the callback message, and the icon turns it into the
    // matching event.
    for (UINT m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP,
                   WM_LBUTTONDBLCLK})
        PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, m);
    icon->ShowBalloon(L"Synchronized", L"Orvix", tbkInfo, 10, 42);
    PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, NIN_BALLOONSHOW);
    EXPECT_TRUE(icon->BalloonVisible());
    PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, NIN_BALLOONUSERCLICK);
    EXPECT_FALSE(icon->BalloonVisible());
    // A click follows each button release, left and right alike, since no menu is set; the double
    // click gives only "double", not a further down or click. NIN_BALLOONUSERCLICK reports the id
    // passed to ShowBalloon.
    EXPECT_EQ(events,
              (std::vector<std::string>{"move", "down left", "up left", "click", "down right",
                                        "up right", "click", "double", "balloon 42"}));
    // a handled click goes no further
    events.clear();
    // Setting handled for the right button stops its click while OnMouseUp still fires; the left
    // button passes through to OnClick.
    icon->OnBeforeClick = [&](TObject *, TMouseButton b, int, int, bool &handled) {
        handled = b == mbRight;
    };
    PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
    PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, WM_LBUTTONUP);
    EXPECT_EQ(events, (std::vector<std::string>{"up right", "up left", "click"}));
}

// The item is created with the menu as its owner. The caption is copied into the handler, because
// the argument may be a temporary, while log is held by reference and must outlive the menu.
TMenuItem *AddItem(TPopupMenu &menu, const std::wstring &caption, std::vector<std::wstring> &log) {
    auto *item = new TMenuItem(&menu);
    item->SetCaption(caption);
    item->OnClick = [&log, caption](TObject *) { log.push_back(caption); };
    menu.Items()->Add(item);
    return item;
}

TEST(TrayIcon, ClicksOpenTheTrayMenus) {
    auto icon = LoadedIcon();
    std::vector<std::wstring> log;
    TPopupMenu right(nullptr), left(nullptr);
    AddItem(right, L"&Open Orvix", log)->SetDefault(true);
    AddItem(right, L"E&xit", log);
    AddItem(left, L"&Synchronize now", log);
    right.OnPopup = [&](TObject *) { log.push_back(L"right menu"); };
    left.OnPopup = [&](TObject *) { log.push_back(L"left menu"); };
    icon->OnClick = [&](TObject *) { log.push_back(L"click"); };
    icon->OnDblClick = [&](TObject *) { log.push_back(L"double"); };
    // click(m) returns a callable rather than posting, so TypeIntoMenu can set off the popup
    // itself and then type into the menu that opens.
    auto click = [&](UINT message) {
        return [&icon, message] { PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, message); };
    };
    // no menus: plain clicks
    click(WM_RBUTTONUP)();
    click(WM_LBUTTONUP)();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"click", L"click"}));
    log.clear();
    icon->SetPopupMenu(&right);
    // The popup logs "right menu", and the keys choose Exit; no "click" is logged, because the
    // right release opens the menu instead.
    ASSERT_TRUE(
        TypeIntoMenu(PopupListWindow(), {VK_DOWN, VK_DOWN, VK_RETURN}, click(WM_RBUTTONUP)));
    // The menu records the icon as the component it was popped up from.
    EXPECT_EQ(right.PopupComponent(), icon.get());
    // a left click has no menu of its own
    click(WM_LBUTTONUP)();
    icon->SetLeftPopupMenu(&left);
    ASSERT_TRUE(TypeIntoMenu(PopupListWindow(), {VK_DOWN, VK_RETURN}, click(WM_LBUTTONUP)));
    // a menu that does not pop up by itself leaves the click
    left.SetAutoPopup(false);
    click(WM_LBUTTONUP)();
    // a double click chooses the default item
    click(WM_LBUTTONDBLCLK)();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"right menu", L"E&xit", L"click", L"left menu",
                                              L"&Synchronize now", L"click", L"&Open Orvix"}));
    log.clear();
    // Without a default item, or with DblClickDefault off, the double click reaches OnDblClick;
    // this makes the two "double" entries.
    right.Items()->Items(0)->SetDefault(false);
    click(WM_LBUTTONDBLCLK)();
    icon->SetDblClickDefault(false);
    right.Items()->Items(0)->SetDefault(true);
    click(WM_LBUTTONDBLCLK)();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"double", L"double"}));
}

// The menu is set as both the right and the left menu and the left one is then unset; after the
// menu is freed, PopupMenu() must read null.
TEST(TrayIcon, AFreedMenuIsDropped) {
    auto icon = LoadedIcon();
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    icon->SetPopupMenu(menu.get());
    icon->SetLeftPopupMenu(menu.get());
    icon->SetLeftPopupMenu(nullptr);
    menu.reset();
    EXPECT_EQ(icon->PopupMenu(), nullptr);
}

// Whether upper is above lower in the windows' order.
bool Above(HWND upper, HWND lower) {
    // Walks down the z-order from upper, so the result is true only when lower lies below it; it
    // is false when both are the same window.
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

// A form class other than TForm, so that it can be listed while a plain TForm stays unlisted.
class TOtherForm : public TForm {
public:
    using TForm::TForm;
};

TEST(TrayIcon, AClickWhileADialogIsOpenBringsTheDialogForward) {
    auto icon = LoadedIcon();
    icon->SetDisableIfForms(true);
    // Forms of TOtherForm are exempt from DisableIfForms; any other shown form blocks clicks and
    // menus.
    icon->SetFormClasses({&IsFormOf<TOtherForm>});
    int clicks = 0, menus = 0;
    icon->OnClick = [&](TObject *) { ++clicks; };
    TPopupMenu menu(nullptr);
    menu.OnPopup = [&](TObject *) { ++menus; };
    icon->SetLeftPopupMenu(&menu);
    // a form of a listed class does not count
    auto listed = std::make_unique<TOtherForm>(nullptr);
    listed->FinishLoad();
    listed->Show();
    // With only the listed form shown, a right release is still an ordinary click.
    PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
    EXPECT_EQ(clicks, 1);
    auto dialog = std::make_unique<TForm>(nullptr);
    dialog->FinishLoad();
    dialog->SetCaption(L"Dialog");
    dialog->Show();
    // brought forward: above the other form (whichever program is in the foreground now)
    for (UINT m : {WM_LBUTTONUP, WM_RBUTTONUP}) {
        // The listed form is raised first, so the later check shows that the click itself brought
        // the dialog above it.
        BringWindowToTop(listed->Handle());
        ASSERT_TRUE(Above(listed->Handle(), dialog->Handle()));
        PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, m);
        EXPECT_TRUE(Above(dialog->Handle(), listed->Handle()));
    }
    EXPECT_EQ(clicks, 1) << "no click while the dialog is open";
    EXPECT_EQ(menus, 0) << "no menu while the dialog is open";
    dialog->Hide();
    // With the dialog hidden, clicks pass through again.
    PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
    EXPECT_EQ(clicks, 2);
}

TEST(TrayIcon, BalloonsHideAfterTheirOwnTimeOut) {
    auto icon = LoadedIcon();
    icon->ShowBalloon(L"Text", L"Title", tbkError, 1, 3);
    EXPECT_EQ(icon->Calls.back().Data.dwInfoFlags, DWORD(NIIF_ERROR));
    // (only the balloon's records count: the icon may be refreshed meanwhile)
    auto balloonCalls = [&] {
        size_t n = 0;
        for (const TShellCall &c : icon->Calls)
            n += c.Data.uFlags == NIF_INFO;
        return n;
    };
    // A 1-second time-out makes the icon send a second NIF_INFO record by itself, clearing both
    // texts and resetting LastBalloonId to 0.
    ASSERT_TRUE(PumpUntil([&] { return balloonCalls() == 2; }));
    const NOTIFYICONDATAW hide = icon->CallsOf(NIM_MODIFY).back().Data;
    EXPECT_EQ(hide.uFlags, UINT(NIF_INFO));
    EXPECT_EQ(Field(hide.szInfo), L"");
    EXPECT_EQ(Field(hide.szInfoTitle), L"");
    EXPECT_EQ(icon->LastBalloonId(), 0);
    // a second balloon while one is shown hides that one first
    icon->ShowBalloon(L"First", L"", tbkNone, 30, 1);
    // Simulating the shell's NIN_BALLOONSHOW makes the first balloon count as shown, which is the
    // case under test.
    PostAndHandle(icon->Handle(), WM_TRAYNOTIFY, 0, NIN_BALLOONSHOW);
    icon->Calls.clear();
    icon->ShowBalloon(L"Second", L"", tbkWarning, 30, 2);
    ASSERT_EQ(icon->Calls.size(), 2u);
    EXPECT_EQ(Field(icon->Calls[0].Data.szInfo), L"");
    EXPECT_EQ(Field(icon->Calls[1].Data.szInfo), L"Second");
    EXPECT_EQ(icon->Calls[1].Data.dwInfoFlags, DWORD(NIIF_WARNING));
    EXPECT_EQ(icon->LastBalloonId(), 2);
}

TEST(TrayIcon, ComesBackWhenTheShellStartsAgain) {
    // The registered message id is nonzero only when its registration succeeded.
    ASSERT_NE(TaskbarCreatedMessage(), 0u);
    auto icon = LoadedIcon(true, L"Orvix back");
    ASSERT_EQ(icon->Calls.size(), 1u);
    ASSERT_TRUE(icon->Calls[0].Result) << "the shell took the icon";
    // the shell loses every icon when it ends
    NOTIFYICONDATAW gone{};
    gone.cbSize = sizeof gone;
    gone.hWnd = icon->Handle();
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
    icon->Calls.clear();
    // the new shell's broadcast reaches top-level windows only (one is posted here, so that
    // the icons of tests running beside this one are left alone)
    EXPECT_EQ(GetAncestor(icon->Handle(), GA_PARENT), GetDesktopWindow());
    PostMessageW(icon->Handle(), TaskbarCreatedMessage(), 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !icon->CallsOf(NIM_ADD).empty(); }));
    // The icon first tries a modify, which fails because the shell no longer has the icon, and it
    // also sends an add carrying the same hint and an icon.
    EXPECT_FALSE(icon->CallsOf(NIM_MODIFY).at(0).Result);
    const TShellCall add = icon->CallsOf(NIM_ADD).at(0);
    EXPECT_TRUE(add.Result);
    EXPECT_EQ(Field(add.Data.szTip), L"Orvix back");
    EXPECT_NE(add.Data.hIcon, nullptr);
    // the icon is there again: a change of it reaches it
    NOTIFYICONDATAW probe{};
    probe.cbSize = sizeof probe;
    probe.hWnd = icon->Handle();
    probe.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &probe));
}

// Visits each top-level window and keeps the last one that matches. A class name longer than the
// buffer is cut and then cannot match, and the process test leaves out this program's own tool
// tips.
BOOL CALLBACK FindShellBalloon(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    if (process != GetCurrentProcessId() && std::wstring(name) == TOOLTIPS_CLASSW &&
        (GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON))
        *reinterpret_cast<HWND *>(found) = window;
    return TRUE;
}

// The shell's balloon tip (a tool tip of another program with the balloon style), if there is
// one.
HWND ShellBalloon() {
    HWND balloon = nullptr;
    EnumWindows(FindShellBalloon, reinterpret_cast<LPARAM>(&balloon));
    return balloon;
}

TEST(TrayIcon, ShowsInTheNotificationAreaWithABalloon) {
    // Real shell calls; the screenshots record the icon, and then the balloon, as the desktop
    // shows them.
    auto icon = LoadedIcon(true, L"Orvix");
    ASSERT_TRUE(icon->Calls.at(0).Result);
    SaveDesktopScreenshot(L"tray-icon");
    icon->ShowBalloon(L"The clock was set 2.5 seconds ahead.", L"Orvix", tbkInfo, 10, 1);
    // Wine's shell makes its balloon about two seconds later, and shows it before it answers
    // a message sent after that.
    HWND balloon = nullptr;
    ASSERT_TRUE(
        PumpUntilWindowsChange([&] { return (balloon = ShellBalloon()) != nullptr; }, 10000));
    DWORD_PTR answer = 0;
    // The result is not checked: a time-out simply leaves the visibility test below to decide.
    SendMessageTimeoutW(balloon, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer);
    EXPECT_TRUE(IsWindowVisible(balloon));
    SaveDesktopScreenshot(L"tray-balloon");
    // The balloon is hidden so that it does not stay on the shared desktop.
    icon->HideBalloon();
}

} // namespace
