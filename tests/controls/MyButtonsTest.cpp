// The program's buttons: images from actions, toggles, the themed and classic looks, the
// drop-down button's menu, mnemonics of speed buttons; the taskbar clock and the icon loaders.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/Handles.h"
#include "classlib/Themes.h"
#include "controls/IconMetrics.h"
#include "controls/ImageListUtils.h"
#include "controls/MyActions.h"
#include "controls/MyButtons.h"
#include "controls/MyIcons.h"
#include "controls/TrayClock.h"
#include "support/GuiInput.h"
#include "support/KeyUnderline.h"
#include "support/Screenshot.h"
#include "support/WindowFit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

void AddProgramIcon(TNewImageList &list, const wchar_t *title, const wchar_t *resource) {
    auto icon = std::make_unique<TMyIcon>();
    icon->LoadFromResource(GetModuleHandleW(nullptr), resource, true);
    TImageListItem *item = list.Images().Add();
    item->SetTitle(title);
    item->Picture().SetGraphic(std::move(icon));
}

// What a control paints, drawn into a bitmap of its size.
std::unique_ptr<TBitmap> PaintOf(TWinControl *control) {
    auto shot = std::make_unique<TBitmap>(control->Width(), control->Height());
    SendMessageW(control->Handle(), WM_PRINTCLIENT,
                 reinterpret_cast<WPARAM>(shot->Canvas().Handle()), PRF_CLIENT | PRF_ERASEBKGND);
    return shot;
}

struct TPixelCounts {
    int Coloured = 0; // clearly not grey
    int Highlight = 0;
};

TPixelCounts CountPixels(TBitmap &shot) {
    TPixelCounts counts;
    const COLORREF highlight = ColorToRGB(clBtnHighlight);
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            COLORREF c = shot.Canvas().Pixel(x, y);
            int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++counts.Coloured;
            if (c == highlight) ++counts.Highlight;
        }
    return counts;
}

// A dialog of action buttons (images from the actions' list by title, one disabled, one
// latched, one without image) and two drop-down buttons beside the control they serve.
struct TButtonDialog {
    TButtonDialog() {
        Form.SetBorderStyle(bsDialog);
        Form.SetCaption(L"Buttons");
        Form.SetClientWidth(400);
        Form.SetClientHeight(110);
        AddProgramIcon(Images, L"sync", L"SYNC");
        AddProgramIcon(Images, L"options", L"OPTIONS");
        AddProgramIcon(Images, L"homepage", L"HOMEPAGE");
        Actions.SetImages(&Images);
        struct {
            const wchar_t *Caption, *Image;
        } made[] = {{L"&Synchronize", L"sync"},
                    {L"&Options...", L"options"},
                    {L"&Web site", L"homepage"},
                    {L"Close", L""}};
        for (int i = 0; i < 4; ++i) {
            Action[i] = new TMyAction(&Form);
            Action[i]->SetActionList(&Actions);
            Action[i]->SetCaption(made[i].Caption);
            Action[i]->SetImageName(made[i].Image);
            Action[i]->OnExecute = [this, i](TObject *) { ++Runs[i]; };
            Button[i] = new TMyActionBitBtn(&Form, {.Parent = &Form,
                                                    .Bounds = {8 + i * 96, 8, 90, 28},
                                                    .Action = Action[i],
                                                    .AllowDown = i == 2});
        }
        Action[1]->SetEnabled(false);
        Button[2]->SetDown(true);
        Field = new TEdit(&Form, {.Parent = &Form, .Bounds = {8, 50, 120, 22}, .Text = L"5"});
        Menu = new TPopupMenu(&Form);
        for (const wchar_t *caption : {L"One minute", L"Two minutes", L"Five minutes"}) {
            auto *item = new TMenuItem(Menu);
            item->SetCaption(caption);
            item->OnClick = [this, caption](TObject *) { Chosen += caption; };
            Menu->Items()->Add(item);
        }
        Drop = new TDropDownButton(&Form, {.Parent = &Form,
                                           .Bounds = {0, 0, 0, 22},
                                           .DropDownMenu = Menu,
                                           .DropDownControl = Field,
                                           .AutoPosition = true,
                                           .OnBeforeDropDown = [this](TObject *) { ++Drops; }});
        Combo = new TDropDownButton(&Form, {.Parent = &Form,
                                            .Bounds = {200, 50, 17, 22},
                                            .ButtonStyle = bsCombobox,
                                            .GlyphStyle = gsCombo});
        Form.FinishLoad();
        Form.Show();
        Application->ProcessMessages();
    }
    ~TButtonDialog() { ThemeServices::SetClassicLook(false); }

