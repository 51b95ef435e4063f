/*
 * Offers, through a dialog built entirely in code, to open the product's updates page, and decides
 * when to offer it. AskForUpdate stops while no http or https updates address exists or "Never" is
 * stored in the "Update" section, then lets NextUpdatePromptStep judge today's day number against
 * the stored "NextCheck", writes the next date back, and only then may create the dialog. The
 * dialog's "&Yes" opens its address, and both buttons end it through Answer. Closing stores
 * "Never" when its box is checked and frees the form, so callers keep no pointer to it.
 */
#include "AskForUpdate.h"

#include "classlib/Application.h"
#include "controls/AppIniFormFont.h"
#include "controls/CheckBoxEx.h"
#include "controls/GroupBoxEx.h"
#include "controls/IconMetrics.h"
#include "controls/WebLinks.h"
#include "foundation/AppIni.h"
#include "foundation/Localizer.h"
#include "foundation/WinUtils.h"
#include "framework/UpdateSchedule.h"

#include <algorithm>
#include <cmath>

namespace {

const wchar_t UpdateSection[] = L"Update";

// The information picture of the prompt, as large as the control (scaled with the form).
class TSystemIconImage : public TCustomControl {
public:
    TSystemIconImage(TComponent *owner, LPCWSTR icon) : TCustomControl(owner), FId(icon) {}

protected:
    void Paint(HDC dc) override {
        RECT r = ClientRect();
        FillRect(dc, &r, ColorBrush());
        // The icon is square in the control's smaller side, and it is reloaded only when that side
        // changes: FSize starts at 0, so the first paint loads it, and a 32 by 32 control scaled
        // to 48 by 48 loads it once more.
        const int size = std::min(r.right - r.left, r.bottom - r.top);
        if (size != FSize) {
            FIcon = LoadSystemIconForSlot(FId, size);
            FSize = size;
        }
        DrawIconCentred(dc, FIcon.Get(), r);
    }

private:
    LPCWSTR FId;
    TIconHandle FIcon;
    int FSize = 0;
};

int TodayDayNumber() {
    // The floor keeps only whole days of Date(), so a value such as 45000.75 counts as day 45000
    // when it is compared with the stored "NextCheck".
    return static_cast<int>(std::floor(Date()));
}

} // namespace

bool IsUpdatesPageAddress(const std::wstring &url) {
    for (const wchar_t *scheme : {L"http://", L"https://"})
        if (StartsText(scheme, url) && url.size() > wcslen(scheme)) return true;
    return false;
}

