// Dialog units and a small layout helper for forms built in code: rows top to bottom, label and
// control pairs, button rows, all in dialog units of the container's font, so that a form grows
// with its font as dialog templates do.
#pragma once

#include "classlib/Controls.h"

#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <vector>

// Dialog units of a font: a horizontal unit is a quarter of its average character width, a
// vertical unit an eighth of its character height.
class TDialogUnits {
public:
    explicit TDialogUnits(HFONT font);
    explicit TDialogUnits(TWinControl &control) : TDialogUnits(control.Font().Handle()) {}
    // Base units in pixels: the average character width and the character height.
    TDialogUnits(int baseX, int baseY) : FBaseX(baseX), FBaseY(baseY) {}

    int BaseX() const { return FBaseX; }
    int BaseY() const { return FBaseY; }
    // Pixels of a horizontal or vertical distance in dialog units.
    int X(int units) const { return MulDiv(units, FBaseX, 4); }
    int Y(int units) const { return MulDiv(units, FBaseY, 8); }
    TBounds Bounds(int left, int top, int width, int height) const {
        return {X(left), Y(top), X(width), Y(height)};
    }

private:
    int FBaseX, FBaseY;
};

// Places controls in a container from top to bottom, inside a margin, in dialog units of the
// container's font; it hands out bounds for creation arguments:
//     TDialogLayout layout(*this, 180);
//     auto [label, edit] = layout.LabelAndControl(50);
//     new TLabel(this, {.Parent = this, .Bounds = label, .Caption = L"&Name:"});
//     new TEdit(this, {.Parent = this, .Bounds = edit});
//     auto buttons = layout.ButtonRow(2);
//     ...
//     layout.FitContainer();
// The units come from the container's font when the layout is made: give the form its font
// first.
class TDialogLayout {
public:
    // Sizes of the common controls and spaces, in dialog units.
    static constexpr int Margin = 7;       // between the container's edge and its controls
    static constexpr int Spacing = 4;      // between related controls
    static constexpr int ButtonWidth = 50; // a push button
    static constexpr int ButtonHeight = 14;
    static constexpr int EditHeight = 14;  // an edit, a combo box
    static constexpr int LabelHeight = 8;  // one line of text
    static constexpr int CheckHeight = 10; // a check box, a radio button

    // Width: the width of the content (without margins) in dialog units.
    TDialogLayout(TWinControl &container, int width, int margin = Margin);

    const TDialogUnits &Units() const { return FUnits; }
    // The next row, as wide as the content and Height units high; the one after it follows
    // Spacing units below.
    TBounds Row(int height);
    // A row with a label beside a control: the label LabelWidth units wide, one line high and
    // centred on the control, which takes the rest of the row.
    struct TPair {
        TBounds Label, Control;
    };
    TPair LabelAndControl(int labelWidth, int height = EditHeight);
    // A row of Count push buttons at the right end, in order, Spacing units apart; wider
    // buttons take Width units.
    std::vector<TBounds> ButtonRow(int count, int width = ButtonWidth, int height = ButtonHeight);
    // Extra space below the last row.
    void Skip(int units);
    // Sets the container's client size to the content, its margins included (the width of
    // the content; the height of the rows placed so far). Controls anchored to the right or
    // bottom keep the distances to those edges that the layout gave them.
    void FitContainer();

private:
    TWinControl &FContainer;
    TDialogUnits FUnits;
    int FMargin, FMarginY, FWidth; // in pixels
    int FTop;                      // of the next row, in pixels
    int FBottom;                   // of the last row, in pixels
};

class TButton;

// The width that shows a push button's caption whole, with air on both sides: the caption as
// drawn (an "&" takes no room) and 12 dialog units, or the size the button gives for itself
// when it draws its own content (BCM_GETIDEALSIZE) and 4 units; never less than the layout's
// button width. No window is made for the asking.
int ButtonWidthForCaption(TButton &button);

// The button shows its caption whole: its width (or Width when one is given) holds the caption
// with the air ButtonWidthForCaption gives it, the same number of dialog units at every scale.
bool ButtonCaptionFits(TButton &button, int width = -1);
// Width when the button's caption fits in it, and ButtonWidthForCaption otherwise: for a layout
// that gives its buttons a width of its own.
int WidthShowingCaption(TButton &button, int width);

