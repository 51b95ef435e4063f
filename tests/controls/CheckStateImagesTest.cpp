// The check-box pictures: the system's size by default and the size of a scaled list, the box
// centred in a larger picture, a flat border whose outer edge shows the background at every
// size, and five different looks.
#include "controls/CheckStateImages.h"

#include "classlib/Handles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

// The pictures of a list drawn one by one on red, as rows of pixels.
struct TDrawn {
    int Width, Height;
    std::vector<std::vector<COLORREF>> Pixels; // [image][y * Width + x]
    COLORREF At(int image, int x, int y) const { return Pixels[image][y * Width + x]; }
};

TDrawn DrawOnRed(TImageList &list) {
    TDrawn d{list.Width(), list.Height(), {}};
    TScreenDC screen;
    TMemoryDC dc(CreateCompatibleDC(screen.Get()));
    TBitmapHandle bmp(CreateCompatibleBitmap(screen.Get(), d.Width, d.Height));
    HGDIOBJ old = SelectObject(dc.Get(), bmp.Get());
    TGdiObject red(CreateSolidBrush(RGB(255, 0, 0)));
    const RECT all{0, 0, d.Width, d.Height};
    for (int i = 0; i < list.Count(); ++i) {
        FillRect(dc.Get(), &all, static_cast<HBRUSH>(red.Get()));
        ImageList_Draw(list.Handle(), i, dc.Get(), 0, 0, ILD_TRANSPARENT);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
                pixels.push_back(GetPixel(dc.Get(), x, y));
        d.Pixels.push_back(pixels);
    }
    SelectObject(dc.Get(), old);
    return d;
}

TEST(CheckStateImages, SystemSizeFillsThePictures) {
    const SIZE box = SystemCheckBoxSize();
    std::printf("system check box: %ld x %ld\n", box.cx, box.cy);
    EXPECT_GE(box.cx, 12);
    EXPECT_GE(box.cy, 12);
    auto list = CreateCheckStateImages(-1, -1);
    EXPECT_EQ(list->Count(), 5);
    EXPECT_EQ(list->Width(), box.cx);
    EXPECT_EQ(list->Height(), box.cy);
    TDrawn d = DrawOnRed(*list);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int i = 0; i < 5; ++i) {
        // the outer edge lets the background through, the line inside it is the shadow colour
        EXPECT_EQ(d.At(i, 0, 0), RGB(255, 0, 0)) << i;
        EXPECT_EQ(d.At(i, box.cx - 1, box.cy - 1), RGB(255, 0, 0)) << i;
        EXPECT_EQ(d.At(i, 1, 1), shadow) << i;
        EXPECT_EQ(d.At(i, box.cx - 2, box.cy - 2), shadow) << i;
    }
    // the placeholder and "unchecked" look alike; every other state looks different
    EXPECT_EQ(d.Pixels[0], d.Pixels[1]);
    for (int a = 1; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_NE(d.Pixels[a], d.Pixels[b]) << a << " " << b;
}

// A box of a scaled list is as flat as one of the system's size: walking in from any side, the
// edge is background, then shadow, then the box's inside, with nothing of a 3D edge's dark or
// light lines; and the placeholder and "unchecked" still look alike while every other state
// looks different.
TEST(CheckStateImages, ScaledBoxesStayFlat) {
    for (int ppi : {96, 144, 192}) {
        const SIZE box = CheckBoxSizeAt(ppi);
        EXPECT_GE(box.cy, MulDiv(13, ppi, 96)) << ppi;
        auto list = CreateCheckStateImages(-1, -1, box);
        ASSERT_EQ(list->Width(), box.cx);
        TDrawn d = DrawOnRed(*list);
        const COLORREF red = RGB(255, 0, 0), shadow = GetSysColor(COLOR_BTNSHADOW);
        const COLORREF edges3D[] = {GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
        // The colours met walking in from (x, y), one per run of equal pixels, up to the first
        // one after the shadow.
        auto runs = [&](int image, int x, int y, int dx, int dy) {
            std::vector<COLORREF> seen;
            for (int step = 0; step < box.cx / 2; ++step, x += dx, y += dy) {
                const COLORREF c = d.At(image, x, y);
                if (seen.empty() || seen.back() != c) seen.push_back(c);
                if (seen.size() == 3) break;
            }
            return seen;
        };
        const int midX = box.cx / 2, midY = box.cy / 2;
        for (int i = 0; i < 5; ++i)
            for (auto [x, y, dx, dy] : {std::array{0, midY, 1, 0}, std::array{midX, 0, 0, 1},
                                        std::array{static_cast<int>(box.cx) - 1, midY, -1, 0},
                                        std::array{midX, static_cast<int>(box.cy) - 1, 0, -1}}) {
                const std::vector<COLORREF> seen = runs(i, x, y, dx, dy);
                SCOPED_TRACE(testing::Message()
                             << ppi << " dpi, image " << i << ", from " << x << "," << y);
                ASSERT_EQ(seen.size(), 3u);
                EXPECT_EQ(seen[0], red);
                EXPECT_EQ(seen[1], shadow);
                for (COLORREF edge : edges3D)
                    EXPECT_NE(seen[2], edge);
            }
        EXPECT_EQ(d.Pixels[0], d.Pixels[1]) << ppi;
        for (int a = 1; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b)
                EXPECT_NE(d.Pixels[a], d.Pixels[b]) << ppi << ": " << a << " " << b;
    }
}

TEST(CheckStateImages, LargerPictureCentresTheBox) {
    const SIZE box = SystemCheckBoxSize();
    struct {
        int Width, Height;
    } cases[] = {{16, 16}, {20, 17}, {box.cx, 16}};
    for (auto &c : cases) {
        auto list = CreateCheckStateImages(c.Width, c.Height);
        ASSERT_EQ(list->Width(), c.Width);
        ASSERT_EQ(list->Height(), c.Height);
        TDrawn d = DrawOnRed(*list);
        const int left = (c.Width - box.cx) / 2, top = (c.Height - box.cy) / 2;
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(d.At(i, left + 1, top + 1), shadow) << c.Width << "x" << c.Height;
            EXPECT_EQ(d.At(i, left + box.cx - 2, top + box.cy - 2), shadow);
            // nothing is drawn outside the box
            if (left > 0) {
                EXPECT_EQ(d.At(i, left - 1, top + 1), RGB(255, 0, 0));
            }
            if (top > 0) {
                EXPECT_EQ(d.At(i, left + 1, top - 1), RGB(255, 0, 0));
            }
        }
    }
}

} // namespace
