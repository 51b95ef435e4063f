// The about box: its texts from the version resource, the icon instead of a missing logo, the
// program name fitted left of OK, a long notice that widens the box (the banner in proportion)
// or shrinks alike at every resolution, one box at a time, the shipped licence, and links that
// open only web and mail addresses.
#include "classlib/Application.h"
#include "classlib/Clipboard.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "classlib/Timer.h"
#include "controls/URLLabel.h"
#include "controls/WebLinks.h"
#include "OptionsTestSupport.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "framework/AboutBox.h"
#include "framework/MakerLinks.h"
#include "support/PretendResolution.h"
#include "support/PretendWorkArea.h"
#include "support/Screenshot.h"
#include "support/SiteScope.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A notice as long as a wide language makes it.
const wchar_t LongNotice[] = L"[\u00C7\u00F6p\u00FDr\u00EFght \u00A9 2026 P\u00E9lm\u00F6r\u00E1 "
                             L"S\u00F6ftw\u00E1r\u00E9 \u0448\u043c\u044b\u0436 "
                             L"\u0449\u044e\u0444\u043c \u0436\u044b\u0448 \u043c\u044e\u0444]";

template <class T = TAboutForm> std::unique_ptr<T> NewBox() {
    auto box = std::make_unique<T>(nullptr);
    box->FinishLoad();
    return box;
}

class TBoxWithoutLogo : public TAboutForm {
public:
    using TAboutForm::TAboutForm;

protected:
    TBitmap *LoadLogo() override { return nullptr; }
};

} // namespace

