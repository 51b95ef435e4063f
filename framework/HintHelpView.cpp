#include "HintHelpView.h"

#include "HelpLinks.h"
#include "HelpTopics.h"
#include "RichEditEx.h"
#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/Clipboard.h"
#include "classlib/ExtCtrls.h"
#include "controls/DialogsEx.h"
#include "controls/MenusEx.h"
#include "controls/WebLinks.h"
#include "foundation/Localizer.h"

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

THelpWebOpener &WebOpener() {
    static THelpWebOpener opener = [](const std::wstring &address) { GotoWebPage(address); };
    return opener;
}

// Rich text longer than this (a few dozen times the program's longest topic) is first read
// without wrapping when its links are to be placed.
const size_t UnwrappedReadSize = 64u << 10;

// The document is ASCII (BuildHelpRtf writes everything else as escapes).
std::string RtfBytes(const std::wstring &rtf) {
    std::string bytes(rtf.size(), '?');
    std::transform(rtf.begin(), rtf.end(), bytes.begin(),
                   [](wchar_t c) { return c < 128 ? static_cast<char>(c) : '?'; });
    return bytes;
}

// Upper case as the search words are written (not only A to Z).
std::wstring UpperText(const std::wstring &text) {
    if (text.empty()) return text;
    std::wstring upper(text.size(), L'\0');
    int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(),
                          static_cast<int>(text.size()), upper.data(),
                          static_cast<int>(upper.size()), nullptr, nullptr, 0);
    return n > 0 ? upper.substr(0, static_cast<size_t>(n)) : UpperCase(text);
}

// Frees the print dialog's device settings on every path.
struct TPrintDialogResult {
    PRINTDLGW Dialog{};
    ~TPrintDialogResult() {
        if (Dialog.hDevMode) GlobalFree(Dialog.hDevMode);
        if (Dialog.hDevNames) GlobalFree(Dialog.hDevNames);
        if (Dialog.hDC) DeleteDC(Dialog.hDC);
    }
};

class EHelpPrintError : public Exception {
public:
    using Exception::Exception;
};

} // namespace

THelpWebOpener SetHelpWebOpener(THelpWebOpener opener) {
    return std::exchange(WebOpener(), std::move(opener));
}

const TClassInfo &THintHelpView::StaticClassInfo() {
    using C = THintHelpView;
    static const TClassInfo info =
        TClassInfoBuilder<C>(L"THintHelpView", TFrame::StaticClassInfo())
            .String(L"DisplayHint", &C::DisplayHint, &C::SetDisplayHint)
            .String(L"CurrentContext", &C::CurrentContext, &C::SetCurrentContext)
            .Bool(L"DisplayOwnBorder", &C::DisplayOwnBorder, &C::SetDisplayOwnBorder, true)
            .Bool(L"ControlBorder", &C::ControlBorder, &C::SetControlBorder)
            .Integer(L"HintBackColor", &C::HintBackColor, &C::SetHintBackColor, clWindow)
            .Bool(L"InsertEmptyLine", &C::InsertEmptyLine, &C::SetInsertEmptyLine, true)
            .Bool(L"InsertLastEmptyLine", &C::InsertLastEmptyLine, &C::SetInsertLastEmptyLine, true)
            .Bool(L"BigFirstLine", &C::BigFirstLine, &C::SetBigFirstLine, true)
            .Bool(L"UseControlFont", &C::UseControlFont, &C::SetUseControlFont, false)
            .Bool(L"AutoPopupMenu", &C::AutoPopupMenu, &C::SetAutoPopupMenu, true)
            .Build();
    return info;
}

