/*
 * Serves a named pipe. A listener thread creates overlapped message-mode instances, waits for each
 * client and hands every connected pipe to a thread of its own, which reads one request and writes
 * one reply. Open starts the listener and returns only after the first instance exists, raising
 * its failure. Close stops the listener, waits for running handlers through the shared thread
 * pointer and the recorded connection threads, and only then frees the stop event. That one event,
 * set by SignalStop, ends both the listener's connect wait and the handlers' pipe waits.
 */
#include "NamedPipeServer.h"

#include "foundation/WinUtils.h"

#ifndef PIPE_REJECT_REMOTE_CLIENTS
// The flag makes the pipe refuse clients on other computers.
#define PIPE_REJECT_REMOTE_CLIENTS 0x00000008
#endif

namespace {

// The default time-out stored with the pipe, used by client waits that ask for the default.
constexpr DWORD PipeDefaultWaitMs = 1000;

// Security attributes built from the pipe's descriptor, freed on every path.
class TPipeSecurity {
public:
    TPipeSecurity() { StringToSecurityAttributes(FAttributes, PipeSecurityDescriptor); }
    ~TPipeSecurity() { FreeSecurityAttributes(FAttributes); }
    TPipeSecurity(const TPipeSecurity &) = delete;
    TPipeSecurity &operator=(const TPipeSecurity &) = delete;
    SECURITY_ATTRIBUTES *Get() { return &FAttributes; }

private:
    // Zero-initialised, so the structure is in a defined state before conversion.
    SECURITY_ATTRIBUTES FAttributes{};
};

} // namespace

// ---------------------------------------------------------------------------------------------

class TMyNamedPipeServer::TListenerThread {
public:
    explicit TListenerThread(TMyNamedPipeServer &server) : FServer(server) {
        // Both events are manual-reset and start unsignaled, so once set they stay set for every
        // waiter.
        FStopEvent.Reset(CheckApiResult(CreateEventW(nullptr, TRUE, FALSE, nullptr)));
        FReady.Reset(CheckApiResult(CreateEventW(nullptr, TRUE, FALSE, nullptr)));
    }
    ~TListenerThread() {
        SignalStop();
        WaitFor();
    }
    TListenerThread(const TListenerThread &) = delete;
    TListenerThread &operator=(const TListenerThread &) = delete;

