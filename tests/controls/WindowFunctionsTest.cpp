// The shared window services: the nested hourglass, named cursors, placing and finding forms,
// bringing the program back, enabling controls, help topic links and wallpapers.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Lists.h"
#include "classlib/StdCtrls.h"
#include "controls/ControlFunctions.h"
#include "controls/FormFunctions.h"
#include "controls/HelpTopicRef.h"
#include "controls/NamedCursors.h"
#include "controls/WaitCursor.h"
#include "controls/Wallpaper.h"

#include <gtest/gtest.h>

#include <memory>

// Nested begins need as many ends: after the first end the hourglass stays, and only the last
// restores the cursor saved at the outermost BeginWait, here crCross.
TEST(Hourglass, NestedCallsRestoreTheFirstCursorAtTheLastEnd) {
    Screen->SetCursor(crCross);
    BeginWait();
    BeginWait();
    EndWait();
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EndWait();
    EXPECT_EQ(Screen->Cursor(), crCross);
    // an end too many changes nothing
    Screen->SetCursor(crIBeam);
    EndWait();
    EXPECT_EQ(Screen->Cursor(), crIBeam);
    // After the unmatched end the nesting is back at zero, so a fresh begin saves the cursor
    // current then, crIBeam, and its end restores it.
    BeginWait();
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EndWait();
    EXPECT_EQ(Screen->Cursor(), crIBeam);
    // Puts the shared screen cursor back so later tests start from the default.
    Screen->SetCursor(crDefault);
}

TEST(NamedCursors, NamesGetTheNextIdsAndResourcesLoadOnce) {
    // Expects no earlier test to have registered URLHand, since an unknown name reads as -1; ids
    // handed out start at 256 or above.
    EXPECT_EQ(FindNamedCursor(L"URLHand"), -1);
    const TCursor hand = URLHandCursor();
    EXPECT_GE(hand, 256);
    // a second load neither loads nor registers again (this resource name does not exist)
    EXPECT_EQ(LoadNamedCursor(L"urlhand", L"NO_SUCH_CURSOR"), hand);
    // Lookup ignores case: "urlhand" and "URLHAND" both find the id registered as URLHand.
    EXPECT_EQ(FindNamedCursor(L"URLHAND"), hand);
    // The drag cursors take the next three ids after the hand, in the order first asked for, so
    // the link cursor is hand + 3.
    const TCursor drags[] = {OleDragCursor(), OleDragCopyCursor(), OleDragLinkCursor()};
    EXPECT_EQ(drags[0], hand + 1);
    EXPECT_EQ(drags[2], hand + 3);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    for (TCursor id : {hand, drags[0], drags[1], drags[2]}) {
        EXPECT_NE(Screen->Cursors(id), nullptr) << id;
        EXPECT_NE(Screen->Cursors(id), arrow) << id;
    }
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    // A handle registered directly takes the next free id, hand + 4, and the screen maps that id
    // to the handle passed in.
    EXPECT_EQ(RegisterNamedCursor(L"Cross", cross), hand + 4);
    EXPECT_EQ(Screen->Cursors(hand + 4), cross);
    // a resource that is missing still gets its id, which shows the arrow
    const TCursor missing = LoadNamedCursor(L"Missing", L"NO_SUCH_CURSOR");
    EXPECT_EQ(missing, hand + 5);
    EXPECT_EQ(Screen->Cursors(missing), arrow);
}

// A reference is "!App" in any case, alone or followed by a dot; "!Apps" fails because the next
// character is not a dot, and a leading space fails, so the prefix must start the text.
TEST(HelpTopicRef, PrefixAloneOrFollowedByAPath) {
    struct {
        const wchar_t *Text;
        bool Ref;
    } cases[] = {{L"!App", true},
                 {L"!app.Options.General", true},
                 {L"!APP.", true},
                 {L"!Apps", false},
                 {L"App.Options", false},
                 {L"!Ap", false},
                 {L"", false},
                 {L" !App", false}};
    for (auto &c : cases)
        EXPECT_EQ(IsHelpTopicRef(c.Text), c.Ref) << c.Text;
}

// 100 x 50 in 50 x 50 scales by 1/2 to 50 x 25; 100 x 100 in 50 x 25 is held by the height to 25 x
// 25; 20 x 10 already fits and keeps its size; a negative area width gives 0 x 0.
TEST(Wallpaper, FittingKeepsProportionsAndShrinksOnly) {
    struct {
        SIZE Picture, Area, Fitted;
    } cases[] = {
        {{100, 50}, {50, 50}, {50, 25}}, {{50, 100}, {50, 50}, {25, 50}},
        {{20, 10}, {50, 50}, {20, 10}},  {{100, 100}, {50, 25}, {25, 25}},
        {{100, 50}, {-5, 50}, {0, 0}},   {{-4, 10}, {50, 50}, {0, 10}},
    };
    for (auto &c : cases) {
        SIZE fitted = FitPictureSize(c.Picture, c.Area);
        EXPECT_EQ(fitted.cx, c.Fitted.cx) << c.Picture.cx << "x" << c.Picture.cy;
        EXPECT_EQ(fitted.cy, c.Fitted.cy) << c.Picture.cx << "x" << c.Picture.cy;
    }
}

