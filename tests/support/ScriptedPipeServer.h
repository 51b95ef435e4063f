// A one-connection pipe server for tests: records the request it receives and answers with a
// given reply (or stays silent).
#pragma once

#include <windows.h>

#include <string>
#include <thread>

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"

// Serve runs on its own thread from construction and reads the request; Request waits on FDone for
// it, and the destructor unblocks and joins the thread.
class TScriptedPipeServer {
public:
    TScriptedPipeServer(const std::wstring &pipeName, std::string reply, bool silent = false,
                        DWORD maxInstances = PIPE_UNLIMITED_INSTANCES)
        : FFullName(L"\\\\.\\pipe\\" + pipeName), FReply(std::move(reply)), FSilent(silent) {
        // Message mode lets one client write arrive as one message, which Serve reads whole.
        FPipe.Reset(CreateNamedPipeW(FFullName.c_str(), PIPE_ACCESS_DUPLEX,
                                     PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                     maxInstances, 1024, 1024, 1000, nullptr));
        if (!FPipe) RaiseLastOSError();
        // The thread starts last, in the body, so the pipe and both events already exist when
        // Serve uses them.
        FThread = std::thread([this] { Serve(); });
    }
    ~TScriptedPipeServer() {
        // A client that never came: connect one so that the thread ends.
        TFileHandle unblock(CreateFileW(FFullName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        // Closing the connection at once ends Serve's read, so the join below cannot hang on a
        // read.
        unblock.Reset();
        // This releases a silent server that still holds the pipe open.
        SetEvent(FRelease.Get());
        FThread.join();
    }
    TScriptedPipeServer(const TScriptedPipeServer &) = delete;
    TScriptedPipeServer &operator=(const TScriptedPipeServer &) = delete;

    // The whole request, once the thread has ended.
    std::string Request() {
        // Waits at most 10 seconds; if FDone is never set, for example after a failed connect,
        // whatever was read so far is returned.
        WaitForSingleObject(FDone.Get(), 10000);
        return FRequest;
    }

private:
    void Serve() {
        // ERROR_PIPE_CONNECTED means a client connected before this call, which still counts as
        // connected.
        if (!ConnectNamedPipe(FPipe.Get(), nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
            return;
        char buffer[4096];
        for (;;) {
            DWORD read = 0;
            BOOL ok = ReadFile(FPipe.Get(), buffer, sizeof buffer, &read, nullptr);
            FRequest.append(buffer, read);
            // A message larger than the buffer fails with ERROR_MORE_DATA and is read on. A
            // 5000-byte request is read as 4096 bytes and then 904.
            if (ok || GetLastError() != ERROR_MORE_DATA) break;
        }
        SetEvent(FDone.Get());
        if (FSilent) {
            // The server answers nothing, so the client sees no reply until the destructor or the
            // 10-second wait ends this.
            WaitForSingleObject(FRelease.Get(), 10000);
            return;
        }
        DWORD written = 0;
        WriteFile(FPipe.Get(), FReply.data(), static_cast<DWORD>(FReply.size()), &written, nullptr);
        FlushFileBuffers(FPipe.Get());
    }

    std::wstring FFullName;
    std::string FReply;
    bool FSilent;
    std::string FRequest;
    TFileHandle FPipe;
    THandle FDone{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    THandle FRelease{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread FThread;
};

// A pipe name of this test process alone.
inline std::wstring UniquePipeName(const wchar_t *what) {
    // The process id and tick count keep names apart across parallel test processes and later
    // calls.
    return Format(L"orvix-test-%ls-%lu-%lu", what, GetCurrentProcessId(), GetTickCount());
}
