#include "NamedPipeCommon.h"

#include "classlib/Handles.h"
#include "foundation/WinUtils.h"

const wchar_t TarnovelPipeName[] = L"Global\\{1271B019-AF6C-4314-9E56-8BAC87942054}:tarnovel";
const char SimpleMessagePrefix[] = "SimpleMessage:";
const char AdjustInaccuracyKeyword[] = "AdjustInaccuracyDT";
const char PipeReplyOk[] = "OK";
const char PipeReplyErrorPrefix[] = "ERROR:";

// 0x12019B is read and write without FILE_CREATE_PIPE_INSTANCE (0x4), which GW would grant.
const wchar_t PipeSecurityDescriptor[] =
    L"D:(D;;GA;;;BG)(D;;GA;;;AN)(A;;0x12019B;;;AU)(A;;GA;;;BA)";

namespace {

// One read of up to Count bytes. A message that continues fails with ERROR_MORE_DATA; its
// byte count is then taken from the completed record, since ReadFile does not report it
// for overlapped handles.
bool ReadPiece(HANDLE pipe, char *buffer, DWORD count, HANDLE abortEvent, DWORD timeOutMs,
               DWORD &read) {
    THandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.Get();
    read = 0;
    BOOL result = ReadFile(pipe, buffer, count, &read, &overlapped);
    if (!result && GetLastError() == ERROR_MORE_DATA) {
        GetOverlappedResult(pipe, &overlapped, &read, FALSE);
        SetLastError(ERROR_MORE_DATA);
        return false;
    }
    bool ok = FinishOverlapped(result, pipe, overlapped, abortEvent, timeOutMs, read);
    DWORD error = GetLastError();
    event.Reset();
    SetLastError(error);
    return ok;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string TMyNamedPipeCommon::ReadMessage(HANDLE pipe, HANDLE abortEvent,
                                            size_t maxLength) const {
    std::string message;
    char buffer[PipeBufferSize];
    for (;;) {
        DWORD read = 0;
        bool ok = ReadPiece(pipe, buffer, PipeBufferSize, abortEvent, FTimeOut, read);
        if (!ok && GetLastError() != ERROR_MORE_DATA) RaiseLastOSError();
        message.append(buffer, read);
        if (ok) return message;
        if (maxLength != 0 && message.size() >= maxLength)
            throw EPipeMessageTooLong(
                Format(L"The message is longer than %u bytes.", static_cast<unsigned>(maxLength)));
    }
}

void TMyNamedPipeCommon::WriteMessage(HANDLE pipe, const std::string &message,
                                      HANDLE abortEvent) const {
    DWORD written = 0;
    if (!OverlappedWriteFile(pipe, message.data(), static_cast<DWORD>(message.size()), abortEvent,
                             FTimeOut, written))
        RaiseLastOSError();
}

bool RemoveMessagePrefix(const char *prefix, std::string &message) {
    size_t n = std::char_traits<char>::length(prefix);
    if (message.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (AsciiUpper(message[i]) != AsciiUpper(prefix[i])) return false;
    message.erase(0, n);
    return true;
}

BOOL ConvertStringSecurityDescriptor(const wchar_t *text, DWORD revision,
                                     PSECURITY_DESCRIPTOR *descriptor, ULONG *size) {
    using TConvert = BOOL WINAPI(LPCWSTR, DWORD, PSECURITY_DESCRIPTOR *, PULONG);
    static TConvert *convert = [] {
        TConvert *p = nullptr;
        GetModuleProc(L"advapi32.dll", "ConvertStringSecurityDescriptorToSecurityDescriptorW", p);
        return p;
    }();
    if (!convert) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    return convert(text, revision, descriptor, size);
}

void StringToSecurityAttributes(SECURITY_ATTRIBUTES &attributes, const wchar_t *sddl) {
    attributes = {};
    attributes.nLength = sizeof(attributes);
    attributes.bInheritHandle = FALSE;
    CheckApiResult(ConvertStringSecurityDescriptor(sddl, 1 /* SDDL revision */,
                                                   &attributes.lpSecurityDescriptor, nullptr));
}

void FreeSecurityAttributes(SECURITY_ATTRIBUTES &attributes) {
    if (attributes.lpSecurityDescriptor) LocalFree(attributes.lpSecurityDescriptor);
    attributes.lpSecurityDescriptor = nullptr;
}
