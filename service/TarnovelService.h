// The time-setting service: serves the pipe while it runs and sets the clock when asked.
#pragma once

#include "service/NamedPipeServer.h"
#include "service/ServiceModule.h"

extern const wchar_t TarnovelServiceDescription[];

class TTarnovelService : public TService {
public:
    TTarnovelService();

    // Public. Its event handlers are bound to this service in the constructor, and the service's
    // handlers open and close it.
    TMyNamedPipeServer MyNamedPipeServer1;

protected:
    void ServiceStart(bool &started) override;
    void ServiceStop(bool &stopped) override;
    void ServicePause(bool &paused) override;
    void ServiceContinue(bool &continued) override;
    void ServiceAfterInstall(SC_HANDLE service) override;
    void ServiceBeforeUninstall() override;

private:
    // Runs on the server's connection threads, possibly several at once.
    void MyNamedPipeServer1SimpleMessage(TMyNamedPipeServer &sender, const std::string &message);
    // Runs on the listener's own thread once the listener has ended.
    void MyNamedPipeServer1ListenerError(TMyNamedPipeServer &sender, DWORD code,
                                         const std::wstring &message);
};
