/*
 * Edit controls built on the system's EDIT class. TCustomEdit keeps each setting in a field and,
 * when a window exists, also sends it to that window. CreateParams and CreateWndDone apply the
 * fields again each time the window is made, so a RecreateWnd keeps every setting. The user's
 * typing reaches the control's Text and OnChange through the EN_CHANGE case in WndProc, while text
 * set by code raises Change through TextChanged. TMemo adds the multi-line styles and its own key
 * rules, and its Lines object reads and rewrites the memo's whole Text on each call.
 */
#include "Edits.h"

#include "classlib/SysUtils.h"

#include <vector>

namespace {

// Sets the members that TEditArgs and TMemoArgs share, and is called by each constructor that
// takes args before it sets its own members.
template <class TArgs> void ApplyEditSettings(TCustomEdit &edit, const TArgs &args) {
    ApplyControlArgs(edit, args);
    edit.SetReadOnly(args.ReadOnly);
    edit.SetMaxLength(args.MaxLength);
    edit.OnChange = args.OnChange;
}

} // namespace

// Registers Text with TWinControl's accessors, so the class info reads and writes the same text
// the window shows.
const TClassInfo &TCustomEdit::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCustomEdit>(L"TCustomEdit", TWinControl::StaticClassInfo())
            .String(L"Text", &TWinControl::Text, &TWinControl::SetText)
            .Bool(L"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly)
            .Integer(L"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength)
            .Build();
    return info;
}

TCustomEdit::TCustomEdit(TComponent *owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = L"EDIT";
    params.OwnClass = false;
    if (FReadOnly) params.Style |= ES_READONLY;
    if (!FHideSelection) params.Style |= ES_NOHIDESEL;
    if (FPasswordChar != 0) params.Style |= ES_PASSWORD;
    // Styles are rebuilt from the fields on each creation, which is how a re-created window keeps
    // its settings.
    if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
    if (UseRightToLeftReading()) params.Style |= ES_RIGHT;
}

void TCustomEdit::CreateWndDone() {
    // The limit and password character are sent by message once the window exists; a limit of 0
    // asks the system for its default maximum.
    SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    if (FPasswordChar != 0) SendMessageW(Handle(), EM_SETPASSWORDCHAR, FPasswordChar, 0);
}

bool TCustomEdit::IsMultiLine() {
    // Reads the window's actual style, so without a window even a TMemo counts as single-line.
    return HandleAllocated() && (GetWindowLongW(Handle(), GWL_STYLE) & ES_MULTILINE);
}

void TCustomEdit::SetReadOnly(bool value) {
    FReadOnly = value;
    if (HandleAllocated()) SendMessageW(Handle(), EM_SETREADONLY, value, 0);
}

void TCustomEdit::SetMaxLength(int value) {
    // A negative value is clamped, so -5 is stored as 0, which means the system's limit.
    FMaxLength = value < 0 ? 0 : value;
    if (HandleAllocated()) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomEdit::SetPasswordChar(wchar_t value) {
    if (value == FPasswordChar) return;
    FPasswordChar = value;
    if (!HandleAllocated()) return;
    // The edit takes the password style on or off with the character.
    SendMessageW(Handle(), EM_SETPASSWORDCHAR, value, 0);
    // Repaints so that the text already in the edit is redrawn masked or plain.
    Invalidate();
}

void TCustomEdit::SetHideSelection(bool value) {
    if (value == FHideSelection) return;
    FHideSelection = value;
    // ES_NOHIDESEL only takes effect at creation, so the window is made again; the same applies to
    // the client edge in SetBorderStyle.
    RecreateWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    RecreateWnd();
}

int TCustomEdit::SelStart() {
    if (!HandleAllocated()) return 0;
    DWORD start = 0;
    // EM_GETSEL writes the start through the wParam pointer.
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int value) {
    // Equal start and end collapse the selection to a caret at value.
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(value), value);
}

int TCustomEdit::SelLength() {
    if (!HandleAllocated()) return 0;
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int value) {
    const int start = SelStart();
    // Keeps the start and moves the end, so start 3 with value 4 selects characters 3 to 7.
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start + value);
}

