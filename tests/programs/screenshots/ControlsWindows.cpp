// Windows of controls/: the message dialogs, the open dialog and a form of the small controls.
#include "Screenshots.h"

#include "app/SyncReports.h"
#include "controls/CheckBoxEx.h"
#include "controls/DialogsEx.h"
#include "controls/GroupBoxEx.h"
#include "controls/LabelEx.h"
#include "controls/MenusEx.h"
#include "controls/MyPanel.h"
#include "controls/MyStaticText.h"
#include "controls/OpenDialogEx.h"
#include "controls/WebLinks.h"
#include "foundation/LanguageConsts.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"

namespace {

std::unique_ptr<TComponent> ShownDialog(const std::wstring &text, TMsgDlgType type,
                                        TMsgDlgButtons buttons, const std::wstring &dialogId) {
    return Shown(CreateMessageDialogEx(text, type, buttons, 0, 0, dialogId));
}

const wchar_t *const LanguageFilesFilter =
    L"Screenshots.LanguageFiles=Language files (*.lng)|*.lng|All files (*.*)|*.*";

std::nullptr_t ShownOpenDialog(bool placesBar) {
    TOpenDialogEx dialog(nullptr);
    dialog.ShowPlacesBar = placesBar;
    dialog.Filter = GetLocalizedText(LanguageFilesFilter);
    dialog.InitialDir = GetExeFolder();
    dialog.Execute();
    return nullptr;
}

// The small controls together, translated through the form's localizer.
class TControlsForm : public TForm {
public:
    explicit TControlsForm(TComponent *owner) : TForm(owner) {
        SetName(L"ControlsForm");
        SetCaption(L"Controls");
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetClientWidth(380);
        SetClientHeight(238);
        (new TNewLocalizer(this))->SetName(L"Localizer");

        auto *group = Add<TGroupBoxEx>(this, L"grpServer", L"Time server", {10, 8, 360, 84});
        Add<TLabelEx>(group, L"lblHost", L"Host:", {12, 24, 0, 0});
        auto *host = Add<TMyStaticText>(group, L"", L"time.nist.gov", {110, 24, 200, 17});
        host->Font().SetStyle(fsBold);
        Add<TLabelEx>(group, L"lblLog", L"Log file:", {12, 52, 0, 0});
        auto *path =
            Add<TLabelEx>(group, L"", L"C:\\Program Files\\Orvix\\Logs\\Synchronization\\orvix.log",
                          {110, 52, 236, 15});
        path->SetAutoSize(false);
        path->SetShowPath(true);

        Add<TCheckBoxEx>(this, L"chkAutoSync", L"&Synchronize the clock automatically",
                         {12, 104, 0, 0})
            ->SetChecked(true);
        Add<TCheckBoxEx>(this, L"chkLog", L"&Write a log file", {12, 128, 0, 0});
        auto *status =
            Add<TMyPanel>(this, L"pnlStatus", L"Local clock inaccuracy: 12 ms", {10, 158, 360, 30});
        status->SetBevelOuter(bvLowered);

        auto *ok = Add<TButton>(this, L"btnOK", L"OK", {214, 202, 75, 25});
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        auto *cancel = Add<TButton>(this, L"btnCancel", L"Cancel", {295, 202, 75, 25});
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
    }

private:
    // Width or height 0 leaves the control's own size.
    template <class T>
    T *Add(TWinControl *parent, const wchar_t *name, const wchar_t *caption, RECT bounds) {
        auto *control = new T(this);
        control->SetName(name);
        control->SetParent(parent);
        control->SetCaption(caption);
        control->SetBounds(bounds.left, bounds.top, bounds.right ? bounds.right : control->Width(),
                           bounds.bottom ? bounds.bottom : control->Height());
        return control;
    }
};

const TWindowShot Controls(L"controls", [] { return ShownForm<TControlsForm>(); });

const TWindowShot Warning(L"message-warning", [] {
    return ShownDialog(NoAnswerMessage(), mtWarning, MsgDlgBtn(mbOK), L"");
});
const TWindowShot Error(L"message-error", [] {
    return ShownDialog(GetLocalizedText(URLFailedLaunch), mtError, MsgDlgBtn(mbOK), L"");
});
const TWindowShot DontAsk(L"message-dont-ask", [] {
    return ShownDialog(SubstituteS(GetLocalizedText(RemoveReopenItemText), L"C:\\Time.log"),
                       mtConfirmation, mbYesNo, L"RemoveReopenItem");
});
const TWindowShot DontShow(L"message-dont-show", [] {
    return ShownDialog(GetLocalizedText(SNoAdjustNeeded), mtInformation, MsgDlgBtn(mbOK),
                       L"NoAdjustNeeded");
});

const TWindowShot OpenDialog(L"open-dialog", [] { return ShownOpenDialog(true); });
const TWindowShot OpenDialogPlain(L"open-dialog-no-places-bar",
                                  [] { return ShownOpenDialog(false); });

} // namespace
