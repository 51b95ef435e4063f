// Image lists: change links, the titled list rebuilt from its items, and images drawn enabled,
// greyed and embossed.
#include "support/IconSamples.h"

#include "classlib/Application.h"
#include "classlib/Icon.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "controls/ImageListUtils.h"
#include "controls/MyIcons.h"
#include "support/GuiObjects.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Writes the file's bytes into a memory stream and rewinds it to 0 before loading, so the icon is
// read from the first byte.
std::unique_ptr<TMyIcon> IconOf(const std::string &file) {
    auto icon = std::make_unique<TMyIcon>();
    TMemoryStream s;
    s.WriteBuffer(file.data(), file.size());
    s.SetPosition(0);
    icon->LoadFromStream(s);
    return icon;
}

// 16x16 at 32 bits with alpha, the top-left quarter transparent.
std::unique_ptr<TMyIcon> AlphaIcon(COLORREF color) {
    return IconOf(SampleIconFile(1, {{16, 16, 32, color}}));
}

// Same stream route as IconOf, but into a TIcon at 4 bits per pixel; the disabled-drawing test
// relies on this item not being a 32-bit icon.
std::unique_ptr<TIcon> PlainIcon(COLORREF color) {
    auto icon = std::make_unique<TIcon>();
    std::string file = SampleIconFile(1, {{16, 16, 4, color}});
    TMemoryStream s;
    s.WriteBuffer(file.data(), file.size());
    s.SetPosition(0);
    icon->LoadFromStream(s);
    return icon;
}

// A square of colour on fuchsia, which the list leaves out.
std::unique_ptr<TBitmap> Square(int size, TColor color) {
    // Fuchsia everywhere, then the colour inset by size / 4 on each side: for size 16 the colour
    // covers 4 to 11, so (8, 8) is coloured and (1, 1) is fuchsia, which draws as the background.
    auto b = std::make_unique<TBitmap>(size, size);
    b->Canvas().Brush().SetColor(clFuchsia);
    b->Canvas().FillRect({0, 0, size, size});
    b->Canvas().Brush().SetColor(color);
    b->Canvas().FillRect({size / 4, size / 4, size - size / 4, size - size / 4});
    b->SetTransparentColor(clFuchsia);
    return b;
}

TImageListItem *AddItem(TNewImageList &list, const std::wstring &title,
                        std::unique_ptr<TGraphic> graphic) {
    // A null graphic leaves the picture empty, which is how the "blank" item is made.
    TImageListItem *item = list.Images().Add();
    item->SetTitle(title);
    if (graphic) item->Picture().SetGraphic(std::move(graphic));
    return item;
}

// Red icon, nothing, blue square, green plain icon: the list every test starts from.
void FillSample(TNewImageList &list) {
    // The four adds sit in one BeginUpdate and EndUpdate bracket; afterwards the list counts 4
    // images.
    list.Images().BeginUpdate();
    AddItem(list, L"homepage", AlphaIcon(RGB(255, 0, 0)));
    AddItem(list, L"blank", nullptr);
    AddItem(list, L"options", Square(16, clBlue));
    // Same title as item 0 in other case: a lookup by title must still return 0.
    AddItem(list, L"HOMEPAGE", PlainIcon(RGB(0, 255, 0)));
    list.Images().EndUpdate();
}

// What a list draws at (0, 0) on white.
COLORREF DrawnPixel(TCustomImageList &list, int index, bool enabled, int x, int y) {
    // The target is the list's own size, cleared to white, so transparent parts of an image read
    // back as white.
    TBitmap target(list.Width(), list.Height());
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect({0, 0, list.Width(), list.Height()});
    list.Draw(target.Canvas(), 0, 0, index, enabled);
    return target.Canvas().Pixel(x, y);
}

