// Forms with every editor, made and freed many times, leave no GDI or USER object behind: the
// password edit's new windows and italic font, the menu of the duration editor, the pickers.
#include "support/EditorTestForm.h"

#include "controls/EditTimeFrame.h"
#include "controls/FloatEdit.h"
#include "controls/MyDateTimePicker.h"
#include "controls/MyPasswordEdit.h"
#include "controls/NumericEdit.h"
#include "controls/RadioButtonEx.h"
#include "controls/RadioGroupEx.h"
#include "support/GuiObjects.h"

#include <gtest/gtest.h>

namespace {

void FormWithEveryEditor() {
    TEditorTestForm f;
    TForm *form = f.Form.get();
    new TNumericEdit(form, {.Parent = form, .Bounds = {10, 10, 60, 0}, .HideZero = true});
    new TFloatEdit(form, {.Parent = form, .Bounds = {10, 40, 60, 0}, .Value = 1.5});
    auto *frame = new TEditTimeFrame(form, {.Parent = form, .Bounds = {10, 70, 0, 0}});
    auto *password = new TMyPasswordEdit(form, {.Parent = form, .Bounds = {10, 100, 150, 21}});
    new TMyDateTimePicker(form, {.Parent = form, .Bounds = {10, 130, 150, 0}});
    new TRadioGroupEx(form, {.Parent = form,
                             .Bounds = {170, 10, 200, 80},
                             .Caption = L"Kind",
                             .Items = {L"One", L"Two", L"Three"},
                             .ItemIndex = 1});
    new TRadioButtonEx(form, {.Parent = form, .Bounds = {170, 100, 0, 0}, .Caption = L"&Once"});
    f.Show();
    password->SetPassword(L"saved");
    password->SetFocus(); // italic off, masked, a new window
    frame->QuickMenu()->Handle();
    Application->ProcessMessages();
}

TEST(Editors, ManyFormsLeaveNoObjectBehind) {
    FormWithEveryEditor(); // window classes and caches of the first form stay for the run
    const TGuiObjectCounts before = GuiObjectCounts();
    constexpr int rounds = 20;
    for (int i = 0; i < rounds; ++i)
        FormWithEveryEditor();
    Application->ProcessMessages();
    ExpectNoGuiObjectLeft(before, GuiObjectCounts(), rounds);
}

} // namespace