THintHelpView::THintHelpView(TComponent *owner) : TFrame(owner) {
    SetName(L"HintHelpView");
    SetBounds(0, 0, 320, 160);
    Panel1 = new TPanel(
        this, {.Parent = this, .Name = L"Panel1", .Align = alClient, .BevelOuter = bvNone});
    Panel1->SetBorderWidth(1);
    Panel1->SetColor(clInfoText); // the border shows as a dark frame
    Panel1->OnResize = [this](TObject *) { PlaceText(); };
    RichEdit1 = new TRichEditEx(
        this, {.Parent = Panel1,
               .Name = L"RichEdit1",
               .ReadOnly = true,
               .HideSelection = false,
               .WantReturns = false,
               .BorderStyle = bsNone,
               .OnSelectionChange = [this](TObject *s) { TextSelectionChange(s); }});
    RichEdit1->Font().SetName(L"MS Sans Serif");
    RichEdit1->OnMouseMove = [this](TObject *s, const TMouseMoveEventArgs &a) {
        TextMouseMove(s, a);
    };
    RichEdit1->OnMouseUp = [this](TObject *s, const TMouseEventArgs &a) { TextMouseUp(s, a); };
    RichEdit1->OnKeyDown = [this](TObject *s, TKeyEventArgs &a) { TextKeyDown(s, a); };
    RichEdit1->AddMessageHook(TMessageHook(this, &THintHelpView::TextMessage));
    // The view shows its own menu, on the keys and buttons it chooses.
    RichEdit1->OnContextPopup = [](TObject *, TContextPopupEventArgs &a) { a.Handled = true; };
    BuildActions();
    BuildMenu();
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    for (const wchar_t *filter : {L"+Caption", L"+Text", L"+Hint", L"+Lines"})
        NewLocalizer1->Filter().Add(filter);
    NewLocalizer1->SetDesignOwnerName(L"HintHelpView");
    NewLocalizer1->SetForceFrameSave(true);
    OnResize = [this](TObject *) { RichEdit1->Invalidate(); };
}

THintHelpView::~THintHelpView() {
    Destroying();
    UnhookForm();
    // The text goes after this object: nothing of it may call back here any more.
    RichEdit1->RemoveMessageHook(TMessageHook(this, &THintHelpView::TextMessage));
    RichEdit1->OnMouseMove = nullptr;
    RichEdit1->OnMouseUp = nullptr;
    RichEdit1->OnKeyDown = nullptr;
    RichEdit1->OnSelectionChange = nullptr;
    Panel1->OnResize = nullptr;
    OnResize = nullptr;
}

void THintHelpView::BuildActions() {
    ActionList1 = new TActionList(this);
    ActionList1->SetName(L"ActionList1");
    auto action = [this](TAction *&field, const wchar_t *name, const wchar_t *caption,
                         TShortCut shortCut, const wchar_t *hint) {
        field = new TAction(this);
        field->SetName(name);
        field->SetCaption(caption);
        field->SetShortCut(shortCut);
        field->SetHint(hint);
        field->SetActionList(ActionList1);
    };
    action(HelpBack, L"HelpBack", L"&Back", ShortCut(VK_BACK, 0), L"Go back|Go back.");
    action(HelpForw, L"HelpForw", L"&Forward", ShortCut(VK_BACK, ssShift),
           L"Go forward|Go forward.");
    action(HelpOpenUrl, L"HelpOpenUrl", L"&Open link...", ShortCut(VK_RETURN, 0),
           L"Open the link.");
    action(HelpCopyUrl, L"HelpCopyUrl", L"Copy &link to clipboard", scNone,
           L"Copy the URL to clipboard.");
    action(HelpCopy, L"HelpCopy", L"&Copy to clipboard", ShortCut('C', ssCtrl),
           L"Copy the selected text to clipboard.");
    action(HelpPrint, L"HelpPrint", L"&Print...", ShortCut('P', ssCtrl),
           L"Print the current topic|Print the current topic.");
    action(HelpSelectAll, L"HelpSelectAll", L"Select &all", ShortCut('A', ssCtrl),
           L"Select all text in the topic.");

    auto navigation = [this](TAction *a, const TCanNavigateEvent THintHelpView::*can,
                             const TNotifyHandler THintHelpView::*run) {
        a->OnUpdate = [this, a, can](TObject *) {
            const TCanNavigateEvent &event = this->*can;
            bool possible = false;
            if (event) event(this, possible);
            a->SetVisible(static_cast<bool>(event));
            a->SetEnabled(possible && TextFocused());
        };
        a->OnExecute = [this, run](TObject *) {
            if (const TNotifyHandler &event = this->*run) event(this);
        };
    };
    navigation(HelpBack, &THintHelpView::OnCanBack, &THintHelpView::OnBack);
    navigation(HelpForw, &THintHelpView::OnCanForward, &THintHelpView::OnForward);
    // Enter is its shortcut: without a link it stays off, so that the key reaches the form.
    HelpOpenUrl->OnUpdate = [this](TObject *) {
        HelpOpenUrl->SetVisible(!FCurrentLink.empty());
        HelpOpenUrl->SetEnabled(TextFocused() && !FCurrentLink.empty());
    };
    HelpOpenUrl->OnExecute = [this](TObject *) { OpenLink(FCurrentLink); };
    HelpCopyUrl->OnUpdate = [this](TObject *) {
        HelpCopyUrl->SetVisible(!FCurrentLink.empty() &&
                                !StartsWithHelpName(FCurrentLink, L"help:"));
    };
    HelpCopyUrl->OnExecute = [this](TObject *) { Clipboard().SetAsText(FCurrentLink); };
    HelpCopy->OnUpdate = [this](TObject *) {
        HelpCopy->SetEnabled(TextFocused() && RichEdit1->SelLength() > 0);
    };
    HelpCopy->OnExecute = [this](TObject *) { RichEdit1->CopyToClipboard(); };
    HelpPrint->OnExecute = [this](TObject *) { Print(); };
    HelpSelectAll->OnUpdate = [this](TObject *) { HelpSelectAll->SetEnabled(TextFocused()); };
    HelpSelectAll->OnExecute = [this](TObject *) { RichEdit1->SelectAll(); };
}

