// The row check of every picture (tests/support/TextRows) and the rule it holds the forms to
// (classlib/RowBaselines): rows laid out in dialog units, where each label is centred on its
// control's box, come out on one baseline when the form shows, at 96, 144 and 192 pixels per
// inch; a label moved off its control's line by more than a pixel is a fault that names both;
// a control whose text the check cannot place beside a label is a fault too.
#include "classlib/Application.h"
#include "classlib/Buttons.h"
#include "classlib/DateTimePicker.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/Lists.h"
#include "classlib/StdCtrls.h"
#include "classlib/UpDown.h"
#include "support/PretendResolution.h"
#include "support/TextRows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TextRows : testing::TestWithParam<int> {
    TextRows() : Pretend(GetParam()) {
        TForm *f = Form.get();
        TDialogLayout layout(*f, 200);
        auto label = [&](const TBounds &b, const wchar_t *caption, const wchar_t *name) {
            auto *l = new TLabel(f, {.Parent = f, .Bounds = b, .Caption = caption, .Name = name});
            Labels.push_back(l);
            return l;
        };
        const auto name = layout.LabelAndControl(50);
        label(name.Label, L"&Name:", L"lblName");
        new TEdit(f, {.Parent = f, .Bounds = name.Control, .Name = L"edtName"});
        const auto kind = layout.LabelAndControl(50);
        label(kind.Label, L"Kind:", L"lblKind");
        new TComboBox(f, {.Parent = f,
                          .Bounds = kind.Control,
                          .Name = L"cbKind",
                          .Style = csDropDownList,
                          .Items = {L"SNTP"},
                          .ItemIndex = 0});
        const auto date = layout.LabelAndControl(50);
        label(date.Label, L"&Date:", L"lblDate");
        new TDateTimePicker(f, {.Parent = f, .Bounds = date.Control, .Name = L"dtpDate"});
        // A check box, a number box with its spin buttons and its unit, in one row.
        const TBounds every = layout.Row(TDialogLayout::EditHeight);
        auto *check = new TCheckBox(f, {.Parent = f,
                                        .Bounds = {every.Left, every.Top, layout.Units().X(60),
                                                   layout.Units().Y(TDialogLayout::CheckHeight)},
                                        .Caption = L"Every",
                                        .Name = L"chkEvery"});
        Labels.push_back(check);
        auto *number = new TEdit(f, {.Parent = f,
                                     .Bounds = {every.Left + layout.Units().X(62), every.Top,
                                                layout.Units().X(30), every.Height},
                                     .Name = L"edtEvery"});
        new TUpDown(f, {.Parent = f, .Associate = number});
        label({number->Left() + number->Width() + layout.Units().X(12), every.Top, 0, 0},
              L"minutes", L"lblMinutes");
        layout.FitContainer();
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }

    std::wstring Faults() {
        std::wstring all;
        for (const TFitFault &f : RowBaselineFaults(Form->Handle()))
            all += f.Text() + L"\n";
        return all;
    }

    TPretendResolution Pretend;
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    std::vector<TWinControl *> Labels;
};

TEST_P(TextRows, RowsComeOutOnOneBaseline) {
    EXPECT_EQ(Faults(), L"");
}

// Each label, moved down or up off its row's line, is found with the control beside it and the
// pixels; a pixel off is within the check's slack.
TEST_P(TextRows, FindsALabelOffItsControlsLine) {
    struct {
        int Move;
        const wchar_t *Expected; // nullptr: no fault
    } moves[] = {{3, L" px below the text of "}, {-2, L"2 px above the text of "}, {1, nullptr}};
    for (TWinControl *label : Labels)
        for (const auto &m : moves) {
            const int top = label->Top();
            label->SetTop(top + m.Move);
            const std::vector<TFitFault> faults = RowBaselineFaults(Form->Handle());
            const std::string name =
                testing::PrintToString(label->Name()) + " moved " + std::to_string(m.Move);
            if (!m.Expected) {
                EXPECT_TRUE(faults.empty()) << name << ": " << testing::PrintToString(Faults());
            } else {
                ASSERT_EQ(faults.size(), 1u) << name << ": " << testing::PrintToString(Faults());
                EXPECT_NE(faults[0].Control.find(label->Name()), std::wstring::npos) << name;
                EXPECT_NE(faults[0].Problem.find(m.Expected), std::wstring::npos)
                    << name << ": " << testing::PrintToString(faults[0].Text());
                EXPECT_GE(faults[0].Pixels, 2) << name;
            }
            label->SetTop(top);
        }
}

// A button that draws itself, right beside a label: the check cannot tell where its caption
// stands, and says so.
TEST_P(TextRows, SaysWhenItCannotLook) {
    TWinControl *minutes = Labels.back();
    auto *button = new TSpeedButton(Form.get());
    button->SetParent(Form.get());
    button->SetCaption(L"Go");
    button->SetBounds(minutes->Left() + minutes->Width(), minutes->Top(), minutes->Width(),
                      minutes->Height());
    Application->ProcessMessages();
    const std::wstring faults = Faults();
    EXPECT_NE(faults.find(L"TLabel lblMinutes 'minutes': cannot be compared with TSpeedButton"),
              std::wstring::npos)
        << testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, TextRows, testing::Values(96, 144, 192));

} // namespace
