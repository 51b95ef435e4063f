// Loading collection files (time-server lists):
//   collection_bench.exe times   - files of 1,000, 10,000 and 100,000 items loaded into an empty
//                                  collection, into one holding as many items and into one
//                                  holding 100,000; a one-item file into 100,000 items
//   collection_bench.exe memory [MB [root]] - time and peak memory of loading a file of MB
//                                  megabytes (default: the largest accepted size) of short
//                                  property lines, in items or (root) at the root object
// Run each mode in a process of its own: the peak memory is the process's.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "foundation/CollectionFile.h"
#include "foundation/FileUtils.h"
#include "timesync/TimeServers.h"

namespace {

std::wstring TempFile(const wchar_t *name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

void Fill(TTimeServers &list, int count, const wchar_t *prefix) {
    list.BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TTimeServer *server = list.Add();
        server->SetHost(prefix + std::to_wstring(i) + L".example.net");
        server->SetLocation(L"Somewhere, item " + std::to_wstring(i));
        server->SetSupportDayTime(i % 3 == 0);
    }
    list.EndUpdate();
}

// The best of a few runs of loading the file into a collection that holds `old` items.
double LoadTime(const std::wstring &file, int old, int expected) {
    int runs = old + expected > 150000 ? 1 : 3;
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        TTimeServers list;
        Fill(list, old, L"old");
        double start = Seconds();
        LoadCollectionFromFile(file, list);
        best = std::min(best, Seconds() - start);
        if (list.Count() != expected) {
            std::printf("wrong count %d, expected %d\n", list.Count(), expected);
            std::exit(1);
        }
    }
    return best;
}

int Times() {
    const std::wstring file = TempFile(L"orvix-collection-bench.dat");
    std::printf("%9s %12s %12s %15s\n", "items", "into empty", "into N old", "into 100000 old");
    for (int n : {1, 1000, 10000, 100000}) {
        TTimeServers source;
        Fill(source, n, L"host");
        SaveCollectionToTextFile(file, source, L"Data");
        double empty = LoadTime(file, 0, n);
        double same = LoadTime(file, n, n);
        double full = LoadTime(file, MaxCollectionItems, n);
        std::printf("%9d %10.3f s %10.3f s %13.3f s\n", n, empty, same, full);
    }
    DeleteFileW(file.c_str());
    return 0;
}

double PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0;
}

// Writes the file in chunks, so that the process's peak memory is the loading's alone.
class TChunkWriter {
public:
    explicit TChunkWriter(const std::wstring &file)
        : FHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (FHandle == INVALID_HANDLE_VALUE) RaiseLastOSError();
    }
    ~TChunkWriter() {
        Flush();
        CloseHandle(FHandle);
    }
    void Add(const std::string &text) {
        FBuffer += text;
        FSize += text.size();
        if (FBuffer.size() > 1048576) Flush();
    }
    size_t Size() const { return FSize; }

private:
    void Flush() {
        DWORD written = 0;
        if (!FBuffer.empty())
            WriteFile(FHandle, FBuffer.data(), static_cast<DWORD>(FBuffer.size()), &written,
                      nullptr);
        FBuffer.clear();
    }
    HANDLE FHandle;
    std::string FBuffer;
    size_t FSize = 0;
};

// MaxCollectionItems items, each with as many short property lines as fit into the size; with
// atRoot, the lines are properties of the root object (which a reader skips) and Data is empty.
int Memory(size_t megabytes, bool atRoot) {
    const std::wstring file = TempFile(L"orvix-collection-memory.dat");
    const size_t size = std::min(megabytes * 1048576, MaxTextFileSize);
    const std::string head = "object Data: TObjectFile\r\n", tail = "end\r\n";
    const std::string line = "Host='a'\r\n";
    size_t lines = 0, fileSize = 0;
    {
        TChunkWriter out(file);
        out.Add(head);
        if (atRoot) {
            const std::string data = "  Data = <>\r\n";
            lines = (size - head.size() - data.size() - tail.size()) / line.size();
            for (size_t i = 0; i < lines; ++i)
                out.Add(line);
            out.Add(data);
        } else {
            const std::string itemStart = "    item\r\n", itemEnd = "    end\r\n";
            const size_t perItem = (size - head.size() - tail.size() - 20) / MaxCollectionItems;
            lines = (perItem - itemStart.size() - itemEnd.size() - 1) / line.size();
            std::string item = itemStart;
            for (size_t i = 0; i < lines; ++i)
                item += line;
            out.Add("  Data = <\r\n");
            for (int i = 0; i < MaxCollectionItems; ++i)
                out.Add(item + (i + 1 == MaxCollectionItems ? "    end>\r\n" : itemEnd));
        }
        out.Add(tail);
        fileSize = out.Size();
    }
    const double fileMB = static_cast<double>(fileSize) / 1048576.0;

    TTimeServers list;
    const double before = PeakWorkingSet();
    const double start = Seconds();
    LoadCollectionFromFile(file, list);
    const double elapsed = Seconds() - start;
    const double after = PeakWorkingSet();
    DeleteFileW(file.c_str());
    std::printf("file of %.1f MB, %d items, %zu property lines %s: %.2f s, peak working set "
                "%.0f MB (%.0f MB before loading), %.1f x the file\n",
                fileMB, list.Count(), lines, atRoot ? "at the root" : "per item", elapsed, after,
                before, (after - before) / fileMB);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    try {
        std::wstring mode = argc > 1 ? argv[1] : L"times";
        if (mode == L"memory")
            return Memory(argc > 2 ? static_cast<size_t>(_wtoi(argv[2])) : 64,
                          argc > 3 && std::wstring(argv[3]) == L"root");
        return Times();
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