// Two adds inside one bracket must give each link exactly one call; a link set to nullptr hears
// nothing more.
TEST(ChangeLink, ListenersHearOncePerBracketAndNeverDangle) {
    auto icon = AlphaIcon(RGB(255, 0, 0));
    auto list = std::make_unique<TImageList>(nullptr);
    TChangeLink a, b;
    int heardA = 0, heardB = 0;
    a.OnChange = [&](TObject *sender) {
        EXPECT_EQ(sender, list.get());
        ++heardA;
    };
    b.OnChange = [&](TObject *) { ++heardB; };
    a.SetImages(list.get());
    b.SetImages(list.get());
    list->BeginUpdate();
    list->AddIcon(icon->Handle());
    list->AddIcon(icon->Handle());
    list->EndUpdate();
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 1);
    b.SetImages(nullptr);
    list->Delete(0);
    EXPECT_EQ(heardA, 2);
    EXPECT_EQ(heardB, 1);
    {
        // This link is destroyed at the end of the block while the list lives on; Clear below must
        // not reach it.
        TChangeLink gone;
        gone.OnChange = [&](TObject *) { ADD_FAILURE() << "a destroyed link was called"; };
        gone.SetImages(list.get());
    }
    list->Clear();
    EXPECT_EQ(heardA, 3);
    // The list goes first: the link lets go of it and is destroyed later without harm.
    list.reset();
    EXPECT_EQ(a.Images(), nullptr);
}

// A 16x16 icon with alpha: red and opaque on the left, blue at half alpha on the right, and a
// transparent top-left corner.
TIconHandle HalfAlphaIcon() {
    // A negative height makes the section top-down, so row y = 0 is the top row. Each pixel is
    // alpha, red, green, blue: 0 in the corner where x < 4 and y < 4, 0xFFFF0000 for x < 8, and
    // 0x800000FF beyond.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    TBitmapHandle color(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto *pixels = static_cast<uint32_t *>(bits);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = x < 4 && y < 4 ? 0 : x < 8 ? 0xFFFF0000 : 0x800000FF;
    TBitmapHandle mask(CreateBitmap(16, 16, 1, 1, nullptr));
    // fIcon is TRUE with hotspot (0, 0); CreateIconIndirect copies both bitmaps, so the icon does
    // not depend on the handles after this call.
    ICONINFO parts{TRUE, 0, 0, mask.Get(), color.Get()};
    return TIconHandle(CreateIconIndirect(&parts));
}

// An image list drawn at (0, 0) over grey.
std::unique_ptr<TBitmap> DrawnOverGrey(HIMAGELIST list, int index, int width, int height) {
    // Over grey, the half-alpha blue shows as a blend and the transparent parts as grey, so any
    // change in alpha or mask shows in the pixels.
    auto target = std::make_unique<TBitmap>(width, height);
    target->Canvas().Brush().SetColor(RGB(128, 128, 128));
    target->Canvas().FillRect({0, 0, width, height});
    ImageList_Draw(list, index, target->Canvas().Handle(), 0, 0, ILD_NORMAL);
    return target;
}

// The copy with a margin draws every image as the list does, alpha and mask kept, and leaves
// the margin on its right untouched; nothing is stretched into it.
TEST(ImageListWithMargin, ImagesKeepTheirPixelsAndGainATransparentMargin) {
    TImageList images(nullptr);
    images.AddIcon(HalfAlphaIcon().Get());
    images.AddMasked(Square(16, clBlue).get(), clFuchsia);
    // Each copy must be 16 + margin wide and still 16 high: for margin 5 the copy is 21 by 16.
    for (int margin : {0, 1, 5}) {
        const TUniqueHandle<TImageListHandleTraits> copy =
            ImageListWithMargin(images.Handle(), margin);
        ASSERT_TRUE(copy) << margin;
        int width = 0, height = 0;
        ImageList_GetIconSize(copy.Get(), &width, &height);
        EXPECT_EQ(width, 16 + margin);
        EXPECT_EQ(height, 16);
        ASSERT_EQ(ImageList_GetImageCount(copy.Get()), 2);
        for (int i = 0; i < 2; ++i) {
            // Both are drawn into the copy's width: the original leaves the margin columns grey,
            // so the copy must leave them grey too.
            const auto want = DrawnOverGrey(images.Handle(), i, width, height);
            const auto got = DrawnOverGrey(copy.Get(), i, width, height);
            int differ = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const COLORREF a = want->Canvas().Pixel(x, y), b = got->Canvas().Pixel(x, y);
                    // A pixel counts as different only when a channel is off by more than 2.
                    if (std::abs(GetRValue(a) - GetRValue(b)) > 2 ||
                        std::abs(GetGValue(a) - GetGValue(b)) > 2 ||
                        std::abs(GetBValue(a) - GetBValue(b)) > 2)
                        ++differ;
                }
            EXPECT_EQ(differ, 0) << "image " << i << ", margin " << margin;
        }
    }
    // A null list yields an empty handle, not a copy.
    EXPECT_FALSE(ImageListWithMargin(nullptr, 4));
}

