#include "MyPasswordEdit.h"

#include "classlib/DialogLayout.h"
#include "classlib/Graphics.h"
#include "classlib/Themes.h"
#include "foundation/LanguageConsts.h"

const wchar_t *const ChangeSavedPassPrompt =
    L"PasswordEdit.ChangeSavedPassPrompt=[To change the saved password, click here]";

namespace {

// Unit start-up: the constant goes into the template language file in dump mode.
[[maybe_unused]] const bool Registered = [] {
    if (IsDumpConstantsMode()) RegisterLanguageConstants({ChangeSavedPassPrompt});
    return true;
}();

// Sets a flag for the lifetime of the object, also when an exception passes.
class TFlagScope {
public:
    explicit TFlagScope(bool &flag) : FFlag(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool &FFlag;
};

} // namespace

const TClassInfo &TMyPasswordEdit::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMyPasswordEdit>(L"TMyPasswordEdit", TCustomEdit::StaticClassInfo())
            .Char(L"PasswordChar", &TMyPasswordEdit::PasswordChar,
                  &TMyPasswordEdit::SetPasswordChar, L'*')
            .Build();
    return info;
}

TMyPasswordEdit::TMyPasswordEdit(TComponent *owner) : TCustomEdit(owner) {}

TMyPasswordEdit::TMyPasswordEdit(TComponent *owner, const TMyPasswordEditArgs &args)
    : TMyPasswordEdit(owner) {
    ApplyControlArgs(*this, args);
    SetMaxLength(args.MaxLength);
    FMaskChar = args.PasswordChar;
    OnChange = args.OnChange;
    if (args.Parent) SetParent(args.Parent);
}

// The window has the password style from the start; its caption is never the typed text.
void TMyPasswordEdit::CreateParams(TCreateParams &params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_PASSWORD | ES_AUTOHSCROLL;
    params.Caption.clear();
}

void TMyPasswordEdit::CreateWndDone() {
    TCustomEdit::CreateWndDone();
    if (!FMasked)
        ShowPlain();
    else if (!ThemeServices::Enabled() || FMaskChar != L'*')
        SetMaskChar(FMaskChar);
    if (FState == psHasPassword) {
        ShowText(GetLocalizedText(ChangeSavedPassPrompt));
    } else if (FState == psUserEntry && !FKeptText.empty()) {
        ShowText(FKeptText);
        FKeptText.assign(FKeptText.size(), L'\0');
        FKeptText.clear();
    }
}

void TMyPasswordEdit::WindowDestroying() {
    TCustomEdit::WindowDestroying();
    if (FState == psUserEntry) FKeptText = ReadOwnText();
}

std::wstring TMyPasswordEdit::Password() {
    if (FState != psUserEntry) return FSavedPassword;
    return HandleAllocated() ? ReadOwnText() : FKeptText;
}

void TMyPasswordEdit::SetPassword(const std::wstring &value) {
    FSavedPassword = value;
    if (FState != psHasPassword) SetPasswordState(psHasPassword);
}

void TMyPasswordEdit::SetPasswordState(TMyPasswordEditState value) {
    if (value == FState) return;
    FState = value;
    FKeptText.clear();
    UpdateDisplay(true);
}

int TMyPasswordEdit::PromptWidth() {
    TFont italic;
    italic.Assign(Font());
    italic.SetStyle(fsItalic);
    return TextExtent(italic.Handle(), GetLocalizedText(ChangeSavedPassPrompt)).cx +
           2 * GetSystemMetrics(SM_CXEDGE) + 2 * TDialogUnits(*this).X(TDialogLayout::Spacing);
}

SIZE TMyPasswordEdit::CaptionNeeds(int) {
    return {PromptWidth(), Height()};
}

void TMyPasswordEdit::SetPasswordChar(wchar_t value) {
    if (value == FMaskChar) return;
    FMaskChar = value;
    UpdateDisplay(false);
}

void TMyPasswordEdit::UpdateDisplay(bool stateChanged) {
    if (FState == psHasPassword) {
        ShowPlain();
        if (!stateChanged) return;
        ShowText(GetLocalizedText(ChangeSavedPassPrompt));
        SetItalic(true);
    } else {
        ShowMasked();
        if (!stateChanged) return;
        ShowText(L"");
        SetItalic(false);
    }
}

void TMyPasswordEdit::ShowPlain() {
    FMasked = false;
    if (!HandleAllocated()) return;
    SetMaskChar(0);
    Invalidate();
}

// With visual styles the system's own masking character looks best, and only a new window
// with the password style gets it; until the new window is there, the old one masks with the
// control's character.
void TMyPasswordEdit::ShowMasked() {
    FMasked = true;
    if (!HandleAllocated()) return;
    const LONG style = GetWindowLongW(Handle(), GWL_STYLE);
    SetWindowLongW(Handle(), GWL_STYLE, style | ES_PASSWORD);
    SetMaskChar(FMaskChar);
    if (ThemeServices::Enabled() && FMaskChar == L'*') PostMessageW(Handle(), CM_RECREATEWND, 0, 0);
    Invalidate();
}

void TMyPasswordEdit::SetMaskChar(wchar_t value) {
    TFlagScope own(FOwnMasking);
    SendMessageW(Handle(), EM_SETPASSWORDCHAR, value, 0);
}

// Empty while another such read is under way.
std::wstring TMyPasswordEdit::ReadOwnText() {
    if (FOwnText || !HandleAllocated()) return {};
    TFlagScope own(FOwnText);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
    return text;
}

// Writing needs no flag: only reading is kept from others.
void TMyPasswordEdit::ShowText(const std::wstring &text) {
    if (HandleAllocated()) SetWindowTextW(Handle(), text.c_str());
}

void TMyPasswordEdit::SetItalic(bool italic) {
    const unsigned style = Font().Style();
    const unsigned wanted = italic ? style | fsItalic : style & ~static_cast<unsigned>(fsItalic);
    if (wanted != style) Font().SetStyle(wanted);
}

void TMyPasswordEdit::DoEnter() {
    TCustomEdit::DoEnter();
    SetPasswordState(psUserEntry);
}

void TMyPasswordEdit::MouseUp(const TMouseEventArgs &args) {
    TCustomEdit::MouseUp(args);
    if (args.Button == mbLeft) SetPasswordState(psUserEntry);
}

LRESULT TMyPasswordEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETTEXT:
        if (FOwnText) break;
        if (wp > 0 && lp) reinterpret_cast<wchar_t *>(lp)[0] = L'\0';
        return 0;
    case WM_GETTEXTLENGTH:
    case EM_GETLINE:
    case EM_GETHANDLE:
        if (FOwnText) break;
        return 0;
    case EM_SETPASSWORDCHAR:
        if (!FOwnMasking) return 0;
        break;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC: {
        // The system's edit may draw its line in runs (Wine's does: a comma is one), each on a
        // background of its own, which covers what the italic letter before the run leans into:
        // the prompt read "passwora,". The edit paints its background first, so the prompt needs
        // none of its own.
        const LRESULT brush = TCustomEdit::WndProc(msg, wp, lp);
        if (FState == psHasPassword) SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        return brush;
    }
    case CM_RECREATEWND: {
        const bool focused = Focused();
        RecreateWnd();
        if (focused) SetFocus();
        return 0;
    }
    default:
        break;
    }
    return TCustomEdit::WndProc(msg, wp, lp);
}
