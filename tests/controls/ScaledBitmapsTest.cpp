// The program's bitmaps at every scale: a control takes the one of its scale, or the largest
// below it, and never one larger than its scale.
#include "controls/ScaledBitmaps.h"

#include "classlib/Bitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ScaledBitmaps, EachScaleTakesItsOwnOrTheLargestBelow) {
    struct {
        int PixelsPerInch;
        std::vector<std::wstring> Names;
        SIZE SortGlyph, DropDownGlyph, Logo;
    } cases[] = {
        {72, {L"X"}, {9, 9}, {5, 3}, {350, 109}},
        {96, {L"X"}, {9, 9}, {5, 3}, {350, 109}},
        {120, {L"X_120", L"X"}, {11, 11}, {6, 4}, {438, 136}},
        {144, {L"X_144", L"X_120", L"X"}, {14, 14}, {8, 5}, {525, 164}},
        // No bitmap of 175 %: the one of 150 %, centred in the scaled place.
        {168, {L"X_144", L"X_120", L"X"}, {14, 14}, {8, 5}, {525, 164}},
        {192, {L"X_192", L"X_144", L"X_120", L"X"}, {18, 18}, {10, 6}, {700, 218}},
        {240, {L"X_192", L"X_144", L"X_120", L"X"}, {18, 18}, {10, 6}, {700, 218}},
    };
    const HMODULE module = GetModuleHandleW(nullptr);
    for (const auto &c : cases) {
        EXPECT_EQ(ScaledBitmapNames(L"X", c.PixelsPerInch), c.Names) << c.PixelsPerInch;
        for (const auto &[name, size] :
             {std::pair{L"BMP_ASCENDING", c.SortGlyph}, std::pair{L"BMP_DESCENDING", c.SortGlyph},
              std::pair{L"DROPDOWN_GLYPH", c.DropDownGlyph}, std::pair{L"LOGO", c.Logo}}) {
            const std::unique_ptr<TBitmap> bitmap = LoadScaledBitmap(module, name, c.PixelsPerInch);
            ASSERT_TRUE(bitmap) << name << " at " << c.PixelsPerInch;
            EXPECT_EQ(bitmap->Width(), size.cx) << name << " at " << c.PixelsPerInch;
            EXPECT_EQ(bitmap->Height(), size.cy) << name << " at " << c.PixelsPerInch;
        }
    }
    EXPECT_EQ(LoadScaledBitmap(module, L"NO_SUCH_BITMAP", 192), nullptr);
}

} // namespace