void THintHelpView::BuildMenu() {
    PopupMenu1 = new TMyPopupMenu(this);
    PopupMenu1->SetName(L"PopupMenu1");
    int lines = 0;
    for (TAction *a : {HelpBack, HelpForw, static_cast<TAction *>(nullptr), HelpOpenUrl,
                       HelpCopyUrl, HelpCopy, static_cast<TAction *>(nullptr), HelpPrint,
                       static_cast<TAction *>(nullptr), HelpSelectAll}) {
        auto *item = new TMenuItem(this);
        if (a) {
            item->SetName(a->Name().substr(4) + L"1"); // "Back1", "Forw1", ...
            item->SetAction(a);
        } else {
            item->SetName(L"N" + std::to_wstring(++lines));
            item->SetCaption(L"-");
        }
        PopupMenu1->Items()->Add(item);
    }
}

bool THintHelpView::ControlBorder() const {
    return RichEdit1->BorderStyle() == bsSingle;
}

void THintHelpView::SetControlBorder(bool value) {
    RichEdit1->SetBorderStyle(value ? bsSingle : bsNone);
}

TColor THintHelpView::HintBackColor() const {
    return RichEdit1->Color();
}

void THintHelpView::SetHintBackColor(TColor value) {
    RichEdit1->SetColor(value);
}

void THintHelpView::SetDisplayHint(const std::wstring &value) {
    std::wstring text = value;
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
        text.pop_back();
    if (text == FDisplayHint) return;
    FDisplayHint = std::move(text);
    UpdateDisplay();
}

void THintHelpView::SetDisplayOwnBorder(bool value) {
    if (value == FDisplayOwnBorder) return;
    FDisplayOwnBorder = value;
    UpdateBorders();
    UpdateDisplay();
}

void THintHelpView::SetInsertEmptyLine(bool value) {
    if (std::exchange(FInsertEmptyLine, value) != value) UpdateDisplay();
}

void THintHelpView::SetInsertLastEmptyLine(bool value) {
    if (std::exchange(FInsertLastEmptyLine, value) != value) UpdateDisplay();
}

void THintHelpView::SetBigFirstLine(bool value) {
    if (std::exchange(FBigFirstLine, value) != value) UpdateDisplay();
}

void THintHelpView::SetUseControlFont(bool value) {
    if (std::exchange(FUseControlFont, value) != value) UpdateDisplay();
}

void THintHelpView::Notification(TComponent *component, TOperation operation) {
    TFrame::Notification(component, operation);
    if (operation == opRemove && component == FHookedForm) FHookedForm = nullptr;
}

void THintHelpView::Loaded() {
    TFrame::Loaded();
    UpdateBorders();
    UpdateDisplay();
}

// The text control's window is new (and empty): the text is rendered again.
void THintHelpView::CreateWndDone() {
    TFrame::CreateWndDone();
    PlaceText();
    HookForm();
    UpdateDisplay();
}

bool THintHelpView::CanRender() {
    return !(ComponentState() & csLoading) && HandleAllocated();
}

void THintHelpView::PlaceText() {
    int border = Panel1->BorderWidth();
    RichEdit1->SetBounds(border, border, std::max(Panel1->Width() - 2 * border, 0),
                         std::max(Panel1->Height() - 2 * border, 0));
}

void THintHelpView::UpdateBorders() {
    const int width = FDisplayOwnBorder ? 1 : 0;
    if (Panel1->BorderWidth() == width) return;
    Panel1->SetBorderWidth(width);
    RichEdit1->SetBorderStyle(FDisplayOwnBorder ? bsNone : bsSingle);
    RichEdit1->SetVerticalScrollBar(!FDisplayOwnBorder);
    RichEdit1->SetTabStop(!FDisplayOwnBorder);
    PlaceText();
}

