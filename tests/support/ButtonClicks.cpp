/*
 * Posts BM_CLICK to a button or to a form's named component; a missing name, or a component that
 * is not a TWinControl, posts nothing.
 */
#include "support/ButtonClicks.h"

#include "classlib/Forms.h"

void PostButtonClick(TWinControl *button) {
    PostMessageW(button->Handle(), BM_CLICK, 0, 0);
}

void ClickButton(TCustomForm *form, const std::wstring &name) {
    if (auto *button = dynamic_cast<TWinControl *>(form->FindComponent(name)))
        PostButtonClick(button);
}
