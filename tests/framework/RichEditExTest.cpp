// The rich text control: the Unicode class from the system folder (and the 1.0 class when only
// that library exists), formats of the selection, its link notification, the caret moved by a
// right click, and printing that lays long text out on several pages.
#include "classlib/Forms.h"
#include "foundation/FileUtils.h"
#include "framework/RichEditEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TRichEditForm : public TForm {
public:
    explicit TRichEditForm(TComponent *owner, TCustomRichEditEx *edit = nullptr) : TForm(owner) {
        SetBounds(100, 100, 420, 300);
        Edit = edit ? edit : new TRichEditEx(this);
        if (edit) InsertComponent(edit);
        Edit->SetParent(this);
        Edit->SetBounds(10, 10, 380, 240);
        FinishLoad();
    }
    TCustomRichEditEx *Edit;
};

std::string Rtf(const std::string &body) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 " + body + "}";
}

std::wstring ModuleFileName(HMODULE module) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    return std::wstring(path, n);
}

// Pretends that the rich edit 2.0 library is missing.
class TRichEdit1 : public TCustomRichEditEx {
public:
    using TCustomRichEditEx::TCustomRichEditEx;

protected:
    int LibraryVersion() override { return 1; }
};

} // namespace

TEST(RichEditEx, UnicodeClassFromTheSystemFolderShowsEveryCharacter) {
    TRichEditForm form(nullptr);
    EXPECT_EQ(RichEditLibraryVersion(), 2);
    HWND wnd = form.Edit->Handle();
    wchar_t className[64];
    GetClassNameW(wnd, className, 64);
    EXPECT_STREQ(className, L"RichEdit20W");
    HMODULE library = GetModuleHandleW(L"riched20.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(SameText(ModuleFileName(library), GetSystemFolder() + L"\\riched20.dll"))
        << ModuleFileName(library);

    form.Edit->LoadRtf(Rtf("\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? l'\\u233?t\\u233? "
                           "\\u-10179?\\u-8694?\\par second"));
    EXPECT_EQ(form.Edit->ShownText(),
              L"\u041f\u0440\u0438\u0432\u0435\u0442 l'\u00e9t\u00e9 \U0001F60A\rsecond");
    EXPECT_EQ(form.Edit->TextLength(), 22);
    EXPECT_EQ(form.Edit->TextRange(7, 12), L"l'\u00e9t\u00e9");
}

TEST(RichEditEx, TheOldClassServesWhenOnlyItsLibraryExists) {
    TRichEditForm form(nullptr, new TRichEdit1(nullptr));
    wchar_t className[64];
    GetClassNameW(form.Edit->Handle(), className, 64);
    EXPECT_TRUE(SameText(className, L"RichEdit")) << className;
    form.Edit->LoadRtf(Rtf("plain {\\b bold}\\par next"));
    // The old class ends a paragraph with CR LF, in its text and in its positions.
    EXPECT_EQ(form.Edit->ShownText(), L"plain bold\r\nnext");
}

TEST(RichEditEx, FormatsOfTheSelectionReadBack) {
    TRichEditForm form(nullptr);
    form.Edit->LoadRtf(Rtf("one two three four"));
    struct {
        int start, end;
        TRichTextFormat set;
    } cases[] = {
        {0, 3, {RGB(0, 0, 255), {}, {}, true, true}},
        {4, 7, {RGB(255, 0, 0), RGB(255, 255, 0), true, false, false}},
        {8, 13, {{}, {}, true, true, {}}},
    };
    for (const auto &c : cases) {
        form.Edit->SetSelection(c.start, c.end);
        form.Edit->SetSelFormat(c.set);
    }
    for (const auto &c : cases) {
        form.Edit->SetSelection(c.start, c.end);
        TRichTextFormat got = form.Edit->SelFormat();
        // Only the fields that were set are compared.
        auto same = [&](const auto &want, const auto &have) { return !want || want == have; };
        EXPECT_TRUE(same(c.set.Color, got.Color)) << c.start;
        EXPECT_TRUE(same(c.set.BackColor, got.BackColor)) << c.start;
        EXPECT_TRUE(same(c.set.Bold, got.Bold)) << c.start;
        EXPECT_TRUE(same(c.set.Underline, got.Underline)) << c.start;
        EXPECT_TRUE(same(c.set.Link, got.Link)) << c.start;
    }
    // Over text of two formats a field is not the same everywhere.
    form.Edit->SetSelection(0, 7);
    EXPECT_FALSE(form.Edit->SelFormat().Color.has_value());
    EXPECT_EQ(form.Edit->Search(L"THREE", 0, -1, false), 8);
    EXPECT_EQ(form.Edit->Search(L"THREE", 0, -1, true), -1);
    EXPECT_EQ(form.Edit->Search(L"two", 5, -1, false), -1);
}

TEST(RichEditEx, MouseOverLinkTextReachesTheControlsOwnLinkEvent) {
    TRichEditForm form(nullptr);
    form.Show();
    form.Edit->LoadRtf(Rtf("see the link here"));
    form.Edit->SetSelection(8, 12);
    form.Edit->SetSelFormat({{}, {}, {}, {}, true});
    form.Edit->SetSelection(0, 0);
    std::vector<std::pair<UINT, CHARRANGE>> seen;
    bool swallow = false;
    form.Edit->OnLink = [&](TObject *sender, TRichEditLinkEventArgs &args) {
        EXPECT_EQ(sender, form.Edit);
        seen.push_back({args.Msg, args.Range});
        args.Handled = swallow;
    };
    POINT p = form.Edit->PosFromChar(9);
    LPARAM at = MAKELPARAM(p.x + 1, p.y + 3);
    SendMessageW(form.Edit->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(form.Edit->Handle(), WM_LBUTTONUP, 0, at);
    ASSERT_FALSE(seen.empty());
    bool up = false;
    for (const auto &[msg, range] : seen) {
        EXPECT_EQ(range.cpMin, 8);
        EXPECT_EQ(range.cpMax, 12);
        up = up || msg == WM_LBUTTONUP;
    }
    EXPECT_TRUE(up);
    // Text without the effect says nothing.
    seen.clear();
    p = form.Edit->PosFromChar(1);
    at = MAKELPARAM(p.x + 1, p.y + 3);
    SendMessageW(form.Edit->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(form.Edit->Handle(), WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(seen.empty());
}

TEST(RichEditEx, RightClickMovesTheCaretOnlyWithoutSelection) {
    TRichEditForm form(nullptr);
    form.Show();
    form.Edit->LoadRtf(Rtf("alpha beta gamma delta"));
    EXPECT_EQ(TRichEditEx(nullptr).CharFromPos(5, 5), 0); // no window yet
    struct {
        bool rightClickSelect;
        int selStart, selEnd, click;
        int wantStart, wantLength;
    } cases[] = {
        {true, 2, 2, 12, 12, 0}, // caret only: it moves
        {true, 0, 5, 12, 0, 5},  // a selection stays
        {false, 2, 2, 12, 2, 0}, // switched off
    };
    for (const auto &c : cases) {
        form.Edit->SetRightClickSelect(c.rightClickSelect);
        form.Edit->SetSelection(c.selStart, c.selEnd);
        POINT p = form.Edit->PosFromChar(c.click);
        EXPECT_EQ(form.Edit->CharFromPos(p.x + 1, p.y + 3), c.click);
        LPARAM at = MAKELPARAM(p.x + 1, p.y + 3);
        SendMessageW(form.Edit->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, at);
        SendMessageW(form.Edit->Handle(), WM_RBUTTONUP, 0, at);
        EXPECT_EQ(form.Edit->SelStart(), c.wantStart) << c.click << c.rightClickSelect;
        EXPECT_EQ(form.Edit->SelLength(), c.wantLength) << c.click << c.rightClickSelect;
    }
}

// Wine lays out no page at all (its EM_FORMATRANGE is a stub), so only the end of the loop shows
// here: a page that takes no text ends the document instead of repeating for ever.
TEST(RichEditEx, RenderingPagesEndsWhateverTheControlLaysOut) {
    TRichEditForm form(nullptr);
    std::string body;
    for (int i = 0; i < 400; ++i)
        body += "Line " + std::to_string(i) + " of a long help topic.\\par ";
    form.Edit->LoadRtf(Rtf(body));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    int begun = 0, ended = 0;
    int pages = form.Edit->RenderPages(
        dc, [&] { ++begun; }, [&] { ++ended; });
    DeleteDC(dc);
    EXPECT_GE(pages, 1);
    EXPECT_LT(pages, 400);
    EXPECT_EQ(begun, pages);
    EXPECT_EQ(ended, pages);
}
