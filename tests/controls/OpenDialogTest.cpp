/*
 * Tests the open-file dialog wrappers in four ways. MakeDialogFilter is checked directly.
 * TRecordingDialog overrides ShowDialog to capture the OPENFILENAMEW that Execute builds, and
 * shows nothing. TRefusedDialog spoils the structure size so that the real call fails. Live runs
 * use TDialogDriver, built on the test's thread before Execute: it hooks that thread, and its
 * worker thread waits on an event the hook sets when a window with the expected title activates,
 * then types a name and presses Open, or cancels. The driver's destructor joins the worker and
 * removes the hook, so its results can be read only after Execute returns.
 */
#include "classlib/CommonDialogs.h"
#include "controls/OpenDialogEx.h"

#include "classlib/Handles.h"
#include "foundation/FileUtils.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <cderr.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// The structure's size differs between the architectures; a fixed 32-bit size fails on x86_64.
static_assert(sizeof(OPENFILENAMEW) == (sizeof(void *) == 8 ? 152 : 88));

// A literal with embedded NULs, all of it but the terminating one.
template <size_t N> std::wstring WithNuls(const wchar_t (&text)[N]) {
    // N counts the literal's own terminating NUL, so N - 1 keeps every embedded NUL and drops only
    // that last one; for L"a\0b\0", N is 5 and the string holds 4 characters.
    return std::wstring(text, N - 1);
}

// FindChild matches these IDs together with a class name, so a window of another class that
// happens to share the ID is not taken.
constexpr int FileNameEditId = 0x47C;
constexpr int PlacesBarId = 0x4A0;

// Records what the dialog would be shown with, and shows nothing.
class TRecordingDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    OPENFILENAMEW Seen{};
    std::wstring SeenFile, SeenFilter, SeenDefExt, SeenTitle, SeenFolder;

protected:
    // Returning FALSE makes Execute report that nothing was chosen, which the test expects. The
    // strings are copied here, during the call, from the structure Execute passed in.
    BOOL ShowDialog(OPENFILENAMEW &dialog) override {
        Seen = dialog;
        SeenFile = dialog.lpstrFile;
        // Scans for two NULs in a row; end stops on the first of the pair, so end + 2 keeps both.
        // For "A\0*\0\0", end stops at index 3 and 5 characters are kept.
        const wchar_t *end = dialog.lpstrFilter;
        while (end[0] || end[1])
            ++end;
        SeenFilter.assign(dialog.lpstrFilter, end + 2);
        // The default extension, title and initial folder must be non-null here; the test that
        // uses this class sets all three.
        SeenDefExt = dialog.lpstrDefExt;
        SeenTitle = dialog.lpstrTitle;
        SeenFolder = dialog.lpstrInitialDir;
        return FALSE;
    }
};

// A dialog that the system refuses: the structure size of 32-bit code on a 64-bit build.
class TRefusedDialog : public TOpenDialogEx {
public:
    using TOpenDialogEx::TOpenDialogEx;

protected:
    BOOL ShowDialog(OPENFILENAMEW &dialog) override {
        // On a 32-bit build the size becomes 0 instead, so on either architecture the base
        // ShowDialog runs with a size that is not the build's own.
        dialog.lStructSize = sizeof(void *) == 8 ? 88 : 0;
        return TOpenDialogEx::ShowDialog(dialog);
    }
};

// Search state passed through EnumChildWindows' LPARAM; Found stays null when nothing matches.
struct TChildSearch {
    const wchar_t *ClassName;
    int Id;
    HWND Found = nullptr;
};

