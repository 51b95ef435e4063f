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
        TFileHandle h(CreateFileW(FFileName.c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) RaiseLastOSError();
        std::string bytes =
            WideToUtf8(FormatLogStamp(FClock()) + L" - " + OneLine(message) + L"\r\n");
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
        std::string old = ReadFileToBytes(FFileName);
        std::vector<std::wstring> lines = TextToLines(DecodeTextBytes(old));

        std::vector<std::wstring> kept;
        long long limit = ToMSecs(FClock() - FMaxAge);
        for (auto &line : lines) {
            TDateTime when;
            if (!ParseLogStamp(line, when)) continue;
            if (FMaxAge != 0 && ToMSecs(when) < limit) continue;
            kept.push_back(std::move(line));
        }

        std::vector<std::string> encoded;
        encoded.reserve(kept.size());
        for (const auto &line : kept)
            encoded.push_back(WideToUtf8(line));
        size_t first = 0;
        if (FMaxSize > 0 && old.size() > static_cast<size_t>(FMaxSize)) {
            size_t total = 0;
            first = encoded.size();
            while (first > 0 &&
                   total + encoded[first - 1].size() + 2 <= static_cast<size_t>(FMaxSize)) {
                total += encoded[first - 1].size() + 2;
                --first;
            }
        }
        std::string bytes;
        for (size_t i = first; i < encoded.size(); ++i)
            bytes += encoded[i] + "\r\n";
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
