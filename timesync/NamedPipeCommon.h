// What both ends of the clock-setting pipe share: whole-message reads and writes under a
// time-out and an abort event, the fixed protocol values, and the security descriptor that
// protects the pipe.
#pragma once

#include <windows.h>

#include <string>

#include "classlib/SysUtils.h"

// The pipe of the time-setting service, without the server and "\pipe\" parts.
extern const wchar_t TarnovelPipeName[];
// Every request starts with this prefix (any case on the server).
extern const char SimpleMessagePrefix[];
// The only request body the service knows, followed by an 8-byte little-endian double.
extern const char AdjustInaccuracyKeyword[];
// Replies.
extern const char PipeReplyOk[];
extern const char PipeReplyErrorPrefix[];

// Size of each read, and of the pipe's buffers.
constexpr DWORD PipeBufferSize = 1024;
constexpr DWORD DefaultPipeTimeOut = 5000;

// A message longer than the reader allows; the rest of it was left unread.
class EPipeMessageTooLong : public Exception {
public:
    using Exception::Exception;
};

class TMyNamedPipeCommon {
public:
    virtual ~TMyNamedPipeCommon() = default;

    const std::wstring &PipeName() const { return FPipeName; }
    void SetPipeName(const std::wstring &name) { FPipeName = name; }
    // Milliseconds allowed for every single read and write.
    DWORD TimeOut() const { return FTimeOut; }
    void SetTimeOut(DWORD ms) { FTimeOut = ms; }

    virtual std::wstring GetFullPipeName() const = 0;

    // One whole message in pieces of PipeBufferSize bytes. AbortEvent may be
    // INVALID_HANDLE_VALUE. With MaxLength (0: no limit), a longer message raises
    // EPipeMessageTooLong after at most MaxLength bytes were read. Failures raise the system
    // error (time-out 1460, abort 995).
    std::string ReadMessage(HANDLE pipe, HANDLE abortEvent, size_t maxLength = 0) const;
    // One whole message in one write; failures raise the system error.
    void WriteMessage(HANDLE pipe, const std::string &message, HANDLE abortEvent) const;

protected:
    // Waits until IoEvent (the event of a pending read or write) or AbortEvent (may be none) is
    // signalled, or TimeOutMs pass; true when the exchange is to be abandoned (the abort
    // event). Blocks the thread: right for the service's threads, which have no windows.
    virtual bool WaitForIo(HANDLE ioEvent, HANDLE abortEvent, DWORD timeOutMs) const;

private:
    // Finishes a read or write started with Overlapped as OverlappedReadFile does, waiting
    // through WaitForIo.
    bool FinishIo(BOOL started, HANDLE pipe, OVERLAPPED &overlapped, HANDLE abortEvent,
                  DWORD &transferred) const;
    bool ReadPiece(HANDLE pipe, char *buffer, DWORD count, HANDLE abortEvent, DWORD &read) const;

    std::wstring FPipeName;
    DWORD FTimeOut = DefaultPipeTimeOut;
};

// Deletes Prefix from the front of Message when it is there in any ASCII letter case.
bool RemoveMessagePrefix(const char *prefix, std::string &message);

// Who may use the pipe: guests and anonymous logons are denied, authenticated users may read
// and write messages but not create instances of the pipe, administrators have full access.
extern const wchar_t PipeSecurityDescriptor[];

// ConvertStringSecurityDescriptorToSecurityDescriptorW, looked up at run time; FALSE when
// the system lacks it.
BOOL ConvertStringSecurityDescriptor(const wchar_t *text, DWORD revision,
                                     PSECURITY_DESCRIPTOR *descriptor, ULONG *size);
// Fills Attributes with a descriptor converted from the SDDL text (not inheritable); a
// failed conversion raises the system error. Free with FreeSecurityAttributes.
void StringToSecurityAttributes(SECURITY_ATTRIBUTES &attributes, const wchar_t *sddl);
void FreeSecurityAttributes(SECURITY_ATTRIBUTES &attributes);
