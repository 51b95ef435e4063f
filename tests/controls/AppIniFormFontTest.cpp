// Preferred fonts: the first face the system really has goes to the form and its children with
// their own font; references between font components end even in a ring; the global instance
// is followed.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "controls/AppIniFormFont.h"
#include "controls/FormPlacement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Only Tahoma is really there among the usual faces under the test prefix; other names read
// back as a substitute.
TEST(ApplyPreferredFont, FirstFaceTheSystemHasWins) {
    struct {
        const wchar_t *List;
        const wchar_t *Face;
    } cases[] = {
        {L"NoSuchFace,Tahoma", L"Tahoma"},
        {L" NoSuchFace ,  tahoma ", L"tahoma"},
        {L"NoSuchFace,Nope", L"Courier New"}, // none there: nothing changes
        {L"", L"Courier New"},
        {L"AFaceNameLongerThanTheSystemKeeps,Tahoma", L"Tahoma"},
    };
    for (auto &c : cases) {
        TForm form(nullptr);
        form.Font().SetName(L"Courier New");
        form.Font().SetHeight(-15);
        auto *panel = new TPanel(&form, {.Parent = &form});
        auto *own = new TLabel(&form, {.Parent = panel});
        own->Font().SetHeight(-20);
        auto *follows = new TLabel(&form, {.Parent = panel});
        ApplyPreferredFont(&form, c.List, false);
        EXPECT_EQ(form.Font().Name(), c.Face) << c.List;
        EXPECT_EQ(form.Font().Height(), -15);
        EXPECT_EQ(own->Font().Name(),
                  std::wstring(c.Face) == L"Courier New" ? form.Font().Name() : c.Face)
            << c.List;
        EXPECT_EQ(own->Font().Height(), -20);
        EXPECT_EQ(follows->Font().Name(), form.Font().Name());
    }
    EXPECT_TRUE(IsFontFaceAvailable(L"Tahoma"));
    EXPECT_FALSE(IsFontFaceAvailable(L"NoSuchFace"));
}

TEST(AppIniFormFont, ReferencesEndEvenInARing) {
    TComponent owner(nullptr);
    auto *a = new TAppIniFormFont(&owner);
    auto *b = new TAppIniFormFont(&owner);
    auto *c = new TAppIniFormFont(&owner);
    a->SetFontList(L"A");
    b->SetFontList(L"B");
    c->SetFontList(L"C");
    a->SetReference(a);
    EXPECT_EQ(a->Reference(), nullptr);
    a->SetReference(b);
    b->SetReference(c);
    EXPECT_EQ(a->FontList(), L"C");
    c->SetReference(a); // a ring
    EXPECT_EQ(a->FontList(), L"C");
    EXPECT_EQ(b->FontList(), L"A");
    EXPECT_EQ(c->FontList(), L"B");
    delete b;
    EXPECT_EQ(a->Reference(), nullptr);
    EXPECT_EQ(a->FontList(), L"A");
}

class TFontForm : public TForm {
public:
    TFontForm(bool global, const std::wstring &list) : TForm(nullptr) {
        Font().SetName(L"Courier New");
        Fonts = new TAppIniFormFont(this);
        Fonts->SetGlobal(global);
        Fonts->SetFontList(list);
        FinishLoad();
    }
    TAppIniFormFont *Fonts;
};

TEST(AppIniFormFont, FormsFollowTheGlobalInstance) {
    {
        TFontForm main(true, L"NoSuchFace,Tahoma");
        EXPECT_EQ(TAppIniFormFont::GlobalInstance(), main.Fonts);
        EXPECT_EQ(main.Font().Name(), L"Tahoma");
        TFontForm other(false, L"");
        EXPECT_EQ(other.Fonts->Reference(), main.Fonts);
        EXPECT_EQ(other.Font().Name(), L"Tahoma");
        // Outside loading an instance takes the global place only when it is free.
        other.Fonts->SetGlobal(true);
        EXPECT_EQ(TAppIniFormFont::GlobalInstance(), main.Fonts);
        main.Fonts->SetGlobal(false);
        EXPECT_EQ(TAppIniFormFont::GlobalInstance(), nullptr);
        other.Fonts->SetGlobal(false);
        other.Fonts->SetGlobal(true);
        EXPECT_EQ(TAppIniFormFont::GlobalInstance(), other.Fonts);
    }
    EXPECT_EQ(TAppIniFormFont::GlobalInstance(), nullptr);
}

} // namespace