void THintHelpView::ComputeFont() {
    const int ppi = Screen->PixelsPerInch();
    FFontHalfPoints = FDisplayOwnBorder ? 16 : 19;
    // The program runs on Windows Vista and later, which all have Segoe UI.
    FFaceName = FUseControlFont ? Font().Name() : L"Segoe UI";
    int lineFontHeight = -MulDiv(8, ppi, 72);
    if (FUseControlFont) {
        // The font's height is in pixels of its form's scale (96 pixels per inch until the form
        // is scaled), rounded from its height at 96, which converting back gives again. The rich
        // text takes points, which the control turns into the screen's pixels itself: half
        // points of the 96-DPI height are alike at every scale.
        const TCustomForm *form = GetParentForm(this);
        const int designed = MulDiv(Font().Height(), 96, form ? form->PixelsPerInch() : 96);
        FFontHalfPoints = std::abs(MulDiv(designed, 144, 96));
        lineFontHeight = -MulDiv(FFontHalfPoints, ppi, 144);
    }
    TFont line;
    line.SetName(FFaceName);
    line.SetHeight(lineFontHeight);
    FPopupLineHeight = TextExtent(line.Handle(), L"A").cy;
}

THelpRtfStyle THintHelpView::Style() {
    THelpRtfStyle style;
    style.DisplayOwnBorder = FDisplayOwnBorder;
    style.BigFirstLine = FBigFirstLine;
    style.InsertEmptyLine = FInsertEmptyLine;
    style.InsertLastEmptyLine = FInsertLastEmptyLine;
    style.FontHalfPoints = FFontHalfPoints;
    style.Charset = Font().Charset();
    style.FaceName = FFaceName;
    style.CurrentContext = FCurrentContext;
    style.RightToLeft = UseRightToLeftReading();
    return style;
}

void THintHelpView::LoadText(TRichEditEx *edit, const std::wstring &text,
                             std::vector<THelpLink> *links) {
    // Under Wine the control drops a long text a paragraph at a time, which takes seconds for
    // thousands of lines; a new window is empty at once, and wraps again after a text read
    // without wrapping. (A link's click may get here: the control has handled the click before
    // its handlers run.)
    const bool unwrapped = edit == RichEdit1 && std::exchange(FReadUnwrapped, false);
    if (edit->HandleAllocated() && (unwrapped || edit->LineCount() > 500)) {
        const bool focused = edit->Focused();
        edit->RecreateWnd();
        if (edit == RichEdit1 && FRendering) SendMessageW(edit->Handle(), WM_SETREDRAW, FALSE, 0);
        if (focused) edit->SetFocus();
    }
    const std::string rtf = RtfBytes(BuildHelpRtf(text, Style(), links));
    // A long text whose links are placed next is only read, then loaded again: laid out without
    // wrapping, which under Wine takes a fraction of the time.
    if (edit == RichEdit1 && links && !links->empty() && rtf.size() > UnwrappedReadSize) {
        SendMessageW(edit->Handle(), EM_SETTARGETDEVICE, 0, 1);
        FReadUnwrapped = true;
    }
    edit->LoadRtf(rtf);
}

void THintHelpView::UpdateDisplay() {
    if (!CanRender()) return;
    ComputeFont();
    FRendering = true;
    RichEdit1->BeginUpdate();
    try {
        LoadText(RichEdit1, FDisplayHint, &FLinks);
        PlaceLinks();
        RichEdit1->SetSelection(0, 0);
    } catch (...) {
        RichEdit1->EndUpdate();
        FRendering = false;
        throw;
    }
    RichEdit1->EndUpdate();
    FRendering = false;
    FCurrentLink.clear(); // a link of the text shown before
    if (FDisplayOwnBorder) AutoSizeHint();
    FHighlighted = false;
}

// The placeholders tell where the links' titles will be; then the text is loaded once more with
// the titles in their place, in the placeholders' link colour and underline. (Under Wine each
// change of the loaded text, of its characters or of a format, costs as much as showing the
// whole topic: the control's own link effect is left out, and the titles are not put in one by
// one.)
void THintHelpView::PlaceLinks() {
    if (!PlanHelpLinks(RichEdit1->ShownText(), FLinks).empty() || FReadUnwrapped)
        LoadText(RichEdit1, FDisplayHint, nullptr);
    RichEdit1->EmptyUndoBuffer();
}

