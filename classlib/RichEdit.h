// The system's rich edit control: rich text in and out, character formats of the selection,
// search, lines and scrolling, printing, and its own notifications (links and selection
// changes, reflected by its parent).
#pragma once

#include "classlib/Controls.h"

#include <richedit.h>

#include <functional>
#include <optional>
#include <string>

// Rich text that the control refused, or a page that the printer did not take.
class ERichEditError : public Exception {
public:
    using Exception::Exception;
};

// A character format: the fields that are set are applied (SetSelFormat), or are the same over
// the whole selection (SelFormat).
struct TRichTextFormat {
    std::optional<TColor> Color;
    std::optional<TColor> BackColor;
    std::optional<bool> Bold;
    std::optional<bool> Underline;
    std::optional<bool> Link; // the control's link effect (EN_LINK comes from such text)
};

// EN_LINK: a mouse or cursor message over text with the link effect. Msg, WParam and LParam are
// the message; Range is the link's text. A handler that sets Handled keeps the message from
// the control.
struct TRichEditLinkEventArgs {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    CHARRANGE Range;
    bool Handled;
};
using TRichEditLinkEvent = std::function<void(TObject *Sender, TRichEditLinkEventArgs &Args)>;

struct TRichEditArgs;

// Character positions are the control's own: a paragraph ends with one CR (CR LF in the 1.0
// class).
//
// The window class comes from the derived class (RichEditClassName), which also loads the
// library that registers it. ReadOnly changes at once; the other styles are given to the
// window when it is made (border and scroll bar also change at once).
class TCustomRichEdit : public TWinControl {
public:
    explicit TCustomRichEdit(TComponent *owner);
    // All but the parent: a window can be made only once the derived class, which names its
    // class, exists, so that class sets args.Parent.
    TCustomRichEdit(TComponent *owner, const TRichEditArgs &args);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // The selection stays shown while the control has no focus when this is false.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value) { FHideSelection = value; }
    // Enter makes a new paragraph (else the dialog's default button gets it).
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    // bsSingle: a sunken client edge.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool VerticalScrollBar() const { return FVerticalScrollBar; }
    void SetVerticalScrollBar(bool value);
    // The control underlines and reports addresses it finds in the text by itself.
    bool AutoURLDetect() const { return FAutoURLDetect; }
    void SetAutoURLDetect(bool value);

    // Replaces the text with a rich-text document (bytes, as RTF is written).
    void LoadRtf(const std::string &rtf);
    // The shown text.
    std::wstring ShownText();
    int TextLength();
    // The text from start up to (not including) end.
    std::wstring TextRange(int start, int end);

    int SelStart();
    int SelLength();
    // Selects from start up to (not including) end; end -1: to the end of the text.
    void SetSelection(int start, int end);
    void SelectAll() { SetSelection(0, -1); }
    std::wstring SelText();
    void ReplaceSel(const std::wstring &text);
    void CopyToClipboard();
    void SetSelFormat(const TRichTextFormat &format);
    TRichTextFormat SelFormat();

    // The first position of text at or after start (up to end, -1: the end of the text), -1
    // when it does not occur. Case is ignored unless matchCase.
    int Search(const std::wstring &text, int start, int end, bool matchCase);

    int LineCount();
    int FirstVisibleLine();
    int LineFromChar(int index);
    // The position of the first character of a line.
    int LineIndex(int line);
    void ScrollLines(int lines);
    // The client point of a character.
    POINT PosFromChar(int index);
    void EmptyUndoBuffer();

    // No painting between the two (they nest); the control is repainted at the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    // Lays the text out in pages of the device's printable area and draws each one between
    // beginPage and endPage; returns the number of pages. A page that takes no text (one too
    // small for a line, or a control that cannot lay out) ends the document.
    int RenderPages(HDC dc, const std::function<void()> &beginPage,
                    const std::function<void()> &endPage);
    // Prints the text on a printer as one document called title.
    void Print(HDC printer, const std::wstring &title);

    TRichEditLinkEvent OnLink;
    TNotifyHandler OnSelectionChange;

protected:
    // The window class, registered by the library that the derived class loads.
    virtual std::wstring RichEditClassName() = 0;
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void WantKeys(UINT &code, const MSG *msg) override;
    void ColorChanged() override;
    virtual void SelectionChange();
    virtual void Link(TRichEditLinkEventArgs &args);

private:
    void UpdateFrameStyle();
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FWantReturns = true;
    TBorderStyle FBorderStyle = bsSingle;
    bool FVerticalScrollBar = false;
    bool FAutoURLDetect = false;
    int FUpdateCount = 0;
};

struct TRichEditArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool ReadOnly = false;
    bool HideSelection = true;
    bool WantReturns = true;
    TBorderStyle BorderStyle = bsSingle;
    bool VerticalScrollBar = false;
    bool AutoURLDetect = false;
    TRichEditLinkEvent OnLink{};
    TNotifyHandler OnSelectionChange{};
};