// A row of push buttons, left to right, that keeps its right end where its last button ends:
// each button grows to ButtonWidthForCaption (none shrinks), and one that grows pushes those
// left of it along, at least Gap pixels apart; the others keep their places. Returns the left
// edge the row reaches.
int FitButtonRow(const std::vector<TButton *> &row, int gap);

// A long translation widens a dialog rather than cutting its text off: with a Grow above 0 the
// form's client area grows by Grow pixels, the Stretch controls with it, and the Move controls
// (those at the right edge, the buttons) move along.
void WidenDialog(TWinControl &form, int grow, std::initializer_list<TWinControl *> stretch,
                 std::initializer_list<TWinControl *> move);

// Every row of push buttons under Form (buttons side by side on one parent), on every sheet,
// shown or not, in which a caption does not fit or which reaches another control beside it or
// its parent's edge (less a margin) is laid out again: its buttons grow to their captions, and
// the row keeps the end it is aligned to (its right end when it is anchored there or nearer to
// it). What the row then lacks the form gives by widening, within the work area of its monitor,
// as far as the row's parent widens with the form and only where widening moves that control
// away from the row (not one anchored to move along with it). Where even that is too narrow,
// the row breaks into more lines, in order, each aligned to the row's end: the controls below
// it move down (a row held to the bottom grows upward), and the parent grows down as it must.
// A row that fits is left as it is. Forms do this as they are shown, so that a translation's
// longer words show whole on any screen.
void FitButtonRows(TWinControl &form);

// Every caption under Form shows whole, and nothing is laid over another control for it:
// labels, static texts, check boxes, radio buttons, group titles and an edit's prompt, as each
// control tells what it needs (TWinControl::CaptionNeeds). Controls that show are fitted, and
// every sheet of a page control, shown or not, at the page area it shows in.
// - A caption that wraps and needs more lines grows its control down; the controls below it
//   (those it would reach, and those below them) move down with it, a control below that
//   stretches between its anchors gives the room, and otherwise the parent grows, and so on up
//   to the form.
// - A one-line caption widens its control to the right: the controls beside it there move
//   along (not those lying over a group box as its contents), and where the parent's edge is
//   reached (inside a group box's frame), the parent widens (a sheet or a pane that fills its
//   parent by widening that), up to the form, which stays within the screen's work area and its
//   constraints; a control that its own text took past the edge before gets the layout's margin
//   there. A label that still lacks room then wraps and grows down.
// Nothing shrinks, so a second run changes nothing. Forms run this as they are shown and
// when their language changes.
void FitCaptions(TWinControl &form);

// The layout of a form as designed, before the rules above grew it for its texts: for every
// control, where it was placed (by its form's code) and where the last run of the rules left
// it, each with its parent's client size of the time and, for a label, its word wrap. The rules
// only grow, so new texts (another language) are laid out from the design again, not from what
// the old ones made. A control that something else placed since the rules ran (the form's own
// arranging, a text that sizes its label) is left where it is and counts as designed there.
// Controls join as a run first finds them (a page made when first chosen); a freed control is
// dropped.
class TLayoutDesign : public TComponent {
public:
    TLayoutDesign() : TComponent(nullptr) {}
    ~TLayoutDesign() override;

    // Before a run of the rules over Form (or over a part of it: the controls under it): each
    // control not known yet, or placed anew since the last run, is designed where it is now.
    void BeforeRules(TWinControl &form);
    // After the run: where the rules left each control.
    void AfterRules(TWinControl &form);
    // Each control still where the rules left it (as its anchors carried it since) goes back to
    // its design, parents first; an aligned control takes back only the side its alignment
    // leaves it, and a sheet keeps the page area.
    void Restore(TWinControl &form);

    // A control's bounds with its parent's client size of the time, and a label's word wrap.
    struct TState {
        RECT Bounds;
        SIZE ParentClient;
        bool WordWrap;
    };

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    struct TPlace {
        TState Designed, Fitted;
    };
    void Visit(TWinControl &parent, const std::function<void(TWinControl &, TPlace *)> &visit);
    std::unordered_map<const TComponent *, TPlace> FPlaces;
};
