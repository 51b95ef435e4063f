// The controls of controls/ at a higher DPI: what each keeps in pixels of its own (the spin
// buttons of a number box, the check boxes and images of a list and the gap from an image to
// its row's text, a tree's and a tool bar's images, a radio group's insets, an image button's
// image and margins) is its size at 96 pixels per inch times the scale, in a form built and
// scaled as the program does it.
#include "classlib/Application.h"
#include "classlib/ToolBar.h"
#include "controls/ImageListUtils.h"
#include "controls/ListViewEx.h"
#include "controls/MyActions.h"
#include "controls/MyButtons.h"
#include "controls/MyIcons.h"
#include "controls/NumericEdit.h"
#include "controls/RadioGroupEx.h"
#include "controls/TreeViewEx.h"
#include "support/PretendResolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The form, built at 96 pixels per inch and scaled by FinishLoad to a pretended resolution. Its
// images are in a list of the form's own, which is scaled with it, or in a list of no form,
// which stays at 96 pixels per inch: either way the controls show them at their scale.
struct TScaledControls {
    TScaledControls(int pixelsPerInch, bool imagesOfTheForm)
        : Pretend(pixelsPerInch),
          Images(imagesOfTheForm ? new TNewImageList(Form.get()) : FreeImages.get()) {
        auto icon = std::make_unique<TMyIcon>();
        icon->LoadFromResource(GetModuleHandleW(nullptr), L"SYNC", true);
        TImageListItem *item = Images->Images().Add();
        item->SetTitle(L"sync");
        item->Picture().SetGraphic(std::move(icon));
        Actions.SetImages(Images);
        auto *action = new TMyAction(Form.get());
        action->SetActionList(&Actions);
        action->SetCaption(L"&Synchronize");
        action->SetImageName(L"sync");

        TForm *form = Form.get();
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        Number = new TNumericEdit(form, {.Parent = form, .Bounds = {8, 8, 60, 21}});
        List = new TListViewEx(form, {.Parent = form,
                                      .Bounds = {8, 40, 200, 80},
                                      .Columns = {{.Caption = L"Server", .Width = 150}},
                                      .SmallImages = Images,
                                      .AutoStore = false,
                                      .CheckBoxesEx = true});
        TListItem *row = List->Items().Add();
        row->SetCaption(L"time.example.net");
        row->SetImageIndex(0);
        Tree =
            new TTreeViewEx(form, {.Parent = form, .Bounds = {8, 170, 150, 60}, .Images = Images});
        Tree->Items().AddChild(nullptr, L"Servers")->SetImageIndex(0);
        Tools = new TToolBar(form, {.Parent = form,
                                    .Bounds = {0, 0, 400, 30},
                                    .Align = alBottom,
                                    .Buttons = {{.ImageIndex = 0}, {.Style = tbsSeparator}},
                                    .Images = Images});
        Group = new TRadioGroupEx(form, {.Parent = form,
                                         .Bounds = {220, 40, 170, 80},
                                         .Caption = L"Protocol",
                                         .Items = {L"SNTP", L"DayTime"}});
        Button = new TMyActionBitBtn(
            form, {.Parent = form, .Bounds = {8, 130, 120, 28}, .Action = action});
        form->FinishLoad();
        form->Show();
        Application->ProcessMessages();
    }

    TPretendResolution Pretend;
    std::unique_ptr<TNewImageList> FreeImages = std::make_unique<TNewImageList>(nullptr);
    TActionList Actions{nullptr};
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TNewImageList *Images;
    TNumericEdit *Number;
    TListViewEx *List;
    TTreeViewEx *Tree;
    TToolBar *Tools;
    TRadioGroupEx *Group;
    TMyActionBitBtn *Button;
};

// The size of the images a window has been given.
int ImageWidth(HIMAGELIST images) {
    int width = 0, height = 0;
    return ImageList_GetIconSize(images, &width, &height) ? width : 0;
}

// The width of a tool bar's button as the bar lays it out.
int ToolButtonWidth(TToolBar *bar, int index) {
    RECT box{};
    SendMessageW(bar->Handle(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&box));
    return box.right - box.left;
}

int ImageHeight(HIMAGELIST images) {
    int width = 0, height = 0;
    return ImageList_GetIconSize(images, &width, &height) ? height : 0;
}

bool Coloured(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::max({r, g, b}) - std::min({r, g, b}) > 80;
}

