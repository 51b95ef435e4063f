/*
 * Shows the application's hint in the status bar. The constructor joins the application's hint
 * handlers and the destructor leaves them. ApplicationHint hands each hint to OnHint or, while the
 * bar's form is active, to ShowAutoHint, which cleans the text and writes it to the chosen panel
 * or to the simple text.
 */
#include "StatusBarEx.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/WinUtils.h"
#include "foundation/WindowUtils.h"

TStatusBarEx::TStatusBarEx(TComponent *owner) : TStatusBar(owner) {
    Application->AddHintHandler(TNotifyEvent(this, &TStatusBarEx::ApplicationHint));
}

TStatusBarEx::TStatusBarEx(TComponent *owner, const TStatusBarExArgs &args) : TStatusBarEx(owner) {
    ApplyControlArgs(*this, args);
    ApplyStatusBarArgs(*this, args);
    FAutoHintPanelNumber = args.AutoHintPanelNumber;
    FAutoHintPrefix = args.AutoHintPrefix;
    FUseAutoHintPrefix = args.UseAutoHintPrefix;
    FNoHintText = args.NoHintText;
    if (args.Parent) SetParent(args.Parent);
}

TStatusBarEx::~TStatusBarEx() {
    Application->RemoveHintHandler(TNotifyEvent(this, &TStatusBarEx::ApplicationHint));
}

// The form counts as active while it is the screen's active form (also when another program
// has the focus for a moment).
bool TStatusBarEx::FormActive() {
    TCustomForm *form = GetParentForm(this);
    return form && Screen->ActiveForm() == form;
}

void TStatusBarEx::ApplicationHint(TObject *) {
    if (!AutoHint()) return;
    if (OnHint) {
        OnHint(this);
        return;
    }
    if (FormActive()) ShowAutoHint(Application->Hint());
}

void TStatusBarEx::ShowAutoHint(const std::wstring &hint) {
    // A hint starting with "!" counts as no hint, so NoHintText takes its place; FNoHintShown
    // remembers that state for SetNoHintText.
    std::wstring text = StartsText(L"!", hint) ? std::wstring() : Trim(hint);
    text = StripMarkup(text, true, true);
    FNoHintShown = text.empty();
    std::wstring shown = (FUseAutoHintPrefix ? FAutoHintPrefix : std::wstring()) + text;
    if (text.empty() && !FNoHintText.empty()) shown = FNoHintText;
    if (SimplePanel() || Panels().Count() == 0) {
        SetSimpleText(shown);
        return;
    }
    const int count = Panels().Count();
    // With AutoHintPanelNumber 5 and three panels, the text goes to panel 0.
    const int panel = FAutoHintPanelNumber < static_cast<unsigned>(count)
                          ? static_cast<int>(FAutoHintPanelNumber)
                          : 0;
    Panels().Items(panel)->SetText(shown);
}

void TStatusBarEx::SetNoHintText(const std::wstring &value) {
    if (value == FNoHintText) return;
    FNoHintText = value;
    // The new text is shown at once only while the no-hint text is on display, and not while the
    // bar is loading.
    if (!(ComponentState() & csLoading) && FNoHintShown) ShowAutoHint(L"");
}

void TStatusBarEx::FontChanged() {
    TStatusBar::FontChanged();
    // The bar's window tree is invalidated so that text drawn with the old font is painted again.
    if (HandleAllocated()) InvalidateWindowTree(Handle(), true);
}