TEST(NewImageList, TitlesAreFoundIgnoringCaseFirstWins) {
    TNewImageList list(nullptr);
    FillSample(list);
    struct {
        const wchar_t *Title;
        int Expected;
    } cases[] = {{L"HomePage", 0}, {L"OPTIONS", 2}, {L"Blank", 1}, {L"lang", -1}, {L"", -1}};
    for (auto &c : cases)
        EXPECT_EQ(GetImageIndexByTitle(&list, c.Title), c.Expected) << c.Title;
    // A null list gives -1 as well.
    EXPECT_EQ(GetImageIndexByTitle(nullptr, L"homepage"), -1);
}

TEST(NewImageList, PicturesAndDrawMethodsRebuildTitlesDoNot) {
    TNewImageList list(nullptr);
    FillSample(list);
    EXPECT_EQ(list.Count(), 4);
    TChangeLink link;
    int rebuilds = 0;
    link.OnChange = [&](TObject *) { ++rebuilds; };
    link.SetImages(&list);

    // A new title leaves the images as they are, so no rebuild is heard.
    list.Images().Items(2)->SetTitle(L"renamed");
    EXPECT_EQ(rebuilds, 0);
    list.Images().Items(2)->SetDrawMethod(dmStretch);
    EXPECT_EQ(rebuilds, 1);
    // Item 1 was blank; an 8 by 8 square into a 16 by 16 list.
    list.Images().Items(1)->Picture().SetGraphic(Square(8, clRed));
    EXPECT_EQ(rebuilds, 2);
    // A change inside a picture counts too.
    static_cast<TBitmap *>(list.Images().Items(1)->Picture().Graphic())
        ->Canvas()
        .SetPixel(4, 4, clBlue);
    EXPECT_EQ(rebuilds, 3);
    // A new size rebuilds every image at 24 by 24 and keeps the count at 4.
    list.SetSize(24, 24);
    EXPECT_EQ(rebuilds, 4);
    EXPECT_EQ(list.Count(), 4);
    list.Images().Delete(0);
    EXPECT_EQ(rebuilds, 5);
    EXPECT_EQ(list.Count(), 3);
}

// Between BeginLoading and EndLoading neither the items nor the new size build images; EndLoading
// builds all four at 24 by 24.
TEST(NewImageList, NothingIsBuiltWhileLoading) {
    TNewImageList list(nullptr);
    list.BeginLoading();
    FillSample(list);
    list.SetSize(24, 24);
    EXPECT_EQ(list.Count(), 0);
    list.EndLoading();
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(DrawnPixel(list, 2, true, 12, 12), RGB(0, 0, 255));
}