// A white 300 x 200 target makes every pixel the wallpaper leaves untouched read white and every
// painted one read red.
TEST(Wallpaper, CentredTiledAndStretchedPixels) {
    TBitmap picture(100, 50);
    picture.Canvas().Brush().SetColor(clRed);
    picture.Canvas().FillRect({0, 0, 100, 50});
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255);
    auto draw = [&](const RECT &rect, TGraphic *graphic, TWallpaperDrawStyle style) {
        auto target = std::make_unique<TBitmap>(300, 200);
        target->Canvas().Brush().SetColor(clWhite);
        target->Canvas().FillRect({0, 0, 300, 200});
        DrawWallpaper(target->Canvas(), rect, graphic, style);
        return target;
    };
    // 100 x 50 centred in 50 x 50: 50 x 25 at a vertical offset of 12
    auto centred = draw({0, 0, 50, 50}, &picture, wdCenter);
    EXPECT_EQ(centred->Canvas().Pixel(25, 11), white);
    EXPECT_EQ(centred->Canvas().Pixel(25, 12), red);
    EXPECT_EQ(centred->Canvas().Pixel(49, 36), red);
    EXPECT_EQ(centred->Canvas().Pixel(25, 37), white);
    // tiles cover the rectangle and stay inside it
    auto tiled = draw({10, 10, 260, 130}, &picture, wdTile);
    EXPECT_EQ(tiled->Canvas().Pixel(10, 10), red);
    EXPECT_EQ(tiled->Canvas().Pixel(259, 129), red);
    EXPECT_EQ(tiled->Canvas().Pixel(260, 129), white);
    EXPECT_EQ(tiled->Canvas().Pixel(259, 130), white);
    EXPECT_EQ(tiled->Canvas().Pixel(9, 10), white);
    // Stretching fills exactly the 200 x 160 rectangle from (20, 20), so its last pixel (219, 179)
    // is red and (220, 180) is not.
    auto stretched = draw({20, 20, 220, 180}, &picture, wdStretch);
    EXPECT_EQ(stretched->Canvas().Pixel(20, 20), red);
    EXPECT_EQ(stretched->Canvas().Pixel(219, 179), red);
    EXPECT_EQ(stretched->Canvas().Pixel(220, 180), white);
    // nothing without a picture or room
    TBitmap empty;
    // A null graphic, an empty bitmap and a zero-width rectangle each leave the target untouched.
    for (auto &shot : {draw({0, 0, 50, 50}, nullptr, wdStretch),
                       draw({0, 0, 50, 50}, &empty, wdTile), draw({5, 5, 5, 50}, &picture, wdTile)})
        EXPECT_EQ(shot->Canvas().Pixel(5, 5), white);
}

namespace {

class TAboutForm : public TForm {
public:
    using TForm::TForm;
};

} // namespace

