/*
 * Taskbar-button choice for the time dialogs: each BeforeCreateParams asks NeedsTaskbarButton
 * again whenever the window is made, and OnShow is routed to an empty, overridable FormShow.
 */
#include "ClockGenForm.h"

#include "foundation/Localizer.h"

TClockGenForm::TClockGenForm(TComponent *owner) : TMyGenericForm(owner) {
    FormLocalizer->SetDesignOwnerName(L"ClockGenForm");
    OnShow = [this](TObject *sender) { FormShow(sender); };
}

void TClockGenForm::BeforeCreateParams() {
    TMyGenericForm::BeforeCreateParams();
    SetShowOnTaskbar(NeedsTaskbarButton());
}

void TClockGenForm::FormShow(TObject *) {}

void TClockGenPageControlDialog::BeforeCreateParams() {
    TMyGenericPageControlDialog::BeforeCreateParams();
    SetShowOnTaskbar(NeedsTaskbarButton());
}
