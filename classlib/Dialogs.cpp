#include "Dialogs.h"

#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Handles.h"

#include <algorithm>
#include <memory>

namespace {

const wchar_t *const ButtonNames[MsgDlgButtonCount] = {
    L"Yes",    L"No",  L"OK",      L"Cancel",   L"Abort", L"Retry",
    L"Ignore", L"All", L"NoToAll", L"YesToAll", L"Help"};
const std::wstring DefaultCaptions[MsgDlgButtonCount] = {
    L"&Yes",    L"&No",  L"OK",         L"Cancel",      L"&Abort", L"&Retry",
    L"&Ignore", L"&All", L"N&o to All", L"Yes to &All", L"&Help"};
const int ModalResults[MsgDlgButtonCount] = {
    mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
const std::wstring *Captions[MsgDlgButtonCount] = {
    &DefaultCaptions[0], &DefaultCaptions[1], &DefaultCaptions[2], &DefaultCaptions[3],
    &DefaultCaptions[4], &DefaultCaptions[5], &DefaultCaptions[6], &DefaultCaptions[7],
    &DefaultCaptions[8], &DefaultCaptions[9], &DefaultCaptions[10]};
// A caption's width, kept with the font it was measured in: dialogs at another resolution
// (or in another font) measure their own.
struct TCaptionWidth {
    int Width = 0;
    std::wstring Face;
    int Height = 0;
    unsigned Style = 0;
};
TCaptionWidth CaptionWidths[MsgDlgButtonCount];

// The caption as the button draws it (an "&" takes no room), in the button's font.
int CaptionWidth(TMsgDlgBtn kind, TButton &button) {
    TFont &font = button.Font();
    TCaptionWidth &cached = CaptionWidths[kind];
    if (cached.Width == 0 || cached.Face != font.Name() || cached.Height != font.Height() ||
        cached.Style != font.Style()) {
        const TScreenDC dc;
        HGDIOBJ old = SelectObject(dc.Get(), font.Handle());
        RECT r{0, 0, 0, 0};
        DrawTextW(dc.Get(), Captions[kind]->c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc.Get(), old);
        cached = {std::max<int>(r.right - r.left, 1), font.Name(), font.Height(), font.Style()};
    }
    return cached.Width;
}

TMessageForm *NewMessageForm(TComponent *owner) {
    return new TMessageForm(owner);
}
TMessageFormFactory Factory = NewMessageForm;

// The icon of the message type, as a static control. It is 32 pixels at 96 pixels per inch and
// scales with its form; the system's icon is loaded at the size it has then (from a larger
// image where the system has one), and one that comes smaller is centred in its place.
class TMessageIcon : public TWinControl {
public:
    TMessageIcon(TComponent *owner, LPCWSTR icon) : TWinControl(owner), FIcon(icon) {
        SetBounds(0, 0, 32, 32);
    }
    ~TMessageIcon() override {
        // The window lives a little longer than this object: it shows no icon of ours then.
        if (HandleAllocated()) SendMessageW(Handle(), STM_SETICON, 0, 0);
    }

protected:
    void CreateParams(TCreateParams &params) override {
        TWinControl::CreateParams(params);
        params.WinClassName = L"STATIC";
        params.OwnClass = false;
        params.Style |= SS_ICON | SS_CENTERIMAGE;
    }
    void CreateWndDone() override {
        TIconHandle sized(static_cast<HICON>(
            LoadImageW(nullptr, FIcon, IMAGE_ICON, Width(), Height(), LR_DEFAULTCOLOR)));
        HICON shown = sized ? sized.Get() : LoadIconW(nullptr, FIcon);
        SendMessageW(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(shown), 0);
        FSized = std::move(sized);
        SetBounds(Left(), Top(), Width(), Height());
    }

private:
    LPCWSTR FIcon;
    TIconHandle FSized; // the icon shown, when loaded at the control's size
};

} // namespace

LPCWSTR MessageTypeIcon(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return IDI_WARNING;
    case mtError:
        return IDI_ERROR;
    case mtInformation:
        return IDI_INFORMATION;
    case mtConfirmation:
        return IDI_QUESTION;
    default:
        return nullptr;
    }
}

namespace {

// The longest line of a message, in pixels at 96 pixels per inch.
constexpr int MessageLineDesign = 512;

} // namespace

TMessageForm::TMessageForm(TComponent *owner) : TForm(owner) {}

void TMessageForm::SetFooter(TWinControl *control) {
    FFooter = control;
    if (control) control->SetParent(this);
}