TEST(FormFunctions, PlacingControlsAndPoints) {
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    auto *a = new TPanel(&form);
    a->SetParent(&form);
    a->SetBounds(10, 20, 100, 50);
    auto *b = new TPanel(&form);
    b->SetParent(&form);
    b->SetBounds(100, 50, 40, 40);
    form.FinishLoad();
    form.Show();
    // a sits at (10, 20) and b at (100, 50) in the same form, so (5, 5) in a is (15, 25) in the
    // form and (-85, -25) in b.
    POINT p = ConvertClientPoint({5, 5}, a, b);
    EXPECT_EQ(p.x, 5 + 10 - 100);
    EXPECT_EQ(p.y, 5 + 20 - 50);
    // Centring only horizontally puts the 100-wide panel at (300 - 100) / 2 = 100 and keeps its
    // top; centring only vertically then gives (200 - 50) / 2 = 75.
    CenterControlInParent(a, true, false);
    EXPECT_EQ(a->Left(), 100);
    EXPECT_EQ(a->Top(), 20);
    CenterControlInParent(a, false, true);
    EXPECT_EQ(a->Top(), 75);
    CenterControlInParent(nullptr, true, true);

    RECT desktop{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    for (TCustomForm *f :
         {static_cast<TCustomForm *>(&form), static_cast<TCustomForm *>(nullptr)}) {
        RECT area = GetFormWorkArea(f);
        EXPECT_TRUE(EqualRect(&desktop, &area));
    }
    // The rectangle hangs 50 past the left edge and 100 below the bottom; fitting slides it inside
    // with its 300 x 200 size kept, so its left and bottom meet the work area's.
    RECT fitted = FitRectToWorkArea(
        &form, {desktop.left - 50, desktop.bottom - 100, desktop.left + 250, desktop.bottom + 100},
        false);
    EXPECT_EQ(fitted.left, desktop.left);
    EXPECT_EQ(fitted.bottom, desktop.bottom);
    EXPECT_EQ(fitted.right - fitted.left, 300);
    EXPECT_EQ(fitted.bottom - fitted.top, 200);
}

TEST(FormFunctions, FindingFormsAndComponents) {
    TForm form(nullptr);
    auto *panel = new TPanel(&form);
    panel->SetParent(&form);
    auto *button = new TButton(&form);
    button->SetParent(panel);
    auto *list = new TActionList(&form);
    auto *action = new TAction(list);
    TButton orphan(nullptr);
    form.FinishLoad();
    struct {
        TComponent *Component;
        TCustomForm *Form;
    } cases[] = {{nullptr, nullptr}, {&form, &form},    {button, &form},
                 {list, &form},      {action, nullptr}, {&orphan, nullptr}};
    for (auto &c : cases)
        EXPECT_EQ(GetParentFormOf(c.Component), c.Form);
    EXPECT_EQ(FindComponentOfClass<TButton>(&form), button);
    // The panel is created before the button, and the search for TWinControl is expected to return
    // the panel.
    EXPECT_EQ(FindComponentOfClass<TWinControl>(&form), panel);
    EXPECT_EQ(FindComponentOfClass<TCheckBox>(&form), nullptr);
    EXPECT_EQ(FindComponentOfClass<TButton>(nullptr), nullptr);

    TAboutForm about(nullptr);
    about.FinishLoad();
    about.Show();
    EXPECT_FALSE(FindVisibleFormExcept<TAboutForm>(false));
    EXPECT_TRUE(FindVisibleFormExcept(nullptr, false));
    form.Show();
    EXPECT_TRUE(FindVisibleFormExcept<TAboutForm>(true));
    // The nested button reports its form active once the form is, while a control with no form
    // reports false, as does the button after its form hides.
    SetActiveWindow(form.Handle());
    EXPECT_TRUE(IsParentFormActive(button));
    EXPECT_FALSE(IsParentFormActive(&orphan));
    form.Hide();
    EXPECT_FALSE(IsParentFormActive(button));
}

TEST(FormFunctions, RestoringTheProgramAndItsShadows) {
    TForm main(nullptr);
    main.FinishLoad();
    // The main form must be set before ApplicationWindow returns its handle; it is cleared at the
    // end so later tests see none.
    Application->SetMainForm(&main);
    main.Show();
    EXPECT_EQ(ApplicationWindow(), main.Handle());
    // the caption animations have nothing to show here; they must not fail
    AnimateMinimizeToTray();
    ShowWindow(main.Handle(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(main.Handle()));
    RestoreApplication(true, false);
    EXPECT_FALSE(IsIconic(main.Handle()));
    EXPECT_TRUE(IsWindowVisible(main.Handle()));
    // from the notification area: the hidden main form comes back when asked to
    main.Hide();
    AnimateRestoreFromTray(main.Handle());
    // A hidden main form stays hidden unless the second argument asks for it to be shown.
    RestoreApplication(false, false);
    EXPECT_FALSE(main.Visible());
    RestoreApplication(false, true);
    EXPECT_TRUE(main.Visible());
    EXPECT_TRUE(IsWindowVisible(main.Handle()));
    // the same with the caption flying from the notification area
    main.Hide();
    RestoreApplication(true, true);
    EXPECT_TRUE(main.Visible());

    EnableDropShadow(&main);
    // The drop shadow is a class style, so it is read from the window class rather than the
    // window.
    EXPECT_TRUE(GetClassLongPtrW(main.Handle(), GCL_STYLE) & CS_DROPSHADOW);
    DisableDropShadow(&main);
    EXPECT_FALSE(GetClassLongPtrW(main.Handle(), GCL_STYLE) & CS_DROPSHADOW);
    Application->SetMainForm(nullptr);
}

TEST(FormFunctions, AFrameFollowsTheScaleOfItsForm) {
    TForm form(nullptr);
    form.FinishLoad();
    auto *frame = new TFrame(&form);
    frame->SetBounds(10, 10, 200, 100);
    frame->Constraints().SetMinWidth(50);
    frame->Constraints().SetMaxWidth(200);
    frame->Constraints().SetMaxHeight(100);
    frame->FinishLoad();
    ScaleFrameToOwnerForm(frame); // a form at 96 pixels per inch: nothing
    EXPECT_EQ(frame->Width(), 200);
    // At 120 pixels per inch every size scales by 120 / 96 = 1.25: 200 becomes 250, 100 becomes
    // 125, and the minimum width 50 becomes 62.5, rounded to 63.
    form.SetPixelsPerInch(120);
    ScaleFrameToOwnerForm(frame);
    // the limits did not stop the scaling and are scaled themselves
    EXPECT_EQ(frame->Width(), 250);
    EXPECT_EQ(frame->Height(), 125);
    EXPECT_EQ(frame->Constraints().MinWidth(), 63); // rounded
    EXPECT_EQ(frame->Constraints().MaxWidth(), 250);
    EXPECT_EQ(frame->Constraints().MaxHeight(), 125);
    EXPECT_EQ(frame->Constraints().MinHeight(), 0);
}

TEST(ControlFunctions, ListSelections) {
    TForm form(nullptr);
    auto *list = new TListBox(&form, {.Parent = &form, .Items = {L"a", L"b", L"c"}});
    auto *empty = new TListBox(&form, {.Parent = &form});
    struct {
        TListBox *List;
        int Index;
        TListOverflow Overflow;
        int Selected;
    } cases[] = {{list, 10, loLastItem, 2},  {list, 10, loFirstItem, 0},
                 {list, 3, loLastItem, 2},   {list, 1, loFirstItem, 1},
                 {list, -1, loLastItem, -1}, {empty, 10, loLastItem, -1},
                 {empty, 0, loFirstItem, -1}};
    for (auto &c : cases) {
        c.List->SetItemIndex(1);
        SelectListBoxItem(c.List, c.Index, c.Overflow);
        EXPECT_EQ(c.List->ItemIndex(), c.Selected) << c.Index << " " << c.Overflow;
    }
    // A selection is added, as the first item, only when none exists; an existing one is kept and
    // an empty list gets none.
    list->SetItemIndex(-1);
    EnsureListBoxSelection(list);
    EXPECT_EQ(list->ItemIndex(), 0);
    list->SetItemIndex(2);
    EnsureListBoxSelection(list);
    EXPECT_EQ(list->ItemIndex(), 2);
    EnsureListBoxSelection(empty);
    EXPECT_EQ(empty->ItemIndex(), -1);
}

TEST(ControlFunctions, ACheckBoxSwitchesItsGroup) {
    TForm form(nullptr);
    auto *group = new TGroupBox(&form, {.Parent = &form, .Bounds = {0, 0, 300, 200}});
    auto *check = new TCheckBox(&form, {.Parent = group, .Caption = L"&Use a proxy"});
    auto *edit = new TEdit(&form, {.Parent = group, .Bounds = {10, 30, 100, 0}});
    auto *panel = new TPanel(&form, {.Parent = group, .Bounds = {10, 60, 200, 60}});
    auto *inner = new TButton(&form, {.Parent = panel, .Caption = L"Test"});
    form.FinishLoad();
    // The driving check box and the group stay enabled while every other control, down to the
    // button in the panel, follows the checked state, the edit also switching between clWindow and
    // clBtnFace.
    for (bool checked : {false, true}) {
        check->SetChecked(checked);
        EnableControlsByCheckBox(group, check);
        EXPECT_TRUE(check->Enabled());
        EXPECT_EQ(edit->Enabled(), checked);
        EXPECT_EQ(edit->Color(), checked ? clWindow : clBtnFace);
        EXPECT_EQ(panel->Enabled(), checked);
        EXPECT_EQ(inner->Enabled(), checked);
        EXPECT_TRUE(group->Enabled());
    }
    // read-only instead of disabled
    EnableControlEx(edit, false, true);
    EXPECT_TRUE(edit->Enabled());
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_EQ(edit->Color(), clBtnFace);
    EnableControlEx(edit, true, true);
    EXPECT_FALSE(edit->ReadOnly());
    EnableControlEx(edit, false, false);
    EXPECT_FALSE(edit->Enabled());
}

TEST(ControlFunctions, EnablingShowsInTheColour) {
    TForm form(nullptr);
    auto *panel = new TPanel(&form);
    panel->SetParent(&form);
    EnableControl(panel, false);
    EXPECT_FALSE(panel->Enabled());
    EXPECT_EQ(panel->Color(), clBtnFace);
    EnableControlWithColor(panel, true);
    EXPECT_TRUE(panel->Enabled());
    EXPECT_EQ(panel->Color(), clWindow);
    // A null control is accepted without effect.
    EnableControl(nullptr, true);
    // no test holds a mouse button
    EXPECT_FALSE(IsAnyMouseButtonDown());
}
