// Translating forms from language files: the filter passes, keys of owned components and
// frames, the program's language switch with its locale information and its listeners.
#include "classlib/Application.h"
#include "classlib/FormatSettings.h"
#include "controls/AppIniFormPos.h"
#include "controls/CheckBoxEx.h"
#include "controls/GroupBoxEx.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Turns the entries into a filter list and returns the property names BuildLocalizerPropertyList
// keeps for the named component.
std::vector<std::wstring> Passes(std::initializer_list<const wchar_t *> entries,
                                 const std::wstring &component) {
    TStringList filter;
    for (const wchar_t *e : entries)
        filter.Add(e);
    return BuildLocalizerPropertyList(filter, component);
}

TEST(LocalizerFilter, FourPassesOverTheEntries) {
    using V = std::vector<std::wstring>;
    // only btnOK's caption
    EXPECT_EQ(Passes({L"+Caption", L"-Caption", L"+btnOK.Caption"}, L"btnOK"), V{L"Caption"});
    // btnNo has no entry of its own, so "+Caption" and then "-Caption" leave nothing.
    EXPECT_EQ(Passes({L"+Caption", L"-Caption", L"+btnOK.Caption"}, L"btnNo"), V{});
    // every caption but btnOK's; names compare without case
    EXPECT_EQ(Passes({L"+Caption", L"-btnOK.Caption"}, L"BTNOK"), V{});
    EXPECT_EQ(Passes({L"+Caption", L"-btnOK.Caption"}, L"lblInfo"), V{L"Caption"});
    // a component's own plus entry is not added twice; entries without a sign are ignored
    EXPECT_EQ(Passes({L"+Caption", L"+cbUnits.Caption", L"Hint", L"+cbUnits.Items"}, L"cbUnits"),
              (V{L"Caption", L"Items"}));
    // a collection path keeps its dots after the component name
    EXPECT_EQ(Passes({L"+AppOptionsDialog.Pages.Title"}, L"AppOptionsDialog"), V{L"Pages.Title"});
    // the global minus removes one occurrence only
    EXPECT_EQ(Passes({L"+Text", L"+Text", L"-Text"}, L"x"), V{L"Text"});
}

// LocaleInfoInteger(text, default, min, max) accepts surrounding blanks. It returns the default 1
// for an empty value, a non-number, trailing junk, or a value outside 0..255 such as 300 or -1.
TEST(LocaleInfoInteger, BadValuesKeepTheDefault) {
    struct {
        const wchar_t *Value;
        int Expected;
    } cases[] = {{L"204", 204}, {L" 7 ", 7}, {L"", 1},  {L"abc", 1},
                 {L"12x", 1},   {L"300", 1}, {L"-1", 1}};
    for (auto &c : cases)
        EXPECT_EQ(LocaleInfoInteger(c.Value, 1, 0, 255), c.Expected) << c.Value;
}

// A visit that frees a later localizer and makes a new one (a window closed and another opened)
// neither reaches the freed one nor the new one.
TEST(ForEachLocalizer, VisitsTheLiveOnesInOrderOfCreation) {
    TComponent owner(nullptr);
    auto *first = new TNewLocalizer(&owner);
    auto *freed = new TNewLocalizer(&owner);
    auto *last = new TNewLocalizer(&owner);
    TNewLocalizer *made = nullptr;
    // The address is kept as an integer so the check below never reads through the freed pointer.
    const auto freedAt = reinterpret_cast<uintptr_t>(freed);
    std::vector<uintptr_t> visited;
    ForEachLocalizer([&](TNewLocalizer &localizer) {
        const auto at = reinterpret_cast<uintptr_t>(&localizer);
        // Only this test's localizers are recorded; the live list may hold others.
        if (&localizer == first || at == freedAt || &localizer == last || &localizer == made)
            visited.push_back(at);
        if (&localizer == first) {
            made = new TNewLocalizer(&owner); // before the free: it cannot take its address
            delete freed;
        }
    });
    // Only first and last are visited: the freed one is skipped and the one made during the visit
    // is not reached.
    EXPECT_EQ(visited, (std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(first),
                                               reinterpret_cast<uintptr_t>(last)}));
}