std::wstring TCustomEdit::SelText() {
    const int start = SelStart(), length = SelLength();
    const std::wstring &text = Text();
    // Returns empty when nothing is selected or the start lies past the text; substr clips a
    // length that runs past the end.
    if (start < 0 || length <= 0 || static_cast<size_t>(start) >= text.size()) return {};
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

void TCustomEdit::SetSelText(const std::wstring &value) {
    // TRUE lets the user undo the replacement.
    SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(value.c_str()));
}

void TCustomEdit::SelectAll() {
    if (HandleAllocated()) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

// A multi-line edit does not tell of text set by code (EN_CHANGE), nor does one without a window.
void TCustomEdit::TextChanged() {
    if (!HandleAllocated() || IsMultiLine()) Change();
}

void TCustomEdit::WantKeys(UINT &code, const MSG *) {
    // Without DLGC_HASSETSEL the dialog manager does not select all of the text when the edit
    // gains focus.
    if (!FAutoSelect) code &= ~DLGC_HASSETSEL;
}

void TCustomEdit::DoEnter() {
    // Not on a click: the click places the caret.
    if (FAutoSelect && GetKeyState(VK_LBUTTON) >= 0 && !IsMultiLine()) SelectAll();
    TWinControl::DoEnter();
}

LRESULT TCustomEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CN_COMMAND:
        // TextFromWindow runs before Change so that OnChange handlers read the new text.
        if (HIWORD(wp) == EN_CHANGE) {
            TextFromWindow();
            Change();
            return 0;
        }
        break;
    case CN_CTLCOLORSTATIC:
        // Read-only and disabled edits look as the system draws them.
        return DefWindowProcW(GetParent(Handle()), WM_CTLCOLORSTATIC, wp, lp);
    default:
        break;
    }
    return TWinControl::WndProc(msg, wp, lp);
}

const TClassInfo &TEdit::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TEdit>(L"TEdit", TCustomEdit::StaticClassInfo()).Build();
    return info;
}

TEdit::TEdit(TComponent *owner) : TCustomEdit(owner) {}

TEdit::TEdit(TComponent *owner, const TEditArgs &args) : TCustomEdit(owner) {
    // The parent is set last, once every setting is in its field.
    ApplyEditSettings(*this, args);
    SetPasswordChar(args.PasswordChar);
    if (args.Parent) SetParent(args.Parent);
}

void TEdit::CreateParams(TCreateParams &params) {
    TCustomEdit::CreateParams(params);
    // Lets text run past the right edge of the box, which then scrolls.
    params.Style |= ES_AUTOHSCROLL;
}

// The lines of a memo's text. Every change rewrites the text: memos hold little, and the text is
// then the one place the lines live, with or without a window.
class TMemo::TMemoLines : public TStrings {
public:
    // Holds a reference to its memo, which owns this object through FLines.
    explicit TMemoLines(TMemo &memo) : FMemo(memo) {}

    // Splits the whole text on each call, so "a\r\nb\r\n" counts 2 lines.
    int Count() const override { return static_cast<int>(Split().size()); }
    std::wstring Get(int index) const override {
        auto lines = Split();
        Check(index, lines.size());
        return lines[static_cast<size_t>(index)];
    }
    TObject *GetObject(int) const override { return nullptr; }
    void Put(int index, const std::wstring &s) override {
        auto lines = Split();
        Check(index, lines.size());
        lines[static_cast<size_t>(index)] = s;
        Join(lines);
    }
    void PutObject(int, TObject *) override {}
    void Insert(int index, const std::wstring &s) override {
        auto lines = Split();
        // The limit is one past the count, so index == Count() appends a line.
        Check(index, lines.size() + 1);
        lines.insert(lines.begin() + index, s);
        Join(lines);
    }
    void Delete(int index) override {
        auto lines = Split();
        Check(index, lines.size());
        lines.erase(lines.begin() + index);
        Join(lines);
    }
    void Clear() override { FMemo.SetText(L""); }

protected:
    void SetUpdateState(bool updating) override {
        if (!FMemo.HandleAllocated()) return;
        // Stops redrawing while an update runs, then turns it back on and repaints once.
        SendMessageW(FMemo.Handle(), WM_SETREDRAW, !updating, 0);
        if (!updating) FMemo.Invalidate();
    }

private:
    static void Check(int index, size_t limit) {
        if (index < 0 || static_cast<size_t>(index) >= limit)
            throw EStringListError(Format(L"List index out of bounds (%d)", index));
    }
    // Split at CR LF, CR or LF; a line break at the end starts no line.
    std::vector<std::wstring> Split() const {
        std::vector<std::wstring> lines;
        const std::wstring &text = FMemo.Text();
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of(L"\r\n", start);
            if (end == std::wstring::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            // CR LF is read as one break: "a\r\nb\nc\r" splits into "a", "b", "c", and "a\n\nb"
            // keeps its empty middle line.
            if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() &&
                text[end + 1] == L'\n')
                ++end;
            start = end + 1;
        }
        return lines;
    }
    void Join(const std::vector<std::wstring> &lines) {
        std::wstring text;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Every change writes CR LF between lines and none after the last, so {"a","b"}
            // becomes "a\r\nb".
            if (i > 0) text += L"\r\n";
            text += lines[i];
        }
        FMemo.SetText(text);
    }

    TMemo &FMemo;
};

