// The options page "Language": the language files beside the program are listed at each
// showing, and accepting a new choice switches the open windows to it.
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "classlib/Lists.h"
#include "classlib/StdCtrls.h"
#include "controls/WebLinks.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "framework/LangOptionsPage.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogForm.h"
#include "OptionsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The dialog test sets Choice and Accept before Execute, and AnswerLanguagePage reads them from
// inside the timer callback. Globals are used because the modal loop gives no other path to pass
// them.
std::wstring Choice;
bool Accept;

// Chooses a language on the page of the shown options dialog and leaves it with OK or Cancel;
// false while no dialog is up.
bool AnswerLanguagePage() {
    // Looks through every form for a visible options dialog. The repeating timer keeps calling
    // this until one is up, so false only means the dialog has not appeared yet.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *form = dynamic_cast<TOptionsDlgNew3 *>(Screen->Forms(i));
            form && form->Visible()) {
            // The static_cast takes the active frame to be the language page; the dialog in the
            // test that uses this has that page alone.
            auto *page = static_cast<TLangOptionsPageFrame *>(form->ActiveFrame());
            TStrings &items = page->ComboBox1->Items();
            for (int item = 0; item < items.Count(); ++item)
                if (items.Get(item) == Choice) page->ComboBox1->SetItemIndex(item);
            // The click is posted rather than sent, so it is handled by the dialog's own modal
            // loop after this timer callback returns.
            PostMessageW((Accept ? form->btnOk : form->btnCancel)->Handle(), BM_CLICK, 0, 0);
            return true;
        }
    return false;
}

// Returns -1 for a name that is not listed, so the tests check absence with a result below 0 and
// presence with a result of 0 or more.
int IndexOf(TStrings &items, const std::wstring &name) {
    for (int i = 0; i < items.Count(); ++i)
        if (items.Get(i) == name) return i;
    return -1;
}

struct LangOptionsPage : testing::Test {
    // The window is named "LangHost" and the label "Greeting" so the test file's "[LangHost]
    // Greeting.Caption" entry reaches this label when the language switches.
    LangOptionsPage() {
        Window->SetName(L"LangHost");
        auto *localizer = new TNewLocalizer(Window.get());
        localizer->SetName(L"NewLocalizer1");
        Greeting = new TLabel(Window.get(),
                              {.Parent = Window.get(), .Caption = L"Hello", .Name = L"Greeting"});
        Page = new TLangOptionsPageFrame(Window.get());
        Page->SetName(L"LangOptionsPageFrame");
        Page->SetParent(Window.get());
        Page->FinishLoad();
        Window->FinishLoad();
        // Each language switch calls Switched, which counts in Switches. The destructor removes
        // the listener so it never outlives the fixture it points into.
        AddLanguageChangeListener(Switched);
    }
    ~LangOptionsPage() override { RemoveLanguageChangeListener(Switched); }
    // Same order as a showing in the dialog: LoadOptions first, then PageShown.
    void Show() {
        Page->LoadOptions();
        Page->PageShown();
    }

    TTestSettings Settings;
    TTestLanguageFile Russian{L"Russian", "[LangHost]\nGreeting.Caption=Привет\n"};
    TGlobalLocalizer Global{nullptr};
    // Declared after Settings, Russian and Global, so the window and its localizer are destroyed
    // before the language file and the global localizer.
    std::unique_ptr<TForm> Window = std::make_unique<TForm>(nullptr);
    TLabel *Greeting;
    TLangOptionsPageFrame *Page;
    int Switches = 0;
    void LanguageSwitched(TObject *) { ++Switches; }
    const TNotifyEvent Switched{this, &LangOptionsPage::LanguageSwitched};
};

TEST_F(LangOptionsPage, AcceptingAnotherLanguageTranslatesTheOpenWindows) {
    Show();
    TStrings &items = Page->ComboBox1->Items();
    const int russian = IndexOf(items, Russian.Name());
    ASSERT_GE(russian, 0);
    EXPECT_EQ(Page->ComboBox1->ItemIndex(), Global.GetLanguageIndex());

    // The selection still matches the active language, which Show made it, so saving must not
    // switch anything.
    Page->SaveOptions();
    EXPECT_EQ(Switches, 0) << "the same language is not loaded again";

    Page->ComboBox1->SetItemIndex(russian);
    Page->SaveOptions();
    EXPECT_EQ(Switches, 1);
    EXPECT_EQ(Global.ActiveLanguage(), Russian.Name());
    EXPECT_EQ(Greeting->Caption(), L"Привет");
    EXPECT_EQ(Screen->Cursor(), crDefault) << "the hourglass is gone again";
}