BOOL CALLBACK MatchChild(HWND child, LPARAM param) {
    auto *s = reinterpret_cast<TChildSearch *>(param);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    // The class name is compared without regard to case.
    if (GetDlgCtrlID(child) == s->Id && lstrcmpiW(name, s->ClassName) == 0) {
        s->Found = child;
        // FALSE stops the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

HWND FindChild(HWND dialog, const wchar_t *className, int id) {
    TChildSearch search{className, id};
    // EnumChildWindows also visits descendants of children, so a control nested in an inner pane
    // is still found.
    EnumChildWindows(dialog, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Works the dialog from a second thread while the test's thread is inside Execute: waits until
// the dialog is activated (a hook on the test's thread tells), notes whether the places bar is
// there, then types a name and presses Open, or cancels when the name is empty.
class TDialogDriver {
public:
    // Current is set before the hook is installed so the hook never sees a stale driver. The hook
    // is bound to the calling thread, the one that will run Execute. The worker starts last, after
    // every field is set.
    TDialogDriver(std::wstring title, std::wstring typed)
        : FTitle(std::move(title)), FTyped(std::move(typed)),
          FActivated(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        Current = this;
        FHook = SetWindowsHookExW(WH_CBT, Activating, nullptr, GetCurrentThreadId());
        FThread = std::thread([this] { Run(); });
    }
    // Joining first ensures Run has finished with the object before the hook and Current go away.
    // Run ends at the latest 15 seconds after construction if no matching window activates.
    ~TDialogDriver() {
        FThread.join();
        UnhookWindowsHookEx(FHook);
        Current = nullptr;
    }
    bool Found() const { return FFound; }
    bool PlacesBar() const { return FPlacesBar; }

private:
    // Runs on the test's thread inside Execute. Only the first activation of a window whose title
    // equals FTitle is taken; after that FDialog is set and later activations are ignored. Every
    // call is passed on down the chain.
    static LRESULT CALLBACK Activating(int code, WPARAM wp, LPARAM lp) {
        if (code == HCBT_ACTIVATE && Current && !Current->FDialog) {
            const HWND window = reinterpret_cast<HWND>(wp);
            wchar_t title[256] = {};
            GetWindowTextW(window, title, 256);
            if (Current->FTitle == title) {
                Current->FDialog = window;
                SetEvent(Current->FActivated.Get());
            }
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    void Run() {
        // With no matching activation within 15 seconds, Run returns with Found still false, and
        // the test's assertion reports it.
        if (WaitForSingleObject(FActivated.Get(), 15000) != WAIT_OBJECT_0) return;
        const HWND dialog = FDialog;
        const HWND edit = FindChild(dialog, L"Edit", FileNameEditId);
        if (!edit) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); // fails the test instead of hanging it
            return;
        }
        FFound = true;
        // Recorded before typing, so the test can compare it with ShowPlacesBar whichever way the
        // switch is set.
        FPlacesBar = FindChild(dialog, L"ToolbarWindow32", PlacesBarId) != nullptr;
        if (FTyped.empty()) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // SendMessageW returns only after the edit has the text, so the name is in place before
        // IDOK is posted.
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FTyped.c_str()));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
    // A hook procedure receives no user data, so the hook reaches the driver through this static;
    // one driver can be active at a time.
    static inline TDialogDriver *Current = nullptr;
    std::wstring FTitle, FTyped;
    THandle FActivated;
    // Atomic because the hook writes FDialog on the test's thread while Run reads it on the
    // worker. The FFound and FPlacesBar flags are written by the worker and read by the test.
    std::atomic<HWND> FDialog{nullptr};
    HHOOK FHook = nullptr;
    std::atomic<bool> FFound{false}, FPlacesBar{false};
    std::thread FThread;
};

// The process ID makes the title distinct for each test process, so the hook's whole-title
// comparison does not pick up another process's dialog.
std::wstring UniqueTitle(const wchar_t *what) {
    return std::wstring(L"Orvix ") + what + L" " + std::to_wstring(GetCurrentProcessId());
}

} // namespace

TEST(OpenDialog, FilterBecomesADoubleNulList) {
    // An empty filter stays empty rather than becoming a lone pair of NULs.
    EXPECT_EQ(MakeDialogFilter(L""), L"");
    EXPECT_EQ(MakeDialogFilter(L"Log files (*.txt;*.log)|*.txt;*.log|All files (*.*)|*.*"),
              WithNuls(L"Log files (*.txt;*.log)\0*.txt;*.log\0All files (*.*)\0*.*\0\0"));
}

TEST(OpenDialog, StructureCarriesTheSettingsAndTheBuildsOwnSize) {
    TRecordingDialog dialog(nullptr);
    dialog.Filter = L"Text|*.txt|All|*.*";
    dialog.FilterIndex = 2;
    dialog.DefaultExt = L".txt";
    // A name of over 300 characters checks that nMaxFile is sized from the name rather than fixed.
    dialog.FileName = L"C:\\Logs\\" + std::wstring(300, L'x') + L".txt";
    dialog.Title = L"Pick";
    dialog.InitialDir = L"C:\\Logs";
    dialog.Options = OFN_PATHMUSTEXIST;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Seen.lStructSize, sizeof(OPENFILENAMEW));
    EXPECT_EQ(dialog.SeenFile, dialog.FileName);
    EXPECT_GT(dialog.Seen.nMaxFile, dialog.FileName.size());
    EXPECT_EQ(dialog.SeenFilter, WithNuls(L"Text\0*.txt\0All\0*.*\0\0"));
    EXPECT_EQ(dialog.Seen.nFilterIndex, 2u);
    // The leading dot of DefaultExt is dropped in the structure.
    EXPECT_EQ(dialog.SeenDefExt, L"txt");
    EXPECT_EQ(dialog.SeenTitle, L"Pick");
    EXPECT_EQ(dialog.SeenFolder, L"C:\\Logs");
    // OFN_EXPLORER is added to the given options.
    EXPECT_EQ(dialog.Seen.Flags, DWORD(OFN_PATHMUSTEXIST | OFN_EXPLORER));
}

// A failure of the system call must raise ECommonDialogError carrying its extended error, not
// return false like a cancel, and FileName must stay unchanged.
TEST(OpenDialog, RefusedDialogIsAnErrorNotACancel) {
    TRefusedDialog dialog(nullptr);
    dialog.FileName = L"kept.txt";
    try {
        dialog.Execute();
        ADD_FAILURE() << "no error raised";
    } catch (const ECommonDialogError &e) {
        EXPECT_EQ(e.ErrorCode(), DWORD(CDERR_STRUCTSIZE));
    }
    EXPECT_EQ(dialog.FileName, L"kept.txt");
}

TEST(OpenDialogEx, PlacesBarFollowsTheSwitchAndTheTypedNameComesBackWhole) {
    TTempDir dir;
    // A name with non-ASCII letters and a space checks that the chosen name comes back unaltered.
    const std::wstring file = dir.File(L"\u0416\u0443\u0440\u043D\u0430\u043B Orvix.log");
    WriteFileBytes(file, "log\r\n");
    for (bool placesBar : {true, false}) {
        TOpenDialogEx dialog(nullptr);
        dialog.ShowPlacesBar = placesBar;
        dialog.Title = UniqueTitle(L"open");
        dialog.Filter = L"Log files (*.txt;*.log)|*.txt;*.log|All files (*.*)|*.*";
        dialog.FilterIndex = 2;
        dialog.DefaultExt = L".txt";
        dialog.Options =
            OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;
        bool chosen = false;
        {
            // Built before Execute so the hook is in place when the dialog activates. The
            // enclosing block destroys the driver, joining its thread, before the results after it
            // are checked.
            TDialogDriver driver(dialog.Title, file);
            chosen = dialog.Execute();
            ASSERT_TRUE(driver.Found()) << placesBar;
            EXPECT_EQ(driver.PlacesBar(), placesBar);
        }
        EXPECT_TRUE(chosen);
        EXPECT_EQ(dialog.FileName, file);
        // FilterIndex comes back as the selected filter, still the second.
        EXPECT_EQ(dialog.FilterIndex, 2);
    }
}

TEST(OpenDialogEx, CancelLeavesTheFileNameAsItWas) {
    TOpenDialogEx dialog(nullptr);
    dialog.Title = UniqueTitle(L"cancel");
    dialog.FileName = L"C:\\orvix-missing\\kept.txt";
    dialog.FilterIndex = 1;
    // An empty typed name makes the driver cancel once the dialog is found.
    TDialogDriver driver(dialog.Title, L"");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, L"C:\\orvix-missing\\kept.txt");
    EXPECT_EQ(dialog.FilterIndex, 1);
}
