// The program's log: a text file with one line per event, each beginning with the local date
// and time, trimmed after every line it appends. The user may choose any existing file as the
// log: trimming only ever removes lines that begin with the log's own stamp, and keeps every
// other line byte for byte.
#pragma once

#include "classlib/DateTime.h"

#include <functional>
#include <string>

class TAppLog {
public:
    using TClock = std::function<TDateTime()>;

    TAppLog();

    const std::wstring &FileName() const { return FFileName; }
    double MaxAge() const { return FMaxAge; }
    int MaxSize() const { return FMaxSize; }
    // Full path; empty turns logging off.
    void SetFileName(const std::wstring &fileName) { FFileName = fileName; }
    // Days; lines older than now - MaxAge go. 0 = no age limit.
    void SetMaxAge(double days) { FMaxAge = days; }
    // Bytes; the log's oldest own lines go while its own lines take more. 0 = no size limit.
    void SetMaxSize(int bytes) { FMaxSize = bytes; }
    // The local time source (tests put a fixed clock here).
    void SetClock(TClock clock);

    // Appends "<date> <time> - Message" on a line of its own and trims; true when the line was
    // written.
    bool Add(const std::wstring &message);
    // Drops the log's own lines by age, then by size; lines without its stamp stay. Never
    // raises.
    void Trim();

private:
    std::wstring FFileName;
    double FMaxAge = 0;
    int FMaxSize = 0;
    TClock FClock;
};

// The stamp at the start of each line: "yyyy-mm-dd hh:nn:ss", the same whatever the user's
// date and time formats are now or later, so that every line the log wrote stays readable.
std::wstring FormatLogStamp(TDateTime when);
// Reads the stamp at the start of a line; false when the line does not begin with one.
bool ParseLogStamp(const std::wstring &line, TDateTime &when);

// True when the name is blank or no such file exists.
bool IsLogFileMissing(const std::wstring &fileName);
// Deletes the file when it exists; a failure is ignored.
void DeleteLogFile(const std::wstring &fileName);
