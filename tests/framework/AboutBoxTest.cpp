// The about box: its texts from the version resource, the icon instead of a missing logo, the
// program name fitted left of OK, one box at a time, the shipped licence, and links that open
// only web and mail addresses.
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
#include "support/Screenshot.h"
#include "support/SiteScope.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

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

TEST(AboutBox, NameShrinksAPointAtATimeUntilItEndsLeftOfOk) {
    // The name is 10 pixels wide per point from x = 20; OK begins at 265.
    auto edge = [](int points) { return 20 + 10 * points; };
    EXPECT_EQ(FitNamePoints(14, 265, edge), 14); // 160: fits
    EXPECT_EQ(FitNamePoints(30, 265, edge), 24); // 260 < 265
    EXPECT_EQ(FitNamePoints(30, 260, edge), 23); // an edge on the limit does not fit
    EXPECT_EQ(FitNamePoints(30, 5, edge), 1);    // never below 1 point

    auto box = NewBox();
    const int notice = box->MainURL->Top();
    const int points = box->Label1->Font().Size(box->PixelsPerInch());
    box->Label1->SetCaption(L"Orvix 1.0 Release Candidate for the Long Name Test");
    box->FitProgramName();
    const int after = box->Label1->Font().Size(box->PixelsPerInch());
    EXPECT_LT(after, points);
    EXPECT_LT(box->Label1->Left() + box->Label1->Width(), box->Button4->Left());
    EXPECT_EQ(box->MainURL->Top(), notice - (points - after));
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
