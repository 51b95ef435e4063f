// The rich text of the help view, loaded into the system's rich edit control (Unicode class, from
// the system folder), shows exactly the characters of the help text, and the link plan selects
// each link's title in the control's own character positions.
#include "HelpFixture.h"

#include "framework/HelpExpand.h"
#include "framework/HelpRtf.h"

#include <windows.h>

#include <richedit.h>

namespace {

// A hidden popup rich edit window of the Unicode class. Handle stays null if the library or the
// window could not be made, which is why each test asserts it first.
class TRichEditWindow {
public:
    TRichEditWindow() {
        wchar_t system[MAX_PATH];
        UINT n = GetSystemDirectoryW(system, MAX_PATH);
        // GetSystemDirectoryW returns the length it wrote, and only that much of the buffer is
        // used, so the DLL is loaded by its full path in the system folder.
        FLibrary = LoadLibraryW((std::wstring(system, n) + L"\\riched20.dll").c_str());
        if (FLibrary)
            FWindow = CreateWindowExW(0, RICHEDIT_CLASSW, L"", WS_POPUP | ES_MULTILINE, 0, 0, 400,
                                      300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    // The window is destroyed before the library is freed, because the window's class comes from
    // that library.
    ~TRichEditWindow() {
        if (FWindow) DestroyWindow(FWindow);
        if (FLibrary) FreeLibrary(FLibrary);
    }
    HWND Handle() const { return FWindow; }

    void LoadRtf(const std::wstring &rtf) {
        // Narrowing each wchar_t to a char keeps the document unchanged only because BuildHelpRtf
        // writes ASCII; HelpRtfTest checks this with IsAscii. With ST_DEFAULT the control parses
        // the bytes as rich text.
        std::string bytes(rtf.begin(), rtf.end()); // the document is ASCII
        SETTEXTEX st{ST_DEFAULT, CP_ACP};
        SendMessageW(FWindow, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st),
                     reinterpret_cast<LPARAM>(bytes.c_str()));
    }
    // The text in the control's own positions (a paragraph ends with one CR).
    std::wstring Text() const {
        // The buffer holds at most 65536 characters, so a longer text comes back cut. The message
        // returns the count of characters copied, and resize drops the unused zeros.
        std::wstring buffer(65536, L'\0');
        GETTEXTEX gt{};
        gt.cb = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        gt.flags = GT_DEFAULT;
        // Code page 1200 asks for UTF-16, so Cyrillic and Hebrew come back as written rather than
        // through the ANSI code page.
        gt.codepage = 1200;
        LRESULT n = SendMessageW(FWindow, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt),
                                 reinterpret_cast<LPARAM>(buffer.data()));
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }
    // Selects length characters from start and replaces them with text, as the help view does when
    // it puts a title in place of a placeholder.
    void Replace(int start, int length, const std::wstring &text) {
        SendMessageW(FWindow, EM_SETSEL, static_cast<WPARAM>(start),
                     static_cast<LPARAM>(start + length));
        SendMessageW(FWindow, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    std::wstring Range(int start, int end) const {
        // The buffer has one extra slot for the terminator. The range is end-exclusive, so callers
        // pass link.End + 1 to include the link's last character.
        std::wstring buffer(static_cast<size_t>(end - start + 1), L'\0');
        TEXTRANGEW range{{start, end}, buffer.data()};
        LRESULT n = SendMessageW(FWindow, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }

    // The paragraph format at a character position.
    PARAFORMAT2 Paragraph(int at) const {
        // Reading the format moves the selection to an empty caret at the position, so this call
        // changes the control's selection.
        SendMessageW(FWindow, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at));
        PARAFORMAT2 format{};
        format.cbSize = sizeof(format);
        SendMessageW(FWindow, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
        return format;
    }

private:
    HMODULE FLibrary = nullptr;
    HWND FWindow = nullptr;
};

// Topics whose titles hold Cyrillic, accents, a "{x}" group and "%%%", and a variable whose value
// ends in a data brace. Window is the window style: no own border, 19 half-points.
class HelpRtfControl : public THelpFixture {
protected:
    HelpRtfControl() {
        AddTopics(L"[App.Ru]\n\u0421\u043f\u0440\u0430\u0432\u043a\u0430 {x}\n"
                  L"[App.Fr]\nAide \u00e0 l'\u00e9t\u00e9 100%%%\n");
        SetVariables({{L"city", L"Gen\u00e8ve}"}});
        THelpRtfStyle window;
        window.DisplayOwnBorder = false;
        window.FontHalfPoints = 19;
        Window = window;
    }
    TRichEditWindow Edit;
    THelpRtfStyle Window;
};

} // namespace

TEST_F(HelpRtfControl, CyrillicAndFrenchLinesReadBackUnchanged) {
    ASSERT_NE(Edit.Handle(), nullptr);
    wchar_t className[64];
    GetClassNameW(Edit.Handle(), className, 64);
    // The class name confirms that the Unicode class was made, not the ANSI RichEdit20A.
    EXPECT_STREQ(className, L"RichEdit20W");

    const std::wstring russian = L"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440!";
    const std::wstring french =
        L"Ceci est l'\u00e9t\u00e9 \u00e0 >city \u0153uvre \u00ab {x} \u00bb";
    std::wstring text = ExpandHelpText(L"", L"Titre \u00e9\r\n" + russian + L"\r\n" + french);
    // Runs once with the default popup style and once with the window style, whose first line is a
    // big bold title.
    for (const THelpRtfStyle &style : {THelpRtfStyle(), Window}) {
        Edit.LoadRtf(BuildHelpRtf(text, style, nullptr));
        std::wstring shown = Edit.Text();
        // The control ends each paragraph with one CR, so "\r" follows each line of the help text
        // here.
        EXPECT_NE(shown.find(L"Titre \u00e9\r"), std::wstring::npos) << shown.c_str();
        EXPECT_NE(shown.find(russian + L"\r"), std::wstring::npos) << shown.c_str();
        // "{x}" is a group of the mark-up; the brace in the variable's value is data.
        EXPECT_NE(shown.find(L"Ceci est l'\u00e9t\u00e9 \u00e0 Gen\u00e8ve} \u0153uvre \u00ab x "
                             L"\u00bb"),
                  std::wstring::npos)
            << shown.c_str();
    }
}

TEST_F(HelpRtfControl, PlannedLinksSelectTheirTitlesInTheControl) {
    ASSERT_NE(Edit.Handle(), nullptr);
    std::wstring text = L"Liens\r\n\u00c9t\u00e9: {\\link App.Fr} et {\\link App.Ru}\r\n"
                        L"100%%% {\\link App.Fr}";
    std::vector<THelpLink> links;
    Edit.LoadRtf(BuildHelpRtf(text, Window, &links));
    ASSERT_EQ(links.size(), 3u);
    // The plan is computed on the control's own text, where a paragraph ends with a single CR, so
    // each position counts characters the way the control does.
    auto plan = PlanHelpLinks(Edit.Text(), links);
    ASSERT_EQ(plan.size(), 3u);
    // Placements are applied one after another in plan order, and each link's title replaces its
    // placeholder.
    for (const THelpLinkPlacement &p : plan)
        Edit.Replace(p.Position, p.Length, links[static_cast<size_t>(p.Link)].Title);
    for (const THelpLink &link : links)
        EXPECT_EQ(Edit.Range(link.Start, link.End + 1), link.Title);
    // The title of App.Ru keeps its braces as data, and they read back from the control unchanged.
    EXPECT_EQ(links[1].Title, L"\u0421\u043f\u0440\u0430\u0432\u043a\u0430 {x}");
    // The "%%%" of ordinary text stays as written, and the third link's title follows it.
    EXPECT_NE(Edit.Text().find(L"100%%% Aide"), std::wstring::npos);
}

// A help text of a right-to-left language reads right to left in the control, in each of its
// paragraphs (the title and the lines after it), aligned on the right; others stay as they were.
TEST_F(HelpRtfControl, EveryParagraphTakesTheTextsDirection) {
    ASSERT_NE(Edit.Handle(), nullptr);
    // A Hebrew title, a line mixing Hebrew with Latin letters and digits, a bold group and a
    // Latin-only line, so every kind of paragraph is checked in both directions.
    const std::wstring text =
        L"\u05E2\u05D6\u05E8\u05D4\r\n\u05E9\u05E8\u05EA SNTP +3\r\n{\\b \u05D0}\r\nend";
    for (bool rightToLeft : {false, true})
        for (THelpRtfStyle style : {THelpRtfStyle(), Window}) {
            style.RightToLeft = rightToLeft;
            Edit.LoadRtf(BuildHelpRtf(text, style, nullptr));
            const std::wstring shown = Edit.Text();
            // Walks the paragraphs by the CR that ends each one, checking the direction flag and
            // the alignment at each paragraph's first character.
            for (size_t at = 0;;) {
                const PARAFORMAT2 format = Edit.Paragraph(static_cast<int>(at));
                EXPECT_EQ((format.wEffects & PFE_RTLPARA) != 0, rightToLeft)
                    << "paragraph at " << at << " own border " << style.DisplayOwnBorder;
                EXPECT_EQ(format.wAlignment, rightToLeft ? PFA_RIGHT : PFA_LEFT) << at;
                const size_t end = shown.find(L'\r', at);
                // Stops when no CR follows or the CR is the last character, so the empty position
                // after the final paragraph mark is not checked.
                if (end == std::wstring::npos || end + 1 >= shown.size()) break;
                at = end + 1;
            }
        }
}
