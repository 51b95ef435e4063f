// The server end of the message pipe: a listener thread waits for clients and hands each one
// to a thread of its own, which reads one request, passes it to OnSimpleMessage and writes
// one reply.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "classlib/Handles.h"
#include "service/ThreadPointer.h"
#include "timesync/NamedPipeCommon.h"

class TMyNamedPipeServer : public TMyNamedPipeCommon {
public:
    // Runs on connection threads, possibly several at once. An Exception it raises becomes
    // the reply "ERROR:" + its message.
    using TSimpleMessageEvent =
        std::function<void(TMyNamedPipeServer &sender, const std::string &message)>;
    // The listener ended because it could not create a pipe instance; runs on its thread,
    // so it must not close the server itself (Close waits for that thread).
    using TListenerErrorEvent =
        std::function<void(TMyNamedPipeServer &sender, DWORD code, const std::wstring &message)>;

    // Longest request accepted; a longer one is refused without being read whole.
    static constexpr size_t MaxRequestLength = PipeBufferSize;

    TMyNamedPipeServer();
    ~TMyNamedPipeServer() override;
    TMyNamedPipeServer(const TMyNamedPipeServer &) = delete;
    TMyNamedPipeServer &operator=(const TMyNamedPipeServer &) = delete;

    // Opened and its listener still serving.
    bool Active() const;
    void SetActive(bool value);
    // Starts the listener once the first pipe instance exists; raises when it cannot be
    // created (for example because another process holds the name).
    void Open();
    // Stops the listener and waits for every connection thread; a waiting read or write of a
    // connection ends at once.
    void Close();

    // "\\.\pipe\" + pipe name.
    std::wstring GetFullPipeName() const override;

    TSimpleMessageEvent OnSimpleMessage;
    TListenerErrorEvent OnListenerError;

protected:
    // Starts the thread that serves a connected pipe; takes the pipe over (HandedOver).
    virtual void HandleConnection(TFileHandle &pipe, bool &handedOver, HANDLE abortEvent);
    void DoSimpleMessage(const std::string &message);

private:
    class TListenerThread;
    struct TConnection;
    static DWORD WINAPI ConnectionThreadProc(void *param);
    static void ServeConnection(TConnection &connection);

    bool FRequestedActive = false;
    std::unique_ptr<TListenerThread> FListener;
    IMyThreadPointer<TMyNamedPipeServer> FThreadPointer;
    std::mutex FConnectionsLock;
    std::vector<THandle> FConnectionThreads; // not yet waited for
};
