/*
 * A modal dialog that shows the current time, the inaccuracy and the suggested time, and lets the
 * user apply a custom offset before accepting. Execute loads the inputs, sets the reason text,
 * lays out the columns and the message panel, then shows the dialog. A once-per-second timer,
 * started on show and stopped on hide, calls RefreshTimes. RefreshTimes rebuilds the texts through
 * AdjustResultsTexts, stores NeedAdjust and widens the form when the inaccuracy text grows,
 * through FitWidth and GrowBy. The form only ever widens. A posted WM_USER brings the dialog to
 * the front once it is showing.
 */
#include "AdjustResultsDialog.h"

#include "app/AdjustResultsText.h"
#include "app/BiasEditFrame.h"
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/ExtCtrls.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "controls/OncePerSecondTimer.h"
#include "foundation/Localizer.h"
#include "foundation/WindowUtils.h"
#include "timesync/OrvCfg.h"

#include <algorithm>

namespace {

// The content's width and the column of the figures, in dialog units.
constexpr int ContentWidth = 236;
// Width of the caption column, and the smallest height of the message panel, both in dialog units.
constexpr int CaptionWidth = 72;
constexpr int MsgPanelHeight = 27;

// Appended to each value label's hint.
const wchar_t MinsOnly[] = L"\r\n!MinsOnly";

// The reason above the figures: centred and wrapped.
class TCentredLabel : public TLabel {
public:
    using TLabel::TLabel;

protected:
    // Removes the style's type bits and the no-wrap bit before adding SS_CENTER, so the text is
    // both centred and wrapped.
    void CreateParams(TCreateParams &params) override {
        TLabel::CreateParams(params);
        params.Style &= ~DWORD(SS_TYPEMASK | SS_LEFTNOWORDWRAP);
        params.Style |= SS_CENTER;
    }
};

} // namespace