    // Starts the thread and waits until the first pipe instance exists; raises its failure.
    void Start() {
        // Set before the thread starts, so Running reports true during the startup wait.
        FRunning = true;
        FThread.Reset(CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
        if (!FThread) {
            FRunning = false;
            RaiseLastOSError();
        }
        HANDLE waits[2] = {FReady.Get(), FThread.Get()};
        // Either the first instance exists, or the thread has already ended; ThreadProc sets
        // FReady on every exit as well.
        WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        // The thread has finished before the recorded startup failure is raised, so it never
        // outlives the throw.
        if (FStartError != 0) {
            WaitFor();
            throw EOSError(FStartError, FStartMessage);
        }
        if (!FStartMessage.empty()) {
            WaitFor();
            throw Exception(FStartMessage);
        }
    }
    void SignalStop() {
        // The flag ends the loop, and the event wakes the wait inside Connect.
        FTerminated = true;
        SetEvent(FStopEvent.Get());
    }
    void WaitFor() {
        if (FThread) WaitForSingleObject(FThread.Get(), INFINITE);
    }
    bool Running() const { return FRunning; }
    HANDLE StopEvent() const { return FStopEvent.Get(); }

private:
    static DWORD WINAPI ThreadProc(void *param) {
        auto *self = static_cast<TListenerThread *>(param);
        // Exceptions are swallowed, because nothing can catch them beyond the thread's start
        // routine.
        try {
            self->Execute();
        } catch (...) {
        }
        self->FRunning = false;
        // Signalled on every exit, so Start never waits forever.
        SetEvent(self->FReady.Get());
        return 0;
    }

    TFileHandle CreateInstance(SECURITY_ATTRIBUTES *security, bool first) {
        // The first instance must be ours alone: a name already taken by another process
        // fails here instead of serving its clients with our instances.
        DWORD openMode =
            PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
        // Message mode in both directions, with blocking mode set; the waits themselves run
        // through FILE_FLAG_OVERLAPPED.
        DWORD pipeMode =
            PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
        TFileHandle pipe(CreateNamedPipeW(FServer.GetFullPipeName().c_str(), openMode, pipeMode,
                                          PIPE_UNLIMITED_INSTANCES, PipeBufferSize, PipeBufferSize,
                                          PipeDefaultWaitMs, security));
        if (!pipe) RaiseLastOSError();
        return pipe;
    }

    // Waits for a client on Pipe; false when none came (stop requested or a client that
    // left at once).
    bool Connect(HANDLE pipe) {
        THandle event(CheckApiResult(CreateEventW(nullptr, TRUE, FALSE, nullptr)));
        OVERLAPPED overlapped{};
        overlapped.hEvent = event.Get();
        // Immediate success counts as a connected client.
        if (ConnectNamedPipe(pipe, &overlapped)) return true;
        DWORD error = GetLastError();
        // A client that connected between creating the instance and this call also counts as
        // connected.
        if (error == ERROR_PIPE_CONNECTED) return true;
        // Any other error means no client came.
        if (error != ERROR_IO_PENDING) return false;
        DWORD transferred = 0;
        // Ends when the client connects or the stop event is set.
        return WaitOverlapped(pipe, overlapped, transferred, FStopEvent.Get(), INFINITE);
    }

    void Execute() {
        TFileHandle next;
        std::unique_ptr<TPipeSecurity> security;
        try {
            security = std::make_unique<TPipeSecurity>();
            // A failure is recorded for Start, and the thread ends without signalling FReady
            // itself.
            next = CreateInstance(security->Get(), true);
        } catch (const EOSError &e) {
            FStartError = e.ErrorCode();
            FStartMessage = e.Message();
            return;
        } catch (const Exception &e) {
            FStartMessage = e.Message();
            return;
        }
        SetEvent(FReady.Get());

        try {
            while (!FTerminated) {
                TFileHandle pipe = std::move(next);
                bool connected = Connect(pipe.Get());
                // A stop ends the loop before yet another instance is created.
                if (FTerminated) break;
                // The next instance exists before this one is handed over or closed, so the
                // name is never free for another process to take.
                next = CreateInstance(security->Get(), false);
                // A failed connect drops this instance with its wrapper, and the loop continues
                // with the new one.
                if (!connected) continue;
                bool handedOver = false;
                try {
                    // On success the pipe is moved into the connection and handedOver is set. A
                    // throw keeps the pipe here, and the pipe is closed.
                    FServer.HandleConnection(pipe, handedOver, FStopEvent.Get());
                } catch (...) {
                }
                // After a handover, this wrapper must not close the handle that the connection
                // thread now owns.
                if (handedOver) pipe.Release();
            }
        } catch (const EOSError &e) {
            ReportError(e.ErrorCode(), e.Message());
        } catch (const Exception &e) {
            ReportError(0, e.Message());
        }
    }

    // Runs on the listener thread, and exceptions from the handler are swallowed.
    void ReportError(DWORD code, const std::wstring &message) {
        FRunning = false;
        if (FServer.OnListenerError) {
            try {
                FServer.OnListenerError(FServer, code, message);
            } catch (...) {
            }
        }
    }

    TMyNamedPipeServer &FServer;
    THandle FStopEvent;
    THandle FReady;
    THandle FThread;
    // Atomic, because other threads read these flags.
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FRunning{false};
    // Written before the thread signals or ends, and read by Start only after its wait.
    DWORD FStartError = 0;
    std::wstring FStartMessage;
};

// ---------------------------------------------------------------------------------------------

struct TMyNamedPipeServer::TConnection {
    IMyThreadPointer<TMyNamedPipeServer> ThreadPointer;
    TFileHandle Pipe;
    // The listener's stop event, which the connection does not own.
    HANDLE AbortEvent;
};

TMyNamedPipeServer::TMyNamedPipeServer() {
    SetPipeName(TarnovelPipeName);
}

TMyNamedPipeServer::~TMyNamedPipeServer() {
    Close();
}

bool TMyNamedPipeServer::Active() const {
    // A listener that stopped on an error later makes the server report inactive, even though it
    // was requested.
    return FRequestedActive && FListener && FListener->Running();
}

void TMyNamedPipeServer::SetActive(bool value) {
    if (value == Active()) return;
    if (value)
        Open();
    else
        Close();
}

void TMyNamedPipeServer::Open() {
    if (Active()) return;
    // Cleans up whatever a listener that ended on an error left behind.
    Close();
    // Each Open gets a fresh thread pointer; Close clears the previous one.
    FThreadPointer = std::make_shared<TMyThreadPointer<TMyNamedPipeServer>>(this, false);
    FListener = std::make_unique<TListenerThread>(*this);
    try {
        FListener->Start();
    } catch (...) {
        Close();
        throw;
    }
    // Set only after the listener has started successfully.
    FRequestedActive = true;
}

void TMyNamedPipeServer::Close() {
    // Stop the listener first, so that no connection starts after this point.
    if (FListener) {
        FListener->SignalStop();
        FListener->WaitFor();
    }
    // Waits for the handlers that are running; the stop event has ended their pipe waits.
    if (FThreadPointer) FThreadPointer->Clear();
    std::vector<THandle> threads;
    {
        std::lock_guard<std::mutex> lock(FConnectionsLock);
        // The list is taken under the lock, and the waits run outside it. The listener has
        // stopped, so no new thread is added meanwhile.
        threads.swap(FConnectionThreads);
    }
    for (THandle &thread : threads)
        WaitForSingleObject(thread.Get(), INFINITE);
    // Only now that no connection thread can use it is the stop event freed.
    FListener.reset();
    FThreadPointer.reset();
    FRequestedActive = false;
}

std::wstring TMyNamedPipeServer::GetFullPipeName() const {
    // The local machine's pipe namespace followed by the name.
    return L"\\\\.\\pipe\\" + PipeName();
}

void TMyNamedPipeServer::HandleConnection(TFileHandle &pipe, bool &handedOver, HANDLE abortEvent) {
    auto connection = std::make_unique<TConnection>();
    connection->ThreadPointer = FThreadPointer;
    connection->AbortEvent = abortEvent;
    connection->Pipe = std::move(pipe);
    // After a successful creation, the new thread owns the connection and frees it.
    THandle thread(CreateThread(nullptr, 0, ConnectionThreadProc, connection.get(), 0, nullptr));
    if (!thread) {
        DWORD error = GetLastError();
        // On failure, the pipe goes back to the caller, and handedOver stays false.
        pipe = std::move(connection->Pipe);
        RaiseOSError(error);
    }
    connection.release();
    handedOver = true;
    std::lock_guard<std::mutex> lock(FConnectionsLock);
    // Forget the threads that have ended, so a long-running server keeps no dead handles.
    std::erase_if(FConnectionThreads, [](const THandle &t) {
        // A zero time-out only checks whether a thread has already ended.
        return WaitForSingleObject(t.Get(), 0) == WAIT_OBJECT_0;
    });
    FConnectionThreads.push_back(std::move(thread));
}

void TMyNamedPipeServer::DoSimpleMessage(const std::string &message) {
    if (OnSimpleMessage) OnSimpleMessage(*this, message);
}

DWORD WINAPI TMyNamedPipeServer::ConnectionThreadProc(void *param) {
    // Freed when the thread ends, which also closes the pipe.
    std::unique_ptr<TConnection> connection(static_cast<TConnection *>(param));
    try {
        ServeConnection(*connection);
    } catch (...) {
        // A failed read or write (time-out, abort, broken pipe) ends the connection.
    }
    return 0;
}

void TMyNamedPipeServer::ServeConnection(TConnection &connection) {
    // The read lock keeps the server alive while the connection is served. Close's Clear waits for
    // it, and after Clear the pointer is null.
    TThreadPointerReadLock<TMyNamedPipeServer> lock(*connection.ThreadPointer);
    TMyNamedPipeServer *server = lock.Get();
    if (!server) return;
    HANDLE pipe = connection.Pipe.Get();
    std::string request;
    std::string reply;
    try {
        // A request over MaxRequestLength bytes raises instead of being read.
        request = server->ReadMessage(pipe, connection.AbortEvent, MaxRequestLength);
    } catch (const EPipeMessageTooLong &) {
        // A request that is too long gets an error reply and is not handled.
        reply = PipeReplyErrorPrefix + WideToUtf8(Format(L"The request is longer than %u bytes.",
                                                         static_cast<unsigned>(MaxRequestLength)));
    }
    // Only requests with SimpleMessagePrefix are handled. Any other request is answered with an
    // empty reply.
    if (reply.empty() && RemoveMessagePrefix(SimpleMessagePrefix, request)) {
        try {
            server->DoSimpleMessage(request);
            reply = PipeReplyOk;
        } catch (const Exception &e) {
            // An exception from the handler becomes the error reply, so the client always gets an
            // answer.
            reply = PipeReplyErrorPrefix + WideToUtf8(e.Message());
        }
    }
    server->WriteMessage(pipe, reply, connection.AbortEvent);
}
