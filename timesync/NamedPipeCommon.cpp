/*
 * Moves whole messages over an overlapped pipe handle. Each read or write gets its own
 * manual-reset event and is started. FinishIo then either hands a call that already ended to
 * FinishOverlapped, or waits through the overridable WaitForIo on the event, the optional abort
 * event and FTimeOut. Errors travel as the thread's last error until ReadMessage or WriteMessage
 * raises them. The rest are protocol constants, a case-blind prefix test and SDDL-to-descriptor
 * helpers.
 */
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

// Only a to z change, so the prefix test ignores case just for ASCII letters and depends on no
// locale.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool TMyNamedPipeCommon::WaitForIo(HANDLE ioEvent, HANDLE abortEvent, DWORD timeOutMs) const {
    const HANDLE handles[2] = {ioEvent, abortEvent};
    const bool hasAbort = abortEvent != nullptr && abortEvent != INVALID_HANDLE_VALUE;
    // Only the abort event, at index 1, gives true. The I/O event, a time-out or a failed wait
    // give false. With no abort event the count of 1 means true never comes.
    return WaitForMultipleObjects(hasAbort ? 2 : 1, handles, FALSE, timeOutMs) == WAIT_OBJECT_0 + 1;
}

bool TMyNamedPipeCommon::FinishIo(BOOL started, HANDLE pipe, OVERLAPPED &overlapped,
                                  HANDLE abortEvent, DWORD &transferred) const {
    if (started || GetLastError() != ERROR_IO_PENDING)
        return FinishOverlapped(started, pipe, overlapped, abortEvent, 0, transferred);
    const bool aborted = WaitForIo(overlapped.hEvent, abortEvent, FTimeOut);
    // Collects the call that has finished, or cancels the one still running and waits for its
    // end, since the system owns the buffer and the record until then.
    if (WaitOverlapped(pipe, overlapped, transferred, INVALID_HANDLE_VALUE, 0)) return true;
    // A wait ended by the abort event is reported as ERROR_OPERATION_ABORTED instead of the
    // time-out code left by the collection step, so callers can tell the two apart.
    if (aborted && GetLastError() == ERROR_TIMEOUT) SetLastError(ERROR_OPERATION_ABORTED);
    return false;
}

// One read of up to Count bytes. A message that continues fails with ERROR_MORE_DATA; its
// byte count is then taken from the completed record, since ReadFile does not report it
// for overlapped handles.
bool TMyNamedPipeCommon::ReadPiece(HANDLE pipe, char *buffer, DWORD count, HANDLE abortEvent,
                                   DWORD &read) const {
    // The event is manual-reset and unsignalled, so it stays set once the read completes. It is
    // closed when the THandle goes.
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
    bool ok = FinishIo(result, pipe, overlapped, abortEvent, read);
    DWORD error = GetLastError();
    // Closing the event can overwrite the last error, so the read's error is saved first and put
    // back for ReadMessage.
    event.Reset();
    SetLastError(error);
    return ok;
}

std::string TMyNamedPipeCommon::ReadMessage(HANDLE pipe, HANDLE abortEvent,
                                            size_t maxLength) const {
    std::string message;
    char buffer[PipeBufferSize];
    for (;;) {
        DWORD read = 0;
        bool ok = ReadPiece(pipe, buffer, PipeBufferSize, abortEvent, read);
        // ERROR_MORE_DATA is the normal end of a piece that did not finish the message. Any other
        // failure raises, which keeps the time-out and abort codes.
        if (!ok && GetLastError() != ERROR_MORE_DATA) RaiseLastOSError();
        message.append(buffer, read);
        if (ok) return message;
        // The limit is checked only after a piece that left more data. A message of exactly
        // MaxLength bytes whose last piece completes is therefore still returned: with MaxLength
        // 1024, a 1024-byte message returns on the first piece.
        if (maxLength != 0 && message.size() >= maxLength)
            throw EPipeMessageTooLong(
                Format(L"The message is longer than %u bytes.", static_cast<unsigned>(maxLength)));
    }
}

void TMyNamedPipeCommon::WriteMessage(HANDLE pipe, const std::string &message,
                                      HANDLE abortEvent) const {
    THandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // Unlike ReadPiece, a failed event creation raises at once.
    if (!event) RaiseLastOSError();
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.Get();
    DWORD written = 0;
    const BOOL started =
        WriteFile(pipe, message.data(), static_cast<DWORD>(message.size()), &written, &overlapped);
    if (!FinishIo(started, pipe, overlapped, abortEvent, written)) RaiseLastOSError();
}

bool RemoveMessagePrefix(const char *prefix, std::string &message) {
    // Message is left as it was unless the whole prefix matches. For example, "simplemessage:x"
    // with SimpleMessagePrefix becomes "x".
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
    // The lookup runs once, on first call, through the initialisation of a function-local static.
    // A null result stays null for the whole run.
    static TConvert *convert = [] {
        TConvert *p = nullptr;
        GetModuleProc(L"advapi32.dll", "ConvertStringSecurityDescriptorToSecurityDescriptorW", p);
        return p;
    }();
    if (!convert) {
        // Sets a specific code so that the error StringToSecurityAttributes raises names the
        // missing call, not a stale value.
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    return convert(text, revision, descriptor, size);
}

void StringToSecurityAttributes(SECURITY_ATTRIBUTES &attributes, const wchar_t *sddl) {
    attributes = {};
    attributes.nLength = sizeof(attributes);
    attributes.bInheritHandle = FALSE;
    // The size output is not wanted. The descriptor is allocated by the system and stays in
    // lpSecurityDescriptor until FreeSecurityAttributes releases it.
    CheckApiResult(ConvertStringSecurityDescriptor(sddl, 1 /* SDDL revision */,
                                                   &attributes.lpSecurityDescriptor, nullptr));
}

void FreeSecurityAttributes(SECURITY_ATTRIBUTES &attributes) {
    if (attributes.lpSecurityDescriptor) LocalFree(attributes.lpSecurityDescriptor);
    // Nulling the pointer makes a second call, or a call on attributes never filled, do nothing.
    attributes.lpSecurityDescriptor = nullptr;
}