TAdjustResultsDialog::TAdjustResultsDialog(TComponent *owner) : TClockGenForm(owner) {
    SetName(L"AdjustResultsDialog");
    FormLocalizer->SetDesignOwnerName(L"AdjustResultsDialog");
    FormLocalizer->Filter().Add(L"+AppHelp");
    SetCaption(L"Check time adjustment...");
    SetHint(L"!App.Dialogs.Sync.Adj");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    // RefreshTimes reads the time through this function, so it can be replaced; by default it is
    // the system time.
    Clock = [] { return Now(); };
    const TDialogUnits du(*this);

    BtnPanel = new TPanel(
        this, {.Parent = this, .Name = L"BtnPanel", .Align = alBottom, .BevelOuter = bvNone});
    // The message panel sits at the top, and the main panel starts right below it.
    MsgPanel = new TPanel(this, {.Parent = this,
                                 .Bounds = {0, 0, 0, du.Y(MsgPanelHeight)},
                                 .Name = L"MsgPanel",
                                 .Align = alTop,
                                 .BevelOuter = bvNone});
    MsgPanel->SetColor(clInfoBk);
    MsgLabel = new TCentredLabel(this);
    MsgLabel->SetName(L"MsgLabel");
    MsgLabel->SetWordWrap(true);
    MsgLabel->SetParentColor(true);
    MsgLabel->Font().SetStyle(fsBold);
    MsgLabel->Font().SetColor(clInfoText);
    MsgLabel->SetParent(MsgPanel);
    MainPanel = new TPanel(this, {.Parent = this,
                                  .Bounds = {0, du.Y(MsgPanelHeight), 0, 0},
                                  .Name = L"MainPanel",
                                  .Align = alTop,
                                  .BevelOuter = bvNone});

    TDialogLayout main(*MainPanel, ContentWidth);
    MainLabel = new TPanel(this, {.Parent = MainPanel,
                                  .Bounds = main.Row(11),
                                  .Caption = L" Check time adjustment",
                                  .Name = L"MainLabel",
                                  .BevelOuter = bvLowered});
    MainLabel->SetAlignment(taLeftJustify);
    MainLabel->Font().SetStyle(fsBold);
    MainLabel->Font().SetColor(clWindow);
    MainLabel->SetColor(clBtnShadow);
    main.Skip(2);

    // Each figure is a caption and a value label on one layout row; the value's hint gets MinsOnly
    // appended.
    auto figure = [&](TLabel *&caption, const wchar_t *captionName, const wchar_t *text,
                      TLabel *&value, const wchar_t *valueName, const std::wstring &hint) {
        const TDialogLayout::TPair row =
            main.LabelAndControl(CaptionWidth, TDialogLayout::LabelHeight);
        caption = new TLabel(
            this, {.Parent = MainPanel, .Bounds = row.Label, .Caption = text, .Name = captionName});
        value = new TLabel(this, {.Parent = MainPanel,
                                  .Bounds = row.Control,
                                  .Name = valueName,
                                  .Hint = hint + MinsOnly});
        // Fixed widths: Wine draws some texts a pixel wider than they measure, which would
        // clip the last letter of a label sized to its text.
        for (auto [label, bounds] :
             {std::pair{caption, row.Label}, std::pair{value, row.Control}}) {
            label->SetAutoSize(false);
            label->Place(bounds);
        }
    };
    figure(Label1, L"Label1", L"Current Time:", lbCurrTime, L"lbCurrTime",
           L"The time of this computer's clock now.");
    figure(Label3, L"Label3", L"Inaccuracy:", lbInaccuracy, L"lbInaccuracy",
           L"How far this computer's clock is off the time servers' time.");
    lbInaccuracy->Font().SetStyle(fsBold);
    figure(Label5, L"Label5", L"Suggested time:", lbSuggTime, L"lbSuggTime",
           L"The time the clock will be set to when you accept.");
    main.Skip(3);

    // This row's caption area is 32 dialog units wider than the figures' to leave room for the
    // check box caption.
    const TDialogLayout::TPair offsetRow = main.LabelAndControl(CaptionWidth + 32);
    // Kept at 96 pixels per inch: the form scales after it is built.
    FValueLeft = MulDiv(lbCurrTime->Left(), 96, CurrentPixelsPerInch());
    // Both lefts are stored unscaled and turned back into pixels with ScaleDesigned in
    // ArrangeColumns.
    FEditorLeft = MulDiv(offsetRow.Control.Left, 96, CurrentPixelsPerInch());
    ApplyCustomOffsetCheck = new TCheckBoxEx(
        this, {.Parent = MainPanel,
               .Bounds = {offsetRow.Label.Left,
                          offsetRow.Control.Top +
                              (offsetRow.Control.Height - du.Y(TDialogLayout::CheckHeight)) / 2,
                          0, du.Y(TDialogLayout::CheckHeight)},
               .Caption = L"A&pply custom offset",
               .Name = L"ApplyCustomOffsetCheck",
               .Hint = L"Apply a custom time offset to the suggested correct time. Useful when "
                       L"the time zone settings of this computer are incorrect.",
               .OnClick = [this](TObject *) {
                   // The editor shows only while the box is checked, and the times change because
                   // the offset applies only then.
                   UpdateOffsetEditor();
                   RefreshTimes();
               }});
    ApplyCustomOffsetCheck->Font().SetStyle(fsBold);
    CustomOffsetEdit = new TBiasEditFrame(
        this,
        {.Parent = MainPanel,
         .Bounds = {offsetRow.Control.Left, offsetRow.Control.Top, 0, offsetRow.Control.Height},
         .Name = L"CustomOffsetEdit",
         .Hint = L"Custom offset value. Use up/down arrows to change hours, minutes and "
                 L"sign.",
         .OnChange = [this](TObject *) { RefreshTimes(); }});
    main.FitContainer();

    TDialogLayout buttons(*BtnPanel, ContentWidth);
    // Three equal buttons: Accept, Cancel and Help.
    const std::vector<TBounds> row = buttons.ButtonRow(3);
    Button1 = new TButton(this, {.Parent = BtnPanel,
                                 .Bounds = row[0],
                                 .Caption = L"&Accept",
                                 .Name = L"Button1",
                                 .Hint = L"Accept the suggested time as the new system time.",
                                 .Default = true,
                                 .ModalResult = mrOk});
    Button2 = new TButton(this, {.Parent = BtnPanel,
                                 .Bounds = row[1],
                                 .Caption = L"&Cancel",
                                 .Name = L"Button2",
                                 .Hint = L"Close the dialog without making changes to system time.",
                                 .Cancel = true,
                                 .ModalResult = mrCancel});
    Button3 = new TButton(
        this, {.Parent = BtnPanel, .Bounds = row[2], .Name = L"Button3", .Action = FormHelp});
    buttons.FitContainer();
    for (TButton *button : {Button1, Button2, Button3})
        button->SetAnchors(akRight | akTop);
    // The form takes the main panel's width; GrowBy may widen it later.
    SetClientWidth(MainPanel->Width());
    FitHeight();

    MyOncePerSecondTimer1 = new TMyOncePerSecondTimer(this);
    MyOncePerSecondTimer1->SetName(L"MyOncePerSecondTimer1");
    MyOncePerSecondTimer1->OnTimer = [this](TObject *) { RefreshTimes(); };
    // The timer is turned on again in FormShow.
    OnHide = [this](TObject *) { MyOncePerSecondTimer1->SetEnabled(false); };
    SetActiveControl(Button1);
}

