// Forms (top-level windows built in code) and frames (reusable groups of controls).
#pragma once

#include "classlib/Controls.h"

#include <memory>

enum TModalResult : int {
    mrNone = 0,
    mrOk = IDOK,
    mrCancel = IDCANCEL,
    mrAbort = IDABORT,
    mrRetry = IDRETRY,
    mrIgnore = IDIGNORE,
    mrYes = IDYES,
    mrNo = IDNO,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPopupMode { pmNone, pmAuto, pmExplicit };

class TCustomForm;
class TLayoutDesign;
class TMainMenu;

// The form a control sits on (nullptr when none).
TCustomForm *GetParentForm(TWinControl *control);

// A step of a message chain (the application's loop filters, a form's shortcut handlers): sees
// a message taken from the queue before it is translated and dispatched. Setting Handled ends
// its way there. Msg may be changed for the steps after it.
using TMessageFilter = TMethod<void(TObject *Sender, MSG &Msg, bool &Handled)>;

// A top-level window built in code: events of its life, modal showing, Enter and Esc,
// shortcuts and key preview.
class TCustomForm : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TCustomForm(TComponent *owner);
    ~TCustomForm() override;

    // Completes a form built in code: Loaded for every component, scaling, OnCreate.
    void FinishLoad();
    void SetVisible(bool value) override;
    void Close();
    // Shows the form and runs messages until ModalResult is set; the form is hidden again.
    int ShowModal();
    // Frees the form once the current message has been handled.
    void Release();
    bool CloseQuery();
    // The layout rules (FitCaptions and FitButtonRows, DialogLayout.h, then AlignRowBaselines,
    // RowBaselines.h) run over the whole form, every sheet included, when it shows. The form keeps
    // its layout as designed (TLayoutDesign), so that new texts are laid out from there.
    bool LaidOut() const { return FDesign != nullptr; }
    // Runs the rules again on a form laid out before (controls were added: a page made when it
    // is first chosen, before it shows); a form not laid out yet waits for its showing.
    void FitLayout();
    // A part that gets its windows after the form was laid out (a sheet shown for the first
    // time) has its rows put on their baselines then: that rule measures the windows. The
    // layout design records it as it records a run of the rules; a form not laid out yet does it
    // as it shows.
    void AlignRowsOf(TWinControl &part);
    // New texts come (a language change): the form loses what the rules added to its client
    // size (what the user gave it stays), and its controls go back to their design; the rules
    // run again when it next shows, or at once by FitLayout.
    void RestoreLayout();
    bool Modal() const { return FModal; }
    bool Active() const;
    // The pixels per inch of the form's layout. Set before FinishLoad, it is the resolution the
    // form was laid out at; FinishLoad scales a Scaled form to the screen's, which it holds then.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value);

    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle value);
    TPopupMode PopupMode() const { return FPopupMode; }
    void SetPopupMode(TPopupMode value) { FPopupMode = value; }
    TCustomForm *PopupParent() const { return FPopupParent; }
    void SetPopupParent(TCustomForm *value) { FPopupParent = value; }
    // A window that owns this one instead of the one the popup mode names (nullptr: none).
    void SetParentWindow(HWND value);
    bool Scaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    // How the placement sized each side of the form, when it took it from the screen rather
    // than from the design: the placement code says so as it sizes (SizeFormToWorkArea,
    // StretchFormToWorkArea, a message's lines as long as half the screen, growth stopped at the
    // work area's edge), and a scale check compares such a side with the screen, not with the
    // design scaled (tests/support/ScaleRecord.h). The last word for a side counts.
    enum class TScreenSizing : unsigned char {
        None,  // the design and the layout rules sized it
        Share, // a share of the work area: it follows the screen's size, not the design's
        Shape, // follows the other side (a Share) by the form's shape
        Limit  // its own size, cut to what the screen leaves (the screen was the smaller)
    };
    TScreenSizing WidthScreenSizing() const { return FWidthSizing; }
    TScreenSizing HeightScreenSizing() const { return FHeightSizing; }
    void NoteScreenSizing(TScreenSizing width, TScreenSizing height) {
        FWidthSizing = width;
        FHeightSizing = height;
    }
    // A side cut to the screen (Limit); the other side keeps what it had.
    void NoteScreenLimit(bool width, bool height) {
        if (width) FWidthSizing = TScreenSizing::Limit;
        if (height) FHeightSizing = TScreenSizing::Limit;
    }
    TWinControl *ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl *value);
    // The buttons that Enter and Esc click.
    TWinControl *DefaultButton() const { return FDefaultButton; }
    void SetDefaultButton(TWinControl *button) { FDefaultButton = button; }
    TWinControl *CancelButton() const { return FCancelButton; }
    void SetCancelButton(TWinControl *button) { FCancelButton = button; }
    // The menu bar. The form shows it, sends it the commands of its items and asks it for
    // shortcut keys (as a shortcut handler).
    TMainMenu *Menu() const { return FMenu; }
    void SetMenu(TMainMenu *value);
    // The form's key events see the keys of its controls first (see TApplication's loop).
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }

    // The loop's shortcut step for a key-down (WM_KEYDOWN, WM_SYSKEYDOWN) of a control on this
    // form: OnShortCut, then the shortcut handlers in the order they were added (the main
    // menu); true when one of them took the key. The form's action lists come after it, in
    // the loop's TFilterStage::ShortCut.
    virtual bool IsShortCut(MSG &msg);
    void AddShortCutHandler(const TMessageFilter &handler);
    void RemoveShortCutHandler(const TMessageFilter &handler) noexcept;
    // The loop's key preview step: runs a key message of one of the controls through the
    // form's key events; false when they set the key to 0 (the message then goes no further).
    bool PreviewKey(MSG &msg);
    // The loop's dialog-key step: Tab, arrows, Enter, Esc and mnemonics through the dialog
    // manager, which also dispatches the form's other messages; true when it took the message.
    bool DialogKey(MSG &msg);

    TNotifyHandler OnCreate, OnShow, OnHide, OnActivate, OnDeactivate, OnDestroy;
    std::function<void(TObject *Sender, MSG &Msg, bool &Handled)> OnShortCut;
    std::function<void(TObject *, TCloseAction &)> OnClose;
    std::function<void(TObject *, bool &)> OnCloseQuery;

