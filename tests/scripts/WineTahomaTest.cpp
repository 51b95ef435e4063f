// The Tahoma that scripts/wine-tahoma.py makes for the Wine prefixes of the tests and pictures,
// as GDI draws it there: every style draws the marks its regular draws, bold is bold, and ink
// ends where GDI measures, from 11 pixels (8 points at 96 DPI) to 22 (8 points at 192 DPI).
#include "support/LetterInk.h"

#include <gmock/gmock.h>

namespace {

using testing::IsEmpty;

TEST(WineTahoma, IsTheFaceGdiFindsInEveryStyle) {
    EXPECT_THAT(FaceNameFaults(L"Tahoma"), IsEmpty());
}

TEST(WineTahoma, EveryStyleDrawsTheMarksOfItsRegular) {
    EXPECT_THAT(MarkFaults(L"Tahoma"), IsEmpty());
}

TEST(WineTahoma, BoldHasClearlyMoreInkThanRegular) {
    EXPECT_THAT(WeightFaults(L"Tahoma"), IsEmpty());
}

TEST(WineTahoma, EveryStyleDrawsWithinItsMeasure) {
    EXPECT_THAT(MeasureFaults(L"Tahoma"), IsEmpty());
}

} // namespace
