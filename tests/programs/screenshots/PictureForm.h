// A form of the pictures' own, built in code like the program's dialogs, that shows a longer
// translation whole as they do: its labelled controls move right of their labels, labels
// behind controls follow them, and each container widens, the form last, to show what it holds.
#pragma once

#include "app/DialogArrange.h"
#include "classlib/DialogLayout.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/UpDown.h"

#include <algorithm>
#include <utility>
#include <vector>

class TPictureForm : public TForm {
public:
    using TForm::TForm;

protected:
    // A label and the control it names: the controls of one parent's labels form a column.
    void Pair(TWinControl *label, TWinControl *control) {
        FColumn.push_back({label, control, false});
    }
    // A label right of a control (its unit).
    void Behind(TWinControl *control, TWinControl *label) { FBehind.push_back({control, label}); }

    void DoShow() override {
        const TDialogUnits du(*this);
        const int gap = du.X(TDialogLayout::Spacing);
        int missing = 0;
        for (const TLabelledControl &row : FColumn)
            missing = std::max(missing, row.Label->Left() + CaptionExtent(row.Label) + gap -
                                            row.Control->Left());
        if (missing > 0)
            for (const TLabelledControl &row : FColumn) {
                row.Control->SetLeft(row.Control->Left() + missing);
                // Its spin buttons sit on its edge and go with it.
                TWinControl *parent = row.Control->Parent();
                for (int i = 0; parent && i < parent->ControlCount(); ++i)
                    if (auto *spin = dynamic_cast<TUpDown *>(parent->Controls(i));
                        spin && spin->Associate() == row.Control)
                        spin->SetLeft(spin->Left() + missing);
            }
        for (auto [control, label] : FBehind)
            label->SetLeft(control->Left() + control->Width() + gap);
        Contain(*this, du.X(TDialogLayout::Margin));
        TForm::DoShow();
    }

private:
    // The container grows until its children end a margin inside it, its groups first (the
    // parts of a control that has children of its own are its own business).
    void Contain(TWinControl &container, int margin) {
        int right = 0;
        for (int i = 0; i < container.ControlCount(); ++i) {
            TWinControl *child = container.Controls(i);
            if (dynamic_cast<TGroupBox *>(child)) Contain(*child, margin);
            right = std::max(right, child->Left() + child->Width());
        }
        if (right + margin > container.ClientWidth()) container.SetClientWidth(right + margin);
    }

    std::vector<TLabelledControl> FColumn;
    std::vector<std::pair<TWinControl *, TWinControl *>> FBehind;
};
