// The view of one help text, for the help popup, the help window and the tip of the day: the
// help mark-up (already expanded) shown as rich text in a read-only rich text control, topic
// links as underlined titles that navigate, web and mail addresses under the mouse that open,
// a context menu (back, forward, open link, copy link, copy, print, select all), and in the
// popup its own thin frame and the size its text needs.
#pragma once

#include "classlib/Forms.h"
#include "framework/HelpRtf.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TAction;
class TActionList;
class TMyPopupMenu;
class TNewLocalizer;
class TPanel;
class TRichEditEx;

// The popup's text needs Rect (client pixels of the view, its frame included).
using THintResizeEvent = std::function<void(TObject *Sender, const RECT &Rect)>;
// A help link was followed; NavigateTarget is the topic name.
using TNavigateEvent = std::function<void(TObject *Sender, const std::wstring &NavigateTarget)>;
using TCanNavigateEvent = std::function<void(TObject *Sender, bool &CanNavigate)>;

// Opens a web or mail address that a help text links to (GotoWebPage, which reports its own
// failure); returns the opener installed before. Tests put a recorder here.
using THelpWebOpener = std::function<void(const std::wstring &address)>;
THelpWebOpener SetHelpWebOpener(THelpWebOpener opener);

class THintHelpView : public TFrame {
    DECLARE_CLASS_INFO
public:
    explicit THintHelpView(TComponent *owner);
    ~THintHelpView() override;

    // The help text shown; a different text (trailing CR and LF removed) is shown at once.
    const std::wstring &DisplayHint() const { return FDisplayHint; }
    void SetDisplayHint(const std::wstring &value);
    // The topic shown: links beginning with "." are relative to it.
    const std::wstring &CurrentContext() const { return FCurrentContext; }
    void SetCurrentContext(const std::wstring &value) { FCurrentContext = value; }
    // Popup style: a frame of its own, smaller text, no title line, size reports, and a text
    // that only shows: a press on it neither focuses nor selects it, so that it shows no caret
    // (its form gives the focus to the view). Off: the window style, with the title line, a
    // border and a scroll bar.
    bool DisplayOwnBorder() const { return FDisplayOwnBorder; }
    void SetDisplayOwnBorder(bool value);
    bool ControlBorder() const;
    void SetControlBorder(bool value);
    TColor HintBackColor() const;
    void SetHintBackColor(TColor value);
    bool InsertEmptyLine() const { return FInsertEmptyLine; }
    void SetInsertEmptyLine(bool value);
    bool InsertLastEmptyLine() const { return FInsertLastEmptyLine; }
    void SetInsertLastEmptyLine(bool value);
    // Window style: the title line at twice the body size.
    bool BigFirstLine() const { return FBigFirstLine; }
    void SetBigFirstLine(bool value);
    // The body in the view's own font face and size.
    bool UseControlFont() const { return FUseControlFont; }
    void SetUseControlFont(bool value);
    // The context menu is offered; without it a right click counts as a click.
    bool AutoPopupMenu() const { return FAutoPopupMenu; }
    void SetAutoPopupMenu(bool value) { FAutoPopupMenu = value; }

