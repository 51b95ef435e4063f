// Image lists filled from the program's icons: titled items, blank places for unknown names, and
// one build for a list whose owner is still being built.
#include "framework/ProgramImages.h"

#include "classlib/Forms.h"
#include "controls/ImageListUtils.h"
#include "support/PretendResolution.h"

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

// A list made while its form is built is designed at 96 pixels per inch, as the form is: it
// takes the form's scale when the build ends, built once at the new size. One made after the
// build keeps the size it is given.
TEST_F(ProgramImages, AListMadeWithItsFormTakesTheFormsScale) {
    for (int ppi : {96, 120, 144, 192}) {
        SCOPED_TRACE(ppi);
        TPretendResolution pretend(ppi);
        TForm form(nullptr);
        auto *designed = new TNewImageList(&form);
        designed->SetSize(16, 16);
        AddResourceIcons(*designed, {L"KEYS", L"SHELL"});
        int builds = 0;
        TChangeLink link;
        link.OnChange = [&](TObject *) { ++builds; };
        link.SetImages(designed);
        form.FinishLoad();
        EXPECT_EQ(designed->Width(), MulDiv(16, ppi, 96));
        EXPECT_EQ(designed->Height(), MulDiv(16, ppi, 96));
        EXPECT_EQ(designed->Count(), 2);
        EXPECT_EQ(builds, 1);

        auto *later = new TNewImageList(&form);
        later->SetSize(16, 16);
        AddResourceIcons(*later, {L"KEYS"});
        EXPECT_EQ(later->Width(), 16);
        link.SetImages(nullptr);
    }
}

} // namespace