void THintHelpView::AutoSizeHint() {
    if (!FDisplayOwnBorder || !CanRender()) return;
    int height = (RichEdit1->LineCount() + 1) * FPopupLineHeight;
    RECT r{0, 0, RichEdit1->Width(), height};
    InflateRect(&r, 1, 1);
    if (OnHintSizeChanged) OnHintSizeChanged(this, r);
}

bool THintHelpView::TextContainsAll(const std::wstring &text,
                                    const std::vector<std::wstring> &words) {
    if (!FSearchEdit) {
        FSearchEdit =
            new TRichEditEx(this, {.Parent = this,
                                   .Bounds = {0, 0, ScaleDesigned(400), ScaleDesigned(100)},
                                   .Visible = false,
                                   .BorderStyle = bsNone});
    }
    ComputeFont();
    LoadText(FSearchEdit, text, nullptr);
    std::wstring shown = UpperText(FSearchEdit->ShownText());
    if (shown.empty()) return false;
    return std::all_of(words.begin(), words.end(), [&](const std::wstring &word) {
        return shown.find(UpperText(word)) != std::wstring::npos;
    });
}

void THintHelpView::HighlightWords(const std::vector<std::wstring> &words) {
    if (!CanRender()) return;
    if (FHighlighted) UpdateDisplay();
    TRichTextFormat mark;
    if (RichEditLibraryVersion() == 1) {
        mark.Color = clRed;
    } else {
        mark.Color = clHighlightText;
        mark.BackColor = clHighlight;
    }
    FRendering = true;
    RichEdit1->BeginUpdate();
    for (const std::wstring &word : words) {
        if (word.empty()) continue; // would be found again at the same place for ever
        const int length = static_cast<int>(word.size());
        for (int at = RichEdit1->Search(word, 0, -1, false); at >= 0;
             at = RichEdit1->Search(word, at + length, -1, false)) {
            RichEdit1->SetSelection(at, at + length);
            RichEdit1->SetSelFormat(mark);
        }
    }
    RichEdit1->SetSelection(0, 0);
    RichEdit1->EmptyUndoBuffer();
    RichEdit1->EndUpdate();
    FRendering = false;
    FHighlighted = true;
}

int THintHelpView::GetScrollPos() {
    return RichEdit1->LineIndex(RichEdit1->FirstVisibleLine());
}

// Scrolled first: the caret then stands on the top line, where moving it scrolls nothing.
void THintHelpView::ScrollTo(int index) {
    FRendering = true;
    RichEdit1->ScrollLines(RichEdit1->LineFromChar(index) - RichEdit1->FirstVisibleLine());
    RichEdit1->SetSelection(index, index);
    FRendering = false;
}

std::wstring THintHelpView::GetLinkAt(int index) {
    if (!RichEdit1->HandleAllocated()) return {};
    if (index < 0) index = RichEdit1->SelStart();
    return GetHelpLinkAt(RichEdit1->ShownText(), index, FLinks);
}

std::wstring THintHelpView::GetLinkAtPoint(int x, int y) {
    if (!RichEdit1->HandleAllocated()) return {};
    return GetLinkAt(RichEdit1->CharFromPos(x, y));
}

void THintHelpView::OpenLink(const std::wstring &link) {
    std::wstring target;
    switch (ClassifyHelpLink(link, target)) {
    case hlaNavigate:
        if (OnNavigate) OnNavigate(this, target);
        break;
    case hlaOpenWeb:
        if (THelpWebOpener opener = WebOpener()) opener(target);
        break;
    case hlaNone:
        break;
    }
}

void THintHelpView::ShowContextMenu(POINT screenPos) {
    if (!FAutoPopupMenu) {
        Clicked();
        return;
    }
    HelpBack->Update();
    HelpForw->Update();
    PopupMenu1->SetPopupComponent(RichEdit1);
    // The chosen command may free the view; once it is done, Enter acts on the caret again.
    const std::weak_ptr<bool> alive = FAlive;
    PopupMenu1->Popup(screenPos.x, screenPos.y);
    if (!alive.expired()) UpdateLinkAtCaret();
}

void THintHelpView::UpdateLinkAtCaret() {
    FCurrentLink = TextFocused() ? GetLinkAt(-1) : std::wstring();
}

bool THintHelpView::TextFocused() {
    return RichEdit1->Focused();
}

