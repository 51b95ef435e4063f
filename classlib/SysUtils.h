// Exceptions and text conversions shared by every layer of both programs.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

// Base of every exception the system raises; the message is UTF-16 like everything inside.
class Exception : public std::exception {
public:
    explicit Exception(std::wstring message);
    const std::wstring &Message() const noexcept { return FMessage; }
    void SetMessage(std::wstring message);
    const char *what() const noexcept override { return FNarrow.c_str(); }

private:
    std::wstring FMessage;
    std::string FNarrow; // UTF-8 copy for what()
};

// A failed Windows call; the message is the system's text for the code.
class EOSError : public Exception {
public:
    explicit EOSError(DWORD code);
    EOSError(DWORD code, std::wstring message);
    DWORD ErrorCode() const noexcept { return FErrorCode; }

private:
    DWORD FErrorCode;
};

// Ends an operation silently: handlers that show errors ignore it.
class EAbort : public Exception {
public:
    EAbort() : Exception(L"Operation aborted") {}
};

// A violated precondition in the program's own code.
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] void Abort();
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseOSError(DWORD code);

// The system's text for an error code, without the trailing line break.
std::wstring SysErrorMessage(DWORD code);

std::wstring Utf8ToWide(const std::string &s);
std::string WideToUtf8(const std::wstring &s);
// The system's ANSI code page, for the few byte texts that must stay in it.
std::wstring AnsiToWide(const std::string &s);
std::string WideToAnsi(const std::wstring &s);

// printf-style formatting into a wide string. Texts are wide: %s and %c take wide strings and
// characters (as %ls and %lc do); %hs takes a narrow string.
std::wstring Format(const wchar_t *fmt, ...);

std::wstring IntToStr(long long value);
std::wstring UpperCase(const std::wstring &s); // locale-independent (invariant) case
std::wstring LowerCase(const std::wstring &s);
bool SameText(const std::wstring &a, const std::wstring &b); // ordinal, ignoring case
std::wstring Trim(const std::wstring &s);                    // drops characters <= blank
std::wstring TrimLeft(const std::wstring &s);
std::wstring TrimRight(const std::wstring &s);
