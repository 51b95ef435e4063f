// Windows of the editors of controls/: the number boxes, the password edit, the date-time
// pickers and the radio controls, each on a small form translated by its own localizer.
#include "Screenshots.h"

#include "PictureForm.h"
#include "classlib/DialogLayout.h"
#include "controls/EditTimeFrame.h"
#include "controls/FloatEdit.h"
#include "controls/MyDateTimePicker.h"
#include "controls/MyPasswordEdit.h"
#include "controls/NumericEdit.h"
#include "controls/RadioButtonEx.h"
#include "controls/RadioGroupEx.h"
#include "foundation/Localizer.h"

#include <algorithm>

namespace {

// A dialog-like form laid out in dialog units, with its localizer.
class TEditorForm : public TPictureForm {
public:
    // Common setup for the editor forms below. The localizer is kept in a protected field so that
    // a subclass can change its filter, as the radio form does.
    TEditorForm(TComponent *owner, const wchar_t *name, const wchar_t *caption)
        : TPictureForm(owner) {
        SetName(name);
        SetCaption(caption);
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        Localizer = new TNewLocalizer(this);
        Localizer->SetName(L"Localizer");
    }

protected:
    // Creates a label with the given bounds and name, with this form as both owner and parent.
    TLabel *Label(const TBounds &bounds, const wchar_t *name, const wchar_t *caption) {
        return new TLabel(this,
                          {.Parent = this, .Bounds = bounds, .Caption = caption, .Name = name});
    }
    // A label right of a control (its unit), in its row: the form puts it on the control's
    // baseline as it shows.
    TLabel *After(TWinControl *control, int gap, const wchar_t *name, const wchar_t *caption) {
        // The label's position comes from the control's current left and width, plus the gap, at
        // the control's top, with size 0. If the control later moves or changes width, the label
        // stays behind, which is why the radio form repositions its label in OnShow.
        TLabel *label =
            Label({control->Left() + control->Width() + gap, control->Top(), 0, 0}, name, caption);
        Behind(control, label);
        return label;
    }
    // Owned by the form, which created it in the constructor.
    TNewLocalizer *Localizer;
};

class TNumericEditorsForm : public TEditorForm {
public:
    explicit TNumericEditorsForm(TComponent *owner)
        : TEditorForm(owner, L"NumericEditorsForm", L"Number boxes") {
        TDialogLayout layout(*this, 240);
        // The gap between a box and its unit label is one standard spacing, converted to pixels
        // once and reused by both After calls.
        const int gap = layout.Units().X(TDialogLayout::Spacing);
        auto age = layout.LabelAndControl(100);
        TLabel *lblAge = Label(age.Label, L"lblAge", L"&Delete entries older than");
        // Narrowed to 30 units, enough for the at most three digits that the 1 to 999 range
        // allows.
        age.Control.Width = layout.Units().X(30);
        auto *days = new TNumericEdit(
            this,
            {.Parent = this, .Bounds = age.Control, .MinValue = 1, .MaxValue = 999, .Value = 30});
        Pair(lblAge, days);
        After(days, gap, L"lblDays", L"days");
        auto size = layout.LabelAndControl(100);
        TLabel *lblSize = Label(size.Label, L"lblSize", L"&Largest log file:");
        size.Control.Width = layout.Units().X(40);
        // The range is 0 to 30000 and the box starts at 0 with HideZero set. Zero is the value the
        // unit label describes as empty, meaning no limit.
        auto *kb = new TNumericEdit(this, {.Parent = this,
                                           .Bounds = size.Control,
                                           .MinValue = 0,
                                           .MaxValue = 30000,
                                           .Value = 0,
                                           .HideZero = true});
        Pair(lblSize, kb);
        After(kb, gap, L"lblKb", L"KB (empty: no limit)");
        auto spacing = layout.LabelAndControl(100);
        TLabel *lblSpacing = Label(spacing.Label, L"lblSpacing", L"Line &spacing:");
        spacing.Control.Width = layout.Units().X(40);
        // The minimum of 0.5 is enforced through UseMinValue. The start value of 1.5 is a whole
        // multiple of the 0.5 increment, and there is one digit of fixed precision.
        auto *lines = new TFloatEdit(this, {.Parent = this,
                                            .Bounds = spacing.Control,
                                            .UseMinValue = true,
                                            .MinValue = 0.5,
                                            .Increment = 0.5,
                                            .RoundIncrement = true,
                                            .Precision = 1,
                                            .FixedFormat = true,
                                            .Value = 1.5});
        Pair(lblSpacing, lines);
        auto indent = layout.LabelAndControl(100);
        TLabel *lblIndent = Label(indent.Label, L"lblIndent", L"&Indent, cm:");
        indent.Control.Width = layout.Units().X(40);
        // Unlike the spacing box, this one sets MinValue to −10 without UseMinValue. It starts at
        // a negative value, −1.25, which is a multiple of its 0.25 increment.
        Pair(lblIndent, new TFloatEdit(this, {.Parent = this,
                                              .Bounds = indent.Control,
                                              .MinValue = -10,
                                              .Increment = 0.25,
                                              .Value = -1.25}));
        layout.FitContainer();
    }
};

class TDurationEditorsForm : public TEditorForm {
public:
    explicit TDurationEditorsForm(TComponent *owner)
        : TEditorForm(owner, L"DurationEditorsForm", L"Time spans") {
        TDialogLayout layout(*this, 230);
        // All three frames get only a left and top, with width and height 0. Each frame's size is
        // therefore left to the frame itself, not to the row.
        auto period = layout.LabelAndControl(130);
        Pair(Label(period.Label, L"lblPeriod", L"&Synchronize every"),
             new TEditTimeFrame(this, {.Parent = this,
                                       .Bounds = {period.Control.Left, period.Control.Top, 0, 0},
                                       .Name = L"frPeriod",
                                       .Duration = durHours,
                                       .Value = 12}));
        auto warn = layout.LabelAndControl(130);
        // No Duration is given, so the value 30 is shown in the frame's default unit.
        Pair(Label(warn.Label, L"lblWarn", L"&Warn at a difference above"),
             new TEditTimeFrame(this, {.Parent = this,
                                       .Bounds = {warn.Control.Left, warn.Control.Top, 0, 0},
                                       .Name = L"frWarn",
                                       .Value = 30}));
        auto timeOut = layout.LabelAndControl(130);
        TLabel *lblTimeOut = Label(timeOut.Label, L"lblTimeOut", L"Query &time-out:");
        // The choice of units is limited to milliseconds, seconds and minutes, with seconds and
        // minutes as the quick choices. The frame starts at 3 seconds and is disabled, so it is
        // pictured in its disabled state.
        auto *disabled = new TEditTimeFrame(
            this, {.Parent = this,
                   .Bounds = {timeOut.Control.Left, timeOut.Control.Top, 0, 0},
                   .Name = L"frTimeOut",
                   .IncludedDurations = MakeDurations({durMilliseconds, durSeconds, durMinutes}),
                   .QuickDurations = MakeDurations({durSeconds, durMinutes}),
                   .Duration = durSeconds,
                   .Value = 3});
        disabled->SetEnabled(false);
        Pair(lblTimeOut, disabled);
        layout.FitContainer();
    }
};

class TPasswordEditForm : public TEditorForm {
public:
    explicit TPasswordEditForm(TComponent *owner)
        : TEditorForm(owner, L"PasswordEditForm", L"Password edit") {
        TDialogLayout layout(*this, 290);
        auto saved = layout.LabelAndControl(60);
        TLabel *lblSaved = Label(saved.Label, L"lblSaved", L"&Password:");
        Held = new TMyPasswordEdit(this, {.Parent = this, .Bounds = saved.Control});
        // Held is given a stored password, while Entry is put in the user-entry state, so the two
        // boxes show the two states side by side.
        Held->SetPassword(L"saved");
        Pair(lblSaved, Held);
        auto typed = layout.LabelAndControl(60);
        TLabel *lblTyped = Label(typed.Label, L"lblTyped", L"&New password:");
        Entry = new TMyPasswordEdit(this, {.Parent = this, .Bounds = typed.Control});
        Entry->SetPasswordState(psUserEntry);
        Pair(lblTyped, Entry);
        layout.FitContainer();
        // The box with the focus is the one being typed in; the other keeps its prompt.
        SetActiveControl(Entry);
        // The text is written straight into the edit's window in OnShow, when the handle exists.
        // This goes through the Win32 call rather than any setter of the password edit.
        OnShow = [this](TObject *) { SetWindowTextW(Entry->Handle(), L"secret"); };
    }

protected:
    // Both boxes as wide as the prompt of the saved password needs.
    void DoShow() override {
        // Both boxes take the larger of Held's current width and its prompt width, so they stay
        // the same width as each other. This is done before the base DoShow runs.
        const int width = std::max(Held->Width(), Held->PromptWidth());
        Held->SetWidth(width);
        Entry->SetWidth(width);
        TEditorForm::DoShow();
    }

private:
    TMyPasswordEdit *Held, *Entry;
};
class TDateTimePickersForm : public TEditorForm {
public:
    explicit TDateTimePickersForm(TComponent *owner)
        : TEditorForm(owner, L"DateTimePickersForm", L"Date and time") {
        TDialogLayout layout(*this, 180);
        // 29 February 2024, a leap day, at 13:45. The same value goes into both pickers.
        const TDateTime when = EncodeDateTime(2024, 2, 29, 13, 45, 0, 0);
        auto date = layout.LabelAndControl(60);
        Label(date.Label, L"lblDate", L"&Date:");
        new TMyDateTimePicker(this, {.Parent = this, .Bounds = date.Control, .DateTime = when});
        auto time = layout.LabelAndControl(60);
        Label(time.Label, L"lblTime", L"&Time:");
        // The second picker shows the time kind with DateMode dmUpDown, while the first keeps its
        // default kind.
        new TMyDateTimePicker(this, {.Parent = this,
                                     .Bounds = time.Control,
                                     .Kind = dtkTime,
                                     .DateMode = dmUpDown,
                                     .DateTime = when});
        layout.FitContainer();
    }
};

class TRadioControlsForm : public TEditorForm {
public:
    explicit TRadioControlsForm(TComponent *owner)
        : TEditorForm(owner, L"RadioControlsForm", L"Radio controls") {
        // "+Items" is added to this form's localizer filter, the same kind of entry the options
        // shots add for their page titles. It is added before any group is created.
        Localizer->Filter().Add(L"+Items");
        TDialogLayout layout(*this, 250);
        // Each caption puts its '&' on a different letter (i, m and w). The same list is used by
        // the first two groups.
        const std::vector<std::wstring> kinds = {L"Internet time servers v&ia SNTP (UDP)",
                                                 L"Internet time servers via DayTi&me (TCP/IP)",
                                                 L"Time server in the local net&work"};
        new TRadioGroupEx(this, {.Parent = this,
                                 .Bounds = layout.Row(50),
                                 .Caption = L"Time servers",
                                 .Name = L"grpFramed",
                                 .Items = kinds,
                                 .ItemIndex = 0});
        // This group has no Caption and ShowBorder is false, so it shows the same items without a
        // frame. Item 2, the local server, is selected.
        new TRadioGroupEx(this, {.Parent = this,
                                 .Bounds = layout.Row(36),
                                 .Name = L"grpPlain",
                                 .Items = kinds,
                                 .ItemIndex = 2,
                                 .ShowBorder = false});
        // Five items are shown in 4 columns with NormalOrder false. ItemIndex 4 selects "Five",
        // the only item that does not fit in the first row of four.
        new TRadioGroupEx(this, {.Parent = this,
                                 .Bounds = layout.Row(36),
                                 .Caption = L"Five in four columns, row by row",
                                 .Name = L"grpRows",
                                 .Items = {L"One", L"Two", L"Three", L"Four", L"Five"},
                                 .ItemIndex = 4,
                                 .Columns = 4,
                                 .NormalOrder = false});
        const TBounds first = layout.Row(TDialogLayout::CheckHeight);
        new TRadioButtonEx(this, {.Parent = this,
                                  .Bounds = first,
                                  .Caption = L"&Only when connected",
                                  .Name = L"rbConnected"});
        // This row is EditHeight tall rather than CheckHeight because it also holds the numeric
        // box.
        const TBounds second = layout.Row(TDialogLayout::EditHeight);
        auto *keep = new TRadioButtonEx(this, {.Parent = this,
                                               .Bounds = second,
                                               .Caption = L"Keep tr&ying, every ",
                                               .Name = L"rbKeepTrying",
                                               .Checked = true});
        // The box starts at the radio button's right edge as sized at construction time. It is 28
        // units wide and has a height of 0.
        auto *every = new TNumericEdit(
            this, {.Parent = this,
                   .Bounds = {keep->Left() + keep->Width(), second.Top, layout.Units().X(28), 0},
                   .MinValue = 1,
                   .MaxValue = 99,
                   .Value = 5});
        // SetFocusControl ties the radio button to the number box it introduces.
        keep->SetFocusControl(every);
        const int gap = layout.Units().X(2);
        TLabel *minutes = After(every, gap, L"lblMinutes", L"minutes");
        layout.FitContainer();
        // The button sizes itself to the translated caption: the box and its unit follow it.
        OnShow = [keep, every, minutes, gap](TObject *) {
            // If the translated caption makes the radio button 20 pixels wider, the box and the
            // "minutes" label both move right by those 20, and the gap between them stays the
            // same.
            every->SetLeft(keep->Left() + keep->Width());
            minutes->SetLeft(every->Left() + every->Width() + gap);
        };
    }
};

// Each shot name pairs with one editor form, and every form is created through ShownForm.
const TWindowShot NumericEditors(L"editor-numbers",
                                 [] { return ShownForm<TNumericEditorsForm>(); });
const TWindowShot DurationEditors(L"editor-duration",
                                  [] { return ShownForm<TDurationEditorsForm>(); });
const TWindowShot PasswordEdit(L"editor-password", [] { return ShownForm<TPasswordEditForm>(); });
const TWindowShot DateTimePickers(L"editor-date-time",
                                  [] { return ShownForm<TDateTimePickersForm>(); });
const TWindowShot RadioControls(L"editor-radio", [] { return ShownForm<TRadioControlsForm>(); });

} // namespace
