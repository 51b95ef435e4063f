// The DayTime client against answers of 1, 4, 16 and 64 MB that hold no on-time marker "*",
// run by bench/daytime_flood_bench.sh. A peer thread of this program sends each answer on
// loopback as fast as the client takes it; the client must give up well within its time-out,
// keep no more than its bound and close the connection at once.
//   daytime_flood_bench [TIMEOUT_MS [ROUNDS]]   (defaults 3000 and 5)
// Prints per size the median and the longest time until the query failed, the working set it
// added and how much the peer got out before the close, then the time the answer reader takes
// for a bound's worth of answer in pieces of 64 KB down to one byte. Ends with 0 when every
// query failed within its time-out plus a second, the time grew no faster than the size, and
// the reader's time did not grow with the number of pieces as a rescan would.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/BenchClock.h"
#include "classlib/AsyncSocket.h"
#include "classlib/SocketHandle.h"
#include "support/ProcessMemory.h"
#include "timesync/DayTimeClient.h"

namespace {

double WorkingSetMB() {
    return static_cast<double>(ProcessMemory().WorkingSet) / 1048576.0;
}

// Listens on an ephemeral loopback port and sends Bytes of "x" to the first client.
class TFloodPeer {
public:
    explicit TFloodPeer(size_t bytes) : FBytes(bytes) {
        FListener.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = inet_addr("127.0.0.1");
        int length = sizeof(addr);
        if (bind(FListener.Get(), reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 ||
            listen(FListener.Get(), 1) != 0 ||
            getsockname(FListener.Get(), reinterpret_cast<sockaddr *>(&addr), &length) != 0)
            throw ESocketError(L"the peer cannot listen");
        FPort = ntohs(addr.sin_port);
        FThread = std::thread([this] { Serve(); });
    }
    ~TFloodPeer() {
        if (FThread.joinable()) FThread.join();
    }
    int Port() const { return FPort; }
    // Waits for the peer to end; the bytes it got out.
    size_t Sent() {
        FThread.join();
        return FSent;
    }

private:
    void Serve() {
        TSocketHandle client(accept(FListener.Get(), nullptr, nullptr));
        if (!client) return;
        DWORD timeout = 10000; // a client that stops reading without closing ends it too
        setsockopt(client.Get(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char *>(&timeout),
                   sizeof(timeout));
        const std::string chunk(64 * 1024, 'x');
        while (FSent < FBytes) {
            const int n = send(client.Get(), chunk.data(),
                               static_cast<int>(std::min(chunk.size(), FBytes - FSent)), 0);
            if (n <= 0) break;
            FSent += static_cast<size_t>(n);
        }
    }

    TWinSockSession FWinSock;
    TSocketHandle FListener;
    int FPort = 0;
    size_t FBytes;
    size_t FSent = 0;
    std::thread FThread;
};

struct TRound {
    double Ms = 0;
    double AddedMB = 0;
    double SentMB = 0;
    bool Failed = false;
};

TRound Run(size_t bytes, uint32_t timeOut) {
    TFloodPeer peer(bytes);
    TTimeClient client;
    client.Host = L"127.0.0.1";
    client.Port = peer.Port();
    client.TimeOut = timeOut;
    const double before = WorkingSetMB();
    const double start = Seconds();
    double inaccuracy = 0;
    TRound round;
    round.Failed = !client.Query(inaccuracy);
    round.Ms = (Seconds() - start) * 1000.0;
    round.AddedMB = WorkingSetMB() - before;
    round.SentMB = static_cast<double>(peer.Sent()) / 1048576.0;
    return round;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    const uint32_t timeOut = argc > 1 ? static_cast<uint32_t>(wcstoul(argv[1], nullptr, 10)) : 3000;
    const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
    std::printf("DayTime client, answers without \"*\", time-out %u ms, %d rounds per size, "
                "bound %zu bytes\n",
                timeOut, rounds, MaxDayTimeAnswer);
    Run(1 << 20, timeOut); // the first socket and thread of a Wine process are slow
    // The working set is the process's: the peer thread's own use counts in it.
    std::printf("%8s %12s %12s %14s %16s\n", "answer", "median ms", "longest ms", "added WS MB",
                "peer sent MB");
    bool ok = true;
    double firstMedian = 0;
    for (size_t mb : {1, 4, 16, 64}) {
        std::vector<double> ms, added;
        double sent = 0;
        for (int i = 0; i < rounds; ++i) {
            const TRound r = Run(mb << 20, timeOut);
            ms.push_back(r.Ms);
            added.push_back(r.AddedMB);
            sent = std::max(sent, r.SentMB);
            ok = ok && r.Failed;
        }
        const double median = Median(ms), longest = *std::max_element(ms.begin(), ms.end());
        if (mb == 1) firstMedian = median;
        std::printf("%5zu MB %12.1f %12.1f %14.2f %16.2f\n", mb, median, longest,
                    *std::max_element(added.begin(), added.end()), sent);
        // Within the time-out plus a second, and no faster growth than the size's.
        ok = ok && longest < timeOut + 1000.0 && median <= std::max(firstMedian, 1.0) * mb;
    }
    // The reader alone: a whole bound's worth of answer without "*", in pieces of every size.
    std::printf("\n%zu bytes without \"*\" fed to the answer reader\n%8s %12s\n", MaxDayTimeAnswer,
                "piece", "ms");
    double wholeMs = 0;
    for (size_t piece : {65536, 1024, 16, 1}) {
        const std::string text(MaxDayTimeAnswer, 'x');
        const double start = Seconds();
        TDayTimeAnswerReader reader;
        for (size_t at = 0; at < text.size(); at += piece)
            reader.Add(std::string_view(text).substr(at, piece));
        const double ms = (Seconds() - start) * 1000.0;
        if (piece == 65536) wholeMs = ms;
        std::printf("%8zu %12.3f\n", piece, ms);
        // One byte at a time is more calls, not more scanning: far below a quadratic 64K x 32K.
        ok = ok && ms < std::max(wholeMs, 0.1) * 1000;
    }
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 1;
}
