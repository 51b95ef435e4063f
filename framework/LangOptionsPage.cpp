/*
 * Builds the language options page, a frame registered under its class name so the options dialog
 * can create it from a page's frame class. The constructor stacks a heading, an explanatory label,
 * a drop-down list of languages and a button that opens the languages web page. The list is filled
 * lazily: LoadOptions clears FLanguagesRead, the next PageShown reads the languages from the
 * global localizer, and SaveOptions applies the choice only after such a read and only when it
 * differs from the current language.
 */
#include "LangOptionsPage.h"

#include "classlib/ClassRegistry.h"
#include "classlib/DialogLayout.h"
#include "classlib/Lists.h"
#include "controls/WaitCursor.h"
#include "controls/WebLinks.h"
#include "foundation/Localizer.h"
#include "framework/WebAddresses.h"

namespace {

// Runs during static initialisation, so the class is registered before anything looks it up by
// name; the bool exists only to hold the side effect.
const bool Registered = [] {
    RegisterComponentClass<TLangOptionsPageFrame>();
    return true;
}();

} // namespace

// The class info chains to TOptionsPageFrame's, which is what the options dialog checks with
// InheritsFrom before it builds a page for this class.
const TClassInfo &TLangOptionsPageFrame::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TLangOptionsPageFrame>(L"TLangOptionsPageFrame",
                                                 TOptionsPageFrame::StaticClassInfo())
            .Build();
    return info;
}

TLangOptionsPageFrame::TLangOptionsPageFrame(TComponent *owner) : TOptionsPageFrame(owner) {
    Localizer()->SetDesignOwnerName(L"LangOptionsPageFrame");
    SetHint(L"Application language settings.|!App.Dialogs.Options.Language");
    Constraints().SetMinWidth(362);
    Constraints().SetMinHeight(136);

    // Each Row call takes the next strip of the given height within a width of 226, and
    // FitContainer at the end sizes the frame to the rows placed.
    TDialogLayout layout(*this, 226);
    Label1 = new TLabel(this, {.Parent = this,
                               .Bounds = layout.Row(12),
                               .Caption = L"Choose a program &language",
                               .Name = L"Label1"});
    Label1->Font().SetStyle(fsBold);
    Label1->Font().SetSize(10, 96);
    Label2 = new TLabel(this, {.Parent = this,
                               .Bounds = layout.Row(3 * TDialogLayout::LabelHeight),
                               .Caption = L"Pick a desired language from the list. If your "
                                          L"language is not present in this list, you can "
                                          L"download more languages from our web-site.",
                               .Name = L"Label2",
                               .Anchors = akLeft | akTop | akRight,
                               .WordWrap = true});
    ComboBox1 = new TComboBox(this, {.Parent = this,
                                     .Bounds = layout.Row(TDialogLayout::EditHeight),
                                     .Name = L"ComboBox1",
                                     .Hint = L"List of available languages.",
                                     .Anchors = akLeft | akTop | akRight,
                                     .Style = csDropDownList,
                                     .DropDownCount = 16});
    // The button's enabled state is fixed from this one reading; the click handler reads the
    // address again and checks it again before opening anything.
    const std::wstring url = GetLanguagesPageURL();
    Button1 = new TButton(this, {.Parent = this,
                                 .Bounds = layout.ButtonRow(1, 110)[0],
                                 .Caption = L"&Download more languages...",
                                 .Name = L"Button1",
                                 .Hint = L"Open web-site with additional languages for this "
                                         L"application.",
                                 .Anchors = akTop | akRight,
                                 .Enabled = IsWebOrMailAddress(url),
                                 .OnClick = [this](TObject *) {
                                     const std::wstring page = GetLanguagesPageURL();
                                     if (IsWebOrMailAddress(page)) GotoWebPage(page);
                                 }});
    layout.FitContainer();
}

void TLangOptionsPageFrame::PageShown() {
    // The button keeps its right edge and grows to its caption in the language shown.
    FitButtonRow({Button1}, 0);
    // The languages are read once per load, so returning to the page neither refreshes the list
    // nor overwrites a choice the user has not yet saved.
    if (FLanguagesRead) return;
    // Without a global localizer the list stays empty but the flag is still set; SaveOptions then
    // finds no localizer either and does nothing.
    if (TGlobalLocalizer *global = Localizer()->GetGlobalLocalizer()) {
        global->RefreshLanguages();
        global->GetLanguages(ComboBox1->Items());
        ComboBox1->SetItemIndex(global->GetLanguageIndex());
    }
    FLanguagesRead = true;
}

void TLangOptionsPageFrame::LoadOptions() {
    // Called when the dialog initialises the page for a showing, so the next PageShown reads the
    // languages afresh.
    FLanguagesRead = false;
}

void TLangOptionsPageFrame::SaveOptions() {
    // A page never shown in this showing holds no list read for it, so nothing is applied.
    if (!FLanguagesRead) return;
    TGlobalLocalizer *global = Localizer()->GetGlobalLocalizer();
    // An unchanged choice skips the switch entirely.
    if (!global || ComboBox1->ItemIndex() == global->GetLanguageIndex()) return;
    // The wait cursor lasts for this scope, that is, for the language switch.
    TWaitCursor wait;
    global->SetLanguageIndex(ComboBox1->ItemIndex());
}
