// The ink check's model of the sign the offset sign box draws itself (tests/support/InkCheck):
// at 96, 144 and 192 pixels per inch it lies where the box draws it, to a pixel.
#include "app/OffsetSignBox.h"
#include "classlib/Forms.h"
#include "support/TextInkComparison.h"

#include <gtest/gtest.h>

namespace {

struct OffsetSignBoxInk : testing::TestWithParam<int> {};

TEST_P(OffsetSignBoxInk, LiesWhereTheBoxDrawsItsSign) {
    for (const bool positive : {true, false}) {
        const TInkKind sign(positive ? "a plus sign" : "a minus sign", [=](TForm &form) {
            auto *box = new TOffsetSignBox(&form);
            box->SetParent(&form);
            box->SetBounds(10, 10, 20, 21);
            box->SetPositive(positive);
            return box->Handle();
        });
        ExpectInkModelledAsShown(sign, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, OffsetSignBoxInk, testing::Values(96, 144, 192));

} // namespace