TEST(NewImageList, EveryItemKeepsItsIndex) {
    TNewImageList list(nullptr);
    FillSample(list);
    ASSERT_EQ(list.Count(), 4);
    struct {
        int Index;
        POINT At;
        COLORREF Expected;
    } cases[] = {
        {0, {12, 12}, RGB(255, 0, 0)},   {0, {2, 2}, RGB(255, 255, 255)}, // alpha icon
        {1, {8, 8}, RGB(255, 255, 255)},                                  // blank
        {2, {8, 8}, RGB(0, 0, 255)},     {2, {1, 1}, RGB(255, 255, 255)}, // square
        {3, {12, 12}, RGB(0, 255, 0)},   {3, {2, 2}, RGB(255, 255, 255)}, // plain icon
    };
    for (auto &c : cases) {
        EXPECT_EQ(DrawnPixel(list, c.Index, true, c.At.x, c.At.y), c.Expected) << c.Index;
        // The system list holds the same images.
        TBitmap target(16, 16);
        target.Canvas().Brush().SetColor(clWhite);
        target.Canvas().FillRect({0, 0, 16, 16});
        // Drawing from the list's system handle straight into a 16 by 16 white bitmap must give
        // the same pixel as Draw.
        ImageList_Draw(list.Handle(), c.Index, target.Canvas().Handle(), 0, 0, ILD_TRANSPARENT);
        EXPECT_EQ(target.Canvas().Pixel(c.At.x, c.At.y), c.Expected) << c.Index;
    }
}

TEST(NewImageList, APictureTheSystemCannotDrawKeepsItsPlace) {
    std::string file = SampleIconFile(1, {{16, 16, 4, RGB(255, 0, 0)}});
    Put32(file, 22 + 16, 99); // compression 99: no such bitmap
    auto damaged = IconOf(file);
    // The damaged icon throws when asked for its handle; the list still counts 4 and item 2 still
    // draws blue, so no later image moves into its place.
    ASSERT_THROW(damaged->Handle(), EMyIconError);
    TNewImageList list(nullptr);
    FillSample(list);
    list.Images().Items(0)->Picture().SetGraphic(std::move(damaged));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(DrawnPixel(list, 2, true, 8, 8), RGB(0, 0, 255));
}

TEST(NewImageList, CopiesImagesFromOtherLists) {
    auto red = AlphaIcon(RGB(255, 0, 0));
    TImageList plain(nullptr);
    plain.AddIcon(red->Handle());
    TNewImageList list(nullptr);
    TChangeLink link;
    int rebuilds = 0;
    link.OnChange = [&](TObject *) { ++rebuilds; };
    link.SetImages(&list);

    // The copy gets index 0 and one rebuild; a source index past the source's one image gives -1
    // and adds no item.
    EXPECT_EQ(AddImageFromList(&list, L"copied", &plain, 0), 0);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(AddImageFromList(&list, L"beyond", &plain, 1), -1);
    EXPECT_EQ(list.Images().Count(), 1);
    EXPECT_NE(dynamic_cast<TMyIcon *>(list.Images().Items(0)->Picture().Graphic()), nullptr);
    EXPECT_EQ(DrawnPixel(list, 0, true, 12, 12), RGB(255, 0, 0));

    TNewImageList other(nullptr);
    list.Images().Items(0)->SetDrawMethod(dmCrop);
    // Copying from a titled list keeps the item's draw method and takes the new title.
    EXPECT_EQ(AddImageFromList(&other, L"again", &list, 0), 0);
    EXPECT_EQ(other.Images().Items(0)->Title(), L"again");
    EXPECT_EQ(other.Images().Items(0)->DrawMethod(), dmCrop);
    // Replaces item 0 of other with image 0 of plain and the new title; target index 3 is past
    // other's one item, so -1 and the count stays 1.
    EXPECT_EQ(AssignImageFromList(&other, 0, L"renamed", 0, &plain), 0);
    EXPECT_EQ(other.Images().Items(0)->Title(), L"renamed");
    EXPECT_EQ(AssignImageFromList(&other, 3, L"none", 0, &plain), -1);
    EXPECT_EQ(other.Count(), 1);

    // A whole list: its size and copies of its items.
    list.SetSize(24, 24);
    TNewImageList whole(nullptr);
    FillSample(whole);
    // Assign replaces whole's four sample items with list's one item and takes its 24 width.
    whole.Assign(&list);
    EXPECT_EQ(whole.Width(), 24);
    EXPECT_EQ(whole.Images().Count(), 1);
    EXPECT_EQ(whole.Images().Items(0)->Title(), L"copied");
    EXPECT_EQ(whole.Count(), 1);
}