// Stand-ins for an action and a control linked to one.
class TFakeAction : public TComponent {
    DECLARE_CLASS_INFO
public:
    using TComponent::TComponent;
    // The text the button's caption comes from in the tests below.
    std::wstring Caption = L"From action";
};

// Registers Caption as a string property on top of TComponent's class info.
const TClassInfo &TFakeAction::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TFakeAction>(L"TFakeAction", TComponent::StaticClassInfo())
            .String(L"Caption", &TFakeAction::Caption, &TFakeAction::Caption)
            .Build();
    return info;
}

class TActionButton : public TButton {
    DECLARE_CLASS_INFO
public:
    using TButton::TButton;
    // Owned by the form, set in TLocForm's constructor.
    TFakeAction *Action = nullptr;
};

// Publishes Action as an object property. The tests expect btnSync's caption to be left to its
// action rather than translated or saved.
const TClassInfo &TActionButton::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TActionButton>(L"TActionButton", TButton::StaticClassInfo())
            .Object(L"Action", &TActionButton::Action, &TActionButton::Action)
            .Build();
    return info;
}

class TInfoFrame : public TFrame {
public:
    explicit TInfoFrame(TComponent *owner) : TFrame(owner) {
        // The label is named Label1 in every frame, so its keys carry the frame's name, as in
        // "Frame1.Label1.Caption".
        Label = new TLabel(this);
        Label->SetName(L"Label1");
        Label->SetParent(this);
        Label->SetCaption(L"Frame text");
        SetBounds(10, 150, 200, 30);
    }
    TLabel *Label;
};

// Builds one of each kind of target: the form caption, a plain button, an action button, a check
// box, a group box with a label inside it, and a frame.
class TLocForm : public TForm {
public:
    explicit TLocForm(TComponent *owner) : TForm(owner) {
        SetName(L"LocForm");
        SetCaption(L"Window");
        SetClientWidth(320);
        SetClientHeight(220);
        Localizer = new TNewLocalizer(this);
        Localizer->SetName(L"Localizer");
        // "LocDesign" is the section the language files below use for this form.
        Localizer->SetDesignOwnerName(L"LocDesign");
        Ok = add<TButton>(L"btnOK", L"OK", 10, 10);
        Sync = add<TActionButton>(L"btnSync", L"Sync", 100, 10);
        Sync->Action = new TFakeAction(this);
        Option = add<TCheckBoxEx>(L"cbOption", L"Option", 10, 50);
        Group = add<TGroupBoxEx>(L"grpTime", L"Time", 10, 80);
        // Sized explicitly so the layout test has fixed design bounds to return to.
        Group->SetBounds(10, 80, 200, 60);
        Inner = new TLabel(this);
        Inner->SetName(L"lblInner");
        Inner->SetParent(Group);
        Inner->SetBounds(10, 20, 100, 15);
        Inner->SetCaption(L"Inner"); // sized to its text, as after every change of it
        Frame = new TInfoFrame(this);
        Frame->SetName(L"Frame1");
        Frame->SetParent(this);
    }
    // Creates a control owned and parented by the form, with its name, caption and position.
    template <class T> T *add(const wchar_t *name, const wchar_t *caption, int x, int y) {
        T *c = new T(this);
        c->SetName(name);
        c->SetParent(this);
        c->SetCaption(caption);
        c->SetLeft(x);
        c->SetTop(y);
        return c;
    }
    TNewLocalizer *Localizer;
    TButton *Ok;
    TActionButton *Sync;
    TCheckBoxEx *Option;
    TGroupBoxEx *Group;
    TLabel *Inner;
    TInfoFrame *Frame;
};

// The file has a key for Frame2, a frame that only exists when added at run time, and a [Locale
// info] font charset of 0.
const char GermanTexts[] = "[LocDesign]\r\n"
                           "Caption=Fenster\r\n"
                           "btnOK.Caption=Gut\r\n"
                           "btnOK.Hint=Hinweis\r\n"
                           "btnSync.Caption=Abgleich\r\n"
                           "cbOption.Caption=\"Eine viel laengere Option\"\r\n"
                           "grpTime.Caption=\" Systemzeit \"\r\n"
                           "lblInner.Caption=Innen\r\n"
                           "Frame1.Label1.Caption=Rahmen\r\n"
                           "Frame2.Label1.Caption=Nicht hier\r\n"
                           "[Locale info]\r\n"
                           "Font charset=0\r\n";
