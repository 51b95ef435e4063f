/*
 * Joins an edit and spin buttons into one number box. SetEdit makes the edit a child of the box
 * and sends its key presses through FilterKey. SetBounds lays the edit and the spin side by side.
 * The box passes its colour, its enabled state and the focus on to the inner controls.
 */
#include "SpinEditBox.h"

#include <algorithm>

void TSpinEditBox::SetEdit(TEdit *edit) {
    FEdit = edit;
    FEdit->SetParent(this);
    FEdit->OnKeyPress = [this](TObject *, TKeyPressEventArgs &args) { FilterKey(args); };
}

void TSpinEditBox::FilterKey(TKeyPressEventArgs &args) const {
    const wchar_t key = args.Key;
    // Backspace is let through so that digits can still be deleted; setting Key to 0 drops any
    // other character.
    const bool accepted = key == L'\b' || (key >= L'0' && key <= L'9') || key == DecimalMark() ||
                          (key == L'-' && AllowsNegative());
    if (!accepted) args.Key = 0;
}

void TSpinEditBox::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    PlaceInnerControls();
}

void TSpinEditBox::PlaceInnerControls() {
    // SetBounds can run before the descendant has handed over both inner controls.
    if (!FEdit || !FSpin) return;
    const int spinWidth = FSpin->Width();
    // The spin keeps its own width and the edit gets the rest, never less than zero; a box 100
    // wide with a spin 17 wide gives the edit 0 to 83 and the spin 83 to 100.
    const int editWidth = std::max(0, Width() - spinWidth);
    FEdit->SetBounds(0, 0, editWidth, Height());
    FSpin->SetBounds(editWidth, 0, spinWidth, Height());
}

void TSpinEditBox::ColorChanged() {
    TWinControl::ColorChanged();
    FEdit->SetColor(Color());
}

void TSpinEditBox::EnabledChanged() {
    FEdit->SetEnabled(Enabled());
    FSpin->SetEnabled(Enabled());
}

void TSpinEditBox::Change() {
    if (OnChange) OnChange(this);
}

// Tab reaches the edit inside, as in a dialog's group.
void TSpinEditBox::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.ExStyle |= WS_EX_CONTROLPARENT;
}

// The box takes the focus for the edit inside it.
LRESULT TSpinEditBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETFOCUS) {
        FEdit->SetFocus();
        return 0;
    }
    return TWinControl::WndProc(msg, wp, lp);
}
