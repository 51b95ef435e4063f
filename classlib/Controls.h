// The window base of every control, frame and form: owns its HWND, runs one virtual window
// procedure, hands WM_COMMAND/WM_NOTIFY/WM_DRAWITEM/WM_CTLCOLOR* back to the child that sent
// them, and keeps font, colour, bounds, alignment and visibility across re-creation.
#pragma once

#include "classlib/Component.h"
#include "classlib/Graphics.h"

#include <functional>
#include <string>
#include <vector>

// Events that need no comparison are plain callables; listener lists use TMethodList.
using TNotifyHandler = std::function<void(TObject *sender)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

// Messages that a parent reflects to the child control they concern.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
// The layer's own messages.
constexpr UINT CM_RELEASE = 0xB001; // a form frees itself once the current message is done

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
class TWinControl : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TWinControl(TComponent *owner);
    ~TWinControl() override;

    // The control whose window this is (nullptr for foreign windows).
    static TWinControl *FindControl(HWND wnd);

    TWinControl *Parent() const { return FParent; }
    virtual void SetParent(TWinControl *parent);
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TWinControl *Controls(int index) const { return FControls[index]; }

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    void RecreateWnd();
    LRESULT Perform(UINT msg, WPARAM wp = 0, LPARAM lp = 0);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    RECT BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    RECT ClientRect();
    int ClientWidth() { return ClientRect().right; }
    int ClientHeight() { return ClientRect().bottom; }
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    unsigned Anchors() const { return FAnchors; }
    void SetAnchors(unsigned value);
    // Multiplies positions, sizes and own fonts by m/d, children included (DPI scaling).
    virtual void ScaleBy(int m, int d);

    const std::wstring &Caption() const { return FText; }
    void SetCaption(const std::wstring &value);
    const std::wstring &Text() const { return FText; }
    void SetText(const std::wstring &value) { SetCaption(value); }
    const std::wstring &Hint() const { return FHint; }
    void SetHint(const std::wstring &value) { FHint = value; }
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
    TComponent *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent *menu) { FPopupMenu = menu; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    int ControlId() const { return FControlId; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }

    bool Focused() const;
    void SetFocus();
    void Invalidate();
    void Update();

    TNotifyHandler OnResize;

protected:
    virtual void CreateParams(TCreateParams &params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // Runs after the window exists (and after re-creation).
    virtual void CreateWndDone() {}
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultHandler(UINT msg, WPARAM wp, LPARAM lp);
    virtual void TextChanged() {}
    virtual void FontChanged();
    virtual void ColorChanged() { Invalidate(); }
    virtual void AlignControls();
    // Fills the rectangle of this control in dc with what its parent paints there.
    void PaintParentBackground(HDC dc);
    HBRUSH ColorBrush() { return FBrush.Get(FColor); }
    bool IsSubclassed() const { return FSubclassed; }
    bool FDestroying = false;

private:
    static LRESULT CALLBACK OwnClassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                         DWORD_PTR data);
    LRESULT Dispatch(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    void Attach(HWND wnd);
    void Detach();
    void UpdateBoundsFromWindow();
    void RememberAnchorBase();
    void SyncParentFont();
    void SyncParentColor();
    void UpdateShowing();

    HWND FHandle = nullptr;
    bool FSubclassed = false;
    TWinControl *FParent = nullptr;
    std::vector<TWinControl *> FControls;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    int FClientWidth = -1, FClientHeight = -1; // wished client size before the window exists
    TAlign FAlign = alNone;
    unsigned FAnchors = akLeft | akTop;
    RECT FAnchorBase{};
    SIZE FAnchorParent{-1, -1};
    bool FAligning = false;
    std::wstring FText;
    std::wstring FHint;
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
    TComponent *FPopupMenu = nullptr;
    int FHelpContext = 0;
    int FControlId;
    bool FTabStop = false;
};

using TControl = TWinControl;

const TEnumInfo &BiDiModeEnumInfo();

// Every exception that reaches a window procedure ends here (shown or passed to the handler).
void HandleWindowException() noexcept;
