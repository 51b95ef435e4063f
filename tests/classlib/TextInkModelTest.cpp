// The ink check's model of the texts a control draws (tests/support/InkCheck): for every kind of
// the system's controls and of the class library's, at 96, 144 and 192 pixels per inch, the
// model's ink lies where the control's real drawing puts the ink of its texts, to a pixel.
#include "classlib/Application.h"
#include "classlib/Buttons.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Lists.h"
#include "classlib/StdCtrls.h"
#include "classlib/Forms.h"
#include "support/TextInkComparison.h"

#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A size designed at 96 pixels per inch, at the resolution of the test.
int Scaled(int designed) {
    // MulDiv rounds, so a designed 170 becomes 255 at 144 pixels per inch and 340 at 192.
    return MulDiv(designed, Screen->PixelsPerInch(), 96);
}

// A window of a system class on the form (the test gives it the form's font once the form is
// scaled); the form destroys it.
HWND SystemControl(TForm &form, const wchar_t *windowClass, const wchar_t *text, DWORD style,
                   SIZE size, DWORD exStyle = 0) {
    // Every window is made a visible child of the form. Position and size are scaled by the same
    // rule, so each kind sits at the same designed place at every resolution.
    HWND window = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style,
                                  Scaled(10), Scaled(10), Scaled(size.cx), Scaled(size.cy),
                                  form.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    return window;
}

// A kind whose text is its caption: taken away as a blank caption.
TInkKind Captioned(const char *name, const wchar_t *windowClass, DWORD style, SIZE size,
                   const wchar_t *text = L"Keep the time off", DWORD exStyle = 0) {
    // The kind's text is blanked with a single space, and the restoring function writes back the
    // same text it was created with.
    return {
        name,
        [=](TForm &form) { return SystemControl(form, windowClass, text, style, size, exStyle); },
        [](HWND w) { SetWindowTextW(w, L" "); }, [=](HWND w) { SetWindowTextW(w, text); }};
}

// Builds one of the class library's controls from a copy of its arguments, with the form as owner
// and parent. The arguments must have a Caption, which the restoring function puts back.
template <class C, class A> TInkKind Ours(const char *name, A args) {
    return {name,
            [=](TForm &form) {
                A placed = args;
                placed.Parent = &form;
                // Taking the handle makes the control create its window now, so the kind can hand
                // back an HWND.
                return (new C(&form, placed))->Handle();
            },
            [](HWND w) { TWinControl::FindControl(w)->SetCaption(L" "); },
            [=](HWND w) { TWinControl::FindControl(w)->SetCaption(args.Caption); }};
}

// Sets both header items' texts. The item struct's text pointer is not const, so the literal's
// const is cast away.
void SetHeaderTexts(HWND header, const wchar_t *first, const wchar_t *second) {
    for (int i = 0; i < 2; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = const_cast<wchar_t *>(i ? second : first);
        Header_SetItem(header, i, &item);
    }
}

HWND ReportList(TForm &form) {
    // A report view with two columns and one row. At 192 pixels per inch the columns are 220 and
    // 180 pixels wide.
    HWND list = SystemControl(form, WC_LISTVIEWW, L"", LVS_REPORT | WS_BORDER, {220, 80});
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = Scaled(i ? 90 : 110);
        column.pszText = const_cast<wchar_t *>(i ? L"Time (ms)" : L"Server");
        ListView_InsertColumn(list, i, &column);
    }
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<wchar_t *>(L"time.example.org");
    ListView_InsertItem(list, &item);
    ListView_SetItemText(list, 0, 1, const_cast<wchar_t *>(L"Gray 123"));
    return list;
}

// Row 0 is the only row: column 0 holds the item's own text, and column 1 holds its subitem.
void SetListTexts(HWND list, const wchar_t *first, const wchar_t *second) {
    ListView_SetItemText(list, 0, 0, const_cast<wchar_t *>(first));
    ListView_SetItemText(list, 0, 1, const_cast<wchar_t *>(second));
}

void SetTab(HWND tabs, int index, const wchar_t *text) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t *>(text);
    TabCtrl_SetItem(tabs, index, &item);
}