// The file has no btnOK.Hint and no [Locale info] section.
const char EnglishTexts[] = "[LocDesign]\r\n"
                            "Caption=Window\r\n"
                            "btnOK.Caption=OK\r\n"
                            "cbOption.Caption=Option\r\n"
                            "grpTime.Caption=Time\r\n"
                            "lblInner.Caption=Inner\r\n"
                            "Frame1.Label1.Caption=\"Frame text\"\r\n";

// Texts that need more room than the window gives them.
const char LongTexts[] =
    "[LocDesign]\r\n"
    "btnOK.Caption=\"A caption far longer than its button\"\r\n"
    "cbOption.Caption=\"An option whose caption needs far more room than the window has\"\r\n"
    "grpTime.Caption=\" The time of the clock as the program keeps it \"\r\n"
    "lblInner.Caption=\"An inner text a little longer\"\r\n";

// The form's size and every control's bounds, in the order of the tree.
std::vector<std::array<int, 4>> Layout(TWinControl &control, bool top = true) {
    std::vector<std::array<int, 4>> bounds{
        {top ? 0 : control.Left(), top ? 0 : control.Top(), control.Width(), control.Height()}};
    for (int i = 0; i < control.ControlCount(); ++i)
        for (auto b : Layout(*control.Controls(i), false))
            bounds.push_back(b);
    return bounds;
}

struct TLocalizerFixture : testing::Test {
    // The global localizer is owned by Module, which lives as long as the fixture.
    TLocalizerFixture() : Global(new TGlobalLocalizer(&Module)) { Module.SetName(L"Module"); }
    std::unique_ptr<TLocForm> NewForm() {
        auto form = std::make_unique<TLocForm>(nullptr);
        // Completes the load, at which point a form already meets the current program language, as
        // the second test shows.
        form->FinishLoad();
        return form;
    }
    TTestSettingsKey Settings{L"Windows"};
    TComponent Module{nullptr};
    TGlobalLocalizer *Global;
};

using LocalizerForm = TLocalizerFixture;

TEST_F(LocalizerForm, TranslatesNamedControlsAndSwitchesBack) {
    TTestLanguage german(L"LocDe", GermanTexts), english(L"LocEn", EnglishTexts);
    auto form = NewForm();
    int optionWidth = form->Option->Width();
    // Showing the form creates its window, so the native text can be checked further down.
    form->Show();
    Global->SetActiveLanguage(german.Name());
    EXPECT_EQ(Global->ActiveLanguage(), german.Name());
    EXPECT_EQ(form->Caption(), L"Fenster");
    EXPECT_EQ(form->Ok->Caption(), L"Gut");
    EXPECT_EQ(form->Ok->Hint(), L"Hinweis");
    EXPECT_EQ(form->Sync->Caption(), L"Sync"); // the action supplies this text
    EXPECT_EQ(form->Option->Caption(), L"Eine viel laengere Option");
    EXPECT_GT(form->Option->Width(), optionWidth); // the check box follows its caption
    EXPECT_EQ(form->Group->Caption(), L" Systemzeit ");
    EXPECT_EQ(form->Inner->Caption(), L"Innen");
    EXPECT_EQ(form->Frame->Label->Caption(), L"Rahmen");
    // Charset 0 comes from [Locale info] in the German file.
    EXPECT_EQ(form->Ok->Font().Charset(), 0);
    wchar_t text[64];
    // Checks the native window text, not only the stored caption.
    GetWindowTextW(form->Ok->Handle(), text, 64);
    EXPECT_STREQ(text, L"Gut");
    HoldForScreenshot();

    Global->SetActiveLanguage(english.Name());
    EXPECT_EQ(form->Caption(), L"Window");
    EXPECT_EQ(form->Ok->Caption(), L"OK");
    // English has no hint for btnOK, so the German one stays.
    EXPECT_EQ(form->Ok->Hint(), L"Hinweis"); // no text in that file: kept
    EXPECT_EQ(form->Frame->Label->Caption(), L"Frame text");
    // English has no charset, and the tests expect 1 in that case.
    EXPECT_EQ(form->Ok->Font().Charset(), 1);
    // The switch stores the language under Options/Last language.
    EXPECT_EQ(AppIni->ReadString(L"Options", L"Last language", L""), english.Name());
}

