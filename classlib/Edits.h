// The edit controls: a single-line edit and a multi-line memo over the system's edit, with their
// creation arguments (see ApplyControlArgs).
#pragma once

#include "classlib/StringList.h"
#include "classlib/StdCtrls.h"

#include <memory>

struct TEditArgs;
struct TMemoArgs;

// The base of the edits. The control's Text follows what the user types (OnChange tells of
// every change, also of one made by code), and every setting survives re-creation.
class TCustomEdit : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TCustomEdit(TComponent *owner);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // The most characters the user may type; 0: the system's limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    // Shown instead of each character (0: the text shows).
    wchar_t PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(wchar_t value);
    // Entering the edit with the keyboard selects its whole text.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    // The selection is shown only while the edit has the focus.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);

    // The selection, in characters from the start of the text (a line break counts two).
    int SelStart();
    void SetSelStart(int value);
    int SelLength();
    void SetSelLength(int value);
    std::wstring SelText();
    // Replaces the selection (typing it, as far as MaxLength lets).
    void SetSelText(const std::wstring &value);
    void SelectAll();

    TNotifyHandler OnChange;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void WantKeys(UINT &code, const MSG *msg) override;
    void DoEnter() override;
    void TextChanged() override;
    virtual void Change();
    bool IsMultiLine();

private:
    bool FReadOnly = false;
    int FMaxLength = 0;
    wchar_t FPasswordChar = 0;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    TBorderStyle FBorderStyle = bsSingle;
};

// A single-line edit; its text may be longer than the box (it scrolls).
class TEdit : public TCustomEdit {
    DECLARE_CLASS_INFO
public:
    explicit TEdit(TComponent *owner);
    TEdit(TComponent *owner, const TEditArgs &args);

protected:
    void CreateParams(TCreateParams &params) override;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit. Its Lines are the lines of its text, split at line breaks (not where the
// text wraps); an empty last line does not count.
class TMemo : public TCustomEdit {
    DECLARE_CLASS_INFO
public:
    explicit TMemo(TComponent *owner);
    TMemo(TComponent *owner, const TMemoArgs &args);
    ~TMemo() override;

    TStrings &Lines() { return *FLines; }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    // Long lines wrap at the right edge (no horizontal scrolling then).
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // Enter starts a new line (off: it goes to the form, for the default button).
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value);
    // Tab types a tab (off: it moves the focus on).
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }

protected:
    void CreateParams(TCreateParams &params) override;
    void WantKeys(UINT &code, const MSG *msg) override;
    void KeyPress(TKeyPressEventArgs &args) override;

private:
    class TMemoLines;
    std::unique_ptr<TStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
    bool FWantTabs = false;
};

struct TEditArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Text{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool ReadOnly = false;
    int MaxLength = 0;
    wchar_t PasswordChar = 0;
    TNotifyHandler OnChange{};
};

struct TMemoArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Text{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool ReadOnly = false;
    int MaxLength = 0;
    TScrollStyle ScrollBars = ssNone;
    bool WordWrap = true;
    bool WantReturns = true;
    bool WantTabs = false;
    TNotifyHandler OnChange{};
};
