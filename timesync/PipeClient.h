// The client end of a message-mode named pipe: one request, one reply.
#pragma once

#include <functional>
#include <string>

#include "classlib/Handles.h"
#include "timesync/NamedPipeCommon.h"

// The server answered with an error; the message is its text.
class EPipeServerError : public Exception {
public:
    using Exception::Exception;
};

class TMyNamedPipeClient : public TMyNamedPipeCommon {
public:
    // "." is the local machine.
    const std::wstring &PipeServerName() const { return FPipeServerName; }
    void SetPipeServerName(const std::wstring &name) { FPipeServerName = name; }

    // "\\" + server + "\pipe\" + pipe name.
    std::wstring GetFullPipeName() const override;

    // Opens the pipe for overlapped reading and writing in message mode; the server may only
    // identify the caller, not act as the caller. Failures raise the system error.
    void Open();
    void Close() { FPipe.Reset(); }
    bool IsOpen() const { return FPipe.Valid(); }

    // Sends "SimpleMessage:" + Request and reads the reply. Anything but "OK" raises
    // EPipeServerError with the reply after a leading "ERROR:" (any case). Opens and closes
    // the pipe around the exchange unless it was open already.
    void SendSimpleMessage(const std::string &request);

    // Asked while a read or write waits; true abandons the exchange (ERROR_OPERATION_ABORTED),
    // as Stop or Esc end a run.
    std::function<bool()> Cancelled;

protected:
    // Waits through the message wait: the program's windows stay alive while the service
    // answers.
    bool WaitForIo(HANDLE ioEvent, HANDLE abortEvent, DWORD timeOutMs) const override;

private:
    std::wstring FPipeServerName = L".";
    TFileHandle FPipe;
};