TEST_F(LocalizerForm, NewWindowsComeUpInTheProgramLanguageAndRunTimeFramesAreLeftAlone) {
    TTestLanguage german(L"LocDe", GermanTexts);
    // The language is set before the form exists.
    Global->SetActiveLanguage(german.Name());
    auto form = NewForm();
    EXPECT_EQ(form->Ok->Caption(), L"Gut");
    EXPECT_EQ(form->Localizer->ActiveLanguage(), german.Name());
    // the section is the one given while the form was built
    form->Localizer->SetDesignOwnerName(L"Other");
    // The name is fixed once the form has loaded; later changes are ignored.
    EXPECT_EQ(form->Localizer->DesignOwnerName(), L"LocDesign");

    auto *late = new TInfoFrame(form.get());
    late->SetName(L"Frame2");
    late->SetParent(form.get());
    late->FinishLoad();
    form->Localizer->Localize();
    // Frame2 was added at run time, so its key in the German file is not applied.
    EXPECT_EQ(late->Label->Caption(), L"Frame text");
}

TEST_F(LocalizerForm, FilterLimitsWhatIsTranslated) {
    TTestLanguage german(L"LocDe", GermanTexts);
    auto form = NewForm();
    // Clearing drops the default entries, "+Hint" among them.
    form->Localizer->Filter().Clear();
    for (const wchar_t *e : {L"+Caption", L"-Caption", L"+btnOK.Caption"})
        form->Localizer->Filter().Add(e);
    Global->SetActiveLanguage(german.Name());
    EXPECT_EQ(form->Ok->Caption(), L"Gut");
    // "-Caption" takes the global caption entry away, so only btnOK's own entry translates.
    EXPECT_EQ(form->Caption(), L"Window");
    EXPECT_EQ(form->Inner->Caption(), L"Inner");
    EXPECT_EQ(form->Ok->Hint(), L""); // "+Hint" is no longer in the filter
}

TEST_F(LocalizerForm, BadLocaleInfoFallsBackPerKeyAndTheSwitchCompletes) {
    // Each [Locale info] key is checked on its own. Bad ones (the charset "abc", bidi mode 9,
    // decimals "x", and only two month names) keep their fallbacks, while the valid decimal
    // separator is still applied.
    TTestLanguage broken(L"LocBad", "[LocDesign]\r\n"
                                    "btnOK.Caption=Bien\r\n"
                                    "[Locale info]\r\n"
                                    "Font charset=abc\r\n"
                                    "Bidirectional mode=9\r\n"
                                    "Use additional locale info=1\r\n"
                                    "Decimal separator=,\r\n"
                                    "Currency decimals=x\r\n"
                                    "Short month names=Jan,Feb\r\n");
    TTestLanguage plain(L"LocPlain", "[LocDesign]\r\nbtnOK.Caption=Plain\r\n");
    auto form = NewForm();
    int heard = 0;
    struct TListener {
        int *Count;
        void Changed(TObject *) { ++*Count; }
    } listener{&heard};
    // Counts notifications so the test can tell which switches really happened.
    AddLanguageChangeListener(TNotifyEvent(&listener, &TListener::Changed));
    wchar_t systemSeparator = GetLocaleFormatSettings().DecimalSeparator;
    std::wstring systemMonth = GetLocaleFormatSettings().ShortMonthNames[0];
    int systemDecimals = GetLocaleFormatSettings().CurrencyDecimals;

    Global->SetActiveLanguage(broken.Name());
    EXPECT_EQ(form->Ok->Caption(), L"Bien");
    EXPECT_EQ(form->Ok->Font().Charset(), 1);
    EXPECT_EQ(form->Ok->BiDiMode(), bdLeftToRight);
    EXPECT_EQ(Global->FontCharset(), 1);
    // The "," separator applies because "Use additional locale info=1".
    EXPECT_EQ(FloatToStr(1.5), L"1,5");
    EXPECT_EQ(FormatSettings().CurrencyDecimals, systemDecimals);
    EXPECT_EQ(FormatSettings().ShortMonthNames[0], systemMonth); // too few names: kept
    EXPECT_EQ(AppIni->ReadString(L"Options", L"Last language", L""), broken.Name());
    EXPECT_EQ(heard, 1);

    Global->SetActiveLanguage(plain.Name());
    // A language without extra locale info brings the system's separator back.
    EXPECT_EQ(FormatSettings().DecimalSeparator, systemSeparator);
    EXPECT_EQ(heard, 2);
    // the current language again: nothing happens
    Global->SetActiveLanguage(plain.Name());
    EXPECT_EQ(heard, 2);
    // a language without a file: nothing happens
    Global->SetActiveLanguage(L"NoSuchLanguage");
    EXPECT_EQ(Global->ActiveLanguage(), plain.Name());
    EXPECT_EQ(heard, 2);
    RemoveLanguageChangeListener(TNotifyEvent(&listener, &TListener::Changed));
}

