// The window base of every control, frame and form: owns its HWND, passes its messages through
// a hook chain to one virtual window procedure, hands WM_COMMAND/WM_NOTIFY/WM_DRAWITEM/
// WM_MEASUREITEM/WM_COMPAREITEM/WM_HSCROLL/WM_VSCROLL/WM_CTLCOLOR* back to the child that sent
// them, turns input into events, and keeps font, colour, bounds, alignment and visibility
// across re-creation. Events follow the rule of MethodList.h; their records are the
// T...EventArgs below.
#pragma once

#include "classlib/Component.h"
#include "classlib/Graphics.h"
#include "classlib/MethodList.h"
#include "classlib/WindowExceptions.h"

#include <functional>
#include <string>
#include <vector>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
// The frame of a form; controls with a border (edits, lists) use bsNone and bsSingle of it.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

// A control's place in its parent, in pixels. A width or height of 0 keeps the control's own
// default for it.
struct TBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Keys and mouse buttons held during an input event (bits, combined with |).
using TShiftState = unsigned;
enum : TShiftState {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
    ssWin = 128 // the Windows key; only shortcut values carry it (ShortCuts.h)
};
// Shift, Alt and Ctrl as they are now; Alt also from the key data of a key message.
TShiftState KeyboardShiftState(LPARAM keyData = 0);
// The keys and buttons of a mouse message's wParam (MK_*), Alt from the keyboard.
TShiftState MouseShiftState(WPARAM keys);

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Cursor ids: crDefault lets the control's window class choose, the negative ids are system
// cursors, ids from 256 up are the program's own (TScreen::SetCursors).
using TCursor = int;
enum : TCursor {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crUpArrow = -10,
    crHourGlass = -11,
    crHSplit = -14,
    crVSplit = -15,
    crNo = -18,
    crAppStart = -19,
    crHelp = -20,
    crHandPoint = -21,
    crSizeAll = -22
};

// Messages that a parent reflects to the child control they concern.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
// The layer's own messages.
constexpr UINT CM_RELEASE = 0xB001;     // a form frees itself once the current message is done
constexpr UINT CM_RECREATEWND = 0xB002; // a control makes its window anew (posted to it)

// One message on its way through a control's hook chain to its window procedure.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result; // the answer, when a hook handles the message
};

// Passes a message on (to the rest of a hook chain and the window procedure).
using TWndMethod = std::function<void(TMessage &Message)>;

// A message hook of a control (TWinControl::AddMessageHook): sees the control's messages
// before its window procedure. A hook that sets Handled (and Message.Result) ends the
// message's way: older hooks and the window procedure never see it.
using TMessageHook = TMethod<void(TObject *Sender, TMessage &Message, bool &Handled)>;

// A key going down or up (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP): a handler that
// sets Key to 0 keeps it from the control; one that changes it gives the control the new key.
struct TKeyEventArgs {
    WORD Key; // virtual-key code
    TShiftState Shift;
};
using TKeyEvent = std::function<void(TObject *Sender, TKeyEventArgs &Args)>;

// A typed character (WM_CHAR): 0 drops it, another character replaces it.
struct TKeyPressEventArgs {
    wchar_t Key;
};
using TKeyPressEvent = std::function<void(TObject *Sender, TKeyPressEventArgs &Args)>;

// A mouse button going down (also on a double click, with ssDouble) or up; X, Y in client
// pixels.
struct TMouseEventArgs {
    TMouseButton Button;
    TShiftState Shift;
    int X, Y;
};
using TMouseEvent = std::function<void(TObject *Sender, const TMouseEventArgs &Args)>;

struct TMouseMoveEventArgs {
    TShiftState Shift;
    int X, Y;
};
using TMouseMoveEvent = std::function<void(TObject *Sender, const TMouseMoveEventArgs &Args)>;

// A context menu is asked for (WM_CONTEXTMENU). MousePos is in client pixels, (-1, -1) when it
// came from the keyboard. A handler that sets Handled keeps the control's popup menu closed.
struct TContextPopupEventArgs {
    POINT MousePos;
    bool Handled;
};
using TContextPopupEvent = std::function<void(TObject *Sender, TContextPopupEventArgs &Args)>;

