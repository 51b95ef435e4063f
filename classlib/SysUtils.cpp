/*
 * Supplies the exception types, OS error reporting, text conversions, formatting and trimming used
 * throughout the class library. Each exception keeps its UTF-16 message with a UTF-8 copy for
 * what(), and OS errors turn a code into an EOSError with the system's text. UTF-8 and ANSI
 * conversions measure the result with one Windows call and fill it with a second. Format rewrites
 * its format so plain %s and %c read wide arguments, then formats into a buffer that grows until
 * the result fits.
 */
#include "SysUtils.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

// The UTF-8 copy is rebuilt with every message change so what() always matches Message().
Exception::Exception(std::wstring message) : FMessage(std::move(message)) {
    FNarrow = WideToUtf8(FMessage);
}

void Exception::SetMessage(std::wstring message) {
    FMessage = std::move(message);
    FNarrow = WideToUtf8(FMessage);
}

EOSError::EOSError(DWORD code) : Exception(SysErrorMessage(code)), FErrorCode(code) {}

EOSError::EOSError(DWORD code, std::wstring message)
    : Exception(std::move(message)), FErrorCode(code) {}

void Abort() {
    throw EAbort();
}

void RaiseLastOSError() {
    RaiseOSError(GetLastError());
}

void RaiseOSError(DWORD code) {
    // Code 0 means no error was recorded, so a fixed text stands in for the system's message.
    if (code == 0) throw EOSError(0, L"A call to an OS function failed");
    throw EOSError(code);
}

std::wstring SysErrorMessage(DWORD code) {
    wchar_t *buf = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buf, hence the cast of &buf and the LocalFree below.
    DWORD len = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                               nullptr, code, 0, reinterpret_cast<wchar_t *>(&buf), 0, nullptr);
    std::wstring text;
    if (buf) {
        text.assign(buf, len);
        LocalFree(buf);
    }
    // System texts end in a line break and sometimes a space.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    // When the system has no text, code 1234 gives "System error 1234".
    if (text.empty()) text = Format(L"System error %lu", static_cast<unsigned long>(code));
    return text;
}

namespace {

std::wstring ToWide(UINT cp, const std::string &s) {
    // An empty input returns at once; otherwise the first call measures the result, the second
    // fills it, and a failed conversion yields an empty string.
    if (s.empty()) return {};
    int n = MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string ToBytes(UINT cp, const std::wstring &w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// The arguments of Format are wide, but MinGW's printf reads %s and %c of a wide format as
// narrow ones (C99), and a wide string then shows only its first character. A %s or %c
// without a size becomes %ls or %lc; %hs, %ls and every other conversion stay as written.
std::wstring WithWideTexts(const wchar_t *fmt) {
    std::wstring out;
    for (const wchar_t *p = fmt; *p;) {
        out += *p;
        if (*p++ != L'%') continue;
        // "%%" is copied whole so its second percent sign does not start a conversion.
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        while (*p && std::wcschr(L"-+ #0", *p))
            out += *p++;
        while (*p == L'*' || IsDigit(*p))
            out += *p++;
        if (*p == L'.') {
            out += *p++;
            while (*p == L'*' || IsDigit(*p))
                out += *p++;
        }
        bool sized = false;
        while (*p && std::wcschr(L"hlLjztqI", *p)) {
            sized = true;
            out += *p++;
            while (IsDigit(*p)) // I32, I64
                out += *p++;
        }
        // The 'l' goes in before the conversion letter, which the next pass copies: "%-10s"
        // becomes "%-10ls", while "%hs" and "%ls" stay as written.
        if (!sized && (*p == L's' || *p == L'c')) out += L'l';
    }
    return out;
}

} // namespace

std::wstring Utf8ToWide(const std::string &s) {
    return ToWide(CP_UTF8, s);
}
std::string WideToUtf8(const std::wstring &s) {
    return ToBytes(CP_UTF8, s);
}
std::wstring AnsiToWide(const std::string &s) {
    return ToWide(CP_ACP, s);
}
std::string WideToAnsi(const std::wstring &s) {
    return ToBytes(CP_ACP, s);
}

std::wstring Format(const wchar_t *fmt, ...) {
    const std::wstring format = WithWideTexts(fmt);
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list ap;
        // The arguments are restarted on each try because vswprintf consumes the va_list.
        va_start(ap, fmt);
        int n = vswprintf(buf.data(), buf.size(), format.c_str(), ap);
        va_end(ap);
        // vswprintf returns a negative value when the output does not fit, and n < size ensures
        // the terminator fits too.
        if (n >= 0 && static_cast<size_t>(n) < buf.size())
            return std::wstring(buf.data(), static_cast<size_t>(n));
        if (buf.size() > (1u << 24))
            return std::wstring(fmt); // a format that never fits is a programming error
        // Sizes go 256, 1024, 4096 and so on; after a try at 67108864 characters fails, the
        // unformatted fmt is returned.
        buf.resize(buf.size() * 4);
    }
}

std::wstring IntToStr(long long value) {
    return std::to_wstring(value);
}

std::wstring UpperCase(const std::wstring &s) {
    std::wstring r = s;
    for (auto &c : r)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    return r;
}

std::wstring LowerCase(const std::wstring &s) {
    std::wstring r = s;
    for (auto &c : r)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    return r;
}

bool SameText(const std::wstring &a, const std::wstring &b) {
    // CompareStringOrdinal with TRUE compares code points while ignoring case, with no locale
    // rules.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring TrimLeft(const std::wstring &s) {
    size_t i = 0;
    // Anything up to L' ' counts as blank: space, tab, CR, LF and the other control characters.
    while (i < s.size() && s[i] <= L' ')
        ++i;
    return s.substr(i);
}

std::wstring TrimRight(const std::wstring &s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] <= L' ')
        --n;
    return s.substr(0, n);
}

std::wstring Trim(const std::wstring &s) {
    return TrimLeft(TrimRight(s));
}