TEST_F(LocalizerForm, ListenerRemovingItselfDoesNotSkipTheNext) {
    TTestLanguage one(L"LocOne", "[x]\r\n"), two(L"LocTwo", "[x]\r\n");
    struct TListener {
        int Calls = 0;
        bool RemoveSelf = false;
        void Changed(TObject *sender) {
            EXPECT_TRUE(dynamic_cast<TGlobalLocalizer *>(sender));
            ++Calls;
            // Removes itself in the middle of the notification; the next listener must still be
            // called.
            if (RemoveSelf) RemoveLanguageChangeListener(TNotifyEvent(this, &TListener::Changed));
        }
    } leaving, staying;
    leaving.RemoveSelf = true;
    AddLanguageChangeListener(TNotifyEvent(&leaving, &TListener::Changed));
    AddLanguageChangeListener(TNotifyEvent(&staying, &TListener::Changed));
    // A duplicate add is ignored, so staying is called once per switch.
    AddLanguageChangeListener(TNotifyEvent(&staying, &TListener::Changed)); // once only
    Global->SetActiveLanguage(one.Name());
    Global->SetActiveLanguage(two.Name());
    // leaving heard only the first switch; staying heard both.
    EXPECT_EQ(leaving.Calls, 1);
    EXPECT_EQ(staying.Calls, 2);
    RemoveLanguageChangeListener(TNotifyEvent(&staying, &TListener::Changed));
}

TEST_F(LocalizerForm, LanguageListAndIndex) {
    TTestLanguage one(L"LocListA", "[x]\r\n");
    // Rescans the folder so the file made just above is listed.
    Global->RefreshLanguages();
    TStringList names;
    Global->GetLanguages(names);
    int index = names.IndexOf(one.Name());
    ASSERT_GE(index, 0);
    // Before any switch the index is the one listed as English.
    EXPECT_EQ(Global->GetLanguageIndex(), names.IndexOf(L"English")) << "the built-in texts";
    Global->SetLanguageIndex(index);
    EXPECT_EQ(Global->ActiveLanguage(), one.Name());
    EXPECT_EQ(Global->GetLanguageIndex(), index);
    // One past the last index is ignored, and the language stays.
    Global->SetLanguageIndex(names.Count()); // out of range: ignored
    EXPECT_EQ(Global->ActiveLanguage(), one.Name());
    // texts shown by code follow the program's language
    EXPECT_EQ(GetProgramLanguage(), one.Name());
}

TEST_F(LocalizerForm, FailingLocalizeHandlerReachesTheCallerAndTheSwitchCompletes) {
    TTestLanguage german(L"LocDe", GermanTexts);
    auto form = NewForm();
    // The handler throws on every localization.
    form->Localizer->OnLocalize = [](TObject *) { throw Exception(L"handler failed"); };
    EXPECT_THROW(form->Localizer->Localize(), Exception);
    // Even with the throwing handler in place, the switch returns normally, records the language
    // and translates the form.
    Global->SetActiveLanguage(german.Name());
    EXPECT_EQ(Global->ActiveLanguage(), german.Name());
    EXPECT_EQ(form->Ok->Caption(), L"Gut");
}

