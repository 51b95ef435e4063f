/*
 * Tests Windows helpers: an API-result check that throws the last error, privilege enabling with
 * restore, and overlapped pipe reads and writes with a timeout, an abort event and message pieces.
 * It also covers optional entry points with stub fallbacks, wrapping tick differences, draining
 * one window's messages, and case-insensitive prefixes. The pipe fixture builds a connected server
 * and client and a manual-reset abort event afresh for each test. The abort and late-data tests
 * use a thread that acts after a sleep.
 */
#include "foundation/WinUtils.h"

#include "classlib/Handles.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(WinUtils, CheckApiResultPassesValuesAndRaisesLastError) {
    EXPECT_EQ(CheckApiResult(7), 7);
    // Only zero or null counts as failure; -1 passes through.
    EXPECT_EQ(CheckApiResult(-1), -1);
    int x = 0;
    EXPECT_EQ(CheckApiResult(&x), &x);
    // The last error is set just before the call, because the exception reads it when it is
    // thrown.
    SetLastError(ERROR_FILE_NOT_FOUND);
    try {
        CheckApiResult(0);
        FAIL() << "no exception";
    } catch (const EOSError &e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(e.Message(), SysErrorMessage(ERROR_FILE_NOT_FOUND));
    }
    SetLastError(ERROR_ACCESS_DENIED);
    // A null handle counts as failure just as zero does.
    EXPECT_THROW(CheckApiResult(static_cast<HANDLE>(nullptr)), EOSError);
}

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
// returning void.
bool PrivilegeEnabled(const wchar_t *name) {
    THandle token;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()));
    PRIVILEGE_SET set{};
    set.PrivilegeCount = 1;
    EXPECT_TRUE(LookupPrivilegeValueW(nullptr, name, &set.Privilege[0].Luid));
    BOOL enabled = FALSE;
    EXPECT_TRUE(PrivilegeCheck(token.Get(), &set, &enabled));
    return enabled != FALSE;
}

} // namespace

TEST(WinUtils, PrivilegeIsEnabledAndRestored) {
    const wchar_t *name = L"SeSystemtimePrivilege";
    // The state is recorded first so that the restore is checked against it instead of assuming
    // the privilege started off.
    bool before = PrivilegeEnabled(name);
    TPrivilegeRecord previous;
    ASSERT_TRUE(EnablePrivilege(name, previous));
    EXPECT_TRUE(PrivilegeEnabled(name));
    RestorePrivilege(previous);
    EXPECT_EQ(PrivilegeEnabled(name), before);

    TPrivilegeRecord none;
    // The count is preset to nonzero so the test shows that a failed enable clears the record.
    none.State.PrivilegeCount = 1;
    EXPECT_FALSE(EnablePrivilege(L"SeNoSuchPrivilege", none));
    EXPECT_TRUE(none.Empty());
    // Restoring an empty record has to go through without error.
    RestorePrivilege(none);
}

namespace {

// Both ends of a byte pipe opened for overlapped I/O, with small buffers.
class OverlappedPipe : public testing::Test {
protected:
    void SetUp() override {
        // The process id and fixture address keep the name apart from other test processes running
        // at the same time.
        std::wstring name =
            Format(L"\\\\.\\pipe\\orvix-core-test-%lu-%p", GetCurrentProcessId(), this);
        // Each direction gets a 4096-byte buffer on a single instance; buffers this small keep a
        // large write pending. The client's open connects the pipe, so no ConnectNamedPipe call is
        // made.
        server.Reset(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096,
                                      4096, 0, nullptr));
        ASSERT_TRUE(server.Valid());
        client.Reset(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
        ASSERT_TRUE(client.Valid());
        // The event is manual-reset, so once set it stays signalled for every later wait in the
        // same test.
        abortEvent.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(abortEvent.Valid());
    }

    // INVALID_HANDLE_VALUE means no abort event. An ASSERT failure here leaves only this helper,
    // not the calling test.
    void Send(const std::string &text) {
        DWORD written = 0;
        ASSERT_TRUE(OverlappedWriteFile(client.Get(), text.data(), static_cast<DWORD>(text.size()),
                                        INVALID_HANDLE_VALUE, 1000, written));
        ASSERT_EQ(written, text.size());
    }

    TFileHandle server, client;
    THandle abortEvent;
};

} // namespace