    TForm Form{nullptr};
    TNewImageList Images{nullptr};
    TActionList Actions{nullptr};
    TMyAction *Action[4];
    TMyActionBitBtn *Button[4];
    int Runs[4] = {};
    TEdit *Field;
    TPopupMenu *Menu;
    TDropDownButton *Drop, *Combo;
    int Drops = 0;
    std::wstring Chosen;
};

} // namespace

TEST(MyActionBitBtn, ImagesStatesAndBothLooks) {
    TButtonDialog d;
    // The colour that the image adds to a button's paint.
    auto imageColour = [](TMyActionBitBtn *button) {
        const int with = CountPixels(*PaintOf(button)).Coloured;
        button->SetShowImage(false);
        const int without = CountPixels(*PaintOf(button)).Coloured;
        button->SetShowImage(true);
        return with - without;
    };
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "themed");
        ThemeServices::SetClassicLook(classic);
        // a classic system never made the combo-box button flat
        d.Combo->SetFlat(!classic);
        Application->ProcessMessages();
        SaveWindowScreenshot(d.Form.Handle(),
                             classic ? L"action-buttons-classic" : L"action-buttons-themed");
        // the image of an action's title shows in colour, greyed on the disabled button
        EXPECT_GT(imageColour(d.Button[0]), 20);
        EXPECT_EQ(imageColour(d.Button[1]), 0);
    }
    // the classic latched button is filled with the dither of face and highlight
    const int latched = CountPixels(*PaintOf(d.Button[2])).Highlight;
    d.Button[2]->SetDown(false);
    const int up = CountPixels(*PaintOf(d.Button[2])).Highlight;
    EXPECT_GT(latched, up + 300);
}

// The button draws its image and caption itself, so only it can tell the size that shows them
// whole (BCM_GETIDEALSIZE): the fit check of the pictures asks it, in both looks.
TEST(MyActionBitBtn, TellsTheSizeThatShowsItsImageAndCaption) {
    TButtonDialog d;
    auto ideal = [](TMyActionBitBtn *button) {
        SIZE size{};
        EXPECT_TRUE(
            SendMessageW(button->Handle(), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&size)));
        return size;
    };
    auto faults = [&d] {
        std::wstring all;
        for (const TFitFault &f : WindowFitFaults(d.Form.Handle()))
            all += f.Text() + L"\n";
        return all;
    };
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "themed");
        ThemeServices::SetClassicLook(classic);
        TMyActionBitBtn *sync = d.Button[0];
        const SIZE withImage = ideal(sync);
        sync->SetShowImage(false);
        EXPECT_EQ(ideal(sync).cx, withImage.cx - 16 - sync->Spacing());
        sync->SetShowImage(true);
        EXPECT_GE(withImage.cy, 16);
        sync->SetWidth(withImage.cx);
        EXPECT_EQ(faults(), L"");
        d.Action[0]->SetCaption(L"&Synchronize the clock now");
        EXPECT_GT(ideal(sync).cx, withImage.cx);
        EXPECT_NE(faults().find(L"caption wider than its button"), std::wstring::npos);
        sync->SetWidth(ideal(sync).cx);
        EXPECT_EQ(faults().find(L"caption wider than its button"), std::wstring::npos)
            << testing::PrintToString(faults());
        d.Action[0]->SetCaption(L"&Synchronize");
        sync->SetWidth(90);
    }
}

