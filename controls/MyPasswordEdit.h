// An edit for a password that can hold a saved password without ever showing it, and its
// creation arguments (see ApplyControlArgs).
#pragma once

#include "classlib/Edits.h"

#include <string>

struct TMyPasswordEditArgs;

// "PasswordEdit.ChangeSavedPassPrompt=[To change the saved password, click here]"
extern const wchar_t *const ChangeSavedPassPrompt;

enum TMyPasswordEditState {
    psNoPassword,  // nothing saved: the box is for typing
    psHasPassword, // a saved password is held: the box shows the prompt, in italics
    psUserEntry    // the user types a new password: the box is masked
};

// While a saved password is held the box shows a prompt; clicking or entering it empties and
// masks it, and what is typed becomes the password. No message gives the typed text away, to
// other code or to other programs: the window's text, its length, its lines and its buffer
// read as empty. The control itself reads them with an own-text flag set.
class TMyPasswordEdit : public TCustomEdit {
    DECLARE_CLASS_INFO
public:
    explicit TMyPasswordEdit(TComponent *owner);
    TMyPasswordEdit(TComponent *owner, const TMyPasswordEditArgs &args);

    // In psUserEntry the typed text, otherwise the saved password. Writing saves a password
    // (the empty one too) and shows the prompt.
    std::wstring Password();
    void SetPassword(const std::wstring &value);
    TMyPasswordEditState PasswordState() const { return FState; }
    void SetPasswordState(TMyPasswordEditState value);
    // Shown instead of each typed character, unless the system's own is used (visual styles
    // and "*").
    wchar_t PasswordChar() const { return FMaskChar; }
    void SetPasswordChar(wchar_t value);
    // The width that shows the prompt standing for a saved password whole, in its italics,
    // inside the edit's frame and margins, in the program's language.
    int PromptWidth();
    // The prompt is the edit's caption to fit, whether it shows now or later.
    SIZE CaptionNeeds(int width) override;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    void WindowDestroying() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void DoEnter() override;
    void MouseUp(const TMouseEventArgs &args) override;

private:
    void UpdateDisplay(bool stateChanged);
    void ShowPlain();
    void ShowMasked();
    void SetMaskChar(wchar_t value);
    std::wstring ReadOwnText();
    void ShowText(const std::wstring &text);
    void SetItalic(bool italic);

    TMyPasswordEditState FState = psNoPassword;
    std::wstring FSavedPassword;
    wchar_t FMaskChar = L'*';
    bool FMasked = false;
    bool FOwnText = false;
    bool FOwnMasking = false;
    // The typed text while the control has no window (between two windows).
    std::wstring FKeptText;
};

struct TMyPasswordEditArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    int MaxLength = 0;
    wchar_t PasswordChar = L'*';
    TNotifyHandler OnChange{};
};
