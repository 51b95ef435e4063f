/*
 * Builds the pipe path, opens the client end and runs one request-reply exchange over it. Waits
 * during overlapped reads and writes go through the message wait, so the program keeps handling
 * messages and the Cancelled callback or a quit can end them.
 */
#include "PipeClient.h"

#include "classlib/MessageWait.h"

std::wstring TMyNamedPipeClient::GetFullPipeName() const {
    return L"\\\\" + FPipeServerName + L"\\pipe\\" + PipeName();
}

void TMyNamedPipeClient::Open() {
    if (IsOpen()) return;
    // FPipe only takes the handle once the mode is set, so a failed SetNamedPipeHandleState leaves
    // the client closed.
    TFileHandle pipe(CreateFileW(
        GetFullPipeName().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!pipe) RaiseLastOSError();
    // In message read mode each ReadMessage returns one whole reply.
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!SetNamedPipeHandleState(pipe.Get(), &mode, nullptr, nullptr)) RaiseLastOSError();
    FPipe = std::move(pipe);
}

void TMyNamedPipeClient::SendSimpleMessage(const std::string &request) {
    // Only a pipe opened here is closed again, both after the reply and when the exchange raises;
    // a pipe the caller opened stays open.
    bool wasOpen = IsOpen();
    Open();
    std::string reply;
    try {
        WriteMessage(FPipe.Get(), SimpleMessagePrefix + request, INVALID_HANDLE_VALUE);
        reply = ReadMessage(FPipe.Get(), INVALID_HANDLE_VALUE);
    } catch (...) {
        if (!wasOpen) Close();
        throw;
    }
    if (!wasOpen) Close();
    if (reply == PipeReplyOk) return;
    RemoveMessagePrefix(PipeReplyErrorPrefix, reply);
    throw EPipeServerError(Utf8ToWide(reply));
}

bool TMyNamedPipeClient::WaitForIo(HANDLE ioEvent, HANDLE abortEvent, DWORD timeOutMs) const {
    const HANDLE handles[2] = {ioEvent, abortEvent};
    // A null handle and INVALID_HANDLE_VALUE both mean no abort event; then only the I/O event is
    // waited on and index 1 cannot come back.
    const bool hasAbort = abortEvent != nullptr && abortEvent != INVALID_HANDLE_VALUE;
    const TWaitResult result = WaitForMessages(std::span(handles, hasAbort ? 2 : 1), timeOutMs,
                                               [this] { return Cancelled && Cancelled(); });
    switch (result.Kind) {
    case TWaitResult::Signaled:
        // Index 0 is the I/O completing and gives false; index 1 is the abort event and gives
        // true.
        return result.Index == 1;
    case TWaitResult::Stopped:
    // Stopped follows the Cancelled callback answering true.
    case TWaitResult::Quit: // the program is ending
        return true;
    case TWaitResult::TimedOut:
        break;
    }
    return false;
}