TEST(MyActionBitBtn, TogglesFollowClicksSpaceAndTheirAction) {
    TButtonDialog d;
    TMyActionBitBtn *toggle = d.Button[2];
    TMyAction *action = d.Action[2];
    toggle->SetDown(false);
    toggle->Click();
    EXPECT_TRUE(toggle->Down());
    EXPECT_EQ(d.Runs[2], 1);
    // Space turns it over once and runs the action once
    toggle->SetFocus();
    PostMessageW(toggle->Handle(), WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageW(toggle->Handle(), WM_KEYUP, VK_SPACE, 0xC0390001);
    Application->ProcessMessages();
    EXPECT_FALSE(toggle->Down());
    EXPECT_EQ(d.Runs[2], 2);
    // the action's check shows as Down
    action->SetChecked(true);
    EXPECT_TRUE(toggle->Down());
    action->SetChecked(false);
    EXPECT_FALSE(toggle->Down());
    // a button that is no toggle stays up; switching the toggle off lets it up
    d.Button[0]->SetDown(true);
    EXPECT_FALSE(d.Button[0]->Down());
    toggle->SetDown(true);
    toggle->SetAllowDown(false);
    EXPECT_FALSE(toggle->Down());
    // becoming the default button keeps it drawn by itself
    d.Button[3]->SetDefault(true);
    EXPECT_EQ(GetWindowLongW(d.Button[3]->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    // an image list of its own goes with the button's own index only; a freed one is dropped
    auto own = std::make_unique<TImageList>(nullptr);
    toggle->SetImages(own.get());
    own.reset();
    EXPECT_EQ(toggle->Images(), nullptr);
}

// Glyph is kept so that settings written for bitmap buttons still load: written by name it is
// taken, and neither button keeps it or shows it.
TEST(MyActionBitBtn, AGlyphWrittenByNameIsTakenAndChangesNothing) {
    TButtonDialog d;
    TBitmap written(16, 16);
    written.Canvas().Brush().SetColor(clRed);
    written.Canvas().FillRect({0, 0, 16, 16});
    for (TWinControl *button :
         {static_cast<TWinControl *>(d.Button[0]), static_cast<TWinControl *>(d.Drop)}) {
        const std::wstring &cls = button->ClassName();
        const std::string name(cls.begin(), cls.end());
        const std::unique_ptr<TBitmap> before = PaintOf(button);
        const TPropInfo *glyph = button->ClassInfo().Find(L"Glyph");
        ASSERT_TRUE(glyph && glyph->IsReadable() && glyph->IsWritable()) << name;
        TObject *kept = glyph->GetObj(*button);
        glyph->SetObj(*button, &written);
        EXPECT_EQ(glyph->GetObj(*button), kept);
        const std::unique_ptr<TBitmap> after = PaintOf(button);
        int differ = 0;
        for (int y = 0; y < button->Height(); ++y)
            for (int x = 0; x < button->Width(); ++x)
                differ += before->Canvas().Pixel(x, y) != after->Canvas().Pixel(x, y);
        EXPECT_EQ(differ, 0) << name;
    }
    EXPECT_EQ(d.Button[0]->Glyph().Width(), 0);
    // The drop-down button's glyph is the one its style chose: the small triangle.
    EXPECT_EQ(d.Drop->Glyph().Width(), 5);
}

TEST(DropDownButton, MenuChosenByKeysOpensUnderItsControl) {
    TButtonDialog d;
    // beside the control, its border over the control's (themed) or next to it
    EXPECT_EQ(d.Drop->Left(), 8 + 120 - (ThemeServices::Enabled() ? 1 : 0));
    EXPECT_EQ(d.Drop->Top(), 50);
    EXPECT_EQ(d.Drop->Width(), 15);
    EXPECT_EQ(d.Drop->Glyph().Width(), 5);
    EXPECT_EQ(d.Drop->Glyph().Height(), 3);
    EXPECT_GT(d.Combo->Glyph().Width(), 5);
    EXPECT_EQ(d.Combo->Flat(), ThemeServices::Enabled());

    ASSERT_TRUE(
        TypeIntoMenu(PopupListWindow(), {VK_DOWN, VK_DOWN, VK_RETURN}, [&] { d.Drop->Click(); }));
    EXPECT_EQ(d.Chosen, L"Two minutes");
    EXPECT_FALSE(d.Drop->Down());
    EXPECT_EQ(d.Menu->PopupComponent(), d.Drop);
    POINT corner{0, d.Field->Height()};
    ClientToScreen(d.Field->Handle(), &corner);
    EXPECT_EQ(d.Menu->PopupPoint().x, corner.x);
    EXPECT_EQ(d.Menu->PopupPoint().y, corner.y);
    // without a menu nothing drops
    d.Drop->SetDropDownMenu(nullptr);
    int before = d.Drops;
    d.Drop->Click();
    EXPECT_EQ(d.Drops, before);
    EXPECT_TRUE(d.Drop->Down());
}

TEST(DropDownButton, ThePressThatClosesTheMenuDoesNotOpenItAgain) {
    TButtonDialog d;
    HWND owner = PopupListWindow();
    HWND button = d.Drop->Handle();
    POINT screen{3, 3};
    ClientToScreen(button, &screen);
    // A press and release on the button while its menu is open, as the mouse sends them: the
    // menu takes the point as a screen point outside itself, closes, and leaves the press queued.
    ASSERT_TRUE(PostWhileMenuOpen(
        [&] {
            if (!TPopupMenu::Current()) return false;
            PostClick(button, screen);
            return true;
        },
        [&] { d.Drop->Click(); }));
    // a busy program gets to the press some milliseconds after the menu closed: the button
    // tells the presses apart by their time
    Sleep(5);
    // a menu opened again by that press would be ended, and counted
    EXPECT_TRUE(RunEndingMenus(3000, [] { Application->ProcessMessages(); }));
    EXPECT_EQ(d.Drops, 1);
    EXPECT_FALSE(d.Drop->Down());
    EXPECT_EQ(d.Chosen, L"");
    // a press later by the clock opens it again
    Sleep(20);
    ASSERT_TRUE(TypeIntoMenu(owner, {VK_ESCAPE}, [&] {
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        Application->ProcessMessages();
    }));
    EXPECT_GE(d.Drops, 2);
    EXPECT_FALSE(d.Drop->Down());
}

TEST(MyCustomSpeedButton, ItsMnemonicClicksItWhileItIsEnabled) {
    TForm form(nullptr);
    auto *focus = new TButton(&form);
    focus->SetParent(&form);
    focus->SetCaption(L"Other");
    auto *button = new TMyCustomSpeedButton(&form);
    button->SetParent(&form);
    button->SetBounds(100, 0, 60, 22);
    button->SetCaption(L"&Go");
    int clicks = 0;
    button->OnClick = [&](TObject *) { ++clicks; };
    form.FinishLoad();
    form.Show();
    for (bool enabled : {true, false}) {
        button->SetEnabled(enabled);
        focus->SetFocus();
        PostMessageW(focus->Handle(), WM_SYSCHAR, 'g', 1 << 29);
        Application->ProcessMessages();
        EXPECT_EQ(clicks, 1) << enabled;
    }
}

// A caption that reads right to left, as the Hebrew main window's "change...": the underline of
// its key sits under the letter the caption marks (its first, the rightmost), not under the
// line's leftmost glyph, a dot of the closing "...". Both kinds of button that draw their own
// captions, in the font sizes of 96 and 144 pixels per inch.
TEST(OwnDrawnButtons, ARightToLeftCaptionUnderlinesTheLetterOfItsKey) {
    const std::wstring change = L"\u05E9\u05E0\u05D4...";
    for (int height : {11, 17}) {
        TForm form(nullptr);
        form.Font().SetName(L"Tahoma");
        form.Font().SetHeight(-height);
        auto *action = new TMyActionBitBtn(&form, {.Parent = &form, .Bounds = {8, 8, 120, 40}});
        auto *speed = new TMyCustomSpeedButton(&form);
        speed->SetParent(&form);
        speed->SetBounds(8, 60, 120, 40);
        form.FinishLoad();
        form.Show();
        for (TWinControl *button : std::initializer_list<TWinControl *>{action, speed}) {
            SCOPED_TRACE(testing::Message()
                         << "font of " << height << " pixels, "
                         << (button == speed ? "speed button" : "action button"));
            button->SetBiDiMode(bdRightToLeft);
            button->SetCaption(L"&" + change);
            Application->ProcessMessages();
            auto marked = PaintOf(button);
            button->SetCaption(change);
            Application->ProcessMessages();
            auto plain = PaintOf(button);
            auto letter = DrawnAlone(button->Font().Handle(), change.substr(0, 1));
            // Inside the frame and the focus rectangle.
            const int inset = 6;
            const TKeyUnderline found =
                FindKeyUnderline(*marked, *plain, *letter,
                                 {inset, inset, button->Width() - inset, button->Height() - inset});
            EXPECT_TRUE(found.UnderTheLetter()) << found.Text();
        }
    }
}

TEST(ButtonServices, NoTaskbarClockUnderThisShellAndIconLoadersOrStandIns) {
    EXPECT_EQ(FindTrayClockWindow(), nullptr);
    HICON icon = reinterpret_cast<HICON>(1);
    TIconLoaders none = IconLoadersOf(GetModuleHandleW(L"kernel32.dll"));
    EXPECT_EQ(none.LoadIconMetric(nullptr, IDI_INFORMATION, 0, &icon), E_NOTIMPL);
    EXPECT_EQ(icon, nullptr);
    EXPECT_EQ(none.LoadIconWithScaleDown(nullptr, IDI_INFORMATION, 16, 16, &icon), E_NOTIMPL);
    // the common controls of the program have both
    ASSERT_EQ(IconLoaders().LoadIconMetric(nullptr, IDI_INFORMATION, 0, &icon), S_OK);
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
}

// A system icon for a slot scaled with its window comes at the slot's size; one smaller than its
// slot is drawn in the slot's middle, exactly as it would be drawn there by hand.
TEST(ButtonServices, ASystemIconIsMadeForItsSlotAndSitsInItsMiddle) {
    for (int size : {16, 20, 24, 32, 48}) {
        const TIconHandle icon = LoadSystemIconForSlot(IDI_WARNING, size);
        ASSERT_TRUE(icon) << size;
        const SIZE made = IconSize(icon.Get());
        EXPECT_EQ(made.cx, size);
        EXPECT_EQ(made.cy, size);
    }
    EXPECT_EQ(IconSize(nullptr).cx, 0);

    const TIconHandle icon = LoadSystemIconForSlot(IDI_WARNING, 16);
    TScreenDC screen;
    const auto drawn = [&](auto draw) {
        TMemoryDC dc(CreateCompatibleDC(screen.Get()));
        TBitmapHandle bitmap(CreateCompatibleBitmap(screen.Get(), 40, 40));
        HGDIOBJ old = SelectObject(dc.Get(), bitmap.Get());
        const RECT all{0, 0, 40, 40};
        FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        draw(dc.Get());
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                pixels.push_back(GetPixel(dc.Get(), x, y));
        SelectObject(dc.Get(), old);
        return pixels;
    };
    const auto centred = drawn([&](HDC dc) { DrawIconCentred(dc, icon.Get(), {4, 4, 36, 36}); });
    const auto byHand =
        drawn([&](HDC dc) { DrawIconEx(dc, 12, 12, icon.Get(), 16, 16, 0, nullptr, DI_NORMAL); });
    EXPECT_EQ(centred, byHand);
    EXPECT_NE(centred, drawn([](HDC) {})) << "the icon was drawn";
}
