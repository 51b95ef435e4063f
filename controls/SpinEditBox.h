// What the number boxes with spin buttons share: an edit and an up-down inside one control that
// hands them the focus, its colour and its enabled state, lets only number keys into the edit
// and tells of changes through OnChange.
#pragma once

#include "classlib/Edits.h"
#include "classlib/UpDown.h"

// The edit fills the box left of the spin buttons. A descendant makes the edit and then the
// spin in its constructor (in that order: they are the box's children in that order) and hands
// each over as it is made.
class TSpinEditBox : public TWinControl {
public:
    // The inner controls (the edit gets the keys and the focus).
    TEdit *Edit() const { return FEdit; }
    TUpDown *Spin() const { return FSpin; }

    void SetBounds(int left, int top, int width, int height) override;

    // The number changed (what each box counts as a change is said with it).
    TNotifyHandler OnChange;

protected:
    using TWinControl::TWinControl;

    // Puts the edit inside the box and filters the keys typed into it.
    void SetEdit(TEdit *edit);
    void SetSpin(TUpDown *spin) { FSpin = spin; }
    // The keys that can be typed besides the digits and Backspace: the decimal mark, and "-"
    // while negative numbers are allowed.
    virtual wchar_t DecimalMark() const = 0;
    virtual bool AllowsNegative() const = 0;
    void PlaceInnerControls();

    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void ColorChanged() override;
    void EnabledChanged() override;
    virtual void Change();

private:
    void FilterKey(TKeyPressEventArgs &args) const;

    TEdit *FEdit = nullptr;
    TUpDown *FSpin = nullptr;
};