TAskForUpdateDialog::TAskForUpdateDialog(TComponent *owner) : TForm(owner) {
    SetName(L"AskForUpdateDialog");
    SetCaption(L"Check for new versions");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    auto *font = new TAppIniFormFont(this);
    font->SetName(L"AppIniFormFont1");
    font->SetFontList(L"Tahoma,Arial");
    SetClientWidth(400);
    SetClientHeight(166);

    GroupBox1 = new TGroupBoxEx(this);
    GroupBox1->SetName(L"GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption(L" Check for new versions ");
    GroupBox1->SetBounds(8, 8, 384, 116);

    auto *image = new TSystemIconImage(this, IDI_INFORMATION);
    image->SetName(L"Image1");
    image->SetParent(GroupBox1);
    image->SetBounds(16, 24, 32, 32);

    Label1 = new TLabel(this);
    Label1->SetName(L"Label1");
    Label1->SetParent(GroupBox1);
    Label1->SetWordWrap(true);
    Label1->SetAutoSize(false);
    Label1->SetBounds(60, 24, 310, 60);
    Label1->SetCaption(L"Would you like to visit Pelmora Software Web-site and check for new "
                       L"versions of this product and other interesting software?");

    NeverAskCheck = new TCheckBoxEx(this);
    NeverAskCheck->SetName(L"NeverAskCheck");
    NeverAskCheck->SetParent(GroupBox1);
    NeverAskCheck->SetCaption(L"Never &ask this question again");
    NeverAskCheck->SetHint(
        L"Check this option to disable \"Check for new versions\" prompt in the future.");
    NeverAskCheck->SetBounds(60, 86, 300, 17);
    NeverAskCheck->SetTabStop(true);

    OKBtn = new TButton(this);
    OKBtn->SetName(L"OKBtn");
    OKBtn->SetParent(this);
    OKBtn->SetCaption(L"&Yes");
    OKBtn->SetHint(L"Open Pelmora Software Web site in the default browser and close the dialog.");
    OKBtn->SetBounds(232, 133, 75, 25);
    OKBtn->SetDefault(true);
    OKBtn->SetTabStop(true);
    OKBtn->OnClick = [this](TObject *) {
        // The address is checked again at the click, while Answer runs either way, so the dialog
        // ends even when no page was opened.
        if (IsUpdatesPageAddress(FURL)) OpenUpdatesPage(FURL);
        Answer(mrOk);
    };

    CancelBtn = new TButton(this);
    CancelBtn->SetName(L"CancelBtn");
    CancelBtn->SetParent(this);
    CancelBtn->SetCaption(L"&No");
    CancelBtn->SetHint(L"Close the dialog without any action.");
    CancelBtn->SetBounds(317, 133, 75, 25);
    CancelBtn->SetCancel(true);
    CancelBtn->SetTabStop(true);
    CancelBtn->OnClick = [this](TObject *) { Answer(mrCancel); };

    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    NewLocalizer1->SetDesignOwnerName(L"AskForUpdateDialog");
    NewLocalizer1->Filter().Add(L"+Caption");
    NewLocalizer1->Filter().Add(L"+Hint");

    // Only a checked box writes "Never"; an unchecked box leaves an earlier stored value as it
    // was. caFree makes the form free itself once closed.
    OnClose = [this](TObject *, TCloseAction &action) {
        if (NeverAskCheck->Checked()) AppIni->WriteBool(UpdateSection, L"Never", true);
        action = caFree;
    };
    // This must come last, because it enables and focuses OKBtn or CancelBtn, which must already
    // exist.
    SetUpdatesPageURL(GetUpdatesPageURL());
}

void TAskForUpdateDialog::SetUpdatesPageURL(const std::wstring &url) {
    FURL = url;
    const bool usable = IsUpdatesPageAddress(url);
    OKBtn->SetEnabled(usable);
    // Focus goes to "&No" whenever "&Yes" is disabled, so the first keystroke never lands on a
    // disabled button.
    SetActiveControl(usable ? OKBtn : CancelBtn);
}

void TAskForUpdateDialog::DoShow() {
    SetCaption(L"Orvix - " + Caption());
    TForm::DoShow();
}

void TAskForUpdateDialog::OpenUpdatesPage(const std::wstring &url) {
    GotoWebPage(url);
}

void TAskForUpdateDialog::Answer(int result) {
    // A modal dialog ends by its modal result; a modeless one has no modal loop to end and is
    // closed directly.
    if (Modal())
        SetModalResult(result);
    else
        Close();
}

void AskForUpdate(int days, bool ownedByApplication, bool modal) {
    try {
        // Without an updates page the prompt could only be refused: not even its date is set.
        if (!IsUpdatesPageAddress(GetUpdatesPageURL())) return;
        if (AppIni->ReadBool(UpdateSection, L"Never", false)) return;
        const TUpdatePromptStep step = NextUpdatePromptStep(
            TodayDayNumber(), false, AppIni->ReadInteger(UpdateSection, L"NextCheck", NoNextCheck),
            days);
        // The next date is written before the prompt test, so a call that shows nothing, such as
        // the first, still stores its date.
        if (step.WriteNext) AppIni->WriteInteger(UpdateSection, L"NextCheck", step.Next);
        if (!step.Prompt) return;
        // Without the application as owner, only the caFree of OnClose frees the dialog.
        auto *dialog = new TAskForUpdateDialog(ownedByApplication ? Application : nullptr);
        try {
            dialog->FinishLoad();
            if (modal) {
                dialog->ShowModal();
            } else {
                dialog->SetFormStyle(fsStayOnTop);
                dialog->Show();
            }
        } catch (...) {
            // A failing FinishLoad or Show would otherwise leave an unowned form behind; it is
            // freed and the error goes to the outer catch.
            delete dialog;
            throw;
        }
    } catch (...) {
        // The prompt is an offer: a failure to show it is no error for the user.
    }
}