// Two tabs, so the model is checked on the selected tab and on one that is not selected.
HWND Tabs(TForm &form) {
    HWND tabs = SystemControl(form, WC_TABCONTROLW, L"", 0, {220, 60});
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t *>(i ? L"Second" : L"Keyboard");
        TabCtrl_InsertItem(tabs, i, &item);
    }
    return tabs;
}

HWND StatusBar(TForm &form) {
    HWND bar =
        SystemControl(form, STATUSCLASSNAMEW, L"", CCS_NOPARENTALIGN | CCS_NORESIZE, {300, 22});
    // The first part ends at a scaled 150 pixels. The -1 makes the second part run to the bar's
    // right edge.
    int parts[] = {Scaled(150), -1};
    SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Gray day"));
    SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"Keep the time"));
    return bar;
}

void SetStatus(HWND bar, const wchar_t *first, const wchar_t *second) {
    SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(first));
    SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(second));
}

// A tree with one root item and no children.
HWND Tree(TForm &form) {
    HWND tree = SystemControl(form, WC_TREEVIEWW, L"", TVS_HASLINES | WS_BORDER, {200, 80});
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t *>(L"Gray day");
    TreeView_InsertItem(tree, &insert);
    return tree;
}

void SetTreeText(HWND tree, const wchar_t *text) {
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    // The root is the tree's only item, so its text is the one that is blanked and restored.
    item.hItem = TreeView_GetRoot(tree);
    item.pszText = const_cast<wchar_t *>(text);
    TreeView_SetItem(tree, &item);
}

HWND ToolBar(TForm &form) {
    HWND bar =
        SystemControl(form, TOOLBARCLASSNAMEW, L"",
                      TBSTYLE_LIST | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, {300, 30});
    // A toolbar must be told the TBBUTTON size before any buttons are added.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // One button with no image and command 100. Its string field holds a pointer to the text.
    TBBUTTON button{I_IMAGENONE,
                    100,
                    TBSTATE_ENABLED,
                    BTNS_BUTTON | BTNS_AUTOSIZE,
                    {},
                    0,
                    reinterpret_cast<INT_PTR>(L"Gray day")};
    SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    return bar;
}

void SetToolText(HWND bar, const wchar_t *text) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<wchar_t *>(text);
    // TB_SETBUTTONINFOW finds the button by its command, 100, because the mask has no by-index
    // flag.
    SendMessageW(bar, TB_SETBUTTONINFOW, 100, reinterpret_cast<LPARAM>(&info));
}