// The smallest and largest size of a control in pixels (0: no limit). SetBounds keeps the
// control inside them, and a form's frame cannot be dragged beyond them. Setting a minimum
// above the maximum (or the other way round) moves the other limit along.
class TSizeConstraints : public TPersistent {
    DECLARE_CLASS_INFO
public:
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int value);
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int value);
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int value);
    int ClampWidth(int width) const;
    int ClampHeight(int height) const;
    // Multiplies the limits by m/d (DPI scaling) without applying them: the control that owns
    // them applies them with its scaled bounds.
    void ScaleBy(int m, int d);
    void Assign(const TPersistent *source) override;
    TNotifyHandler OnChange;

private:
    void Changed();
    int FMinWidth = 0, FMaxWidth = 0, FMinHeight = 0, FMaxHeight = 0;
};

class TWinControl;

// The seam between controls and the menu unit. Controls only hold TPopupMenu pointers; the
// menu unit defines the class and fills in these functions once (SetMenuHooks), and the layer
// calls them:
//  - PopupMenuComponent: the component of a popup menu, for its free notification (needed by
//    TWinControl::SetPopupMenu, which raises EAssertionFailed without it);
//  - Popup: shows the control's popup menu at a screen point (WM_CONTEXTMENU that
//    DoContextPopup left unhandled); true when it showed it;
//  - IsShortCut: whether a key-down (WM_KEYDOWN, WM_SYSKEYDOWN) is a shortcut of the popup
//    menu, after running its item; asked for the menus of the control under the key and of its
//    parents, before the form's shortcuts;
//  - MenuMessage: a menu message that reached a control window: WM_COMMAND from a menu or an
//    accelerator (lParam 0), WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_MENUSELECT, WM_MENUCHAR,
//    WM_ENTERMENULOOP, WM_EXITMENULOOP, WM_MEASUREITEM and WM_DRAWITEM of ODT_MENU, and WM_HELP
//    of HELPINFO_MENUITEM; true when it handled the message (Result then holds the answer).
// An empty member is skipped.
class TPopupMenu;
struct TMenuHooks {
    TComponent *(*PopupMenuComponent)(TPopupMenu *menu) = nullptr;
    bool (*Popup)(TPopupMenu *menu, TWinControl *control, POINT screenPos) = nullptr;
    bool (*IsShortCut)(TPopupMenu *menu, MSG &msg) = nullptr;
    bool (*MenuMessage)(TWinControl *receiver, UINT msg, WPARAM wp, LPARAM lp,
                        LRESULT &result) = nullptr;
};
// Installs the menu unit's hooks; returns the previous ones.
TMenuHooks SetMenuHooks(const TMenuHooks &hooks);
const TMenuHooks &MenuHooks();

// What CreateWindowEx gets for a control; each class adds its styles in CreateParams.
struct TCreateParams {
    std::wstring WinClassName; // a system class (subclassed) or a class of the layer
    bool OwnClass = true;      // register WinClassName with the layer's window procedure
    UINT ClassStyle = CS_DBLCLKS;
    std::wstring Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    HMENU Menu = nullptr; // control id of a child window
};

