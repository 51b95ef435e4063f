/*
 * Runs blocking work on a worker thread while the calling thread keeps dispatching its messages,
 * and makes one blocking loopback TCP exchange that times its connect, first byte and close.
 * RawDayTime fills a TRawAnswer step by step and returns early on a failed bind or connect, so
 * whatever was reached stays recorded. It is meant to be run inside RunWhilePumping, so that the
 * test thread's windows go on answering while the socket waits.
 */
#include "peers/DayTimePeers.h"

#include <thread>

#include "classlib/Application.h"
#include "classlib/AsyncSocket.h"
#include "classlib/Handles.h"
#include "timesync/DayTimeLine.h"

namespace DayTimePeers {

void RunWhilePumping(const std::function<void()> &work) {
    // Manual-reset and initially unset; only the worker sets it, once work has returned.
    THandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::thread worker([&] {
        work();
        SetEvent(done.Get());
    });
    HANDLE h = done.Get();
    // Returns once done is set, dispatching messages meanwhile; join then only waits for a thread
    // that has nothing left to do but return.
    Application->Wait({&h, 1}, INFINITE, nullptr);
    worker.join();
}

TRawAnswer RawDayTime(const char *bindAddress, int port, const std::string &request,
                      bool afterFirstData) {
    TWinSockSession winsock;
    TRawAnswer answer;
    TSocketHandle s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = inet_addr(bindAddress);
    // On a failed bind or connect the answer returns with Connected false and the earlier fields
    // at their defaults.
    if (bind(s.Get(), reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0) return answer;
    // After 3000 ms without data, recv fails, ending the loop with ClosedCleanly false.
    DWORD timeout = 3000;
    setsockopt(s.Get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&timeout),
               sizeof(timeout));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(port));
    to.sin_addr.s_addr = inet_addr("127.0.0.1");
    answer.ConnectUTC = PreciseNowUTC();
    if (connect(s.Get(), reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0) return answer;
    answer.Connected = true;
    answer.ConnectedUTC = PreciseNowUTC();
    // Taken after the connect, so FirstDataMs and ClosedMs count from the established connection;
    // unsigned subtraction stays right across a tick wrap.
    DWORD start = GetTickCount();
    auto sendRequest = [&] {
        if (!request.empty()) send(s.Get(), request.data(), static_cast<int>(request.size()), 0);
    };
    if (!afterFirstData) sendRequest();
    char buffer[1024];
    for (;;) {
        int n = recv(s.Get(), buffer, sizeof(buffer), 0);
        if (n <= 0) {
            answer.ClosedCleanly = n == 0;
            break;
        }
        // An empty Text marks the first chunk, since every chunk that passes the check above has
        // at least one byte.
        if (answer.Text.empty()) {
            answer.FirstDataUTC = PreciseNowUTC();
            answer.FirstDataMs = GetTickCount() - start;
            if (afterFirstData) sendRequest();
        }
        answer.Text.append(buffer, static_cast<size_t>(n));
    }
    answer.ClosedMs = GetTickCount() - start;
    return answer;
}

} // namespace DayTimePeers