void FillList(HWND list, const wchar_t *text) {
    // Blanking adds an empty string instead of leaving the list empty, so a row is still there to
    // be drawn.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// A list that draws its items draws them from its own strings.
void SetOwnItem(HWND list, const wchar_t *text) {
    // The cast assumes the window belongs to a TListBox, as both owner-drawn kinds below do.
    TStrings &items = dynamic_cast<TListBox *>(TWinControl::FindControl(list))->Items();
    items.Clear();
    items.Add(text);
}

// Built once, on the first call. Each entry gives a name, a way to create the window on a form, a
// way to blank its texts, a way to restore them, and for the header a way to find the window that
// draws.
const std::vector<TInkKind> &Kinds() {
    static const std::vector<TInkKind> kinds = {
        Captioned("a label", WC_STATICW, SS_LEFTNOWORDWRAP, {170, 20}),
        Captioned("a centred label", WC_STATICW, SS_CENTER, {170, 20}),
        Captioned("a right-aligned label", WC_STATICW, SS_RIGHT, {170, 20}),
        Captioned("a label of a right-to-left language", WC_STATICW, SS_RIGHT, {170, 20},
                  L"\u05d4\u05db\u05ea\u05d5\u05d1\u05ea \u05e9\u05dc \u05e9\u05e8\u05ea",
                  WS_EX_RTLREADING | WS_EX_RIGHT),
        // Clear of its room's edges, which would cut what a model puts past them; its first
        // letter (on the right) is far wider than its last, so a model that spaced the letters in
        // the order they show would end the line elsewhere.
        Captioned("a centred label of a right-to-left language", WC_STATICW, SS_CENTER, {170, 20},
                  L"\u05e9\u05e8\u05ea\u05d9 \u05d6\u05de\u05df", WS_EX_RTLREADING),
        Captioned("a label that wraps", WC_STATICW, SS_LEFT, {70, 60}, L"Keep the time off always"),
        Captioned("a label that shortens data", WC_STATICW,
                  SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS | SS_NOPREFIX, {60, 20}),
        Captioned("a push button", WC_BUTTONW, BS_PUSHBUTTON, {170, 25}, L"Keep the time off"),
        Captioned("a push button's text on the left", WC_BUTTONW, BS_PUSHBUTTON | BS_LEFT,
                  {170, 25}),
        Captioned("a check box", WC_BUTTONW, BS_AUTOCHECKBOX, {170, 20}),
        Captioned("a radio button", WC_BUTTONW, BS_AUTORADIOBUTTON, {170, 20}),
        Captioned("a check box that wraps", WC_BUTTONW, BS_AUTOCHECKBOX | BS_MULTILINE, {90, 40},
                  L"Keep the time off always"),
        Captioned("the system's group box", WC_BUTTONW, BS_GROUPBOX, {170, 50}),
        Captioned("an edit", WC_EDITW, WS_BORDER | ES_AUTOHSCROLL, {170, 22}),
        Captioned("an edit with its text on the right", WC_EDITW,
                  WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, {170, 22}),
        Captioned("a rich edit", L"RichEdit20W", WS_BORDER | ES_MULTILINE, {120, 60},
                  L"Keep the time off always, every day"),
        Ours<TGroupBox>("our group box", TGroupBoxArgs{.Bounds = {10, 10, 170, 50},
                                                       .Caption = L"Keep the time off"}),
        Ours<TPanel>("our panel",
                     TPanelArgs{.Bounds = {10, 10, 190, 30}, .Caption = L"Keep the time off"}),
        {"a list's header", ReportList, [](HWND w) { SetHeaderTexts(w, L"", L""); },
         [](HWND w) { SetHeaderTexts(w, L"Server", L"Time (ms)"); },
         [](HWND list) { return ListView_GetHeader(list); }},
        {"a list's items", ReportList, [](HWND w) { SetListTexts(w, L"", L""); },
         [](HWND w) { SetListTexts(w, L"time.example.org", L"Gray 123"); }},
        {"tabs", Tabs,
         [](HWND w) {
             SetTab(w, 0, L"");
             SetTab(w, 1, L"");
         },
         [](HWND w) {
             SetTab(w, 0, L"Keyboard");
             SetTab(w, 1, L"Second");
         }},
        {"a status bar", StatusBar, [](HWND w) { SetStatus(w, L"", L""); },
         [](HWND w) { SetStatus(w, L"Gray day", L"Keep the time"); }},
        {"a tree", Tree, [](HWND w) { SetTreeText(w, L""); },
         [](HWND w) { SetTreeText(w, L"Gray day"); }},
        {"a tool bar", ToolBar, [](HWND w) { SetToolText(w, L" "); },
         [](HWND w) { SetToolText(w, L"Gray day"); }},
        {"a drop-down list",
         [](TForm &form) {
             // The combo box is given height 0.
             return (new TComboBox(&form, {.Parent = &form,
                                           .Bounds = {10, 10, 150, 0},
                                           .Style = csDropDownList,
                                           .Items = {L"Gray day"},
                                           .ItemIndex = 0}))
                 ->Handle();
         },
         [](HWND w) { SendMessageW(w, CB_SETCURSEL, static_cast<WPARAM>(-1), 0); },
         [](HWND w) { SendMessageW(w, CB_SETCURSEL, 0, 0); }},
        {"a list box",
         [](TForm &form) {
             HWND list = SystemControl(form, WC_LISTBOXW, L"", WS_BORDER, {150, 60});
             FillList(list, L"Gray day");
             return list;
         },
         [](HWND w) { FillList(w, L""); }, [](HWND w) { FillList(w, L"Gray day"); }},
        {"a list box that draws its items",
         [](TForm &form) {
             return (new TListBox(&form, {.Parent = &form,
                                          .Bounds = {10, 10, 150, 60},
                                          .Items = {L"Gray day"},
                                          .Style = lbOwnerDrawFixed,
                                          .ItemHeight = 18}))
                 ->Handle();
         },
         [](HWND w) { SetOwnItem(w, L""); }, [](HWND w) { SetOwnItem(w, L"Gray day"); }},
        // As the options dialog draws its pages' titles: centred on a point, under an image.
        {"a list box whose form draws its items centred",
         [](TForm &form) {
             return (new TListBox(&form,
                                  {.Parent = &form,
                                   .Bounds = {10, 10, 150, 60},
                                   .Items = {L"Gray day"},
                                   .Style = lbOwnerDrawFixed,
                                   .ItemHeight = 40,
                                   .OnDrawItem =
                                       [](TObject *sender, const TDrawItemEventArgs &args) {
                                           // Paints the whole item in the window colour first, so
                                           // a blanked item leaves no ink.
                                           auto *list = static_cast<TListBox *>(sender);
                                           FillRect(args.DC, &args.Rect,
                                                    GetSysColorBrush(COLOR_WINDOW));
                                           // A negative index means there is no item to draw, only
                                           // the background.
                                           if (args.Index < 0) return;
                                           const std::wstring text = list->Items().Get(args.Index);
                                           // The text is centred on the item's middle, 20 designed
                                           // pixels below its top, scaled to the resolution.
                                           SetTextAlign(args.DC, TA_CENTER | TA_TOP);
                                           TextOutW(args.DC, (args.Rect.left + args.Rect.right) / 2,
                                                    args.Rect.top + list->ScaleDesigned(20),
                                                    text.c_str(), static_cast<int>(text.size()));
                                           // Puts back the default alignment, so no later drawing
                                           // on the same DC inherits the centring.
                                           SetTextAlign(args.DC, TA_LEFT | TA_TOP);
                                       }}))
                 ->Handle();
         },
         [](HWND w) { SetOwnItem(w, L""); }, [](HWND w) { SetOwnItem(w, L"Gray day"); }},
        {"a date-time picker",
         [](TForm &form) {
             return SystemControl(form, DATETIMEPICK_CLASSW, L"", 0, {150, 22});
         },
         [](HWND w) { SendMessageW(w, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"' '")); },
         [](HWND w) { SendMessageW(w, DTM_SETFORMATW, 0, 0); }},
        {"a hot-key box",
         [](TForm &form) {
             HWND box = SystemControl(form, HOTKEY_CLASSW, L"", 0, {170, 22});
             // Sets Ctrl+Shift+S, so the box shows a key combination as text.
             SendMessageW(box, HKM_SETHOTKEY, MAKEWORD('S', HOTKEYF_CONTROL | HOTKEYF_SHIFT), 0);
             return box;
         },
         [](HWND w) { SendMessageW(w, HKM_SETHOTKEY, 0, 0); },
         [](HWND w) {
             SendMessageW(w, HKM_SETHOTKEY, MAKEWORD('S', HOTKEYF_CONTROL | HOTKEYF_SHIFT), 0);
         }},
        {"a speed button",
         [](TForm &form) {
             // The speed button is set up through setters, not through an argument struct.
             auto *button = new TSpeedButton(&form);
             button->SetParent(&form);
             button->SetBounds(10, 10, 120, 25);
             button->SetCaption(L"Gray day");
             return button->Handle();
         },
         [](HWND w) { TWinControl::FindControl(w)->SetCaption(L" "); },
         [](HWND w) { TWinControl::FindControl(w)->SetCaption(L"Gray day"); }},
    };
    return kinds;
}

// The fixture holds no state; its parameter is the pixels per inch to test at.
struct TextInkModel : testing::TestWithParam<int> {};

TEST_P(TextInkModel, LiesWhereEachKindOfControlDrawsItsTexts) {
    // Loading this library registers the RichEdit20W window class, which must exist before the
    // rich edit kind can be created.
    LoadLibraryW(L"riched20.dll");
    for (const TInkKind &kind : Kinds())
        ExpectInkModelledAsShown(kind, GetParam());
}

// Each resolution runs every kind in Kinds.
INSTANTIATE_TEST_SUITE_P(Resolutions, TextInkModel, testing::Values(96, 144, 192));

} // namespace