void TAdjustResultsDialog::FitMessage() {
    // The reason takes the panel's height, or more when its lines need more.
    const TDialogUnits du(*this);
    const int marginX = du.X(TDialogLayout::Margin), marginY = du.Y(3);
    const int width = ClientWidth() - 2 * marginX;
    RECT r{0, 0, width, 0};
    // The text is measured on the screen DC with the label's font, and DT_CALCRECT gives the
    // height of the text wrapped at the given width.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MsgLabel->Font().Handle());
    // DT_NOPREFIX measures an "&" as a literal character, matching how the text will be shown.
    DrawTextW(dc, MsgLabel->Caption().c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    const int textHeight = static_cast<int>(r.bottom);
    // For example, a text 40 pixels tall with a margin of 5 gives a panel height of 50, unless the
    // panel's smallest height is larger.
    MsgPanel->SetHeight(std::max(du.Y(MsgPanelHeight), textHeight + 2 * marginY));
    // The label is centred vertically in the panel.
    MsgLabel->SetBounds(marginX, (MsgPanel->Height() - textHeight) / 2, width, textHeight);
}

void TAdjustResultsDialog::FitHeight() {
    // A hidden message panel adds nothing to the height.
    SetClientHeight(BtnPanel->Height() + MainPanel->Height() +
                    (MsgPanel->Visible() ? MsgPanel->Height() : 0));
}

void TAdjustResultsDialog::GrowBy(int excess) {
    // Never shrinks. For example, an excess of 12 widens the form, the header and each value label
    // by 12 pixels.
    if (excess <= 0) return;
    SetClientWidth(ClientWidth() + excess);
    for (TWinControl *control :
         {static_cast<TWinControl *>(MainLabel), static_cast<TWinControl *>(lbCurrTime),
          static_cast<TWinControl *>(lbInaccuracy), static_cast<TWinControl *>(lbSuggTime)})
        control->SetWidth(control->Width() + excess);
    // A wider form rewraps the message, so its height and the form's height are recomputed.
    if (MsgPanel->Visible()) {
        FitMessage();
        FitHeight();
    }
}

// The right edge of the header panel marks the right edge of the content.
int TAdjustResultsDialog::ContentRight() const {
    return MainLabel->Left() + MainLabel->Width();
}

void TAdjustResultsDialog::FitWidth() {
    // Runs on every refresh, so a longer inaccuracy text can widen the form while it is shown.
    const int textWidth = TextExtent(lbInaccuracy->Font().Handle(), lbInaccuracy->Caption()).cx +
                          TDialogUnits(*this).X(2);
    GrowBy(lbInaccuracy->Left() + textWidth - ContentRight());
}

void TAdjustResultsDialog::ArrangeColumns() {
    // The translated captions and check box decide where the figures and the editor start.
    const TDialogUnits du(*this);
    const int gap = du.X(TDialogLayout::Spacing);
    int captions = 0;
    for (TLabel *label : {Label1, Label3, Label5})
        captions = std::max(
            captions,
            static_cast<int>(TextExtent(label->Font().Handle(), label->Caption()).cx) + du.X(2));
    // The values start at their designed column, or further right when the widest translated
    // caption needs more room.
    const int valueLeft = std::max(ScaleDesigned(FValueLeft), Label1->Left() + captions + gap);
    for (TLabel *label : {Label1, Label3, Label5})
        label->SetWidth(valueLeft - gap - label->Left());
    for (TLabel *label : {lbCurrTime, lbInaccuracy, lbSuggTime})
        label->SetBounds(valueLeft, label->Top(), std::max(0, ContentRight() - valueLeft),
                         label->Height());
    // The box sizes itself only once its window exists; it is measured the same way here.
    const int boxWidth = CheckBoxSizeForText(TextExtent(ApplyCustomOffsetCheck->Font().Handle(),
                                                        ApplyCustomOffsetCheck->Caption()),
                                             GetCheckMarkSize(), GetSystemMetrics(SM_CYBORDER))
                             .cx;
    // Likewise, the editor starts at its designed left or past the measured check box, whichever
    // lies further right.
    const int editorLeft = std::max(ScaleDesigned(FEditorLeft),
                                    ApplyCustomOffsetCheck->Left() +
                                        std::max(boxWidth, ApplyCustomOffsetCheck->Width()) + gap);
    CustomOffsetEdit->SetLeft(editorLeft);
    // Widens the form when the editor would pass the right edge.
    GrowBy(editorLeft + CustomOffsetEdit->Width() - ContentRight());
}

void TAdjustResultsDialog::UpdateOffsetEditor() {
    CustomOffsetEdit->SetVisible(ApplyCustomOffsetCheck->Checked());
}

void TAdjustResultsDialog::RefreshTimes() {
    const TAdjustResultsTexts texts =
        AdjustResultsTexts(Clock(), Inaccuracy, IsSntp, ApplyCustomOffsetCheck->Checked(),
                           CustomOffsetEdit->GetMinutes());
    // Updated on every refresh; Execute reads the last value after the dialog closes.
    NeedAdjust = texts.NeedAdjust;
    lbInaccuracy->SetCaption(texts.Inaccuracy);
    lbCurrTime->SetCaption(texts.CurrentTime);
    lbSuggTime->SetCaption(texts.SuggestedTime);
    FitWidth();
}

void TAdjustResultsDialog::FormShow(TObject *sender) {
    TClockGenForm::FormShow(sender);
    RefreshTimes();
    MyOncePerSecondTimer1->SetEnabled(true);
    // Posted rather than handled at once, so the foreground request is processed by the dialog's
    // message loop after the show.
    PostMessageW(Handle(), WM_USER, 0, 0);
    UpdateOffsetEditor();
}

LRESULT TAdjustResultsDialog::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A synchronization in the background may ask while another program is in front.
    if (msg == WM_USER) {
        ForceForegroundWindow(Handle(), true);
        return 0;
    }
    return TClockGenForm::WndProc(msg, wp, lp);
}

