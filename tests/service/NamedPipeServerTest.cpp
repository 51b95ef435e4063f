/*
 * Exercises TMyNamedPipeServer over a real named pipe with a unique name for each fixture. Clients
 * connect in message mode, write one request and read one reply. The server hands each connection
 * to a thread, which calls OnSimpleMessage with the text after a case-insensitive "SimpleMessage:"
 * prefix. The fixture records what reached the handler under a mutex, because handlers run on the
 * server's threads. Each check of Received comes after Server.Close, which waits for running
 * handlers. Thread counts taken from a toolhelp snapshot show that Open and Close leave no thread
 * behind.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "support/ScriptedPipeServer.h"
#include "service/NamedPipeServer.h"

namespace {

int ThreadCount() {
    // The snapshot covers the threads of every process, so the loop counts only those owned by
    // this one.
    TFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL ok = Thread32First(snapshot.Get(), &entry); ok;
         ok = Thread32Next(snapshot.Get(), &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    return count;
}

// Opens the pipe, waiting while every instance is busy.
TFileHandle Connect(const std::wstring &name) {
    std::wstring full = L"\\\\.\\pipe\\" + name;
    const DWORD start = GetTickCount();
    for (;;) {
        TFileHandle pipe(CreateFileW(full.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
        if (pipe) {
            // Message read mode makes each ReadFile return at most one whole reply; when the reply
            // does not fit, the read reports ERROR_MORE_DATA.
            DWORD mode = PIPE_READMODE_MESSAGE;
            SetNamedPipeHandleState(pipe.Get(), &mode, nullptr, nullptr);
            return pipe;
        }
        if (GetLastError() != ERROR_PIPE_BUSY) RaiseLastOSError();
        // The system tells when an instance is free; another client may take it first.
        const DWORD waited = GetTickCount() - start;
        // The 10-second limit counts from the first attempt across all retries; unsigned tick
        // subtraction stays right when GetTickCount wraps.
        if (waited >= 10000 || !WaitNamedPipeW(full.c_str(), 10000 - waited))
            RaiseOSError(ERROR_PIPE_BUSY);
    }
}

// One exchange; the reply, or "(error N)" when the pipe failed.
std::string Exchange(const std::wstring &name, const std::string &request) {
    TFileHandle pipe = Connect(name);
    DWORD n = 0;
    if (!WriteFile(pipe.Get(), request.data(), static_cast<DWORD>(request.size()), &n, nullptr))
        return "(error " + std::to_string(GetLastError()) + ")";
    std::string reply;
    char buffer[1024];
    for (;;) {
        BOOL ok = ReadFile(pipe.Get(), buffer, sizeof buffer, &n, nullptr);
        // A read that fails with ERROR_MORE_DATA has still delivered n bytes, so they are kept
        // before the check; a reply over 1024 bytes arrives in several reads.
        reply.append(buffer, n);
        if (ok) return reply;
        if (GetLastError() != ERROR_MORE_DATA)
            return "(error " + std::to_string(GetLastError()) + ")";
    }
}

// Tells when a connection has been handed to its thread.
class TWatchedServer : public TMyNamedPipeServer {
public:
    // The event is manual-reset and starts clear, so once set it stays set for a test that waits
    // on it later.
    THandle HandedOver{CreateEventW(nullptr, TRUE, FALSE, nullptr)};

protected:
    void HandleConnection(TFileHandle &pipe, bool &handedOver, HANDLE abortEvent) override {
        TMyNamedPipeServer::HandleConnection(pipe, handedOver, abortEvent);
        // The event is signaled only after the base class has passed the pipe on, so a waiter
        // knows the connection's thread exists.
        if (handedOver) SetEvent(HandedOver.Get());
    }
};

class NamedPipeServer : public ::testing::Test {
protected:
    void SetUp() override {
        Server.SetPipeName(Name);
        // Throwing on "fail" lets a case check that a handler's exception comes back as an
        // "ERROR:" reply.
        Server.OnSimpleMessage = [this](TMyNamedPipeServer &, const std::string &message) {
            if (message == "fail") throw Exception(L"boom");
            std::lock_guard<std::mutex> lock(Lock);
            Received.push_back(message);
        };
    }

    std::wstring Name = UniquePipeName(L"server");
    TWatchedServer Server;
    std::mutex Lock;
    std::vector<std::string> Received;
};

TEST_F(NamedPipeServer, OneReplyPerRequest) {
    Server.Open();
    ASSERT_TRUE(Server.Active());
    // "SimpleMessage:" is 14 bytes, so 1010 more make a request of exactly 1024 bytes, which is
    // accepted, while 1011 make 1025, which is refused. A request without the prefix gets an empty
    // reply and reaches no handler.
    struct Case {
        std::string request, reply, received;
    } cases[] = {
        {"SimpleMessage:hello", "OK", "hello"},
        {"simplemessage:lower", "OK", "lower"},
        {"SimpleMessage:", "OK", ""},
        {"hello", "", "-"},
        {"SimpleMessage:fail", "ERROR:boom", "-"},
        {"SimpleMessage:" + std::string(1010, 'a'), "OK", std::string(1010, 'a')},
        {"SimpleMessage:" + std::string(1011, 'a'), "ERROR:The request is longer than 1024 bytes.",
         "-"},
    };
    for (const Case &c : cases) {
        Received.clear();
        EXPECT_EQ(Exchange(Name, c.request), c.reply) << c.request.substr(0, 24);
        Server.Close(); // waits for the handler, so Received is complete
        // A "-" in the table marks a case where the handler must have received nothing.
        if (c.received == "-")
            EXPECT_TRUE(Received.empty());
        else
            EXPECT_EQ(Received, std::vector<std::string>{c.received});
        Server.Open();
    }
}

TEST_F(NamedPipeServer, AHugeRequestIsRefusedAndTheServerGoesOn) {
    Server.Open();
    // A 1 MiB request is far past the 1024-byte limit; the test only requires that it is not
    // accepted and that the next client is still served.
    std::string reply = Exchange(Name, "SimpleMessage:" + std::string(1 << 20, 'z'));
    EXPECT_NE(reply, "OK");
    EXPECT_EQ(Exchange(Name, "SimpleMessage:next"), "OK");
    Server.Close();
    EXPECT_EQ(Received, std::vector<std::string>{"next"});
}

TEST_F(NamedPipeServer, OpenAndCloseLeaveNoThread) {
    int before = ThreadCount();
    Server.Open();
    Server.Close();
    EXPECT_FALSE(Server.Active());
    EXPECT_EQ(ThreadCount(), before);
    Server.Close(); // twice does no harm
}

TEST_F(NamedPipeServer, CloseEndsASilentConnectionAtOnce) {
    int before = ThreadCount();
    Server.Open();
    // This client connects and never writes, so the server's thread is left waiting to read.
    TFileHandle client = Connect(Name);
    // its thread starts and waits for the request
    ASSERT_EQ(WaitForSingleObject(Server.HandedOver.Get(), 5000), WAIT_OBJECT_0);
    DWORD start = GetTickCount();
    Server.Close();
    EXPECT_LT(GetTickCount() - start, 2000u); // far below the 5-second read time-out
    EXPECT_EQ(ThreadCount(), before);
    char c;
    DWORD n;
    // The read fails because Close disconnected the server end of this client's pipe instance.
    EXPECT_FALSE(ReadFile(client.Get(), &c, 1, &n, nullptr)); // the server end is gone
}

TEST_F(NamedPipeServer, FiftyClientsAtOnceEachGetTheirReply) {
    Server.Open();
    std::vector<std::thread> clients;
    std::atomic<int> ok{0};
    for (int i = 0; i < 50; ++i)
        clients.emplace_back([&, i] {
            // Exceptions are swallowed because one leaving a std::thread would end the process; a
            // failed client shows up only as a count below 50.
            try {
                if (Exchange(Name, "SimpleMessage:" + std::to_string(i)) == "OK") ++ok;
            } catch (...) {
            }
        });
    for (std::thread &t : clients)
        t.join();
    Server.Close();
    EXPECT_EQ(ok, 50);
    // Fifty entries mean that every request answered with OK reached the handler.
    EXPECT_EQ(Received.size(), 50u);
}

} // namespace