TEST_F(OverlappedPipe, ReadTimesOutAndIsCancelled) {
    char buffer[16] = {};
    DWORD read = 99;
    DWORD start = GetTickCount();
    EXPECT_FALSE(
        OverlappedReadFile(server.Get(), buffer, sizeof(buffer), abortEvent.Get(), 300, read));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    // 250 rather than 300 leaves room for the coarse resolution of GetTickCount.
    EXPECT_GE(TickDiff(GetTickCount(), start), 250u);
    // The cancelled read must not take data meant for the next one.
    Send("abc");
    ASSERT_TRUE(
        OverlappedReadFile(server.Get(), buffer, sizeof(buffer), abortEvent.Get(), 1000, read));
    EXPECT_EQ(std::string(buffer, read), "abc");
}

TEST_F(OverlappedPipe, AbortEventEndsPendingReadAndWrite) {
    // The abort comes while the read waits: a time, since nothing tells that a read waits.
    std::thread signaller([this] {
        Sleep(100);
        SetEvent(abortEvent.Get());
    });
    char buffer[16];
    DWORD read = 0;
    bool ok =
        OverlappedReadFile(server.Get(), buffer, sizeof(buffer), abortEvent.Get(), 5000, read);
    DWORD error = GetLastError();
    // The error is taken before the join, which could otherwise change the thread's last error.
    signaller.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_OPERATION_ABORTED));

    // A write larger than the pipe's buffers stays pending until the abort event ends it.
    std::string big(1 << 20, 'x');
    DWORD written = 0;
    EXPECT_FALSE(OverlappedWriteFile(client.Get(), big.data(), static_cast<DWORD>(big.size()),
                                     abortEvent.Get(), 5000, written));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OPERATION_ABORTED));
}

