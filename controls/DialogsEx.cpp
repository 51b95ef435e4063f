/*
 * Builds and shows the program's message dialogs, with localized captions and buttons, reading
 * order from the language file, and placement on the active form's monitor. An optional "don't ask
 * again" check box stores a marker in AppIni's Confirmations section. CreateMessageDialogEx
 * requires BuildMessageDialog to return a TMyMessageForm. It attaches a TMyMessageDlgParams
 * component named DialogParams, which the form's OnShow, OnClose and OnActivate handlers look up.
 * MessageDlgEx checks the stored marker first; for a suppressed dialog it returns the stored
 * answer or a default without showing anything.
 */
#include "DialogsEx.h"

#include "classlib/Application.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/WindowUtils.h"

#include <memory>

// A value here reads either "Disabled" or "Disabled," followed by an answer.
const wchar_t *const ConfirmationsSection = L"Confirmations";
const wchar_t *const DisabledValue = L"Disabled";

namespace {

// The reading order of the program's language ("Bidirectional mode" of its locale info).
TBiDiMode ProgramBiDiMode() {
    // Only a single digit from 0 to 3 is taken, as that position in TBiDiMode. Values such as "12"
    // or "x" give bdLeftToRight.
    const std::wstring mode = GetLanguageText(L"Locale info", L"Bidirectional mode", L"0");
    return mode.size() == 1 && mode[0] >= L'0' && mode[0] <= L'3'
               ? static_cast<TBiDiMode>(mode[0] - L'0')
               : bdLeftToRight;
}

// These texts are registered at start-up and translated through GetLocalizedText.
const wchar_t *const CaptionWarning = L"MessageBox.Warning=Warning";
const wchar_t *const CaptionError = L"MessageBox.Error=Error";
const wchar_t *const CaptionInformation = L"MessageBox.Information=Information";
const wchar_t *const CaptionConfirm = L"MessageBox.Confirm=Confirm";
const wchar_t *const DontAskQuestion = L"MessageBox.DontAskQuestion=&Don't ask this question again";
const wchar_t *const DontShowMessage = L"MessageBox.DontShowMessage=&Don't show this message again";
// The order must follow TMsgDlgBtn, because LocalizeDialogTexts casts each index to a button.
const wchar_t *const ButtonConstants[MsgDlgButtonCount] = {L"MessageBox.mbYes=&Yes",
                                                           L"MessageBox.mbNo=&No",
                                                           L"MessageBox.mbOK=OK",
                                                           L"MessageBox.mbCancel=Cancel",
                                                           L"MessageBox.mbAbort=&Abort",
                                                           L"MessageBox.mbRetry=&Retry",
                                                           L"MessageBox.mbIgnore=&Ignore",
                                                           L"MessageBox.mbAll=&All",
                                                           L"MessageBox.mbNoToAll=N&o to All",
                                                           L"MessageBox.mbYesToAll=Yes to &All",
                                                           L"MessageBox.mbHelp=&Help"};

// The translated button captions, kept for as long as the program runs.
std::wstring *TranslatedCaptions() {
    // The array is allocated once and never freed. LocalizeDialogTexts overwrites the strings in
    // place, so the addresses given to SetMsgDlgButtonCaption never change.
    static auto *captions = new std::wstring[MsgDlgButtonCount];
    return captions;
}

TMessageForm *NewMyMessageForm(TComponent *owner) {
    return new TMyMessageForm(owner);
}

// Null when the sender is not a component or owns nothing named DialogParams.
TMyMessageDlgParams *ParamsOf(TObject *sender) {
    auto *form = dynamic_cast<TComponent *>(sender);
    return form ? dynamic_cast<TMyMessageDlgParams *>(form->FindComponent(L"DialogParams"))
                : nullptr;
}

void MessageFormShow(TObject *sender) {
    auto *form = dynamic_cast<TCustomForm *>(sender);
    TMyMessageDlgParams *params = ParamsOf(sender);
    if (!form || !params) return;
    // Each dialog type beeps with its matching system sound; other types stay silent.
    switch (params->DlgType) {
    case mtWarning:
        MessageBeep(MB_ICONEXCLAMATION);
        break;
    case mtError:
        MessageBeep(MB_ICONHAND);
        break;
    case mtInformation:
        MessageBeep(MB_ICONASTERISK);
        break;
    case mtConfirmation:
        MessageBeep(MB_ICONQUESTION);
        break;
    default:
        break;
    }
    if (params->StayOnTop) {
        // The form loses its owner window unless that owner was the active window. It then gets a
        // taskbar button and becomes topmost without moving, resizing or taking focus.
        if (!params->OwnerIsActiveWindow) form->SetParentWindow(nullptr);
        ShowInTaskbar(form->Handle());
        SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void MessageFormClose(TObject *sender, TCloseAction &action) {
    action = caFree;
    auto *form = dynamic_cast<TCustomForm *>(sender);
    TMyMessageDlgParams *params = ParamsOf(sender);
    // The answer is kept with the marker so that a suppressed question gives it again; a
    // cancelled dialog keeps no answer.
    if (form && params && params->CheckBox && params->CheckBox->Checked())
        DisableDialog(params->DialogId, form->ModalResult() == mrCancel ? 0 : form->ModalResult());
}

void MessageFormFirstActivate(TObject *sender) {
    auto *form = dynamic_cast<TCustomForm *>(sender);
    // Tag serves as a once-only flag: only the first activation forces the form to the foreground.
    if (form && form->Tag() == 0) {
        form->SetTag(1);
        ForceForegroundWindow(form->Handle(), true);
    }
}

// Listens to language switches for as long as the program runs.
class TDlgUtilsLocalizer {
public:
    TDlgUtilsLocalizer() {
        AddLanguageChangeListener(TNotifyEvent(this, &TDlgUtilsLocalizer::LanguageChanged));
    }
    ~TDlgUtilsLocalizer() {
        // The listener is removed with an equal event made from the same object and method.
        RemoveLanguageChangeListener(TNotifyEvent(this, &TDlgUtilsLocalizer::LanguageChanged));
    }

private:
    void LanguageChanged(TObject *) { LocalizeDialogTexts(); }
};

struct TDialogsUnit {
    TDialogsUnit() {
        RegisterLanguageConstants({CaptionWarning, CaptionError, CaptionInformation, CaptionConfirm,
                                   DontAskQuestion, DontShowMessage});
        // Button texts are registered one by one, in TMsgDlgBtn order.
        for (const wchar_t *constant : ButtonConstants)
            RegisterLanguageConstants({constant});
        // CreateMessageDialogEx throws when the built form is not a TMyMessageForm.
        SetMessageFormFactory(NewMyMessageForm);
    }
    TDlgUtilsLocalizer Localizer;
};

TDialogsUnit &DialogsUnit() {
    // A function-local static is built on its first call. CreateMessageDialogEx calls it too, so a
    // dialog made during static start-up still finds the unit ready.
    static TDialogsUnit unit;
    return unit;
}

// Unit start-up: the message form class and the listener are in place before the first dialog.
[[maybe_unused]] TDialogsUnit &StartUp = DialogsUnit();

} // namespace

void LocalizeDialogTexts() {
    std::wstring *captions = TranslatedCaptions();
    for (int b = 0; b < MsgDlgButtonCount; ++b) {
        captions[b] = GetLocalizedText(ButtonConstants[b]);
        SetMsgDlgButtonCaption(static_cast<TMsgDlgBtn>(b), &captions[b]);
    }
}

bool IsDialogEnabled(const std::wstring &dialogId) {
    // Any value under the dialog's name counts as disabled, whatever it holds.
    return !AppIni->ValueExists(ConfirmationsSection, dialogId);
}

void DisableDialog(const std::wstring &dialogId, int answer) {
    std::wstring value = DisabledValue;
    // Example: answer 6 is stored as "Disabled,6"; answer 0 stores "Disabled" alone.
    if (answer != 0) value += L"," + IntToStr(answer);
    AppIni->WriteString(ConfirmationsSection, dialogId, value);
}

int SuppressedAnswer(const std::wstring &value) {
    std::wstring marker = DisabledValue;
    // Example: "Disabled,6" gives 6, while "Disabled", "Disabled," and "Disabled,x" each give 0.
    if (value.size() <= marker.size() + 1 || value.compare(0, marker.size(), marker) != 0 ||
        value[marker.size()] != L',')
        return 0;
    int answer = 0;
    for (size_t i = marker.size() + 1; i < value.size(); ++i) {
        // Once the value passes 1000, the next digit returns 0, so the result stays at or below
        // 10009 and never overflows.
        if (value[i] < L'0' || value[i] > L'9' || answer > 1000) return 0;
        answer = answer * 10 + (value[i] - L'0');
    }
    return answer;
}

bool IsActiveFormTopMost() {
    TCustomForm *form = Screen->ActiveForm();
    return form && form->HandleAllocated() && IsWindowVisible(form->Handle()) &&
           IsWindowTopMost(form->Handle());
}

HMONITOR GetActiveMonitor() {
    TCustomForm *form = Screen->ActiveForm();
    // Falls back from the visible active form's monitor to the main form's, then the first listed
    // monitor, then the primary one.
    if (form && form->HandleAllocated() && IsWindowVisible(form->Handle()))
        return MonitorFromWindow(form->Handle(), MONITOR_DEFAULTTONEAREST);
    if (TCustomForm *main = Application->MainForm())
        return MonitorFromWindow(main->Handle(), MONITOR_DEFAULTTONEAREST);
    std::vector<TMonitor> monitors = Screen->Monitors();
    return monitors.empty() ? MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY)
                            : monitors.front().Handle;
}

void CenterWindowOnActiveMonitor(HWND window) {
    RECT r;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (!GetWindowRect(window, &r) || !GetMonitorInfoW(GetActiveMonitor(), &mi)) return;
    int w = r.right - r.left, h = r.bottom - r.top;
    const RECT &m = mi.rcMonitor;
    // The window is centred on the whole monitor, not its work area. A 400-pixel window on a
    // 1920-pixel monitor lands at left 760.
    SetWindowPos(window, nullptr, m.left + (m.right - m.left - w) / 2,
                 m.top + (m.bottom - m.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TMyMessageForm *CreateMessageDialogEx(const std::wstring &text, TMsgDlgType dlgType,
                                      TMsgDlgButtons buttons, int helpContext,
                                      TMessageDlgFlags flags, const std::wstring &dialogId) {
    DialogsUnit();
    // A dialog raised over a topmost form becomes topmost too, so it is not hidden behind that
    // form.
    bool stayOnTop = (flags & mdfStayOnTop) || IsActiveFormTopMost();
    TMessageForm *built = BuildMessageDialog(text, dlgType, buttons);
    auto *form = dynamic_cast<TMyMessageForm *>(built);
    if (!form) {
        delete built;
        throw Exception(L"The message form is not of the program's class");
    }
    // The guard frees the form if anything below throws; it is released only on success.
    std::unique_ptr<TMyMessageForm> guard(form);
    form->SetPopupMode(pmAuto);
    // The message reads right to left when the language file says so; the form has no
    // localizer of its own to tell it.
    const TBiDiMode bidi = ProgramBiDiMode();
    // Only the form's direct children get the reading order.
    for (int i = 0; i < form->ControlCount(); ++i)
        form->Controls(i)->SetBiDiMode(bidi);
    auto *params = new TMyMessageDlgParams(form);
    params->SetName(L"DialogParams");
    params->DialogId = dialogId;
    params->DlgType = dlgType;
    if (!dialogId.empty()) {
        auto *box = new TCheckBoxEx(form);
        box->SetBiDiMode(bidi);
        box->SetCaption(
            GetLocalizedText(dlgType == mtConfirmation ? DontAskQuestion : DontShowMessage));
        params->CheckBox = box;
        form->SetFooter(box);
    }
    // Scaled like every form, then laid out in the fonts it shows.
    FinishMessageDialog(*form);
    switch (dlgType) {
    case mtWarning:
        form->SetCaption(GetLocalizedText(CaptionWarning));
        break;
    case mtError:
        form->SetCaption(GetLocalizedText(CaptionError));
        break;
    case mtInformation:
        form->SetCaption(GetLocalizedText(CaptionInformation));
        break;
    case mtConfirmation:
        form->SetCaption(GetLocalizedText(CaptionConfirm));
        break;
    default:
        form->SetCaption(L"");
        break;
    }
    form->SetHelpContext(helpContext);
    // poDesigned keeps the explicit centring done next.
    form->SetPosition(poDesigned);
    CenterWindowOnActiveMonitor(form->Handle());
    params->OwnerIsActiveWindow = (flags & mdfOwnerIsActiveWindow) != 0;
    if (params->OwnerIsActiveWindow) {
        HWND active = GetActiveWindow();
        // Without an active window, the application's window becomes the owner.
        form->SetParentWindow(active ? active : Application->Handle());
    }
    params->StayOnTop = stayOnTop;
    if (flags & mdfForceForeground) form->OnActivate = MessageFormFirstActivate;
    form->OnClose = MessageFormClose;
    form->OnShow = MessageFormShow;
    return guard.release();
}

int MessageDlgEx(const std::wstring &text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                 int helpContext, TMessageDlgFlags flags, const std::wstring &dialogId,
                 int defaultResult) {
    if (!dialogId.empty() && !IsDialogEnabled(dialogId)) {
        // The answer given when the box was ticked, when it is one this dialog can give.
        int answer = SuppressedAnswer(AppIni->ReadString(ConfirmationsSection, dialogId, L""));
        // The stored answer counts only when one of this dialog's buttons gives it. An answer
        // saved from a Yes/No question shown again as an OK-only dialog falls back to
        // defaultResult.
        for (int b = 0; b < MsgDlgButtonCount; ++b)
            if ((buttons & (1u << b)) && answer != 0 &&
                MsgDlgButtonResult(static_cast<TMsgDlgBtn>(b)) == answer)
                return answer;
        return defaultResult;
    }
    std::unique_ptr<TMyMessageForm> form(
        CreateMessageDialogEx(text, dlgType, buttons, helpContext, flags, dialogId));
    return form->ShowModal();
}

bool AskYesNoOnce(const std::wstring &text, const std::wstring &dialogId) {
    // A suppressed question without a usable stored answer counts as Yes.
    return MessageDlgEx(text, mtConfirmation, mbYesNo, 0, 0, dialogId, mrYes) == mrYes;
}

int AskYesNoCancel(const std::wstring &text) {
    // An empty dialog id means the dialog is never suppressed and always shows.
    return MessageDlgEx(text, mtConfirmation, mbYesNoCancel, 0, 0, L"", 0);
}

int ShowError(const std::wstring &text) {
    return ShowErrorEx(text, 0);
}

int ShowErrorEx(const std::wstring &text, TMessageDlgFlags flags) {
    return MessageDlgEx(text, mtError, MsgDlgBtn(mbOK), 0, flags, L"", 0);
}

int ShowInformationOnce(const std::wstring &text, const std::wstring &dialogId) {
    return MessageDlgEx(text, mtInformation, MsgDlgBtn(mbOK), 0, 0, dialogId, 0);
}

int ShowInformationEx(const std::wstring &text, TMessageDlgFlags flags) {
    return MessageDlgEx(text, mtInformation, MsgDlgBtn(mbOK), 0, flags, L"", 0);
}

int ShowWarning(const std::wstring &text) {
    return ShowWarningEx(text, 0);
}

int ShowWarningEx(const std::wstring &text, TMessageDlgFlags flags) {
    return MessageDlgEx(text, mtWarning, MsgDlgBtn(mbOK), 0, flags, L"", 0);
}

int AskWarningYesNoCancel(const std::wstring &text) {
    return MessageDlgEx(text, mtWarning, mbYesNoCancel, 0, 0, L"", 0);
}
