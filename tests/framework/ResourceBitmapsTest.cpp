/*
 * Checks that LoadResourceBitmap hands back one shared bitmap for a name in any letter case, and
 * null for an unknown name, asked twice, and for an icon resource.
 */
#include "classlib/Bitmap.h"
#include "framework/ResourceBitmaps.h"

#include <gtest/gtest.h>

TEST(ResourceBitmaps, OneBitmapPerNameWhateverItsCaseAndNoneForUnknownNames) {
    TBitmap *logo = LoadResourceBitmap(L"LOGO");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Width(), 350);
    EXPECT_EQ(logo->Height(), 109);
    EXPECT_EQ(LoadResourceBitmap(L"logo"), logo);
    EXPECT_EQ(LoadResourceBitmap(L"Logo"), logo);
    EXPECT_EQ(LoadResourceBitmap(L"NO_SUCH_BITMAP"), nullptr);
    EXPECT_EQ(LoadResourceBitmap(L"NO_SUCH_BITMAP"), nullptr);
    // An icon of that name is no bitmap.
    EXPECT_EQ(LoadResourceBitmap(L"MAINICON"), nullptr);
}
