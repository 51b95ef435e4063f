// Dial-up (RAS) connections: rasapi32 is bound at run time so that the program also runs
// where it is missing; every routine then simply reports failure.
#pragma once

#include <windows.h>

#include <ras.h>
#include <raserror.h>

#include "classlib/Component.h"
#include "classlib/HiddenWindow.h"
#include "classlib/MethodList.h"
#include "classlib/StringList.h"

#include <memory>
#include <string>

// The RAS entry points the routines below use. The system binding loads rasapi32 once; tests
// put a fake in its place with SetRasApi.
class TRasApi {
public:
    virtual ~TRasApi() = default;
    // True when the entry points can be called (the library loaded and all were found).
    virtual bool Available() = 0;
    virtual DWORD EnumConnections(RASCONNA *conns, DWORD *size, DWORD *count) = 0;
    virtual DWORD GetConnectStatus(HRASCONN conn, RASCONNSTATUSA *status) = 0;
    // Entries of the default phone book.
    virtual DWORD EnumEntries(RASENTRYNAMEA *entries, DWORD *size, DWORD *count) = 0;
    virtual DWORD GetEntryDialParams(RASDIALPARAMSA *params, BOOL *hasPassword) = 0;
    virtual DWORD Dial(RASDIALPARAMSA *params, DWORD notifierType, void *notifier,
                       HRASCONN *conn) = 0;
    virtual DWORD HangUp(HRASCONN conn) = 0;
};

// Replaces the binding (nullptr: the system's again); returns the previous one.
TRasApi *SetRasApi(TRasApi *api);

// Loads and binds rasapi32 once; the outcome of the first attempt holds for the whole run.
bool LoadRasApi();
// True when the current binding can be called.
bool IsRasAvailable();

// The window message through which RAS reports dialling progress (state, error).
UINT RasDialEventMessage();

// The first connected connection of EntryName (any entry when empty).
bool FindActiveRasConnection(HRASCONN &handle, const std::wstring &entryName);
// The names of all phone-book entries, in the order RAS gives them; empty on failure.
void GetRasEntries(TStrings &list);
// Dials EntryName with its saved credentials. With an existing NotifyWindow the dial runs
// asynchronously and reports through RasDialEventMessage; otherwise RAS dials synchronously.
bool RasDialEntry(const std::wstring &entryName, HRASCONN &handle, HWND notifyWindow);

// Progress of a dial: the connection state and the RAS error code (0: none).
using TRASNotify = std::function<void(TObject *sender, DWORD rasConnState, DWORD error)>;

// Dials one phone-book entry and reports its progress on the GUI thread.
class TRasDialer : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TRasDialer(TComponent *owner);
    ~TRasDialer() override;

    bool Dial();
    bool HangUp();
    bool FindConnection();

    const std::wstring &EntryName() const { return FEntryName; }
    void SetEntryName(const std::wstring &name);
    HRASCONN Connection() const { return FConnection; }
    HWND Handle() const { return FWindow ? FWindow->Handle() : nullptr; }

    TRASNotify OnNotify;
    TNotifyHandler OnConnect;
    TNotifyHandler OnDisconnect;

private:
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    std::wstring FEntryName;
    HRASCONN FConnection = nullptr;
    HRASCONN FFailedConnection = nullptr;   // hung up once the error's events are handled
    std::unique_ptr<THiddenWindow> FWindow; // none when it could not be made
};
