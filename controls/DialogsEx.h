// Every message, warning, error and question of the program: captions by type, a beep, placement
// on the active monitor, optional stay-on-top and owner handling, and an optional "don't ask
// again" box that suppresses a dialog by its id (settings section "Confirmations").
#pragma once

#include "classlib/Dialogs.h"
#include "controls/CheckBoxEx.h"

#include <string>

enum TMessageDlgFlag : unsigned char {
    mdfStayOnTop = 1,
    mdfOwnerIsActiveWindow = 2,
    mdfForceForeground = 4
};
using TMessageDlgFlags = unsigned char;

class TMyMessageForm : public TMessageForm {
public:
    using TMessageForm::TMessageForm;
};

// The settings of one dialog, owned by its form under the name "DialogParams".
class TMyMessageDlgParams : public TComponent {
public:
    using TComponent::TComponent;
    std::wstring DialogId;
    TCheckBoxEx *CheckBox = nullptr;
    bool StayOnTop = false;
    TMsgDlgType DlgType = mtCustom;
    bool OwnerIsActiveWindow = false;
};

// The settings section of the suppressed dialogs and the marker its values begin with.
extern const wchar_t *const ConfirmationsSection; // "Confirmations"
extern const wchar_t *const DisabledValue;        // "Disabled"

// The form of a dialog, not shown; the caller owns it.
TMyMessageForm *CreateMessageDialogEx(const std::wstring &text, TMsgDlgType dlgType,
                                      TMsgDlgButtons buttons, int helpContext,
                                      TMessageDlgFlags flags, const std::wstring &dialogId);
// The modal result; for a suppressed dialog the answer given when it was suppressed when that
// is one of its buttons' results, else defaultResult.
int MessageDlgEx(const std::wstring &text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                 int helpContext, TMessageDlgFlags flags, const std::wstring &dialogId,
                 int defaultResult);
bool AskYesNoOnce(const std::wstring &text, const std::wstring &dialogId);
int AskYesNoCancel(const std::wstring &text);
template <class... A> int AskYesNoCancelFmt(const wchar_t *format, A... args) {
    return AskYesNoCancel(Format(format, args...));
}
int ShowError(const std::wstring &text);
int ShowErrorEx(const std::wstring &text, TMessageDlgFlags flags);
int ShowInformationOnce(const std::wstring &text, const std::wstring &dialogId);
int ShowInformationEx(const std::wstring &text, TMessageDlgFlags flags);
int ShowWarning(const std::wstring &text);
int ShowWarningEx(const std::wstring &text, TMessageDlgFlags flags);
int AskWarningYesNoCancel(const std::wstring &text);

// True unless a value named dialogId exists in "Confirmations" (whatever it holds).
bool IsDialogEnabled(const std::wstring &dialogId);
// Suppresses the dialog; answer (a modal result, 0 for none) is kept after the marker.
void DisableDialog(const std::wstring &dialogId, int answer = 0);
// The answer kept for a suppressed dialog: 0 for a bare marker or a value of another form.
int SuppressedAnswer(const std::wstring &value);

// The monitor of the active form (when visible), else of the main form, else the first one.
HMONITOR GetActiveMonitor();
// Centres the window on the whole area of the active monitor.
void CenterWindowOnActiveMonitor(HWND window);
bool IsActiveFormTopMost();
// Translates the button captions of all message dialogs (run after each language switch).
void LocalizeDialogTexts();