// The test program's version block says "Orvix", 1.0 and the years 2019-2026.
TEST(AboutBox, ShowsNameVersionAndTheYearsOfTheVersionResource) {
    auto box = NewBox();
    EXPECT_EQ(box->Label1->Caption(), L"Orvix 1.0");
    EXPECT_EQ(box->MainURL->Caption(), L"Copyright \u00A9 2019-2026 Pelmora Software");
    EXPECT_TRUE(box->Image1->Visible());
    EXPECT_EQ(box->Image1->Picture().Width(), 350);
    EXPECT_FALSE(box->IconImage->Visible());
    box->Show();
    EXPECT_FALSE(GetWindowLongW(box->Handle(), GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(box->ClientWidth(), 352);
    EXPECT_EQ(box->ClientHeight(), 324);
    EXPECT_NE(box->Hint().find(L"{\\b License} - show the license."), std::wstring::npos);
    RedrawWindow(box->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveWindowScreenshot(box->Handle(), L"about-box");
}

// A translator reaches the box's buttons through its own section of the language file, and its
// notice through the maker's constant that the splash window shares: the years come from the
// version resource, not from a notice with a year of its own in the box's section.
TEST(AboutBox, ItsTextsFollowTheProgramLanguage) {
    TTestLanguageFile russian(L"AboutRu", "[AboutForm]\nButton2.Caption=&Лицензия...\n"
                                          "MainURL.Caption=\"Авторское право © 2020 Pelmora\"\n"
                                          "[Maker]\nNotice=\"Авторское право © %s Pelmora\"\n");
    TGlobalLocalizer global(nullptr);
    global.SetActiveLanguage(russian.Name());
    auto box = NewBox();
    EXPECT_EQ(box->Button2->Caption(), L"&Лицензия...");
    EXPECT_EQ(box->MainURL->Caption(), L"Авторское право \u00A9 2019-2026 Pelmora");
}

TEST(AboutBox, ProgramIconStandsInForAMissingLogo) {
    auto withLogo = NewBox();
    auto box = NewBox<TBoxWithoutLogo>();
    EXPECT_FALSE(box->Image1->Visible());
    EXPECT_TRUE(box->IconImage->Visible());
    EXPECT_EQ(box->IconImage->Picture().Width(), 48);
    // Beside the icon, up where the logo was.
    EXPECT_EQ(box->Label1->Left(), withLogo->Label1->Left() + 10 + 48);
    EXPECT_EQ(box->Label1->Top(), withLogo->Label1->Top() - 107);
    EXPECT_EQ(box->MainURL->Top(), withLogo->MainURL->Top() - 107);
    box->Show();
    RedrawWindow(box->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveWindowScreenshot(box->Handle(), L"about-box-without-logo");
}

TEST(AboutBox, NameShrinksAPixelAtATimeUntilItEndsLeftOfOk) {
    // The name is 10 pixels wide per pixel of height from x = 20; OK begins at 265.
    auto edge = [](int height) { return 20 + 10 * height; };
    EXPECT_EQ(FitTextHeight(14, 265, edge), 14); // 160: fits
    EXPECT_EQ(FitTextHeight(30, 265, edge), 24); // 260 < 265
    EXPECT_EQ(FitTextHeight(30, 260, edge), 23); // an edge on the limit does not fit
    EXPECT_EQ(FitTextHeight(30, 5, edge), 1);    // never below 1 pixel

    auto box = NewBox();
    const int notice = box->MainURL->Top();
    const int height = -box->Label1->Font().Height();
    box->Label1->SetCaption(L"Orvix 1.0 Release Candidate for the Long Name Test");
    box->FitProgramName();
    const int after = -box->Label1->Font().Height();
    EXPECT_LT(after, height);
    EXPECT_LT(box->Label1->Left() + box->Label1->Width(), box->Button4->Left());
    EXPECT_EQ(box->MainURL->Top(), notice - (height - after));
}

// A name and notice that fit keep their fonts as the form scaled them: set again in whole
// points they came out a pixel or two taller than the design at 144 pixels per inch.
TEST(AboutBox, TextsThatFitKeepTheirScaledFonts) {
    for (int ppi : {96, 120, 144, 192}) {
        SCOPED_TRACE(ppi);
        TPretendResolution pretend(ppi);
        auto box = NewBox();
        const int name = box->Label1->Font().Height(), notice = box->MainURL->Font().Height();
        EXPECT_EQ(name, MulDiv(-19, ppi, 96));
        box->Show();
        EXPECT_EQ(box->Label1->Font().Height(), name);
        EXPECT_EQ(box->MainURL->Font().Height(), notice);
    }
}

// A notice that a translation makes longer than the box widens it at every resolution: the
// notice keeps its scaled size, ends a margin short of the right edge, OK keeps its margin
// there, and the banner fills the wider box in its own proportions, taller, the texts below it.
// Before, the banner was stretched sideways and the notice shrunk in whole points, which at
// 180 pixels per inch made 18 pixels of the 9 at 96.
TEST(AboutBox, ALongNoticeWidensTheBoxAndTheBannerKeepsItsProportions) {
    TPretendWorkArea wide({0, 0, 4000, 3000});
    for (int ppi : {96, 110, 120, 144, 168, 180, 192, 240}) {
        SCOPED_TRACE(ppi);
        TPretendResolution pretend(ppi);
        auto box = NewBox();
        box->MainURL->SetCaption(LongNotice);
        const int notice = box->MainURL->Font().Height();
        const int okMargin = box->ClientWidth() - (box->Button4->Left() + box->Button4->Width());
        const int bannerTop = box->Image1->Top();
        box->Show();
        EXPECT_GT(box->ClientWidth(), MulDiv(352, ppi, 96));
        EXPECT_EQ(box->MainURL->Font().Height(), notice);
        EXPECT_LE(box->MainURL->Left() + box->MainURL->Width() + MulDiv(16, ppi, 96),
                  box->ClientWidth());
        EXPECT_EQ(box->ClientWidth() - (box->Button4->Left() + box->Button4->Width()), okMargin);
        const RECT drawn = box->Image1->DestRect(), client = box->Image1->ClientRect();
        EXPECT_TRUE(EqualRect(&drawn, &client));
        // Its edges round apart from the box's by a pixel.
        EXPECT_NEAR(box->Image1->Width(), box->ClientWidth() - 2 * box->Image1->Left(), 1);
        // In the proportions of the picture shown: each scale's picture rounds its sides apart.
        const TPicture &logo = box->Image1->Picture();
        EXPECT_NEAR(box->Image1->Width() * double(logo.Height()) / logo.Width(),
                    box->Image1->Height(), 0.5);
        EXPECT_EQ(box->Image1->Top(), bannerTop);
        EXPECT_GT(box->Label1->Top(), box->Image1->Top() + box->Image1->Height());
    }
}

// On a screen too narrow for the box to widen, a notice shrinks to a height at 96 pixels per
// inch that is the same at every resolution, and shows at its scaled size on one line. Before,
// it shrank in whole points at each resolution: 9 pixels at 96 came out 18 at 180 (16.9 due).
TEST(AboutBox, ANoticeTooLongForTheScreenShrinksAlikeAtEveryResolution) {
    const std::wstring notice = LongNotice;
    // Notices of a few lengths shrink to several heights.
    for (size_t cut : {0, 2, 4}) {
        const std::wstring text = notice.substr(0, notice.size() - cut);
        SCOPED_TRACE(testing::PrintToString(text));
        int height96 = 0;
        for (int ppi : {96, 110, 120, 144, 168, 180, 192, 240}) {
            SCOPED_TRACE(ppi);
            TPretendResolution pretend(ppi);
            TPretendWorkArea narrow({0, 0, MulDiv(300, ppi, 96), MulDiv(600, ppi, 96)});
            auto box = NewBox();
            box->MainURL->SetCaption(text);
            const int designed = -box->MainURL->Font().Height();
            box->Show();
            EXPECT_EQ(box->ClientWidth(), MulDiv(352, ppi, 96));
            const int height = -box->MainURL->Font().Height();
            EXPECT_LT(height, designed);
            EXPECT_FALSE(box->MainURL->WordWrap());
            EXPECT_LT(box->MainURL->Left() + box->MainURL->Width(),
                      box->ClientWidth() - MulDiv(16, ppi, 96));
            if (ppi == 96) height96 = height;
            // Within a pixel of the 96-DPI size scaled, as the scale check compares fonts.
            EXPECT_LE(std::abs(height * 96 - height96 * ppi), 96) << height << " at " << ppi;
        }
    }
}

TEST(AboutBox, SecondRequestBringsTheOpenBoxForward) {
    TForm other(nullptr);
    other.FinishLoad();
    TTimer timer(nullptr);
    timer.SetInterval(30);
    TAboutForm *first = nullptr;
    int boxes = -1;
    bool boxAbove = false;
    timer.OnTimer = [&](TObject *) {
        timer.SetEnabled(false);
        first = OpenAboutBox();
        other.Show(); // made after the box opened: above it, and not disabled
        SetWindowPos(other.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ShowAboutBox(nullptr);
        boxes = 0;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (dynamic_cast<TAboutForm *>(Screen->Forms(i))) ++boxes;
        for (HWND wnd = first->Handle(); wnd; wnd = GetWindow(wnd, GW_HWNDNEXT))
            if (wnd == other.Handle()) boxAbove = true;
        first->SetModalResult(mrOk);
    };
    ShowAboutBox(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(boxAbove);
    EXPECT_EQ(OpenAboutBox(), nullptr);
}

TEST(AboutBox, LicenseOpensTheFileBesideTheProgramUnderTheHourglass) {
    TTempDir dir;
    EXPECT_EQ(LicenseFileName(dir.Path()), dir.File(L"license.txt")); // neither: the .txt name
    WriteFileBytes(dir.File(L"license.txt"), "text");
    EXPECT_EQ(LicenseFileName(dir.Path()), dir.File(L"license.txt"));
    WriteFileBytes(dir.File(L"license.rtf"), "{\\rtf1 text}");
    EXPECT_EQ(LicenseFileName(dir.Path()), dir.File(L"license.rtf"));

    std::vector<std::wstring> opened;
    TCursor cursorDuringCall = crDefault;
    TShellOpener saved = SetAboutShellOpener([&](const std::wstring &file) {
        opened.push_back(file);
        cursorDuringCall = Screen->Cursor();
        return true;
    });
    auto box = NewBox();
    box->Button2->Click();
    SetAboutShellOpener(saved);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], GetExeFolder() + L"\\license.txt");
    EXPECT_EQ(cursorDuringCall, crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crDefault);

    // The build puts the project's own licence beside the program.
    const std::string licence = ReadFileBytes(BuildPath("app/license.txt"));
    EXPECT_NE(licence.find("Pelmora Software. All rights reserved."), std::string::npos);
}

TEST(AboutBox, LinksOpenOnlyWebAndMailAddresses) {
    struct Case {
        const wchar_t *site;
        const wchar_t *link;
    } cases[] = {
        {L"https://example.com", L"https://example.com"},
        {L"http://example.com/orvix", L"http://example.com/orvix"},
        {L"mailto:info@example.com", L"mailto:info@example.com"},
        {L"", L""},
        {L"file:///C:/Windows/notepad.exe", L""},
        {L"C:\\Windows\\notepad.exe", L""},
        {L"\\\\server\\share\\setup.exe", L""},
        {L"javascript:alert(1)", L""},
        {L"http://example.com/\" --x", L""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MakerSiteLink(c.site), c.link) << c.site;
        TSiteScope site(c.site);
        auto box = NewBox();
        for (TURLLabel *label : {box->MainURL, box->URLLabel1}) {
            EXPECT_EQ(label->URL(), c.link) << c.site;
            EXPECT_EQ(label->Hint().empty(), *c.link == 0) << c.site;
            EXPECT_EQ(label->ShowHover(), *c.link != 0) << c.site;
        }
        EXPECT_EQ(box->URLLabel1->Visible(), *c.link != 0) << c.site;
    }
    // The link menu copies the address of the label it was opened on.
    TSiteScope site(L"https://example.com/orvix");
    auto box = NewBox();
    box->PopupMenu1->SetPopupComponent(box->URLLabel1);
    ASSERT_EQ(box->PopupMenu1->Items()->Count(), 2);
    EXPECT_TRUE(box->PopupMenu1->Items()->Items(0)->Default());
    box->PopupMenu1->Items()->Items(1)->Click();
    EXPECT_EQ(Clipboard().AsText(), L"https://example.com/orvix");
}