protected:
    // The title, as an embedding where it reads right to left: some systems draw a title bar
    // left to right whatever the window's reading order.
    std::wstring WindowText() const override;
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    virtual void DoShow();
    virtual void DoHide();
    void DoClose(TCloseAction &action);
    void Notification(TComponent *component, TOperation operation) override;
    void PlaceOnFirstShow();
    // The window that owns this one: the one SetParentWindow gave, none for the main form, else
    // the one the popup mode names, else the hidden application window. Asked when the window
    // is made and each time it is shown.
    virtual HWND OwnerWindow();

private:
    void CloseModal();
    void LayOut();
    void ClickButton(TWinControl *button);
    void DetachMenu() noexcept;
    int FModalResult = mrNone;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TPopupMode FPopupMode = pmNone;
    TCustomForm *FPopupParent = nullptr;
    HWND FParentWindow = nullptr;
    bool FParentWindowSet = false;
    bool FScaled = true;
    TScreenSizing FWidthSizing = TScreenSizing::None, FHeightSizing = TScreenSizing::None;
    int FPixelsPerInch = 96;
    bool FModal = false;
    bool FPlaced = false;
    bool FCreated = false;
    TWinControl *FActiveControl = nullptr;
    TWinControl *FDefaultButton = nullptr;
    TWinControl *FCancelButton = nullptr;
    // The bar as a component and as a shortcut handler, taken while it is whole: a menu being
    // freed is told apart and dropped by these alone.
    TMainMenu *FMenu = nullptr;
    TComponent *FMenuComponent = nullptr;
    TMessageFilter FMenuShortCuts;
    // The layout as designed, known once the form is first laid out; its client size then, and
    // as the rules made it since (the design's after a restore): what the form has beyond this
    // the user (or its own code) gave it.
    std::unique_ptr<TLayoutDesign> FDesign;
    SIZE FDesignClient{}, FLaidOutClient{};
    bool FKeyPreview = false;
    // Set while the dialog manager handles Enter or Esc: only then is a WM_COMMAND IDOK or
    // IDCANCEL without a control window such a key, not a menu command.
    bool FDialogKey = false;
    TMethodListOf<void(TObject *, MSG &, bool &)> FShortCutHandlers;
};

// The form class that the program's windows derive from.
class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// A group of controls placed on a form or created at run time; tab navigation goes through it.
class TFrame : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TFrame(TComponent *owner);
    // Ends the building of a frame made at run time: Loaded for it and every component it
    // owns.
    void FinishLoad();
    bool IsInline() const { return FInline; }

protected:
    void CreateParams(TCreateParams &params) override;

private:
    bool FInline;
};

// Whether a component is a frame.
bool IsFrame(const TComponent *component);
// A frame that its form's code placed while building the form (not one made at run time).
bool IsInlineFrame(const TComponent *component);