bool TAdjustResultsDialog::Execute(double &customOffset, TAdjustReason reason, bool isSntp,
                                   bool &needAdjust, double inaccuracy) {
    Inaccuracy = inaccuracy;
    IsSntp = isSntp;
    // Reset so that a dialog used again does not report the previous answer.
    NeedAdjust = false;
    // A stored offset beyond what the editor holds (edited by hand) is shown at its limit.
    const int minutes = OffsetEditorMinutes(customOffset);
    ApplyCustomOffsetCheck->SetChecked(minutes != 0);
    CustomOffsetEdit->SetMinutes(minutes);

    // Without a configuration, a threshold of 30 minutes is used.
    const int threshold = SyncCfg ? SyncCfg->WarnThreshold : 30;
    const TDuration unit = SyncCfg ? SyncCfg->WarnThresholdUnit : durMinutes;
    const std::wstring reasonText = AdjustReasonText(reason, threshold, unit);
    MsgLabel->SetCaption(reasonText);
    // An empty reason hides the panel, and FitHeight then leaves out its height.
    MsgPanel->SetVisible(!reasonText.empty());
    // The columns are set before the first refresh, so FitWidth measures against their final
    // positions.
    ArrangeColumns();
    // The figures are in before the window shows, so that the layout rules measure them too.
    RefreshTimes();
    // The message is fitted after the widths are settled, because it wraps at the client width.
    FitMessage();
    FitHeight();

    const int result = ShowModal();
    // Written even when the dialog is cancelled.
    needAdjust = NeedAdjust;
    if (result != mrOk) return false;
    // The offset is changed only on acceptance.
    customOffset =
        AcceptedCustomOffset(ApplyCustomOffsetCheck->Checked(), CustomOffsetEdit->GetMinutes());
    return true;
}

bool ShowAdjustResults(double &customOffset, TAdjustReason reason, bool &needAdjust, bool isSntp,
                       double inaccuracy) {
    TAdjustResultsDialog dialog(Application);
    dialog.FinishLoad();
    // Execute takes isSntp before needAdjust, the reverse of this function's own order.
    return dialog.Execute(customOffset, reason, isSntp, needAdjust, inaccuracy);
}