const TClassInfo &TMemo::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMemo>(L"TMemo", TCustomEdit::StaticClassInfo())
            .Object(
                L"Lines", [](const TMemo &m) { return &const_cast<TMemo &>(m).Lines(); },
                [](TMemo &m, TObject *value) {
                    // Copies the given list's lines into the memo; a value that is not a TStrings
                    // is ignored.
                    if (auto *lines = dynamic_cast<TStrings *>(value)) m.Lines().Assign(lines);
                })
            .Build();
    return info;
}

TMemo::TMemo(TComponent *owner) : TCustomEdit(owner), FLines(std::make_unique<TMemoLines>(*this)) {
    SetAutoSelect(false);
    SetBounds(0, 0, 185, 89);
}

TMemo::TMemo(TComponent *owner, const TMemoArgs &args) : TMemo(owner) {
    ApplyEditSettings(*this, args);
    // These fields are set directly, without RecreateWnd, because CreateParams reads them when the
    // window is made.
    FScrollBars = args.ScrollBars;
    FWordWrap = args.WordWrap;
    FWantReturns = args.WantReturns;
    FWantTabs = args.WantTabs;
    if (args.Parent) SetParent(args.Parent);
}

TMemo::~TMemo() = default;

void TMemo::CreateParams(TCreateParams &params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
    // Wrapping comes from leaving out ES_AUTOHSCROLL, so a horizontal scroll bar is added only
    // when wrapping is off.
    if (!FWordWrap) params.Style |= ES_AUTOHSCROLL;
    if (FWantReturns) params.Style |= ES_WANTRETURN;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) params.Style |= WS_VSCROLL;
    if ((FScrollBars == ssHorizontal || FScrollBars == ssBoth) && !FWordWrap)
        params.Style |= WS_HSCROLL;
}

void TMemo::SetScrollBars(TScrollStyle value) {
    if (value == FScrollBars) return;
    FScrollBars = value;
    RecreateWnd();
}

void TMemo::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    // Wrapping is a creation style, so the window is made again.
    RecreateWnd();
}

void TMemo::SetWantReturns(bool value) {
    if (value == FWantReturns) return;
    FWantReturns = value;
    RecreateWnd();
}

// The dialog manager asks before Tab, Enter and Esc: a memo keeps Tab and Enter only when it
// wants them, and never Esc.
void TMemo::WantKeys(UINT &code, const MSG *msg) {
    TCustomEdit::WantKeys(code, msg);
    // Only key messages decide these keys; other queries keep the base result.
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)) return;
    switch (msg->wParam) {
    case VK_TAB:
        if (FWantTabs)
            code |= DLGC_WANTTAB;
        else
            code &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
        break;
    case VK_RETURN:
        if (!FWantReturns) code &= ~DLGC_WANTALLKEYS;
        break;
    case VK_ESCAPE:
        // Esc always goes to the dialog, for its Cancel button.
        code &= ~DLGC_WANTALLKEYS;
        break;
    default:
        break;
    }
}

// An edit inside a dialog types no tab itself.
void TMemo::KeyPress(TKeyPressEventArgs &args) {
    TCustomEdit::KeyPress(args);
    if (args.Key == L'\t' && FWantTabs && !ReadOnly()) {
        SetSelText(L"\t");
        // The tab is typed through SetSelText, and Key is cleared so that it is not typed a second
        // time; a read-only memo types no tab.
        args.Key = 0;
    }
}
