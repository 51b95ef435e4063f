/*
 * Wraps the system rich edit control as a TWinControl whose window class name comes from a derived
 * class. Settings chosen before the window exists go into CreateParams, and CreateWndDone then
 * sends the per-window settings: text limit, notification mask, URL detection and background
 * colour. Most other methods send one edit message to Handle() and turn the reply into an int, a
 * wide string or a TRichTextFormat, so they need the window to exist. Text loads through
 * EM_STREAMIN with a callback that copies from a byte string, and printing lays pages out in twips
 * with EM_FORMATRANGE. The parent reflects EN_SELCHANGE and EN_LINK back as CN_NOTIFY, and WndProc
 * turns them into OnSelectionChange and OnLink calls.
 */
#include "RichEdit.h"

#include <commdlg.h>

#include <algorithm>
#include <climits>

namespace {

// Where EM_STREAMIN reads from.
struct TRtfSource {
    // A reference, not a copy: the source lives only inside LoadRtf, whose EM_STREAMIN call
    // returns before the string goes away.
    const std::string &Bytes;
    // Offset of the next byte to give the control; it stays between 0 and Bytes.size().
    size_t Position;
};

// EM_STREAMIN calls this repeatedly with the cookie set in LoadRtf. Each call copies the next
// bytes and advances Position. Once every byte has been given, the call reports 0 bytes done,
// which ends the input. Returning 0 means no error.
DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG *done) {
    auto *source = reinterpret_cast<TRtfSource *>(cookie);
    // A negative size counts as 0, and the remainder cannot wrap because Position never passes the
    // size. Example: 100 bytes with Position 90 and size 4096 gives n = 10, and the next call
    // gives 0.
    size_t n =
        std::min(static_cast<size_t>(std::max(size, 0L)), source->Bytes.size() - source->Position);
    std::copy_n(source->Bytes.data() + source->Position, n, buffer);
    source->Position += n;
    *done = static_cast<LONG>(n);
    return 0;
}

} // namespace

// Defaults: reachable by Tab, with the window colour, 185 by 89 at the parent's origin; the args
// constructor overrides them.
TCustomRichEdit::TCustomRichEdit(TComponent *owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
}

TCustomRichEdit::TCustomRichEdit(TComponent *owner, const TRichEditArgs &args)
    : TCustomRichEdit(owner) {
    // Applies the shared control arguments first, then copies the rich-edit fields, which
    // CreateParams and CreateWndDone read when the window is made.
    ApplyControlArgs(*this, args);
    FReadOnly = args.ReadOnly;
    FHideSelection = args.HideSelection;
    FWantReturns = args.WantReturns;
    FBorderStyle = args.BorderStyle;
    FVerticalScrollBar = args.VerticalScrollBar;
    FAutoURLDetect = args.AutoURLDetect;
    OnLink = args.OnLink;
    OnSelectionChange = args.OnSelectionChange;
}

void TCustomRichEdit::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = RichEditClassName();
    params.OwnClass = false;
    // Multi-line with automatic vertical scrolling in every case; the flags below depend on the
    // fields.
    params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (FReadOnly) params.Style |= ES_READONLY;
    // The flag is the inverse of the property: ES_NOHIDESEL is set only when HideSelection is
    // false.
    if (!FHideSelection) params.Style |= ES_NOHIDESEL;
    if (FWantReturns) params.Style |= ES_WANTRETURN;
    if (FVerticalScrollBar) params.Style |= WS_VSCROLL;
    if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Runs after each window creation, so these settings reach every new handle. None of them can be