void THintHelpView::Print() {
    FPrinting = true;
    try {
        TPrintDialogResult print;
        print.Dialog.lStructSize = sizeof(print.Dialog);
        TCustomForm *form = GetParentForm(this);
        print.Dialog.hwndOwner = form ? form->Handle() : nullptr;
        print.Dialog.Flags =
            PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_NOWARNING;
        if (!PrintDlgW(&print.Dialog)) {
            DWORD error = CommDlgExtendedError();
            if (error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES)
                throw EHelpPrintError(L"No printer is installed.");
            if (error != 0) throw EHelpPrintError(SysErrorMessage(error));
        } else {
            if (FHighlighted) UpdateDisplay();
            std::wstring title = Trim(RichEdit1->ShownText());
            title = title.substr(0, title.find_first_of(L"\r\n"));
            RichEdit1->Print(print.Dialog.hDC, title);
        }
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        FPrinting = false;
        ShowErrorEx(e.Message(), mdfOwnerIsActiveWindow);
        return;
    } catch (...) {
        FPrinting = false;
        throw;
    }
    FPrinting = false;
}

void THintHelpView::Clicked() {
    if (OnClicked) OnClicked(this);
}

void THintHelpView::TextMouseMove(TObject *, const TMouseMoveEventArgs &args) {
    RichEdit1->SetCursor(GetLinkAtPoint(args.X, args.Y).empty() ? crDefault : crHandPoint);
}

void THintHelpView::TextMouseUp(TObject *, const TMouseEventArgs &args) {
    if (args.Button == mbLeft) {
        FPressed = false;
        std::wstring link = GetLinkAtPoint(args.X, args.Y);
        if (link.empty())
            Clicked();
        else
            OpenLink(link);
    } else if (args.Button == mbRight) {
        FCurrentLink = GetLinkAtPoint(args.X, args.Y);
        POINT p{args.X, args.Y};
        ClientToScreen(RichEdit1->Handle(), &p);
        ShowContextMenu(p);
    }
}

void THintHelpView::TextKeyDown(TObject *, TKeyEventArgs &args) {
    const bool menuKey = args.Key == VK_APPS || (args.Key == VK_F10 && args.Shift == ssAlt);
    if (!menuKey) return;
    args.Key = 0;
    FCurrentLink = GetLinkAt(-1);
    POINT p = RichEdit1->PosFromChar(RichEdit1->SelStart());
    ClientToScreen(RichEdit1->Handle(), &p);
    ShowContextMenu(p);
}

// The caret that a press of the left button moves is no click yet: the release tells a click
// on a link (which opens it) from one that is no link.
void THintHelpView::TextSelectionChange(TObject *) {
    if (FRendering) return;
    UpdateLinkAtCaret();
    if (!FPressed) Clicked();
}

void THintHelpView::TextMessage(TObject *, TMessage &message, bool &handled) {
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        FPressed = true;
        // The popup's text only shows: a press neither focuses it, which would show a caret,
        // nor selects. The release still tells a link from a click.
        if (FDisplayOwnBorder) handled = true;
        break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (FDisplayOwnBorder) handled = true;
        break;
    case WM_KILLFOCUS:
        FPressed = false;
        break;
    case WM_SETFOCUS:
        UpdateLinkAtCaret(); // the caret may have been moved while the focus was elsewhere
        break;
    default:
        break;
    }
}

// The popup that opens while the button that opened it is still down takes the mouse, so
// that the release is not a click on its text.
void THintHelpView::HookForm() {
    TCustomForm *form = GetParentForm(this);
    if (form == FHookedForm) return;
    UnhookForm();
    if (!form) return;
    FHookedForm = form;
    FreeNotification(form);
    form->AddMessageHook(TMessageHook(this, &THintHelpView::FormMessage));
}

void THintHelpView::UnhookForm() noexcept {
    TWinControl *form = std::exchange(FHookedForm, nullptr);
    if (!form) return;
    if (!(form->ComponentState() & csDestroying))
        form->RemoveMessageHook(TMessageHook(this, &THintHelpView::FormMessage));
    RemoveFreeNotification(form);
}

void THintHelpView::FormMessage(TObject *, TMessage &message, bool &) {
    if (message.Msg == WM_SHOWWINDOW && message.WParam && FDisplayOwnBorder && HandleAllocated() &&
        GetKeyState(VK_LBUTTON) < 0)
        SetCapture(Handle());
}

LRESULT THintHelpView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONUP && GetCapture() == Handle()) ReleaseCapture();
    return TFrame::WndProc(msg, wp, lp);
}
