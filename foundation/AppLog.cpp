#include "AppLog.h"

#include "FileUtils.h"
#include "StrUtilsEx.h"
#include "classlib/Handles.h"
#include "classlib/SysUtils.h"

#include <cmath>
#include <vector>

namespace {

long long ToMSecs(TDateTime value) {
    return std::llround(value * MSecsPerDay);
}

bool ReadDigits(const std::wstring &s, size_t pos, size_t count, int &value) {
    if (pos + count > s.size()) return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < L'0' || s[i] > L'9') return false;
        value = value * 10 + (s[i] - L'0');
    }
    return true;
}

// A message becomes exactly one line: its line breaks turn into blanks.
std::wstring OneLine(const std::wstring &message) {
    std::wstring line;
    line.reserve(message.size());
    for (size_t i = 0; i < message.size(); ++i) {
        wchar_t c = message[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < message.size() && message[i + 1] == L'\n') ++i;
            c = L' ';
        }
        line += c;
    }
    return line;
}

// A line of the file as its bytes, its line break included.
struct TRawLine {
    std::string Bytes;
    bool Own = false;
    bool Kept = true;
};

// CR LF, LF and CR each end a line; the last line may have no break.
std::vector<TRawLine> SplitRawLines(const std::string &bytes) {
    std::vector<TRawLine> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        lines.push_back({bytes.substr(start, i + 1 - start)});
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back({bytes.substr(start)});
    return lines;
}

// A line the log wrote: its stamp, then " - " (the stamp is plain ASCII, so bytes of any other
// kind never read as one). When is the stamp's time.
bool IsOwnLine(const std::string &line, TDateTime &when) {
    constexpr size_t StampLength = 19;
    static const std::string Separator = " - ";
    if (line.size() < StampLength + Separator.size() ||
        line.compare(StampLength, Separator.size(), Separator) != 0)
        return false;
    std::wstring stamp;
    for (size_t i = 0; i < StampLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c >= 0x80) return false;
        stamp += static_cast<wchar_t>(c);
    }
    return ParseLogStamp(stamp, when);
}

// True for an empty file and one whose last byte ends a line.
bool EndsWithLineBreak(HANDLE file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) RaiseLastOSError();
    if (size.QuadPart == 0) return true;
    LARGE_INTEGER last;
    last.QuadPart = size.QuadPart - 1;
    if (!SetFilePointerEx(file, last, nullptr, FILE_BEGIN)) RaiseLastOSError();
    char c = 0;
    DWORD got = 0;
    if (!ReadFile(file, &c, 1, &got, nullptr)) RaiseLastOSError();
    return got == 1 && (c == '\n' || c == '\r');
}

} // namespace

std::wstring FormatLogStamp(TDateTime when) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(when, y, mo, d);
    DecodeTime(when, h, mi, s, ms);
    return Format(L"%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
}

bool ParseLogStamp(const std::wstring &line, TDateTime &when) {
    int y, mo, d, h, mi, s;
    if (line.size() < 19 || line[4] != L'-' || line[7] != L'-' || line[10] != L' ' ||
        line[13] != L':' || line[16] != L':')
        return false;
    if (!ReadDigits(line, 0, 4, y) || !ReadDigits(line, 5, 2, mo) || !ReadDigits(line, 8, 2, d) ||
        !ReadDigits(line, 11, 2, h) || !ReadDigits(line, 14, 2, mi) || !ReadDigits(line, 17, 2, s))
        return false;
    if (line.size() > 19 && line[19] >= L'0' && line[19] <= L'9') return false;
    TDateTime date, time;
    if (!TryEncodeDate(y, mo, d, date) || !TryEncodeTime(h, mi, s, 0, time)) return false;
    when = date + time;
    return true;
}

TAppLog::TAppLog() : FClock(Now) {}

void TAppLog::SetClock(TClock clock) {
    FClock = clock ? std::move(clock) : TClock(Now);
}

bool TAppLog::Add(const std::wstring &message) {
    if (FFileName.empty()) return false;
    try {
        if (!FileExists(FFileName)) {
            std::wstring folder = ExtractFolder(FFileName);
            if (!folder.empty() && !FolderExists(folder)) ForceFolders(folder);
        }
        TFileHandle h(CreateFileW(FFileName.c_str(), GENERIC_READ | FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) RaiseLastOSError();
        std::string bytes =
            WideToUtf8(FormatLogStamp(FClock()) + L" - " + OneLine(message) + L"\r\n");
        // A file the log did not write may end inside a line: ours starts on a line of its own,
        // so that it begins with its stamp.
        if (!EndsWithLineBreak(h.Get())) bytes.insert(0, "\r\n");
        DWORD written = 0;
        if (!WriteFile(h.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) ||
            written != bytes.size())
            RaiseLastOSError();
    } catch (const std::exception &) {
        return false;
    }
    Trim();
    return true;
}

void TAppLog::Trim() {
    if (FFileName.empty()) return;
    try {
        if (!FileExists(FFileName)) return;
        const std::string old = ReadFileToBytes(FFileName);
        // Lines are cut from the bytes and kept byte for byte: a line without a stamp of ours
        // may belong to a file the user chose as the log, in any encoding, and is never dropped
        // or rewritten.
        std::vector<TRawLine> lines = SplitRawLines(old);
        const long long limit = ToMSecs(FClock() - FMaxAge);
        size_t total = 0;
        for (TRawLine &line : lines) {
            TDateTime when;
            line.Own = IsOwnLine(line.Bytes, when);
            if (line.Own && FMaxAge != 0 && ToMSecs(when) < limit) line.Kept = false;
            if (line.Kept && line.Own) total += line.Bytes.size();
        }
        // The size limit counts the log's own lines; the oldest of them go first.
        if (FMaxSize > 0)
            for (TRawLine &line : lines) {
                if (total <= static_cast<size_t>(FMaxSize)) break;
                if (!line.Kept || !line.Own) continue;
                line.Kept = false;
                total -= line.Bytes.size();
            }
        std::string bytes;
        bytes.reserve(old.size());
        for (const TRawLine &line : lines)
            if (line.Kept) bytes += line.Bytes;
        if (bytes != old) ReplaceFileContents(FFileName, bytes);
    } catch (const std::exception &) {
        // the file stays as it was
    }
}

bool IsLogFileMissing(const std::wstring &fileName) {
    return Trim(fileName).empty() || !FileExists(fileName);
}

void DeleteLogFile(const std::wstring &fileName) {
    if (FileExists(fileName)) DeleteFileW(fileName.c_str());
}