// The layout rules only grow: a window that grew for a long language comes back to the sizes
// of the shorter one when that returns, every control's and its own, and stores that size; a
// width the user gave it stays.
TEST_F(LocalizerForm, EachLanguageIsLaidOutFromTheDesign) {
    TTestLanguage english(L"LocEn", EnglishTexts), longer(L"LocLong", LongTexts);
    Global->SetActiveLanguage(english.Name());
    // Runs once as designed and once after the user widens the window by 40 pixels.
    for (const int userWidening : {0, 40}) {
        SCOPED_TRACE(userWidening);
        auto form = std::make_unique<TLocForm>(nullptr);
        // TAppIniFormPos stores the window size under "View state" when the form goes.
        auto *position = new TAppIniFormPos(form.get());
        position->SetName(L"Position");
        form->FinishLoad();
        form->Show();
        form->SetClientWidth(form->ClientWidth() + userWidening);
        const auto inEnglish = Layout(*form);
        Global->SetActiveLanguage(longer.Name());
        // The long texts must widen the window beyond its English width.
        EXPECT_GT(form->Width(), inEnglish[0][2]) << "the long texts widen the window";
        Global->SetActiveLanguage(english.Name());
        // Returning to English must give back every bound, including the user's extra width.
        EXPECT_EQ(Layout(*form), inEnglish);
        // Destroying the form stores its size; the stored size must be the English one.
        form.reset();
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"LocForm.Width", 0), inEnglish[0][2]);
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"LocForm.Height", 0), inEnglish[0][3]);
    }
}

TEST_F(LocalizerForm, LastLanguageIsRestoredWhenTheGlobalLocalizerIsLoaded) {
    TTestLanguage one(L"LocLast", "[LocDesign]\r\nbtnOK.Caption=Restored\r\n");
    // Stored before the localizer is loaded.
    AppIni->WriteString(L"Options", L"Last language", one.Name());
    TComponent module(nullptr);
    auto *restored = new TGlobalLocalizer(&module);
    // Ending the module's load is what makes the new localizer restore the stored language.
    module.BeginLoading();
    module.EndLoading();
    EXPECT_EQ(restored->ActiveLanguage(), one.Name());
}

TEST_F(LocalizerForm, TemplateHoldsTheCurrentTextsUnderTheSameKeys) {
    TTestLanguage target(L"LocSave", "[LocDesign]\r\nObsolete=gone\r\n");
    auto form = NewForm();
    form->Localizer->SetActiveLanguage(target.Name());
    // Has a section, so it is written under [TimeSync].
    form->Localizer->Constants().Add(L"TimeSync.CantAdjustTime=Can't adjust time.");
    // Has no section dot; the last case expects nothing written for it.
    form->Localizer->Constants().Add(L"NoSection=ignored");
    // The form is untranslated, so the saved template holds its current English texts under the
    // same keys.
    form->Localizer->SaveTemplate();
    // Reads the saved file back through TLanguageFile to check what SaveTemplate wrote.
    TLanguageFile file;
    file.SetLanguage(target.Name());
    struct {
        const wchar_t *Section, *Key, *Expected;
    } cases[] = {{L"LocDesign", L"Caption", L"Window"},
                 {L"LocDesign", L"btnOK.Caption", L"OK"},
                 {L"LocDesign", L"Frame1.Label1.Caption", L"Frame text"},
                 {L"LocDesign", L"lblInner.Caption", L"Inner"},
                 {L"LocDesign", L"btnSync.Caption", L"?"}, // from the action: not written
                 {L"LocDesign", L"btnOK.Hint", L"?"},      // empty: not written
                 {L"LocDesign", L"Obsolete", L"?"},        // the section was erased first
                 {L"TimeSync", L"CantAdjustTime", L"Can't adjust time."},
                 {L"String constants section", L"NoSection", L"?"}};
    for (auto &c : cases)
        EXPECT_EQ(file.ReadText(c.Section, c.Key, L"?"), c.Expected) << c.Key;
}

} // namespace