TEST_F(LangOptionsPage, AFileAddedMeanwhileIsListedAtTheNextShowing) {
    Show();
    std::unique_ptr<TTestLanguageFile> added =
        std::make_unique<TTestLanguageFile>(L"Added", "[LangHost]\n");
    // PageShown without a new LoadOptions belongs to the same showing, so the folder is not read
    // again.
    Page->PageShown();
    EXPECT_LT(IndexOf(Page->ComboBox1->Items(), added->Name()), 0) << "read once per showing";
    Show();
    EXPECT_GE(IndexOf(Page->ComboBox1->Items(), added->Name()), 0);

    // a page never shown switches nothing
    Page->LoadOptions();
    // After LoadOptions alone, with no PageShown, the page counts as not shown, so the following
    // SaveOptions has to leave the language alone.
    Page->ComboBox1->SetItemIndex(IndexOf(Page->ComboBox1->Items(), Russian.Name()));
    Page->SaveOptions();
    EXPECT_EQ(Switches, 0);
}

TEST_F(LangOptionsPage, TheDialogTranslatesTheOpenWindowsOnOkOnly) {
    TOptionsDialog2 dialog(nullptr);
    dialog.SetName(L"AppOptionsDialog");
    dialog.Pages().Add(L"Language", L"TLangOptionsPageFrame", L"lang");
    auto run = [&](bool accept) {
        Choice = Russian.Name();
        Accept = accept;
        THiddenWindow timers(nullptr);
        UINT_PTR answer = 0;
        // answer is captured by reference so the callback can stop the same timer whose id
        // StartRepeatingTimer returns. It is assigned before the first 50 ms tick can run.
        answer = timers.StartRepeatingTimer(50, [&] {
            if (AnswerLanguagePage()) timers.StopTimer(answer);
        });
        // Execute runs the modal loop, and the timer's ticks are handled inside it.
        return dialog.Execute();
    };
    // Cancel makes Execute return false and leaves both Switches and the caption as they were.
    EXPECT_FALSE(run(false));
    EXPECT_EQ(Switches, 0);
    EXPECT_EQ(Greeting->Caption(), L"Hello");
    EXPECT_TRUE(run(true));
    EXPECT_EQ(Switches, 1);
    EXPECT_EQ(Greeting->Caption(), L"Привет");
}

// The program's folder may hold no file of the built-in texts, and the file of the language in
// use may go while it runs: both are still listed, and the one in use is selected.
TEST_F(LangOptionsPage, TheLanguageInUseIsListedAndSelectedWithoutAFileOfIt) {
    // Precondition: the built-in language has no file, so "English" can only appear as the
    // built-in entry.
    ASSERT_FALSE(FileExists(GetLanguageFileName(DefaultLanguage)));
    Show();
    TStrings &items = Page->ComboBox1->Items();
    const int english = IndexOf(items, L"English");
    ASSERT_GE(english, 0) << "the built-in texts";
    EXPECT_EQ(Page->ComboBox1->ItemIndex(), english);

    auto german =
        std::make_unique<TTestLanguageFile>(L"Deutsch", "[LangHost]\nGreeting.Caption=Hallo\n");
    const std::wstring name = german->Name();
    Show();
    Page->ComboBox1->SetItemIndex(IndexOf(items, name));
    Page->SaveOptions();
    ASSERT_EQ(Global.ActiveLanguage(), name);
    // Deletes the file of the language now active; the next showing must still list that language
    // and select it.
    german.reset();
    Show();
    EXPECT_EQ(Page->ComboBox1->ItemIndex(), IndexOf(items, name)) << "its file went meanwhile";

    Page->ComboBox1->SetItemIndex(IndexOf(items, L"English"));
    Page->SaveOptions();
    EXPECT_EQ(Global.ActiveLanguage(), DefaultLanguage) << "chosen without a file";
    Show();
    // A language that is neither active nor backed by a file drops out of the list at the next
    // showing.
    EXPECT_LT(IndexOf(items, name), 0) << "no longer in use, without a file";
    EXPECT_EQ(Page->ComboBox1->ItemIndex(), IndexOf(items, L"English"));
}

TEST_F(LangOptionsPage, FurtherLanguagesAreOfferedOnlyWithAWebSite) {
    // With an empty product web site, Button1 stays disabled.
    EXPECT_EQ(ProductWebSite(), L"");
    EXPECT_FALSE(Page->Button1->Enabled()) << "the product has no web site";
}

} // namespace
