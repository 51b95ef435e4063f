// The image control: where its picture goes for each way of drawing it.
#include "classlib/Bitmap.h"
#include "classlib/ExtCtrls.h"

#include <gtest/gtest.h>

TEST(Image, PicturePlaceFollowsCenterStretchAndProportional) {
    struct Case {
        int width, height; // of the picture; the control is 100 x 50
        bool center, stretch, proportional;
        RECT expected;
    } cases[] = {
        {40, 20, false, false, false, {0, 0, 40, 20}},
        {40, 20, true, false, false, {30, 15, 70, 35}},
        {40, 20, false, true, false, {0, 0, 100, 50}},
        {40, 10, true, true, true, {0, 12, 100, 37}},         // wide: the width decides
        {20, 40, true, true, true, {37, 0, 62, 50}},          // tall: the height decides
        {40, 20, true, false, true, {30, 15, 70, 35}},        // fits: never enlarged
        {400, 100, false, false, true, {0, 0, 100, 25}},      // too large: shrunk to fit
        {300, 100, true, false, false, {-100, -25, 200, 75}}, // centred, cut at the edges
    };
    for (const auto &c : cases) {
        TImage image(nullptr);
        image.SetBounds(0, 0, 100, 50);
        TBitmap bitmap(c.width, c.height);
        image.Picture().SetGraphic(&bitmap);
        image.SetCenter(c.center);
        image.SetStretch(c.stretch);
        image.SetProportional(c.proportional);
        const RECT r = image.DestRect();
        EXPECT_EQ(r.left, c.expected.left) << c.width << "x" << c.height;
        EXPECT_EQ(r.top, c.expected.top) << c.width << "x" << c.height;
        EXPECT_EQ(r.right, c.expected.right) << c.width << "x" << c.height;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.width << "x" << c.height;
    }
}
