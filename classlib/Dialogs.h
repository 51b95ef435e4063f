// The standard message form: an icon, the message text and a row of buttons, shown modally.
#pragma once

#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"

#include <utility>
#include <vector>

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

// The form class of message dialogs: an icon, the message beside it, an optional control under
// the message, and a centred row of buttons below. It is built at 96 pixels per inch and scaled
// with FinishLoad like every other form; Arrange lays it out by its rule in the font it has.
class TMessageForm : public TForm {
public:
    explicit TMessageForm(TComponent *owner);

    // A control under the message, at its left edge, above the buttons (a "don't ask again"
    // box). Set between BuildMessageDialog and FinishMessageDialog, in 96-DPI units.
    TWinControl *Footer() const { return FFooter; }
    void SetFooter(TWinControl *control);
    // The rule of the layout, in dialog units of the form's font and with the texts as that
    // font measures them: the message as wide as its longest line (up to half the screen) and
    // as high as its lines; the footer and the buttons below it; the buttons as wide as the
    // widest caption needs (at least 50 units), side by side in the middle; the form around
    // them. Nothing shrinks and the icon stays, so that a second run changes nothing, and a
    // scaled form keeps its scaled layout where its texts fit it.
    void Arrange();

private:
    friend TMessageForm *BuildMessageDialog(const std::wstring &, TMsgDlgType, TMsgDlgButtons);
    TWinControl *FImage = nullptr;
    TLabel *FMessage = nullptr;
    std::vector<std::pair<TMsgDlgBtn, TButton *>> FButtons; // left to right
    TWinControl *FFooter = nullptr;
};

// The class that message forms are made of; callers may install a descendant.
using TMessageFormFactory = TMessageForm *(*)(TComponent *owner);
void SetMessageFormFactory(TMessageFormFactory factory);

// Button captions: each entry points at the text in use; setting one also drops the
// measured width so that the next dialog measures it again.
const std::wstring &GetMsgDlgButtonCaption(TMsgDlgBtn button);
void SetMsgDlgButtonCaption(TMsgDlgBtn button, const std::wstring *caption);
// The width of the caption as last measured, in pixels of the font it was measured in (0: not
// measured since it changed). A dialog in another font (another resolution) measures again.
int GetMsgDlgButtonWidth(TMsgDlgBtn button);
// The modal result that a button gives.
int MsgDlgButtonResult(TMsgDlgBtn button);

// Builds the form at 96 pixels per inch, still loading and without windows, for the caller to
// add to (SetFooter) and finish with FinishMessageDialog. Its label is named "Message", its
// icon "Image", its buttons after their kind ("Yes", "No", "OK", ...).
TMessageForm *BuildMessageDialog(const std::wstring &text, TMsgDlgType type,
                                 TMsgDlgButtons buttons);
// Arranges a built form, scales it to the screen with FinishLoad, makes its windows and
// arranges it again in the fonts it shows.
void FinishMessageDialog(TMessageForm &form);
// Builds and finishes the form (not shown); the caller owns it.
TMessageForm *CreateMessageDialog(const std::wstring &text, TMsgDlgType type,
                                  TMsgDlgButtons buttons);
// The system's icon of a message type (nullptr: none, mtCustom).
LPCWSTR MessageTypeIcon(TMsgDlgType type);
int MessageDlg(const std::wstring &text, TMsgDlgType type, TMsgDlgButtons buttons,
               int helpContext = 0);