    // Whether every word (upper case) occurs in Text rendered as the view would show it,
    // ignoring case; false for a text that shows nothing.
    bool TextContainsAll(const std::wstring &text, const std::vector<std::wstring> &words);
    // Marks every occurrence of every word (search results) in the shown text.
    void HighlightWords(const std::vector<std::wstring> &words);
    bool Highlighted() const { return FHighlighted; }
    // The character position of the first visible line; ScrollTo makes the line of a position
    // the first visible one and puts the caret there.
    int GetScrollPos();
    void ScrollTo(int index);
    // Popup style: reports the size the text needs through OnHintSizeChanged.
    void AutoSizeHint();
    // The link at a character position (-1: the selection's start) or at a client point of
    // the text: "help:" + topic for a topic link, a web or mail address, or empty.
    std::wstring GetLinkAt(int index);
    std::wstring GetLinkAtPoint(int x, int y);
    // Follows a link: "help:" links raise OnNavigate; http, https and mailto addresses open;
    // anything else does nothing.
    void OpenLink(const std::wstring &link);
    // The context menu at a screen point (OnClicked without AutoPopupMenu).
    void ShowContextMenu(POINT screenPos);
    // The link the context menu's commands act on.
    const std::wstring &CurrentLink() const { return FCurrentLink; }
    // CurrentLink := the link at the caret while the text has the focus, else none. The view
    // calls it whenever the caret moves or the text gets the focus, and after its context menu;
    // the help window calls it when its own menu opens. A new text has no current link.
    void UpdateLinkAtCaret();
    // The print dialog, then the text on the chosen printer; failures are shown as messages.
    void Print();
    // Set while the print dialog or the printing runs.
    bool Printing() const { return FPrinting; }

    // The rendering: body size in half-points, face, and the popup's line height in pixels.
    int FontHalfPoints() const { return FFontHalfPoints; }
    const std::wstring &FaceName() const { return FFaceName; }
    int PopupLineHeight() const { return FPopupLineHeight; }
    // The topic links of the shown text, with their places in it.
    const std::vector<THelpLink> &Links() const { return FLinks; }

    // A click that is no link, a right click without menu, or a change of the selection.
    TNotifyHandler OnClicked;
    THintResizeEvent OnHintSizeChanged;
    TNavigateEvent OnNavigate;
    TNotifyHandler OnBack, OnForward;
    TCanNavigateEvent OnCanBack, OnCanForward;

    TPanel *Panel1;
    TRichEditEx *RichEdit1;
    TMyPopupMenu *PopupMenu1;
    TActionList *ActionList1;
    TAction *HelpBack, *HelpForw, *HelpOpenUrl, *HelpCopyUrl, *HelpCopy, *HelpPrint, *HelpSelectAll;
    TNewLocalizer *NewLocalizer1;

protected:
    void Loaded() override;
    void Notification(TComponent *component, TOperation operation) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void BuildActions();
    void BuildMenu();
    void Rendered(); // a rendering property changed
    void UpdateDisplay();
    void UpdateBorders();
    void ComputeFont();
    THelpRtfStyle Style();
    void LoadText(TRichEditEx *edit, const std::wstring &text, std::vector<THelpLink> *links);
    void PlaceLinks();
    bool CanRender();
    bool TextFocused();
    void PlaceText();
    void TextMouseMove(TObject *, const TMouseMoveEventArgs &args);
    void TextMouseUp(TObject *, const TMouseEventArgs &args);
    void TextKeyDown(TObject *, TKeyEventArgs &args);
    void TextSelectionChange(TObject *);
    void TextMessage(TObject *, TMessage &message, bool &handled);
    void Clicked();
    void HookForm();
    void UnhookForm() noexcept;
    void FormMessage(TObject *, TMessage &message, bool &handled);

    std::wstring FDisplayHint;
    std::wstring FCurrentContext;
    bool FDisplayOwnBorder = true;
    bool FInsertEmptyLine = true;
    bool FInsertLastEmptyLine = true;
    bool FBigFirstLine = true;
    bool FUseControlFont = false;
    bool FAutoPopupMenu = true;
    std::vector<THelpLink> FLinks;
    std::wstring FCurrentLink;
    int FFontHalfPoints = 16;
    std::wstring FFaceName = L"Segoe UI";
    int FPopupLineHeight = 13;
    bool FHighlighted = false;
    bool FPrinting = false;
    bool FRendering = false;     // the view's own selection changes are no clicks
    bool FReadUnwrapped = false; // the text was loaded without wrapping, only to be read
    bool FPressed = false;       // the left button went down on the text and is not up yet
    TRichEditEx *FSearchEdit = nullptr;
    TWinControl *FHookedForm = nullptr;
    // Expires with the view: tells code after a menu command whether the view still exists.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
