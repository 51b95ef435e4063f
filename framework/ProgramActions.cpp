/*
 * Program-wide actions: one opens a configured web or mail address, a variant of it opens the
 * product's web site, and one shows the options dialog. Each action's Update sets Enabled, and
 * each Execute calls Update first and does nothing when the action ends up disabled. The options
 * action uses a dialog set on it, which it tracks through free notification; without one, it
 * searches owner chains. It raises OnBeforeOptions before showing the dialog and OnApplyOptions
 * only when the dialog's Execute returns true. Captions and hints get the product name in place of
 * %s.
 */
#include "ProgramActions.h"

#include "controls/FormFunctions.h"
#include "controls/WebLinks.h"
#include "foundation/StrUtilsEx.h"
#include "framework/OptionsDialog.h"
#include "framework/ProductName.h"
#include "framework/WebAddresses.h"

const TClassInfo &TCustomVisitUrlAction::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TCustomVisitUrlAction>(
                                       L"TCustomVisitUrlAction", TMyCustomAction::StaticClassInfo())
                                       .Build();
    return info;
}

TCustomVisitUrlAction::TCustomVisitUrlAction(TComponent *owner) : TMyCustomAction(owner) {}

void TCustomVisitUrlAction::SetURL(const std::wstring &value) {
    FURL = value;
    // Enabled is set again at once, so an empty or non-web URL disables the action without waiting
    // for another Update call.
    Update();
}

bool TCustomVisitUrlAction::Update() {
    // Only a web page or a mail message: a setting naming a file or a program opens nothing.
    SetEnabled(IsWebOrMailAddress(FURL));
    return true;
}

bool TCustomVisitUrlAction::Execute() {
    // Checks the current URL again, because it may have changed since Enabled was last set.
    Update();
    if (!Enabled()) return false;
    OpenURL(FURL);
    return true;
}

void TCustomVisitUrlAction::OpenURL(const std::wstring &url) {
    GotoWebPage(url);
}

const TClassInfo &TVisitHomePageAction::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TVisitHomePageAction>(L"TVisitHomePageAction",
                                                TCustomVisitUrlAction::StaticClassInfo())
            .Build();
    return info;
}

TVisitHomePageAction::TVisitHomePageAction(TComponent *owner) : TCustomVisitUrlAction(owner) {
    SetFormatTexts(true);
    SetImageName(L"homepage");
    SetDefaultCaption(L"Visit %s &Web site");
    SetDefaultHint(L"Open the %s Web site using the default Web browser|Open the %s Web site "
                   L"using the default Web browser.");
    SetURL(ProductWebSite());
}

void TVisitHomePageAction::FormatCaption(const std::wstring &templ, std::wstring &caption) {
    // Puts the product name in place of the template's %s.
    caption = SubstituteS(templ, OrvixProductName);
}

void TVisitHomePageAction::FormatHint(const std::wstring &templ, std::wstring &hint) {
    hint = SubstituteS(templ, OrvixProductName);
}

const TClassInfo &TMyOptionsDialogAction::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TMyOptionsDialogAction>(
                                       L"TMyOptionsDialogAction", TMyAction::StaticClassInfo())
                                       .Event(L"OnBeforeOptions")
                                       .Event(L"OnApplyOptions")
                                       .Build();
    return info;
}

TMyOptionsDialogAction::TMyOptionsDialogAction(TComponent *owner) : TMyAction(owner) {
    SetFormatTexts(true);
    SetDefaultCaption(L"&Options...");
    SetDefaultHint(L"Manage the %s options.");
    SetImageName(L"options");
}

TMyOptionsDialogAction::~TMyOptionsDialogAction() {
    Destroying();
    // Clearing the dialog removes the free notification, so the dialog keeps no link to this
    // destroyed action.
    SetDialog(nullptr);
}

void TMyOptionsDialogAction::SetDialog(TOptionsDialog2 *value) {
    if (value == FDialog) return;
    if (FDialog) RemoveFreeNotification(FDialog);
    FDialog = value;
    if (FDialog) FreeNotification(FDialog);
}

void TMyOptionsDialogAction::Notification(TComponent *component, TOperation operation) {
    TMyAction::Notification(component, operation);
    // Forgets a dialog that is being freed, so TargetDialog never returns it afterwards.
    if (operation == opRemove && component == FDialog) FDialog = nullptr;
}

void TMyOptionsDialogAction::FormatHint(const std::wstring &templ, std::wstring &hint) {
    hint = SubstituteS(templ, OrvixProductName);
}

TOptionsDialog2 *TMyOptionsDialogAction::FindDialog(TComponent *target) {
    // Looks in target, then in its owner, and so on up the chain, returning the first dialog
    // found; a null target gives nullptr.
    for (TComponent *c = target; c; c = c->Owner())
        if (auto *dialog = FindComponentOfClass<TOptionsDialog2>(c)) return dialog;
    return nullptr;
}

TOptionsDialog2 *TMyOptionsDialogAction::TargetDialog() {
    // The search order is the set dialog first, then the chain from the component that fired the
    // action, then the chain from the action's own owner.
    if (FDialog) return FDialog;
    if (TOptionsDialog2 *dialog = FindDialog(ActionComponent())) return dialog;
    return FindDialog(Owner());
}

bool TMyOptionsDialogAction::Update() {
    SetEnabled(TargetDialog() != nullptr);
    return true;
}

bool TMyOptionsDialogAction::Execute() {
    Update();
    TOptionsDialog2 *dialog = Enabled() ? TargetDialog() : nullptr;
    return dialog && ShowDialog(dialog);
}

bool TMyOptionsDialogAction::ShowDialog(TOptionsDialog2 *dialog) {
    DoBeforeOptions();
    // When the dialog's Execute returns false, OnApplyOptions is not raised, although
    // OnBeforeOptions already was.
    if (!dialog->Execute()) return false;
    DoApplyOptions();
    return true;
}

void TMyOptionsDialogAction::DoBeforeOptions() {
    if (OnBeforeOptions) OnBeforeOptions(this);
}

void TMyOptionsDialogAction::DoApplyOptions() {
    if (OnApplyOptions) OnApplyOptions(this);
}
