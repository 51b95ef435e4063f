/*
 * Runs one progress window per outermost BeginProgress/EndProgress pair and polls it for
 * cancellation. BeginProgress makes a TProgressForm owned by the nearest form up the owner chain,
 * applies Caption, Title and Position, and shows it at once or at the first message pump. Step
 * pumps messages at most once per ProcessMessagesDelay, shows the text and reports cancellation.
 * EndProgress latches the cancel flag, then hides and frees the window.
 */
#include "ProgressUtils.h"

#include "classlib/Application.h"
#include "foundation/WinUtils.h"
#include "framework/Progress/ProgressForm.h"

const TClassInfo &TProgressDialog::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TProgressDialog>(L"TProgressDialog", TComponent::StaticClassInfo())
            .String(L"Title", &TProgressDialog::Title, &TProgressDialog::SetTitle)
            .String(L"Caption", &TProgressDialog::Caption, &TProgressDialog::SetCaption)
            .Build();
    return info;
}

TProgressDialog::TProgressDialog(TComponent *owner) : TComponent(owner) {}

TProgressDialog::~TProgressDialog() {
    Destroying();
    delete FForm;
}

TCustomForm *TProgressDialog::OwnerForm() const {
    // Stops at the first owner that is a form, or at the parent form of the first windowed-control
    // owner.
    for (TComponent *owner = Owner(); owner; owner = owner->Owner()) {
        if (auto *form = dynamic_cast<TCustomForm *>(owner)) return form;
        if (auto *control = dynamic_cast<TWinControl *>(owner))
            if (TCustomForm *form = GetParentForm(control)) return form;
    }
    return nullptr;
}

void TProgressDialog::BeginProgress() {
    // Only the first Begin sets up: Begin, Begin, End, End makes and frees one window.
    if (FNesting++ > 0) return;
    FIsCancelled = false;
    FLastProcessed = GetTickCount();
    TCustomForm *owner = OwnerForm();
    try {
        FForm = new TProgressForm(owner);
        // If the window is freed elsewhere, Notification clears FForm so no dangling pointer is
        // used.
        FreeNotification(FForm);
        FForm->FinishLoad();
        FForm->SetPopupParent(owner);
        FForm->SetPosition(FPosition);
        if (!FCaption.empty()) FForm->SetCaption(FCaption);
        if (!FTitle.empty()) FForm->SetTitle(FTitle);
        FForm->SetCancelRequested(false);
        if (!FShowOnFirstProcessMessage) FForm->Show();
    } catch (...) {
        delete FForm;
        FForm = nullptr;
        // Resetting the nesting makes the failed Begin count as not begun, so the caller's End
        // does nothing.
        FNesting = 0;
        throw;
    }
}

bool TProgressDialog::Step(const std::wstring &text) {
    const uint32_t now = GetTickCount();
    if (FAutoProcessMessages &&
        (FProcessMessagesDelay == 0 || TickDiff(now, FLastProcessed) >= FProcessMessagesDelay)) {
        if (FShowOnFirstProcessMessage && FForm && !FForm->Visible()) FForm->Show();
        Application->ProcessMessages();
        // The tick is read again after pumping, so the delay counts from when pumping ended.
        FLastProcessed = GetTickCount();
    }
    if (FForm) FForm->SetProgressText(text);
    return !Cancelled();
}

bool TProgressDialog::Cancelled() {
    // Latches: once seen, the flag stays true even after the window is gone.
    if (!FIsCancelled && FForm && FForm->CancelRequested()) FIsCancelled = true;
    return FIsCancelled;
}

void TProgressDialog::EndProgress() {
    // With nesting at 0, End returns at once, so the count never goes below zero.
    if (FNesting == 0 || --FNesting > 0) return;
    if (!FForm) return;
    if (FForm->CancelRequested()) FIsCancelled = true;
    TGenericProgressForm *form = FForm;
    // FForm is cleared and the notification dropped before deletion, so Form() is nullptr and
    // Notification has nothing to clear. Hide enables the other windows before the window
    // disappears.
    FForm = nullptr;
    RemoveFreeNotification(form);
    form->SetFinishing(true);
    form->Hide();
    delete form;
}

void TProgressDialog::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FForm) FForm = nullptr;
}