// given as a creation style.
void TCustomRichEdit::CreateWndDone() {
    HWND wnd = Handle();
    // The default limit (64K characters) would cut long documents short.
    SendMessageW(wnd, EM_EXLIMITTEXT, 0, INT_MAX);
    // Without this mask the control sends neither EN_SELCHANGE nor EN_LINK, and WndProc never
    // raises OnSelectionChange or OnLink.
    SendMessageW(wnd, EM_SETEVENTMASK, 0, ENM_SELCHANGE | ENM_LINK);
    SendMessageW(wnd, EM_AUTOURLDETECT, FAutoURLDetect, 0);
    SendMessageW(wnd, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
}

// Before the window exists only the property changes; CreateWndDone sends the colour once the
// handle is made.
void TCustomRichEdit::ColorChanged() {
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    TWinControl::ColorChanged();
}

void TCustomRichEdit::SetReadOnly(bool value) {
    // The field is stored even without a window, so CreateParams gives ES_READONLY to a window
    // made later.
    FReadOnly = value;
    if (HandleAllocated()) SendMessageW(Handle(), EM_SETREADONLY, value, 0);
}

void TCustomRichEdit::SetBorderStyle(TBorderStyle value) {
    // An unchanged value returns early and skips the frame recalculation.
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    UpdateFrameStyle();
}

void TCustomRichEdit::SetVerticalScrollBar(bool value) {
    if (value == FVerticalScrollBar) return;
    FVerticalScrollBar = value;
    UpdateFrameStyle();
}

// Changes the live window's style bits in place. Without a handle it does nothing, because
// CreateParams reads the same fields when the window is made.
void TCustomRichEdit::UpdateFrameStyle() {
    if (!HandleAllocated()) return;
    HWND wnd = Handle();
    LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
    LONG_PTR exStyle = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    style = FVerticalScrollBar ? style | WS_VSCROLL : style & ~static_cast<LONG_PTR>(WS_VSCROLL);
    exStyle = FBorderStyle == bsSingle ? exStyle | WS_EX_CLIENTEDGE
                                       : exStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE);
    SetWindowLongPtrW(wnd, GWL_STYLE, style);
    SetWindowLongPtrW(wnd, GWL_EXSTYLE, exStyle);
    // The control tracks its scroll bar itself, so besides the WS_VSCROLL bit it is told to show
    // or hide the bar.
    SendMessageW(wnd, EM_SHOWSCROLLBAR, SB_VERT, FVerticalScrollBar);
    // SWP_FRAMECHANGED makes Windows recompute the non-client area so the new edge and scroll bar
    // appear. The other flags keep position, size, z-order and activation.
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TCustomRichEdit::SetAutoURLDetect(bool value) {
    FAutoURLDetect = value;
    if (HandleAllocated()) SendMessageW(Handle(), EM_AUTOURLDETECT, value, 0);
}

void TCustomRichEdit::LoadRtf(const std::string &rtf) {
    // SF_RTF without SFF_SELECTION replaces the whole text. The stream reads from source until the
    // callback reports no more bytes.
    TRtfSource source{rtf, 0};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = ReadRtf;
    SendMessageW(Handle(), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    // dwError is nonzero when the control or the callback reports a failure, for example RTF the
    // control cannot parse.
    if (stream.dwError != 0) throw ERichEditError(L"The rich text could not be read");
}

int TCustomRichEdit::TextLength() {
    // Code page 1200 is UTF-16, and GTL_PRECISE asks for an exact count in the control's own
    // positions, with one CR per paragraph.
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<int>(
        SendMessageW(Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
}

std::wstring TCustomRichEdit::ShownText() {
    // Counted with CR LF pairs: room enough for the text with one CR per paragraph.
    GETTEXTLENGTHEX length{GTL_USECRLF | GTL_NUMCHARS, 1200};
    LRESULT size = SendMessageW(Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    // The count from GTL_USECRLF plus one for the terminating null. cb is in bytes, so a size of 5
    // gives 6 wchar_t and a cb of 12.
    std::wstring text(static_cast<size_t>(std::max<LRESULT>(size, 0)) + 1, L'\0');
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    get.flags = GT_DEFAULT;
    get.codepage = 1200;
    LRESULT n = SendMessageW(Handle(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                             reinterpret_cast<LPARAM>(text.data()));
    // n is the number of characters copied, without the null. Clamping to size keeps the resize
    // within the buffer and drops the null and any unused room.
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(n, 0, size)));
    return text;
}

std::wstring TCustomRichEdit::TextRange(int start, int end) {
    // An empty or reversed range returns an empty string without asking the control.
    if (end <= start) return {};
    // Room for end - start characters plus the null. For example, start 3 and end 8 give 6 wchar_t
    // for up to 5 characters.
    std::wstring text(static_cast<size_t>(end - start) + 1, L'\0');
    TEXTRANGEW range{{start, end}, text.data()};
    LRESULT n = SendMessageW(Handle(), EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    // The reply is shorter when end lies past the text, so the string is cut to what was copied.
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(n, 0, end - start)));
    return text;
}

int TCustomRichEdit::SelStart() {
    CHARRANGE range{};
    SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range.cpMin;
}

int TCustomRichEdit::SelLength() {
    CHARRANGE range{};
    SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // cpMin equals cpMax for a bare caret, giving 0.
    return range.cpMax - range.cpMin;
}

void TCustomRichEdit::SetSelection(int start, int end) {
    // Passing -1 as end selects to the end of the text, which SelectAll uses with start 0.
    CHARRANGE range{start, end};
    SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

std::wstring TCustomRichEdit::SelText() {
    // Sized from SelLength plus the null the control writes. A negative length counts as 0.
    std::wstring text(static_cast<size_t>(std::max(SelLength(), 0)) + 1, L'\0');
    LRESULT n = SendMessageW(Handle(), EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(n, 0, text.size() - 1)));
    return text;
}

void TCustomRichEdit::ReplaceSel(const std::wstring &text) {
    // FALSE tells the control the replacement cannot be undone.
    SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomRichEdit::CopyToClipboard() {
    SendMessageW(Handle(), WM_COPY, 0, 0);
}

// Only fields that are set enter dwMask, so attributes left unset keep their current values in the
// selection. Example: with Bold false and Underline unset, the mask holds CFM_BOLD with no
// CFE_BOLD, so bold is removed and underline is untouched.
void TCustomRichEdit::SetSelFormat(const TRichTextFormat &format) {
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof(cf);
    if (format.Color) {
        cf.dwMask |= CFM_COLOR;
        cf.crTextColor = ColorToRGB(*format.Color);
    }
    if (format.BackColor) {
        cf.dwMask |= CFM_BACKCOLOR;
        cf.crBackColor = ColorToRGB(*format.BackColor);
    }
    // A value of false still sets the mask bit, and with the effect bit clear that removes the
    // effect.
    auto effect = [&](const std::optional<bool> &value, DWORD mask, DWORD bit) {
        if (!value) return;
        cf.dwMask |= mask;
        if (*value) cf.dwEffects |= bit;
    };
    effect(format.Bold, CFM_BOLD, CFE_BOLD);
    effect(format.Underline, CFM_UNDERLINE, CFE_UNDERLINE);
    effect(format.Link, CFM_LINK, CFE_LINK);
    SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

TRichTextFormat TCustomRichEdit::SelFormat() {
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof(cf);
    // The control clears the mask bit of each attribute that varies over the selection, so those
    // fields stay empty in the result.
    SendMessageW(Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    TRichTextFormat format;
    if (cf.dwMask & CFM_COLOR)
        format.Color = (cf.dwEffects & CFE_AUTOCOLOR) ? ColorToRGB(clWindowText)
                                                      : static_cast<TColor>(cf.crTextColor);
    if (cf.dwMask & CFM_BACKCOLOR)
        format.BackColor = (cf.dwEffects & CFE_AUTOBACKCOLOR) ? ColorToRGB(Color())
                                                              : static_cast<TColor>(cf.crBackColor);
    if (cf.dwMask & CFM_BOLD) format.Bold = (cf.dwEffects & CFE_BOLD) != 0;
    if (cf.dwMask & CFM_UNDERLINE) format.Underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
    if (cf.dwMask & CFM_LINK) format.Link = (cf.dwEffects & CFE_LINK) != 0;
    return format;
}

int TCustomRichEdit::Search(const std::wstring &text, int start, int end, bool matchCase) {
    // An empty pattern returns -1 at once, without a message.
    if (text.empty()) return -1;
    FINDTEXTEXW find{};
    find.chrg = {start, end};
    find.lpstrText = text.c_str();
    // FR_DOWN searches forward from chrg.cpMin towards cpMax. The reply is the match's first
    // position, or -1 when there is none.
    WPARAM flags = FR_DOWN | (matchCase ? FR_MATCHCASE : 0);
    return static_cast<int>(
        SendMessageW(Handle(), EM_FINDTEXTEXW, flags, reinterpret_cast<LPARAM>(&find)));
}

int TCustomRichEdit::LineCount() {
    return static_cast<int>(SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0));
}

int TCustomRichEdit::FirstVisibleLine() {
    return static_cast<int>(SendMessageW(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
}

int TCustomRichEdit::LineFromChar(int index) {
    return static_cast<int>(SendMessageW(Handle(), EM_EXLINEFROMCHAR, 0, index));
}

int TCustomRichEdit::LineIndex(int line) {
    return static_cast<int>(SendMessageW(Handle(), EM_LINEINDEX, static_cast<WPARAM>(line), 0));
}

void TCustomRichEdit::ScrollLines(int lines) {
    // Scrolls vertically only; the horizontal amount in wParam is 0.
    SendMessageW(Handle(), EM_LINESCROLL, 0, lines);
}

POINT TCustomRichEdit::PosFromChar(int index) {
    POINTL point{};
    // The rich edit form of EM_POSFROMCHAR takes a POINTL pointer in wParam and the character
    // index in lParam.
    SendMessageW(Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), index);
    return {point.x, point.y};
}

void TCustomRichEdit::EmptyUndoBuffer() {
    SendMessageW(Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
}

void TCustomRichEdit::BeginUpdate() {
    // Only the outermost call turns drawing off. The count also grows without a handle, so calls
    // to EndUpdate still pair up.
    if (FUpdateCount++ == 0 && HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TCustomRichEdit::EndUpdate() {
    // A surplus EndUpdate at 0 does nothing, and only the call that brings the count back to 0
    // turns drawing on again.
    if (FUpdateCount == 0 || --FUpdateCount > 0 || !HandleAllocated()) return;
    SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    // Nothing was drawn while redraw was off, so the whole client area is invalidated and erased.
    InvalidateRect(Handle(), nullptr, TRUE);
}

int TCustomRichEdit::RenderPages(HDC dc, const std::function<void()> &beginPage,
                                 const std::function<void()> &endPage) {
    // Keeps the divisor of MulDiv at 1 or more when a device reports no resolution.
    const int dpiX = std::max(GetDeviceCaps(dc, LOGPIXELSX), 1);
    const int dpiY = std::max(GetDeviceCaps(dc, LOGPIXELSY), 1);
    FORMATRANGE range{};
    range.hdc = range.hdcTarget = dc;
    // Converts device pixels to twips (1440 per inch). Example: 4800 pixels at 600 dpi gives 11520
    // twips, 8 inches; after the margins the text area is 10080 twips wide.
    range.rcPage = {0, 0, MulDiv(GetDeviceCaps(dc, HORZRES), 1440, dpiX),
                    MulDiv(GetDeviceCaps(dc, VERTRES), 1440, dpiY)};
    // Half an inch of margin on every side of the printable area.
    range.rc = range.rcPage;
    InflateRect(&range.rc, -720, -720);
    const int length = TextLength();
    int pages = 0;
    range.chrg = {0, length};
    HWND wnd = Handle();
    // Each EM_FORMATRANGE with TRUE draws the text from cpMin that fits in rc and returns the
    // first position that did not fit, which starts the next page.
    while (range.chrg.cpMin < length) {
        beginPage();
        auto next = static_cast<LONG>(
            SendMessageW(wnd, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&range)));
        endPage();
        ++pages;
        // A page that takes no text (a page too small for one line) ends the document.
        if (next <= range.chrg.cpMin) break;
        range.chrg.cpMin = next;
    }
    // Frees the formatting information the control cached during the loop.
    SendMessageW(wnd, EM_FORMATRANGE, FALSE, 0);
    return pages;
}

void TCustomRichEdit::Print(HDC printer, const std::wstring &title) {
    DOCINFOW doc{};
    doc.cbSize = sizeof(doc);
    doc.lpszDocName = title.c_str();
    // A failed StartDocW raises before any page exists, so no AbortDoc is needed there.
    if (StartDocW(printer, &doc) <= 0) RaiseLastOSError();
    try {
        RenderPages(
            printer,
            [&] {
                if (StartPage(printer) <= 0) RaiseLastOSError();
            },
            [&] {
                if (EndPage(printer) <= 0) RaiseLastOSError();
            });
    } catch (...) {
        AbortDoc(printer);
        throw;
    }
    EndDoc(printer);
}

// WM_CHAR carries characters, which are mapped to virtual keys, while WM_KEYDOWN already carries
// one. Example: WM_CHAR '\r' with WantReturns false maps to VK_RETURN and clears the want flags,
// so the dialog gets Enter. Other keys keep the flags the base gave.
void TCustomRichEdit::WantKeys(UINT &code, const MSG *msg) {
    // Tab and Esc stay with the dialog; Enter too unless the text takes it.
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)) return;
    WPARAM key = msg->message == WM_CHAR ? (msg->wParam == L'\t'   ? VK_TAB
                                            : msg->wParam == L'\r' ? VK_RETURN
                                            : msg->wParam == 27    ? VK_ESCAPE
                                                                   : 0)
                                         : msg->wParam;
    if (key == VK_TAB || key == VK_ESCAPE || (key == VK_RETURN && !FWantReturns))
        code &= ~static_cast<UINT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
}

void TCustomRichEdit::SelectionChange() {
    if (OnSelectionChange) OnSelectionChange(this);
}

void TCustomRichEdit::Link(TRichEditLinkEventArgs &args) {
    if (OnLink) OnLink(this, args);
}

// With CN_NOTIFY, lp points to the NMHDR the parent received in WM_NOTIFY.
LRESULT TCustomRichEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == CN_NOTIFY) {
        const auto *header = reinterpret_cast<const NMHDR *>(lp);
        if (header->code == EN_SELCHANGE) {
            SelectionChange();
            return 0;
        }
        if (header->code == EN_LINK) {
            const auto *link = reinterpret_cast<const ENLINK *>(lp);
            // Handled starts false, and a handler sets it to keep the mouse or cursor message from
            // the control.
            TRichEditLinkEventArgs args{link->msg, link->wParam, link->lParam, link->chrg, false};
            Link(args);
            // A nonzero return tells the control that the link message was handled.
            return args.Handled ? 1 : 0;
        }
    }
    // Other notifications and every other message go to the base window procedure.
    return TWinControl::WndProc(msg, wp, lp);
}