// The pixels between the first row's image and its text, from a paint into a bitmap: from the
// end of the image's square (its artwork may leave a column of its own free) to the text's
// first dark column.
int ImageToTextGap(TListViewEx *list) {
    RECT icon{LVIR_ICON, 0, 0, 0}, label{LVIR_LABEL, 0, 0, 0};
    SendMessageW(list->Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon));
    SendMessageW(list->Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label));
    const int imageEnd = icon.left + ImageHeight(reinterpret_cast<HIMAGELIST>(SendMessageW(
                                         list->Handle(), LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
    TBitmap shot(list->ClientWidth(), list->ClientHeight());
    SendMessageW(list->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Canvas().Handle()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    int textLeft = label.right;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = imageEnd; x < label.right; ++x) {
            const COLORREF c = shot.Canvas().Pixel(x, y);
            if (!Coloured(c) && std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 128)
                textLeft = std::min(textLeft, x);
        }
    return textLeft - imageEnd;
}

SIZE IdealSize(TMyActionBitBtn *button) {
    SIZE size{};
    SendMessageW(button->Handle(), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&size));
    return size;
}

// The width of what the button draws in colour (its image), from a paint into a bitmap.
int ColouredWidth(TMyActionBitBtn *button) {
    TBitmap shot(button->Width(), button->Height());
    SendMessageW(button->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Canvas().Handle()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    int left = shot.Width(), right = -1;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if (Coloured(shot.Canvas().Pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left + 1;
}

TEST(ScaledControls, SizesOfTheirOwnAreTheirDesignSizesTimesTheScale) {
    struct {
        const char *What;
        std::function<int(TScaledControls &)> Measure;
        int Slack; // pixels the scaled size may be off its 96-DPI size times the scale
    } rows[] = {
        {"number box: spin buttons' width", [](auto &f) { return f.Number->Spin()->Width(); }, 1},
        {"number box: least width",
         [](auto &f) {
             f.Number->SetWidth(1);
             return f.Number->Width();
         },
         1},
        {"list: check box width", [](auto &f) { return f.List->StateImages()->Width(); }, 1},
        {"list: check box height", [](auto &f) { return f.List->StateImages()->Height(); }, 1},
        // Made from the icons' own larger images (the list's width carries the gap below).
        {"list: image height",
         [](auto &f) {
             return ImageHeight(reinterpret_cast<HIMAGELIST>(
                 SendMessageW(f.List->Handle(), LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
         },
         0},
        // The system's gap stays 4 pixels at every scale: the images bring the rest.
        {"list: gap between a row's image and its text",
         [](auto &f) { return ImageToTextGap(f.List); }, 1},
        {"tree: image width",
         [](auto &f) {
             return ImageWidth(reinterpret_cast<HIMAGELIST>(
                 SendMessageW(f.Tree->Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0)));
         },
         0},
        {"tool bar: image width",
         [](auto &f) {
             return ImageWidth(reinterpret_cast<HIMAGELIST>(
                 SendMessageW(f.Tools->Handle(), TB_GETIMAGELIST, 0, 0)));
         },
         0},
        {"tool bar: separator width", [](auto &f) { return ToolButtonWidth(f.Tools, 1); }, 1},
        {"radio group: inset of its buttons", [](auto &f) { return f.Group->Buttons(0)->Left(); },
         1},
        // The frame around them is the theme's, at its own size.
        {"image button: room of its image and the gap to its caption",
         [](auto &f) {
             const int with = IdealSize(f.Button).cx;
             f.Button->SetShowImage(false);
             const int without = IdealSize(f.Button).cx;
             f.Button->SetShowImage(true);
             return with - without;
         },
         1},
        // The image drawn at the button's scale, not left at the list's size.
        {"image button: drawn image's width", [](auto &f) { return ColouredWidth(f.Button); }, 3},
    };
    for (bool imagesOfTheForm : {false, true}) {
        SCOPED_TRACE(imagesOfTheForm ? "images of the form" : "images of no form");
        TScaledControls design(96, imagesOfTheForm);
        for (int ppi : {144, 192}) {
            TScaledControls scaled(ppi, imagesOfTheForm);
            for (auto &row : rows) {
                const int want = MulDiv(row.Measure(design), ppi, 96);
                EXPECT_NEAR(row.Measure(scaled), want, row.Slack) << row.What << " at " << ppi;
            }
        }
    }
}

} // namespace