TEST(NewImageList, DisabledIconsAreGreyedOrEmbossed) {
    TNewImageList list(nullptr);
    FillSample(list);
    // true forces greying, false forces embossing, and nullopt goes back to the default; greyed
    // pixels have equal red, green and blue.
    SetGreyedDrawingOverride(true);
    COLORREF greyed = DrawnPixel(list, 0, false, 12, 12);
    SetGreyedDrawingOverride(false);
    COLORREF embossed = DrawnPixel(list, 0, false, 12, 12);
    SetGreyedDrawingOverride(std::nullopt);
    EXPECT_EQ(GetRValue(greyed), GetGValue(greyed));
    EXPECT_EQ(GetGValue(greyed), GetBValue(greyed));
    EXPECT_NE(greyed, RGB(255, 255, 255));
    EXPECT_NE(embossed, RGB(255, 0, 0));
    EXPECT_NE(embossed, greyed);
    // Not a 32-bit icon: embossed even where greying is available.
    SetGreyedDrawingOverride(true);
    EXPECT_NE(DrawnPixel(list, 3, false, 12, 12), RGB(0, 255, 0));
    SetGreyedDrawingOverride(std::nullopt);
}

TEST(NewImageList, ManyListsAndBitmapsLeaveTheObjectCountsAlone) {
    auto cycle = [] {
        TNewImageList list(nullptr);
        FillSample(list);
        AddItem(list, L"three", IconOf(ThreeImageIco()));
        list.SetSize(32, 32);
        for (int i = 0; i < list.Count(); ++i) {
            DrawnPixel(list, i, true, 1, 1);
            DrawnPixel(list, i, false, 1, 1);
        }
        TBitmap bitmap(40, 40);
        bitmap.Canvas().TextOut(0, 0, L"x");
        TMemoryStream s;
        bitmap.SaveToStream(s);
    };
    // The first round is left out of the counts so that caches filled once are not taken as leaks;
    // ExpectNoGuiObjectLeft is told the 30 rounds.
    cycle(); // the system's own caches fill on first use
    TGuiObjectCounts before = GuiObjectCounts();
    constexpr int rounds = 30;
    for (int i = 0; i < rounds; ++i)
        cycle();
    ExpectNoGuiObjectLeft(before, GuiObjectCounts(), rounds);
}

// Draws every image of its lists in rows: enabled, disabled greyed, disabled embossed.
class TImageSheet : public TCustomControl {
public:
    // Keeps the list pointers without owning them; each list must outlive the sheet.
    TImageSheet(TComponent *owner, std::vector<TNewImageList *> lists)
        : TCustomControl(owner), FLists(std::move(lists)) {}

protected:
    // Rows start at y = 8 and each takes Height + 8; each list adds 8 more after its three rows.
    // For 16-pixel lists the rows are at 8, 32 and 56, and the next list starts at 8 + 3 * 24 + 8
    // = 88. Image i goes to x = 140 + i * (Width + 12).
    void Paint(HDC dc) override {
        TCanvas canvas(dc);
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(ClientRect());
        canvas.Brush().SetStyle(bsClear);
        const wchar_t *rows[] = {L"Enabled", L"Disabled, greyed", L"Disabled, embossed"};
        int y = 8;
        for (TNewImageList *list : FLists) {
            for (int row = 0; row < 3; ++row) {
                // Centres the label on the row, using the height of "E".
                canvas.TextOut(8, y + (list->Height() - canvas.TextHeight(L"E")) / 2, rows[row]);
                // Only the greyed row forces greying and only the first row draws enabled; the
                // override is reset after each row.
                SetGreyedDrawingOverride(row == 1);
                for (int i = 0; i < list->Count(); ++i)
                    list->Draw(canvas, 140 + i * (list->Width() + 12), y, i, row == 0);
                SetGreyedDrawingOverride(std::nullopt);
                y += list->Height() + 8;
            }
            y += 8;
        }
    }

private:
    std::vector<TNewImageList *> FLists;
};

