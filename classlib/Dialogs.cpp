#include "Dialogs.h"

#include "classlib/Application.h"
#include "classlib/DialogLayout.h"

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
int CaptionWidths[MsgDlgButtonCount] = {};

TMessageForm *NewMessageForm(TComponent *owner) {
    return new TMessageForm(owner);
}
TMessageFormFactory Factory = NewMessageForm;

// The icon of the message type, as a static control.
class TMessageIcon : public TWinControl {
public:
    TMessageIcon(TComponent *owner, LPCWSTR icon) : TWinControl(owner), FIcon(icon) {
        SetBounds(0, 0, 32, 32);
    }

protected:
    void CreateParams(TCreateParams &params) override {
        TWinControl::CreateParams(params);
        params.WinClassName = L"STATIC";
        params.OwnClass = false;
        params.Style |= SS_ICON;
    }
    void CreateWndDone() override {
        SendMessageW(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, FIcon)), 0);
        SetBounds(Left(), Top(), 32, 32);
    }

private:
    LPCWSTR FIcon;
};

} // namespace

TMessageForm::TMessageForm(TComponent *owner) : TForm(owner) {}

void SetMessageFormFactory(TMessageFormFactory factory) {
    Factory = factory ? factory : NewMessageForm;
}

const std::wstring &GetMsgDlgButtonCaption(TMsgDlgBtn button) {
    return *Captions[button];
}

void SetMsgDlgButtonCaption(TMsgDlgBtn button, const std::wstring *caption) {
    Captions[button] = caption ? caption : &DefaultCaptions[button];
    CaptionWidths[button] = 0;
}

int GetMsgDlgButtonWidth(TMsgDlgBtn button) {
    return CaptionWidths[button];
}

int MsgDlgButtonResult(TMsgDlgBtn button) {
    return ModalResults[button];
}

TMessageForm *CreateMessageDialog(const std::wstring &text, TMsgDlgType type,
                                  TMsgDlgButtons buttons) {
    std::unique_ptr<TMessageForm> form(Factory(Application));
    // Built here in real pixels: no loading stage and no scaling.
    form->EndLoading();
    form->SetBorderStyle(bsDialog);
    form->SetCaption(Application->Title());
    // Dialog units of the form's font give the margins, spacings and button size.
    const TDialogUnits units(*form);
    int horzMargin = units.X(8), vertMargin = units.Y(8);
    int horzSpacing = units.X(10), vertSpacing = units.Y(10);
    int buttonWidth = units.X(50), buttonHeight = units.Y(14);
    int buttonSpacing = units.X(4);

    RECT textRect{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, form->Font().Handle());
    DrawTextW(dc, text.c_str(), -1, &textRect,
              DT_EXPANDTABS | DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    for (int b = 0; b < MsgDlgButtonCount; ++b)
        if ((buttons & (1u << b)) && CaptionWidths[b] == 0) {
            SIZE s = TextExtent(form->Font().Handle(), *Captions[b]);
            CaptionWidths[b] = s.cx + 8;
        }
    int count = 0;
    for (int b = 0; b < MsgDlgButtonCount; ++b)
        if (buttons & (1u << b)) {
            ++count;
            buttonWidth = std::max(buttonWidth, CaptionWidths[b]);
        }
    int buttonGroupWidth = count > 0 ? buttonWidth * count + buttonSpacing * (count - 1) : 0;

    LPCWSTR icon = nullptr;
    switch (type) {
    case mtWarning:
        icon = IDI_WARNING;
        break;
    case mtError:
        icon = IDI_ERROR;
        break;
    case mtInformation:
        icon = IDI_INFORMATION;
        break;
    case mtConfirmation:
        icon = IDI_QUESTION;
        break;
    default:
        break;
    }
    int iconWidth = icon ? 32 + horzSpacing : 0;
    int iconHeight = icon ? 32 : 0;
    int textWidth = textRect.right, textHeight = textRect.bottom;
    int clientWidth = std::max(iconWidth + textWidth, buttonGroupWidth) + horzMargin * 2;
    int clientHeight =
        std::max(iconHeight, textHeight) + buttonHeight + vertSpacing + vertMargin * 2;
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
    form->SetPosition(poScreenCenter);
    // Callers adjust the real window sizes from here on.
    form->HandleNeeded();

    if (icon) {
        auto *image = new TMessageIcon(form.get(), icon);
        image->SetName(L"Image");
        image->SetParent(form.get());
        image->SetBounds(horzMargin, vertMargin, 32, 32);
    }
    auto *label = new TLabel(form.get());
    label->SetName(L"Message");
    label->SetParent(form.get());
    label->SetWordWrap(true);
    label->SetAutoSize(false);
    label->SetCaption(text);
    label->SetBounds(horzMargin + iconWidth, vertMargin, textWidth, textHeight);

    TMsgDlgBtn defaultButton = (buttons & MsgDlgBtn(mbOK))    ? mbOK
                               : (buttons & MsgDlgBtn(mbYes)) ? mbYes
                                                              : mbRetry;
    TMsgDlgBtn cancelButton = (buttons & MsgDlgBtn(mbCancel)) ? mbCancel
                              : (buttons & MsgDlgBtn(mbNo))   ? mbNo
                                                              : mbOK;
    int x = (clientWidth - buttonGroupWidth) / 2;
    int y = std::max(iconHeight, textHeight) + vertMargin + vertSpacing;
    for (int b = 0; b < MsgDlgButtonCount; ++b) {
        if (!(buttons & (1u << b))) continue;
        auto *button = new TButton(form.get());
        button->SetName(ButtonNames[b]);
        button->SetParent(form.get());
        button->SetCaption(*Captions[b]);
        button->SetModalResult(ModalResults[b]);
        button->SetBounds(x, y, buttonWidth, buttonHeight);
        if (b == defaultButton) button->SetDefault(true);
        if (b == cancelButton) button->SetCancel(true);
        x += buttonWidth + buttonSpacing;
    }
    return form.release();
}

int MessageDlg(const std::wstring &text, TMsgDlgType type, TMsgDlgButtons buttons,
               int helpContext) {
    std::unique_ptr<TMessageForm> form(CreateMessageDialog(text, type, buttons));
    form->SetHelpContext(helpContext);
    return form->ShowModal();
}