TEST_F(OverlappedPipe, WithoutAbortEventWaitsForTheOperation) {
    // Both INVALID_HANDLE_VALUE and null mean no abort event, so the read waits until data comes.
    for (HANDLE none : {INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        // The data comes while the read waits: a time, since nothing tells that a read waits.
        std::thread writer([this] {
            Sleep(150);
            Send("hello");
        });
        char buffer[16];
        DWORD read = 0;
        bool ok = OverlappedReadFile(server.Get(), buffer, sizeof(buffer), none, INFINITE, read);
        writer.join();
        ASSERT_TRUE(ok);
        EXPECT_EQ(std::string(buffer, read), "hello");
    }
}

TEST_F(OverlappedPipe, FailedStartIsReportedAsItIs) {
    // Closing the client makes the read fail when it starts. That error is returned unchanged, not
    // turned into a timeout or an abort.
    client.Reset();
    char buffer[4];
    DWORD read = 0;
    EXPECT_FALSE(
        OverlappedReadFile(server.Get(), buffer, sizeof(buffer), abortEvent.Get(), 1000, read));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
}

TEST(WinUtils, MessageLongerThanTheBufferIsReadInPieces) {
    std::wstring name = Format(L"\\\\.\\pipe\\orvix-core-msg-%lu", GetCurrentProcessId());
    // Message mode keeps the 3000 bytes as one message, so a 1024-byte buffer gets it in pieces.
    TFileHandle server(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                        PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1,
                                        4096, 4096, 0, nullptr));
    ASSERT_TRUE(server.Valid());
    TFileHandle client(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
    ASSERT_TRUE(client.Valid());
    std::string message(3000, 'm');
    DWORD written = 0;
    ASSERT_TRUE(OverlappedWriteFile(client.Get(), message.data(), 3000, INVALID_HANDLE_VALUE, 1000,
                                    written));
    char buffer[1024];
    std::vector<DWORD> pieces;
    for (;;) {
        DWORD read = 0;
        // Each partial read returns false with ERROR_MORE_DATA but still reports its byte count.
        // The last piece is 3000 - 2048 = 952 bytes and succeeds.
        bool ok = OverlappedReadFile(server.Get(), buffer, sizeof(buffer), INVALID_HANDLE_VALUE,
                                     1000, read);
        pieces.push_back(read);
        if (ok) break;
        ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
        // Bounds the loop in case ERROR_MORE_DATA never stops.
        ASSERT_LT(pieces.size(), 4u);
    }
    EXPECT_EQ(pieces, (std::vector<DWORD>{1024, 1024, 952}));
}

namespace {

// Stands in for a missing entry point; calling it returns E_NOTIMPL.
HRESULT WINAPI NotImplemented() {
    return E_NOTIMPL;
}

} // namespace

TEST(WinUtils, OptionalEntryPoints) {
    DWORD(WINAPI * tickCount)() = nullptr;
    EXPECT_TRUE(GetModuleProc(L"kernel32.dll", "GetTickCount", tickCount));
    ASSERT_NE(tickCount, nullptr);
    EXPECT_NE(tickCount(), 0u);
    // A failed lookup resets the output to null even though it held a valid pointer.
    EXPECT_FALSE(GetModuleProc(L"kernel32.dll", "NoSuchFunction", tickCount));
    EXPECT_EQ(tickCount, nullptr);
    // The output is preset to non-null so the test shows the reset also happens when the module is
    // not loaded.
    FARPROC proc = ToFarProc(&NotImplemented);
    EXPECT_FALSE(GetModuleProc(L"orvix-not-loaded.dll", "Anything", proc));
    EXPECT_EQ(proc, nullptr);
    EXPECT_FALSE(GetProcAddr(nullptr, "GetTickCount", proc));

    // GetModuleProcs is all or nothing: if any name is missing or the module is not loaded, every
    // slot gets its stub, even names that exist.
    const FARPROC stub = ToFarProc(&NotImplemented);
    struct Case {
        const wchar_t *module;
        const char *names[2];
        bool found;
    } cases[] = {
        {L"kernel32.dll", {"GetTickCount", "GetCurrentProcessId"}, true},
        {L"kernel32.dll", {"GetTickCount", "NoSuchFunction"}, false},
        {L"kernel32.dll", {"NoSuchFunction", "GetTickCount"}, false},
        {L"orvix-not-loaded.dll", {"GetTickCount", "GetCurrentProcessId"}, false},
    };
    for (const auto &c : cases) {
        const FARPROC stubs[2] = {stub, stub};
        FARPROC procs[2] = {};
        EXPECT_EQ(GetModuleProcs(c.module, c.names, stubs, procs), c.found) << c.names[1];
        for (FARPROC p : procs) {
            if (c.found)
                EXPECT_NE(p, stub);
            else
                EXPECT_EQ(ProcCast<HRESULT WINAPI()>(p)(), E_NOTIMPL);
        }
    }
}

TEST(WinUtils, TickDiffAcrossWrap) {
    // The difference is taken modulo 2^32: 5 - 4294967291 wraps to 10, and 0 - 0xFFFFFFFF wraps to
    // 1.
    EXPECT_EQ(TickDiff(5, 4294967291u), 10u);
    EXPECT_EQ(TickDiff(1000, 400), 600u);
    EXPECT_EQ(TickDiff(0, 0xFFFFFFFFu), 1u);
}

namespace {

// A global counter, since the window procedure has no other place to keep the count.
int dispatched = 0;

LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) ++dispatched;
    return DefWindowProcW(wnd, msg, wp, lp);
}

} // namespace

TEST(WinUtils, ProcessWindowMessagesEmptiesOnlyThatWindow) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvixCoreTestWindow";
    RegisterClassW(&wc);
    // HWND_MESSAGE makes a message-only window with nothing shown.
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
    ASSERT_NE(wnd, nullptr);
    dispatched = 0;
    for (int i = 0; i < 3; ++i)
        PostMessageW(wnd, WM_APP, 0, 0);
    // A thread message has no window, so it must survive a drain limited to this window.
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    ProcessWindowMessages(wnd);
    EXPECT_EQ(dispatched, 3);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, wnd, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 1));
    DestroyWindow(wnd);
}

// The comparison ignores case beyond ASCII as well. An empty prefix always matches, and
// RemovePrefix leaves the string untouched when the prefix does not match.
TEST(WinUtils, StartsTextAndRemovePrefix) {
    struct Case {
        const wchar_t *prefix, *s;
        bool starts;
        const wchar_t *rest;
    } cases[] = {
        {L"abc", L"ABCdef", true, L"def"},
        {L"-Install", L"-INSTALL", true, L""},
        {L"\u00e4b", L"\u00c4Bc", true, L"c"},
        {L"abcd", L"abc", false, L"abc"},
        {L"x", L"", false, L""},
        {L"", L"x", true, L"x"},
        {L"ab", L"ba", false, L"ba"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StartsText(c.prefix, c.s), c.starts) << c.prefix;
        std::wstring s = c.s;
        EXPECT_EQ(RemovePrefix(c.prefix, s), c.starts) << c.prefix;
        EXPECT_EQ(s, c.rest);
    }
}
