// The ink check's model of the texts the control library's controls draw (tests/support/
// InkCheck): at 96, 144 and 192 pixels per inch, the model's ink lies where the control's real
// drawing puts the ink of its texts, to a pixel.
#include "controls/GroupBoxEx.h"
#include "controls/ListViewEx.h"
#include "controls/MyButtons.h"
#include "controls/MyPasswordEdit.h"
#include "classlib/Forms.h"
#include "support/TextInkComparison.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

void SetCaptionOf(HWND window, const wchar_t *caption) {
    // The caption is set through the library control behind the window, so it repaints in its own
    // way.
    TWinControl::FindControl(window)->SetCaption(caption);
}

// The list's second column is its sort column: the list paints its header cell itself.
TListViewEx *SortedList(TForm &form) {
    auto *list = new TListViewEx(&form, {.Parent = &form,
                                         .Bounds = {10, 10, 240, 80},
                                         .Name = L"lvSorted",
                                         .Columns = {{L"Server", 110}, {L"Time (ms)", 100}},
                                         .AutoStore = false,
                                         .SortColumn = 1});
    // A single row, so the list has something to draw.
    list->Items().Add()->SetCaption(L"time.example.org");
    return list;
}

void SetCaptions(HWND header, const wchar_t *first, const wchar_t *second) {
    // The header's parent is the list, whose two column captions are set together. The header is
    // then invalidated with erasing, so it repaints at once.
    auto *list = dynamic_cast<TListViewEx *>(TWinControl::FindControl(GetParent(header)));
    list->Columns().Items(0)->SetCaption(first);
    list->Columns().Items(1)->SetCaption(second);
    InvalidateRect(header, nullptr, TRUE);
}

const std::vector<TInkKind> &Kinds() {
    // Each kind holds a name and a builder that returns the window. After those come a callback
    // that blanks the texts (" " for captions, "" for columns), one that puts them back, and, for
    // the list, one that picks its header as the window to compare. The password box gives only
    // its builder. The static vector is built once.
    static const std::vector<TInkKind> kinds = {
        {"a button",
         [](TForm &form) {
             return (new TMyActionBitBtn(&form, {.Parent = &form,
                                                 .Bounds = {10, 10, 150, 25},
                                                 .Caption = L"Keep the time"}))
                 ->Handle();
         },
         [](HWND w) { SetCaptionOf(w, L" "); }, [](HWND w) { SetCaptionOf(w, L"Keep the time"); }},
        {"a group box",
         [](TForm &form) {
             auto *group = new TGroupBoxEx(&form);
             group->SetParent(&form);
             group->SetBounds(10, 10, 170, 60);
             group->SetCaption(L"Keep the time");
             return group->Handle();
         },
         [](HWND w) { SetCaptionOf(w, L" "); }, [](HWND w) { SetCaptionOf(w, L"Keep the time"); }},
        {"a list's sort column", [](TForm &form) { return SortedList(form)->Handle(); },
         [](HWND w) { SetCaptions(w, L"", L""); },
         [](HWND w) { SetCaptions(w, L"Server", L"Time (ms)"); },
         [](HWND list) { return ListView_GetHeader(list); }},
        {"a password box's prompt",
         [](TForm &form) {
             auto *box = new TMyPasswordEdit(&form, {.Parent = &form, .Bounds = {10, 10, 260, 21}});
             box->SetPassword(L"secret");
             return box->Handle();
         }},
    };
    return kinds;
}

// The parameter is the resolution in pixels per inch.
struct TextInkModel : testing::TestWithParam<int> {};

TEST_P(TextInkModel, LiesWhereEachKindOfControlDrawsItsTexts) {
    // Every kind is checked at the one resolution of this instance.
    for (const TInkKind &kind : Kinds())
        ExpectInkModelledAsShown(kind, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Resolutions, TextInkModel, testing::Values(96, 144, 192));

} // namespace
