// Windows of classlib/: a form with a menu bar (popup menus are not pictured: under Xvfb they
// come out black) and a form of every control wrapper, built from creation arguments.
#include "Screenshots.h"

#include "PictureForm.h"

#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Lists.h"
#include "classlib/Menus.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/UpDown.h"
#include "foundation/Localizer.h"

namespace {

// The form has no page layout and no OK or Cancel buttons: only a 420 by 120 client area, its
// localizer and a main menu. Every menu item is created by the Add helper below, so each one is
// owned by the form.
class TMenuBarForm : public TForm {
public:
    explicit TMenuBarForm(TComponent *owner) : TForm(owner) {
        SetName(L"MenuBarForm");
        SetCaption(L"Menu bar");
        SetPosition(poScreenCenter);
        SetClientWidth(420);
        SetClientHeight(120);
        (new TNewLocalizer(this))->SetName(L"Localizer");
        // Top-level items go into bar->Items(). Submenus are built by passing the returned item
        // back in as the parent. The bar has four top-level items, and Options gets no children.
        auto *bar = new TMainMenu(this);
        TMenuItem *file = Add(bar->Items(), L"mnuFile", L"&File");
        // ShortCut('O', ssCtrl) pairs the O key with Ctrl, while the Synchronize item below pairs
        // VK_F5 with no modifier (0).
        Add(file, L"mnuOpen", L"&Open...")->SetShortCut(ShortCut('O', ssCtrl));
        // This unnamed "-" item, the usual separator caption, sits between Open and Exit; Add
        // passes the empty name straight to SetName.
        Add(file, L"", L"-");
        Add(file, L"mnuExit", L"E&xit");
        TMenuItem *clock = Add(bar->Items(), L"mnuClock", L"&Clock");
        Add(clock, L"mnuSynchronize", L"&Synchronize now")->SetShortCut(ShortCut(VK_F5, 0));
        Add(bar->Items(), L"mnuOptions", L"&Options");
        TMenuItem *help = Add(bar->Items(), L"mnuHelp", L"&Help");
        Add(help, L"mnuAbout", L"&About");
        // The bar is attached only after all its items exist, so the form gets the complete menu
        // in one step.
        SetMenu(bar);
    }

private:
    // Sets the name before the caption and only then appends the item to its parent. It returns
    // the new item so a caller can chain SetShortCut or use it as the parent of further items.
    TMenuItem *Add(TMenuItem *parent, const wchar_t *name, const wchar_t *caption) {
        auto *item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    }
};

// The shot named "menu-bar" builds this form through ShownForm, as the other form shots in these
// files do.
const TWindowShot MenuBar(L"menu-bar", [] { return ShownForm<TMenuBarForm>(); });

// The control wrappers, laid out in dialog units; the pages are pictured one after the other.
class TWrappersForm : public TPictureForm {
public:
    explicit TWrappersForm(TComponent *owner) : TPictureForm(owner) {
        SetName(L"WrappersForm");
        SetCaption(L"Time server");
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        (new TNewLocalizer(this))->SetName(L"Localizer");
        // The dialog is 230 units wide. Each LabelAndControl, Row or ButtonRow call takes the next
        // row, so the order of the calls below is the top-to-bottom order on screen.
        TDialogLayout layout(*this, 230);
        auto name = layout.LabelAndControl(60);
        Pair(new TLabel(
                 this,
                 {.Parent = this, .Bounds = name.Label, .Caption = L"&Name:", .Name = L"lblName"}),
             new TEdit(this, {.Parent = this,
                              .Bounds = name.Control,
                              .Text = L"ptbtime1.ptb.de",
                              .Name = L"edName"}));
        auto kind = layout.LabelAndControl(60);
        Pair(new TLabel(this, {.Parent = this,
                               .Bounds = kind.Label,
                               .Caption = L"&Protocol:",
                               .Name = L"lblProtocol"}),
             new TComboBox(this, {.Parent = this,
                                  .Bounds = kind.Control,
                                  .Name = L"cbProtocol",
                                  .Style = csDropDownList,
                                  .Items = {L"SNTP (UDP)", L"DayTime (TCP)"},
                                  .ItemIndex = 0}));
        auto port = layout.LabelAndControl(60);
        auto *lblPort = new TLabel(
            this, {.Parent = this, .Bounds = port.Label, .Caption = L"P&ort:", .Name = L"lblPort"});
        // The port box is narrowed from the row's full control width to 45 units, converted to
        // pixels by Units().X. This keeps it short for a number of at most five digits.
        port.Control.Width = layout.Units().X(45);
        auto *portEdit =
            new TEdit(this, {.Parent = this, .Bounds = port.Control, .Name = L"edPort"});
        Pair(lblPort, portEdit);
        // The up-down gets no Bounds of its own and is tied to the port edit through Associate.
        // Its range of 1 to 65535 covers every port number, and it starts at 123. With Thousands
        // false a value such as 1234 appears as "1234", not "1,234".
        new TUpDown(this, {.Parent = this,
                           .Associate = portEdit,
                           .Min = 1,
                           .Max = 65535,
                           .Position = 123,
                           .Thousands = false});
        // Pages is kept as a field so that ShownWrappers can choose the visible sheet after the
        // form has finished loading.
        Pages =
            new TPageControl(this, {.Parent = this, .Bounds = layout.Row(100), .Name = L"Pages"});
        // General is created first, so it has page index 0 and Notes has index 1. These are the
        // indexes the two shots below pass.
        auto *general = new TTabSheet(
            this, {.PageControl = Pages, .Caption = L"General", .Name = L"tsGeneral"});
        auto *notes =
            new TTabSheet(this, {.PageControl = Pages, .Caption = L"Notes", .Name = L"tsNotes"});
        // The inner layouts are narrower than the outer 230. The sheet width is 230 − 2·Margin −
        // 4. The group box sits inside the sheet and takes 230 − 4·Margin − 12, which removes the
        // margins of both the sheet and the group box.
        TDialogLayout sheet(*general, 230 - 2 * TDialogLayout::Margin - 4);
        new TCheckBox(this, {.Parent = general,
                             .Bounds = sheet.Row(TDialogLayout::CheckHeight),
                             .Caption = L"&Use this server",
                             .Name = L"chkUse",
                             .Checked = true});
        auto *group = new TGroupBox(
            this,
            {.Parent = general, .Bounds = sheet.Row(44), .Caption = L"Query", .Name = L"grpQuery"});
        TDialogLayout inGroup(*group, 230 - 4 * TDialogLayout::Margin - 12);
        // Skip(3) moves the first radio button down by 3 before any row is taken, so it starts
        // below the group box caption.
        inGroup.Skip(3);
        new TRadioButton(this, {.Parent = group,
                                .Bounds = inGroup.Row(TDialogLayout::CheckHeight),
                                .Caption = L"&Once",
                                .Name = L"rbOnce",
                                .Checked = true});
        new TRadioButton(this, {.Parent = group,
                                .Bounds = inGroup.Row(TDialogLayout::CheckHeight),
                                .Caption = L"&Every hour",
                                .Name = L"rbHourly"});
        TDialogLayout notesLayout(*notes, 230 - 2 * TDialogLayout::Margin - 4);
        // The list and the memo share one 70-unit row. The memo starts as a copy of the row, the
        // list is cut to 60 units, and the memo is moved right and shrunk by the list's width plus
        // one spacing. Together they fill the row exactly.
        TBounds list = notesLayout.Row(70), memo = list;
        list.Width = notesLayout.Units().X(60);
        memo.Left += list.Width + notesLayout.Units().X(TDialogLayout::Spacing);
        memo.Width -= list.Width + notesLayout.Units().X(TDialogLayout::Spacing);
        new TListBox(this, {.Parent = notes,
                            .Bounds = list,
                            .Name = L"lbCities",
                            .Items = {L"Braunschweig", L"Bern", L"Boulder"},
                            .ItemIndex = 0});
        new TMemo(this, {.Parent = notes,
                         .Bounds = memo,
                         .Text = L"Stratum 1\r\nAnswers within 20 ms",
                         .Name = L"mmNotes",
                         .ScrollBars = ssVertical});
        new TPanel(this, {.Parent = this,
                          .Bounds = layout.Row(TDialogLayout::EditHeight),
                          .Caption = L"Last answer: 12 ms",
                          .Name = L"pnlLastAnswer",
                          .BevelOuter = bvLowered});
        // ButtonRow(2) returns two bounds in one row. Index 0 is used for OK and index 1 for
        // Cancel.
        auto buttons = layout.ButtonRow(2);
        new TButton(this, {.Parent = this,
                           .Bounds = buttons[0],
                           .Caption = L"OK",
                           .Name = L"btnOK",
                           .Default = true,
                           .ModalResult = mrOk});
        new TButton(this, {.Parent = this,
                           .Bounds = buttons[1],
                           .Caption = L"Cancel",
                           .Name = L"btnCancel",
                           .Cancel = true,
                           .ModalResult = mrCancel});
        // FitContainer is called after the last row (the buttons) has been taken.
        layout.FitContainer();
    }
    TPageControl *Pages;
};

// FinishLoad runs before the page is switched. release() hands the raw form to Shown, and its
// result becomes the owner that is returned.
std::unique_ptr<TComponent> ShownWrappers(int page) {
    auto form = std::make_unique<TWrappersForm>(nullptr);
    form->FinishLoad();
    form->Pages->SetActivePageIndex(page);
    return Shown(form.release());
}

const TWindowShot Wrappers(L"wrappers", [] { return ShownWrappers(0); });
const TWindowShot WrappersNotes(L"wrappers-notes", [] { return ShownWrappers(1); });

} // namespace