// Base of every control, frame and form: a component that owns one window.
//
// Messages reach the control through its hook chain and then its virtual WndProc, both for
// window messages and for Perform. The chain belongs to the object, so it survives RecreateWnd;
// the window procedure is never swapped.
class TWinControl : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TWinControl(TComponent *owner);
    ~TWinControl() override;

    // The control whose window this is (nullptr for foreign windows). Asked on the thread that
    // made the window, as its window procedure is.
    static TWinControl *FindControl(HWND wnd);
    // The control a window belongs to: its own, or that of the nearest parent (the edit inside
    // a combo box belongs to the combo box).
    static TWinControl *FindOwningControl(HWND wnd);

    TWinControl *Parent() const { return FParent; }
    virtual void SetParent(TWinControl *parent);
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TWinControl *Controls(int index) const { return FControls[index]; }

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    void RecreateWnd();
    // Sends a message to the control directly, through its hook chain.
    LRESULT Perform(UINT msg, WPARAM wp = 0, LPARAM lp = 0);

    // The hook chain. The hook added last sees a message first; one that does not handle it
    // passes it on to the one added before, and the oldest to WndProc. Hooks may be added and
    // removed at any time, also from inside a hook; removing one that is not there does
    // nothing. A hook's owner that outlives the control takes its free notification and drops
    // the control then without calling it (it is csDestroying).
    void AddMessageHook(const TMessageHook &hook);
    void RemoveMessageHook(const TMessageHook &hook) noexcept;
    // Passes Message on to the hooks older than Hook and then to WndProc (from inside Hook, to
    // let the rest of the chain answer first). Message.Result holds the answer.
    void CallNextHook(const TMessageHook &hook, TMessage &message);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    // Width and height are kept inside Constraints.
    virtual void SetBounds(int left, int top, int width, int height);
    // SetBounds with the control's default width or height where Bounds has 0.
    void Place(const TBounds &bounds);
    RECT BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    RECT ClientRect();
    int ClientWidth() { return ClientRect().right; }
    int ClientHeight() { return ClientRect().bottom; }
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    TSizeConstraints &Constraints() { return FConstraints; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    unsigned Anchors() const { return FAnchors; }
    void SetAnchors(unsigned value);
    // The children's present bounds become where their anchors hold them while the client
    // area has Client's size: a layout placed them for that size, which the control gets next
    // (the size it had while they were placed does not count).
    void SetAnchorBase(SIZE client);
    // Multiplies positions, sizes, size limits and own fonts by m/d, children included (DPI
    // scaling): every number first, then the windows, parents first, so that no anchor or
    // alignment works on a half-scaled layout, then the fonts. A top-level form keeps its place
    // and its frame; its client area scales.
    void ScaleBy(int m, int d);
    // The pixels per inch that the control's sizes are in: 96 as built, then what ScaleBy
    // scaled it to. A size designed at 96 pixels per inch (a margin, a gap, an indent) is
    // ScaleDesigned(size) pixels wide here; it is kept in design units and converted when used.
    int CurrentPixelsPerInch() const { return FCurrentPixelsPerInch; }
    int ScaleDesigned(int designed) const { return MulDiv(designed, FCurrentPixelsPerInch, 96); }

    // The room the caption needs to show whole while the control is Width pixels wide: a
    // caption that wraps (CaptionWraps) gives the width of its widest word and its height at
    // Width; one that does not gives its one-line size, frame and mark included. {0, 0}: no
    // caption to fit; {0, height}: data that keeps its width and needs a line's height. FitCaptions
    // (DialogLayout.h) makes the room.
    virtual SIZE CaptionNeeds(int width);
    virtual bool CaptionWraps() const { return false; }
    const std::wstring &Caption() const { return FText; }
    void SetCaption(const std::wstring &value);
    const std::wstring &Text() const { return FText; }
    void SetText(const std::wstring &value) { SetCaption(value); }
    // The tool tip over the control (Hints.h), shown while ShowHint is true: the text before
    // the first "|" (after it comes the long part, a help topic); none when that text is empty
    // or is a help topic reference ("!...").
    const std::wstring &Hint() const { return FHint; }
    void SetHint(const std::wstring &value);
    // The hint at a client point: the control's Hint; a control with parts of its own (the
    // buttons of a tool bar) gives the part's.
    virtual std::wstring HintAt(POINT) const { return FHint; }
    // With ParentShowHint (the default) the parent's ShowHint counts; a form shows hints
    // unless told not to.
    bool ShowHint() const;
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    TFont &Font() { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool value);
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode value);
    bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
    // The cursor over the control's own window (crDefault: its window class's cursor), unless
    // the screen's cursor is set.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    // The menu shown on a right click or Shift+F10 when DoContextPopup leaves it (through
    // TMenuHooks::Popup); it is dropped when the menu is freed.
    TPopupMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu *menu);
    // The help topic of F1 on the control (0: the parent's); see TApplication::HelpContext.
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    // The child-window id, from the program's command ids (CommandIds.h).
    int ControlId() const { return FControlId; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    bool Focused() const;
    void SetFocus();
    void Invalidate();
    void Update();

    TNotifyHandler OnResize;
    // Input events (see the event records above). OnEnter and OnExit follow the focus inside a
    // form: when it moves from one control to another, the controls it leaves (the old one and
    // its parents up to the first parent of both) exit, then those it reaches enter, outermost
    // first. A form itself never enters or exits; focus leaving the program and coming back to
    // the same control is no move.
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyHandler OnDblClick;
    // The mouse came over the control's window, or left it (also for one of its children).
    TNotifyHandler OnMouseEnter, OnMouseLeave;
    TNotifyHandler OnEnter, OnExit;
    TContextPopupEvent OnContextPopup;

protected:
    virtual void CreateParams(TCreateParams &params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // Runs after the window exists (and after re-creation).
    virtual void CreateWndDone() {}
    // Whether the window is made as soon as the parent's window exists (the default). A
    // control that says no gets its window when it is shown or its Handle is asked for, in
    // its place among its siblings' windows.
    virtual bool MakesWindowWithParent() const { return true; }
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultHandler(UINT msg, WPARAM wp, LPARAM lp);
    void Notification(TComponent *component, TOperation operation) override;
    virtual void TextChanged() {}
    // What the window shows for the control's text: the text itself unless the control marks it
    // for the system's drawing.
    virtual std::wstring WindowText() const { return FText; }
    // Takes the window's text as the control's text, after the user or the system changed it
    // (read from the window, or given when the window does not show it yet).
    void TextFromWindow();
    void TextFromWindow(const std::wstring &text) { FText = text; }
    // The window is going while the control stays (re-creation, or its parent's window going):
    // the control keeps what only the window held, to give it to the next window.
    virtual void WindowDestroying() {}
    virtual void FontChanged();
    virtual void ColorChanged() { Invalidate(); }
    // After Enabled changed (controls made of inner controls pass it on).
    virtual void EnabledChanged() {}
    virtual void AlignControls();
    // Scales what a derived control keeps in pixels of its own (column widths, margins, remembered
    // positions); ScaleBy calls it before any window moves, with CurrentPixelsPerInch already
    // the new one.
    virtual void ChangeScale(int, int) {}
    // Fills the rectangle of this control in dc with what its parent paints there.
    void PaintParentBackground(HDC dc);
    HBRUSH ColorBrush() { return FBrush.Get(FColor); }
    bool IsSubclassed() const { return FClassProc != nullptr; }

    // The input events' virtual side: each fires its event; a derived control overrides one to
    // act before or after its handler.
    virtual void KeyDown(TKeyEventArgs &args);
    virtual void KeyUp(TKeyEventArgs &args);
    virtual void KeyPress(TKeyPressEventArgs &args);
    virtual void MouseDown(const TMouseEventArgs &args);
    virtual void MouseUp(const TMouseEventArgs &args);
    virtual void MouseMove(const TMouseMoveEventArgs &args);
    virtual void DblClick();
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void DoEnter();
    virtual void DoExit();
    // WM_CONTEXTMENU: fires OnContextPopup; MousePos in client pixels, (-1, -1) from the keyboard.
    // When Handled stays false the popup menu is shown.
    virtual void DoContextPopup(POINT mousePos, bool &handled);
    // WM_GETDLGCODE: the keys the control keeps from the dialog manager. Code holds the
    // system's answer (DLGC_*) and may be changed; Msg is the key message asked about (may be
    // nullptr).
    virtual void WantKeys(UINT &code, const MSG *msg);
    // Runs a key message through the key events (KeyDown, KeyUp or KeyPress by its kind),
    // changing wParam to the key they leave; false when they set it to 0.
    bool DoKeyMessage(UINT msg, WPARAM &wp, LPARAM lp);

    bool FDestroying = false;

private:
    static LRESULT CALLBACK OwnClassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CallClassProc(HWND wnd, WNDPROC classProc, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Dispatch(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    // Runs the hooks of Hooks[0..Count) newest first, then WndProc.
    void PassOn(const std::vector<TMessageHook> &hooks, size_t count, TMessage &message);
    bool HasHook(const TMessageHook &hook) const;
    bool Attach(HWND wnd, WNDPROC classProc) noexcept;
    // WindowGoing: the window's last message (WM_NCDESTROY) is under way.
    void Detach(bool windowGoing = false) noexcept;
    void UpdateBoundsFromWindow();
    void KeepSiblingOrder();
    void RememberAnchorBase();
    void ScaleNumbers(int m, int d, POINT origin);
    void ScaleFonts(int m, int d);
    void ApplyScaledBounds();
    void SyncParentFont();
    void SyncParentColor();
    void UpdateShowing();
    void HintSettingsChanged();
    void UpdateHintTool();
    void ApplyConstraints();
    TWinControl *Root();
    void FocusReceived();
    void ForgetFocusInside();
    bool HandleMouse(UINT msg, WPARAM wp, LPARAM lp);
    bool HandleSetCursor(WPARAM wp, LPARAM lp);
    bool HandleHelp(const HELPINFO *info);
    bool HandleContextMenu(WPARAM wp, LPARAM lp);
    LRESULT Reflect(UINT msg, WPARAM wp, LPARAM lp, bool &reflected);

    HWND FHandle = nullptr;
    WNDPROC FClassProc = nullptr; // the system class's procedure, for a subclassed window
    TWinControl *FParent = nullptr;
    std::vector<TWinControl *> FControls;
    std::vector<TMessageHook> FHooks;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    int FClientWidth = -1, FClientHeight = -1; // wished client size before the window exists
    TSizeConstraints FConstraints;
    int FCurrentPixelsPerInch = 96;
    TAlign FAlign = alNone;
    unsigned FAnchors = akLeft | akTop;
    RECT FAnchorBase{};
    SIZE FAnchorParent{-1, -1};
    bool FAligning = false;
    std::wstring FText;
    std::wstring FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    bool FHintTool = false; // the window has a tool in the hint tool tip
    bool FVisible = true;
    bool FEnabled = true;
    TFont FFont;
    bool FParentFont = true;
    bool FSyncingFont = false;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    bool FParentBackground = false;
    TBiDiMode FBiDiMode = bdLeftToRight;
    TBrushCache FBrush;
    TCursor FCursor = crDefault;
    TPopupMenu *FPopupMenu = nullptr;
    TComponent *FPopupMenuComponent = nullptr;
    int FHelpContext = 0;
    int FControlId;
    bool FTabStop = false;
    bool FMouseInside = false;
    // On the top-level control: the control inside it that last had the focus.
    TWinControl *FFocusedChild = nullptr;
};

using TControl = TWinControl;

// Creation arguments. Each family of controls has one struct of them (TButtonArgs, TEditArgs,
// ...), taken by a constructor beside the plain one, so that a control is made in one
// expression:
//     Name = new TEdit(this, {.Parent = this, .Bounds = layout.Row(14), .Text = L"x",
//                             .OnChange = [this](TObject *) { NameChanged(); }});
// Every struct begins with these members, in this order (designated initializers follow it):
//     TWinControl *Parent = nullptr;   nullptr: SetParent later
//     TBounds Bounds{};                a width or height of 0 keeps the control's default
//     std::wstring Caption{};          Text for edits and combo boxes, none for list boxes
//     std::wstring Name{}, Hint{};
//     TAlign Align = alNone;
//     unsigned Anchors = akLeft | akTop;
//     bool Enabled = true, Visible = true;
// then come the family's own settings, then its handlers. Every member has an initializer, so
// that any may be left out. A constructor applies the common members with ApplyControlArgs,
// then its own, then sets the parent, so that the window is made once with everything in place.
template <class TArgs> void ApplyControlArgs(TWinControl &control, const TArgs &args) {
    if (!args.Name.empty()) control.SetName(args.Name);
    control.Place(args.Bounds);
    if constexpr (requires { args.Caption; })
        if (!args.Caption.empty()) control.SetCaption(args.Caption);
    if constexpr (requires { args.Text; })
        if (!args.Text.empty()) control.SetCaption(args.Text);
    control.SetHint(args.Hint);
    if (args.Align != alNone) control.SetAlign(args.Align);
    control.SetAnchors(args.Anchors);
    control.SetEnabled(args.Enabled);
    control.SetVisible(args.Visible);
}

const TEnumInfo &BiDiModeEnumInfo();
