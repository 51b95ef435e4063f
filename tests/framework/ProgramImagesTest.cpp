// Image lists filled from the program's icons: titled items, blank places for unknown names, and
// one build for a list whose owner is still being built.
#include "framework/ProgramImages.h"

#include "controls/ImageListUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ProgramImages : testing::Test {
    ProgramImages() {
        List->SetSize(32, 32);
        Link.OnChange = [this](TObject *) { ++Builds; };
        Link.SetImages(List);
    }
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TNewImageList *List = new TNewImageList(Owner.get());
    TChangeLink Link;
    int Builds = 0;
};

TEST_F(ProgramImages, ItemsAreTitledAfterTheirIconsAndAnUnknownNameKeepsItsPlace) {
    AddResourceIcons(*List, {L"KEYS", L"NOSUCHICON", L"SHELL"});
    EXPECT_EQ(Builds, 1);
    ASSERT_EQ(List->Count(), 3);
    EXPECT_EQ(GetImageIndexByTitle(List, L"keys"), 0);
    EXPECT_EQ(GetImageIndexByTitle(List, L"nosuchicon"), 1);
    EXPECT_EQ(GetImageIndexByTitle(List, L"shell"), 2);
}

// A frame or form builds its lists when its own build ends: the list is built then, once.
TEST_F(ProgramImages, AListOfAnOwnerBeingBuiltIsBuiltOnceWhenTheBuildEnds) {
    Owner->BeginLoading();
    AddResourceIcons(*List, {L"KEYS"});
    AddResourceIcons(*List, {L"LANG", L"SHELL"});
    EXPECT_EQ(Builds, 0);
    Owner->EndLoading();
    EXPECT_EQ(Builds, 1);
    EXPECT_EQ(List->Count(), 3);
    EXPECT_EQ(GetImageIndexByTitle(List, L"shell"), 2);
    AddResourceIcons(*List, {L"SYNC"});
    EXPECT_EQ(Builds, 2);
    EXPECT_EQ(List->Count(), 4);
}

} // namespace