// Pixels of one cell of a painted sheet: how many differ from the background, and how many of
// those are coloured (not grey).
struct TCellPixels {
    int Drawn = 0;
    int Coloured = 0;
};

// Counts over a size by size square from (left, top): pixels unlike the button face count as
// drawn, and drawn pixels whose channels differ count as coloured.
TCellPixels CellPixels(TBitmap &shot, int left, int top, int size) {
    TCellPixels cell;
    const COLORREF background = ColorToRGB(clBtnFace);
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x) {
            COLORREF c = shot.Canvas().Pixel(x, y);
            if (c == background) continue;
            ++cell.Drawn;
            if (GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c)) ++cell.Coloured;
        }
    return cell;
}

TEST(NewImageList, FormShowsTheImagesEnabledAndDisabled) {
    // The program's own icons by title, then the sample pictures.
    const wchar_t *titled[] = {L"homepage", L"options", L"lang", L"keys", L"shell", L"sync"};
    TNewImageList small(nullptr), large(nullptr);
    for (TNewImageList *list : {&small, &large}) {
        list->Images().BeginUpdate();
        for (const wchar_t *title : titled) {
            auto icon = std::make_unique<TMyIcon>();
            // The resources are named by the upper-cased titles.
            icon->LoadFromResource(GetModuleHandleW(nullptr), UpperCase(title).c_str(), true);
            AddItem(*list, title, std::move(icon));
        }
        list->Images().EndUpdate();
        // The sample items follow the six program icons as indexes 6 to 9, and "three" comes at
        // 10.
        FillSample(*list);
        AddItem(*list, L"three", IconOf(ThreeImageIco()));
    }
    large.SetSize(32, 32);
    // Item 8 is the sample's blue square, drawn stretched in the 32-pixel list.
    large.Images().Items(8)->SetDrawMethod(dmStretch);
    EXPECT_EQ(GetImageIndexByTitle(&small, L"HomePage"), 0);
    EXPECT_EQ(GetImageIndexByTitle(&large, L"Sync"), 5);

    TForm form(nullptr);
    form.SetBorderStyle(bsDialog);
    form.SetCaption(L"Images");
    form.SetClientWidth(680);
    form.SetClientHeight(260);
    auto *sheet = new TImageSheet(&form, {&small, &large});
    sheet->SetParent(&form);
    sheet->SetAlign(alClient);
    form.FinishLoad();
    form.Show();
    Application->ProcessMessages();
    SaveWindowScreenshot(form.Handle(), L"image-lists");

    TBitmap shot(680, 260);
    // WM_PRINTCLIENT paints the sheet into the bitmap, so the checks do not read the screen.
    SendMessageW(sheet->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Canvas().Handle()),
                 PRF_CLIENT);
    // Every program icon: coloured when enabled, grey and still there when greyed.
    for (TNewImageList *list : {&small, &large}) {
        // The small list's rows start at 8; the large list starts after three small rows, at 8 + 3
        // * (16 + 8) + 8 = 88.
        int top = list == &small ? 8 : 8 + 3 * (16 + 8) + 8;
        for (int i = 0; i < 6; ++i) {
            int left = 140 + i * (list->Width() + 12);
            TCellPixels enabled = CellPixels(shot, left, top, list->Width());
            TCellPixels greyed = CellPixels(shot, left, top + list->Height() + 8, list->Width());
            EXPECT_GT(enabled.Coloured, 0) << list->Width() << " " << i;
            // More drawn pixels than one row of the cell is wide, so the greyed image has not
            // faded into the background.
            EXPECT_GT(greyed.Drawn, list->Width()) << list->Width() << " " << i;
            EXPECT_EQ(greyed.Coloured, 0) << list->Width() << " " << i;
        }
    }
}

} // namespace