void TMessageForm::Arrange() {
    if (!FMessage) return;
    const TDialogUnits units(*this);
    // The longest line: 512 pixels at 96 pixels per inch (half the smallest screen the program
    // is made for), scaled as the form, so that a message wraps alike at every scale; never
    // more than half the screen, in the pixels of the form's present scale.
    const int widest = std::min(
        MulDiv(MessageLineDesign, PixelsPerInch(), 96),
        MulDiv(GetSystemMetrics(SM_CXSCREEN), PixelsPerInch(), Screen->PixelsPerInch()) / 2);
    const int textWidth = std::max<int>(
        FMessage->Width(), FMessage->CaptionNeeds(std::max(widest, FMessage->Width())).cx);
    const int textHeight = std::max<int>(FMessage->Height(), FMessage->CaptionNeeds(textWidth).cy);
    FMessage->SetBounds(FMessage->Left(), FMessage->Top(), textWidth, textHeight);
    int bottom = FMessage->Top() + textHeight;
    if (FImage) bottom = std::max(bottom, FImage->Top() + FImage->Height());
    int right = FMessage->Left() + textWidth;
    int buttonsTop = bottom + units.Y(10);
    if (FFooter) {
        const SIZE need = FFooter->CaptionNeeds(FFooter->Width());
        FFooter->SetBounds(FMessage->Left(), std::max(FFooter->Top(), bottom + units.Y(7)),
                           std::max<int>(FFooter->Width(), need.cx),
                           std::max<int>(FFooter->Height(), need.cy));
        right = std::max(right, FFooter->Left() + FFooter->Width());
        buttonsTop = FFooter->Top() + FFooter->Height() + units.Y(6);
    }

    int buttonWidth = units.X(50), buttonHeight = units.Y(14);
    for (auto [kind, button] : FButtons) {
        buttonWidth =
            std::max({buttonWidth, button->Width(), CaptionWidth(kind, *button) + units.X(12)});
        buttonHeight = std::max(buttonHeight, button->Height());
        buttonsTop = std::max(buttonsTop, button->Top());
    }
    const int count = static_cast<int>(FButtons.size()), gap = units.X(4);
    const int rowWidth = count > 0 ? count * buttonWidth + (count - 1) * gap : 0;

    const int margin = units.X(8);
    SetClientWidth(std::max({ClientWidth(), right + margin, rowWidth + 2 * margin}));
    SetClientHeight(std::max(ClientHeight(), buttonsTop + buttonHeight + units.Y(8)));
    int x = (ClientWidth() - rowWidth) / 2;
    for (auto [kind, button] : FButtons) {
        button->SetBounds(x, buttonsTop, buttonWidth, buttonHeight);
        x += buttonWidth + gap;
    }
}

void SetMessageFormFactory(TMessageFormFactory factory) {
    Factory = factory ? factory : NewMessageForm;
}

const std::wstring &GetMsgDlgButtonCaption(TMsgDlgBtn button) {
    return *Captions[button];
}

void SetMsgDlgButtonCaption(TMsgDlgBtn button, const std::wstring *caption) {
    Captions[button] = caption ? caption : &DefaultCaptions[button];
    CaptionWidths[button] = {};
}

int GetMsgDlgButtonWidth(TMsgDlgBtn button) {
    return CaptionWidths[button].Width;
}

int MsgDlgButtonResult(TMsgDlgBtn button) {
    return ModalResults[button];
}

TMessageForm *BuildMessageDialog(const std::wstring &text, TMsgDlgType type,
                                 TMsgDlgButtons buttons) {
    std::unique_ptr<TMessageForm> form(Factory(Application));
    form->SetBorderStyle(bsDialog);
    form->SetCaption(Application->Title());
    form->SetPosition(poScreenCenter);
    // Arrange grows the form from nothing to what its controls need.
    form->SetClientWidth(0);
    form->SetClientHeight(0);
    const TDialogUnits units(*form);
    const int left = units.X(8), top = units.Y(8);
    int textLeft = left;
    if (LPCWSTR icon = MessageTypeIcon(type)) {
        auto *image = new TMessageIcon(form.get(), icon);
        image->SetName(L"Image");
        image->SetParent(form.get());
        image->SetBounds(left, top, image->Width(), image->Height());
        form->FImage = image;
        textLeft = left + image->Width() + units.X(10);
    }
    auto *label = new TLabel(form.get());
    label->SetName(L"Message");
    label->SetParent(form.get());
    label->SetWordWrap(true);
    label->SetAutoSize(false);
    // The message is data: an "&" in it is shown, not taken for a mnemonic.
    label->SetShowAccelChar(false);
    label->SetCaption(text);
    label->SetBounds(textLeft, top, 0, 0);
    form->FMessage = label;

    TMsgDlgBtn defaultButton = (buttons & MsgDlgBtn(mbOK))    ? mbOK
                               : (buttons & MsgDlgBtn(mbYes)) ? mbYes
                                                              : mbRetry;
    TMsgDlgBtn cancelButton = (buttons & MsgDlgBtn(mbCancel)) ? mbCancel
                              : (buttons & MsgDlgBtn(mbNo))   ? mbNo
                                                              : mbOK;
    for (int b = 0; b < MsgDlgButtonCount; ++b) {
        if (!(buttons & (1u << b))) continue;
        auto *button = new TButton(form.get());
        button->SetName(ButtonNames[b]);
        button->SetParent(form.get());
        button->SetCaption(*Captions[b]);
        button->SetModalResult(ModalResults[b]);
        button->SetBounds(0, 0, 0, 0);
        if (b == defaultButton) button->SetDefault(true);
        if (b == cancelButton) button->SetCancel(true);
        form->FButtons.emplace_back(static_cast<TMsgDlgBtn>(b), button);
    }
    form->Arrange();
    return form.release();
}

void FinishMessageDialog(TMessageForm &form) {
    // A footer added since the form was built takes its room at 96 pixels per inch first.
    form.Arrange();
    form.FinishLoad();
    form.HandleNeeded();
    form.Arrange();
}

TMessageForm *CreateMessageDialog(const std::wstring &text, TMsgDlgType type,
                                  TMsgDlgButtons buttons) {
    std::unique_ptr<TMessageForm> form(BuildMessageDialog(text, type, buttons));
    FinishMessageDialog(*form);
    return form.release();
}

int MessageDlg(const std::wstring &text, TMsgDlgType type, TMsgDlgButtons buttons,
               int helpContext) {
    std::unique_ptr<TMessageForm> form(CreateMessageDialog(text, type, buttons));
    form->SetHelpContext(helpContext);
    return form->ShowModal();
}
