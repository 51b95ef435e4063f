// The standard message form: an icon, the message text and a row of buttons, shown modally.
#pragma once

#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
constexpr int MsgDlgButtonCount = 11;
// A set of buttons: bit n stands for the button of ordinal n.
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons MsgDlgBtn(TMsgDlgBtn b) {
    return 1u << b;
}
constexpr TMsgDlgButtons mbYesNo = MsgDlgBtn(mbYes) | MsgDlgBtn(mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | MsgDlgBtn(mbCancel);
constexpr TMsgDlgButtons mbOKCancel = MsgDlgBtn(mbOK) | MsgDlgBtn(mbCancel);

// The form class of message dialogs.
class TMessageForm : public TForm {
public:
    explicit TMessageForm(TComponent *owner);
};

// The class that message forms are made of; callers may install a descendant.
using TMessageFormFactory = TMessageForm *(*)(TComponent *owner);
void SetMessageFormFactory(TMessageFormFactory factory);

// Button captions: each entry points at the text in use; setting one also drops the
// measured width so that the next dialog measures it again.
const std::wstring &GetMsgDlgButtonCaption(TMsgDlgBtn button);
void SetMsgDlgButtonCaption(TMsgDlgBtn button, const std::wstring *caption);
// The caption width measured for the current dialog font (0: not measured yet).
int GetMsgDlgButtonWidth(TMsgDlgBtn button);
// The modal result that a button gives.
int MsgDlgButtonResult(TMsgDlgBtn button);

// Builds the form (not shown); the caller owns it. Its label is named "Message", its
// buttons after their kind ("Yes", "No", "OK", ...).
TMessageForm *CreateMessageDialog(const std::wstring &text, TMsgDlgType type,
                                  TMsgDlgButtons buttons);
int MessageDlg(const std::wstring &text, TMsgDlgType type, TMsgDlgButtons buttons,
               int helpContext = 0);
