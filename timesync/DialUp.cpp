/*
 * Reaches the Windows dial-up functions through TRasApi: by default a TSystemRasApi that loads the
 * RAS library on first use, or another implementation installed with SetRasApi. Each call goes
 * through a wrapper that returns ERROR_NOT_SUPPORTED while RAS is unavailable, and
 * EnumerateRecords grows the record buffers RAS fills. These support the connection search, the
 * list of phonebook entries and RasDialEntry. TRasDialer dials an entry asynchronously, receives
 * RAS progress messages in a hidden message-only window and hangs up failed connections
 * afterwards.
 */
#include "timesync/DialUp.h"

#include "classlib/SysUtils.h"
#include "classlib/SystemProc.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

using TRasEnumConnectionsA = DWORD WINAPI(LPRASCONNA, LPDWORD, LPDWORD);
using TRasGetConnectStatusA = DWORD WINAPI(HRASCONN, LPRASCONNSTATUSA);
using TRasEnumEntriesA = DWORD WINAPI(LPCSTR, LPCSTR, LPRASENTRYNAMEA, LPDWORD, LPDWORD);
using TRasGetEntryDialParamsA = DWORD WINAPI(LPCSTR, LPRASDIALPARAMSA, LPBOOL);
using TRasDialA = DWORD WINAPI(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID,
                               LPHRASCONN);
using TRasHangUpA = DWORD WINAPI(HRASCONN);

class TSystemRasApi final : public TRasApi {
public:
    bool Available() override {
        // The library is loaded on the first call only; a failed load is never retried, and
        // FUsable stays false.
        if (!FTried) {
            FTried = true;
            FLibrary = TSystemLibrary::Load(L"RASAPI32.DLL");
            FEnumConnections = {FLibrary, "RasEnumConnectionsA"};
            FGetConnectStatus = {FLibrary, "RasGetConnectStatusA"};
            FEnumEntries = {FLibrary, "RasEnumEntriesA"};
            FGetEntryDialParams = {FLibrary, "RasGetEntryDialParamsA"};
            FDial = {FLibrary, "RasDialA"};
            FHangUp = {FLibrary, "RasHangUpA"};
            // RAS counts as usable only when all six functions were found.
            FUsable = FEnumConnections && FGetConnectStatus && FEnumEntries &&
                      FGetEntryDialParams && FDial && FHangUp;
        }
        return FUsable;
    }
    DWORD EnumConnections(RASCONNA *conns, DWORD *size, DWORD *count) override {
        return FEnumConnections(conns, size, count);
    }
    DWORD GetConnectStatus(HRASCONN conn, RASCONNSTATUSA *status) override {
        return FGetConnectStatus(conn, status);
    }
    DWORD EnumEntries(RASENTRYNAMEA *entries, DWORD *size, DWORD *count) override {
        return FEnumEntries(nullptr, nullptr, entries, size, count);
    }
    DWORD GetEntryDialParams(RASDIALPARAMSA *params, BOOL *hasPassword) override {
        return FGetEntryDialParams(nullptr, params, hasPassword);
    }
    DWORD Dial(RASDIALPARAMSA *params, DWORD notifierType, void *notifier,
               HRASCONN *conn) override {
        return FDial(nullptr, nullptr, params, notifierType, notifier, conn);
    }
    DWORD HangUp(HRASCONN conn) override { return FHangUp(conn); }

private:
    bool FTried = false;
    bool FUsable = false;
    TSystemLibrary FLibrary;
    TSystemProc<TRasEnumConnectionsA> FEnumConnections;
    TSystemProc<TRasGetConnectStatusA> FGetConnectStatus;
    TSystemProc<TRasEnumEntriesA> FEnumEntries;
    TSystemProc<TRasGetEntryDialParamsA> FGetEntryDialParams;
    TSystemProc<TRasDialA> FDial;
    TSystemProc<TRasHangUpA> FHangUp;
};

TSystemRasApi &SystemRasApi() {
    static TSystemRasApi api; // frees the library at program end
    return api;
}

// Null means the system API; SetRasApi changes it.
TRasApi *CurrentApi = nullptr;

TRasApi &Api() {
    return CurrentApi ? *CurrentApi : SystemRasApi();
}

// The wrappers give ERROR_NOT_SUPPORTED while RAS cannot be called.
DWORD CallEnumConnections(RASCONNA *conns, DWORD *size, DWORD *count) {
    return Api().Available() ? Api().EnumConnections(conns, size, count) : ERROR_NOT_SUPPORTED;
}
DWORD CallGetConnectStatus(HRASCONN conn, RASCONNSTATUSA *status) {
    return Api().Available() ? Api().GetConnectStatus(conn, status) : ERROR_NOT_SUPPORTED;
}
DWORD CallEnumEntries(RASENTRYNAMEA *entries, DWORD *size, DWORD *count) {
    return Api().Available() ? Api().EnumEntries(entries, size, count) : ERROR_NOT_SUPPORTED;
}
DWORD CallGetEntryDialParams(RASDIALPARAMSA *params, BOOL *hasPassword) {
    return Api().Available() ? Api().GetEntryDialParams(params, hasPassword) : ERROR_NOT_SUPPORTED;
}
DWORD CallDial(RASDIALPARAMSA *params, DWORD notifierType, void *notifier, HRASCONN *conn) {
    return Api().Available() ? Api().Dial(params, notifierType, notifier, conn)
                             : ERROR_NOT_SUPPORTED;
}
DWORD CallHangUp(HRASCONN conn) {
    return Api().Available() ? Api().HangUp(conn) : ERROR_NOT_SUPPORTED;
}

// RAS fills an array of records whose first size field tells it the record layout. The first
// call offers one record; when RAS asks for more, the buffer grows to what it asked for.
template <typename TRecord, typename TEnum>
bool EnumerateRecords(std::vector<TRecord> &records, DWORD &count, TEnum enumerate) {
    records.assign(1, TRecord{});
    records[0].dwSize = sizeof(TRecord);
    DWORD size = sizeof(TRecord);
    count = 0;
    DWORD result = enumerate(records.data(), &size, &count);
    if (result == ERROR_BUFFER_TOO_SMALL) {
        // Example: with 100-byte records and RAS asking for 350 bytes, the buffer grows to (350 +
        // 99) / 100 = 4 records, which is 400 bytes. Only one retry is made, and a second failure
        // returns false.
        records.assign((size + sizeof(TRecord) - 1) / sizeof(TRecord), TRecord{});
        records[0].dwSize = sizeof(TRecord);
        size = static_cast<DWORD>(records.size() * sizeof(TRecord));
        count = 0;
        result = enumerate(records.data(), &size, &count);
    }
    if (result != 0) return false;
    // count is clamped so callers never index past the buffer.
    if (count > records.size()) count = static_cast<DWORD>(records.size());
    return true;
}

template <size_t N> std::wstring AnsiField(const CHAR (&field)[N]) {
    // strnlen stops at the field's size, so a field without a terminating zero is still read only
    // within the array.
    return AnsiToWide(std::string(field, strnlen(field, N)));
}

} // namespace

TRasApi *SetRasApi(TRasApi *api) {
    // The returned previous API is never null, because the system API stands for an unset one.
    TRasApi *previous = CurrentApi ? CurrentApi : &SystemRasApi();
    // Passing null or the system API itself puts the system API back.
    CurrentApi = api == &SystemRasApi() ? nullptr : api;
    return previous;
}

bool LoadRasApi() {
    return SystemRasApi().Available();
}

bool IsRasAvailable() {
    return Api().Available();
}

UINT RasDialEventMessage() {
    // The message is registered once per process; if registration fails, a fixed number is used
    // instead, so the value is never 0.
    static const UINT message = [] {
        UINT m = RegisterWindowMessageW(L"RasDialEvent");
        return m ? m : 0xCCCDu;
    }();
    return message;
}

bool FindActiveRasConnection(HRASCONN &handle, const std::wstring &entryName) {
    handle = nullptr;
    std::vector<RASCONNA> conns;
    DWORD count = 0;
    if (!EnumerateRecords(conns, count, CallEnumConnections)) return false;
    for (DWORD i = 0; i < count; ++i) {
        // An empty entry name accepts a connection of any entry. The first connected one found
        // wins, and handle stays null when none is.
        if (!entryName.empty() && AnsiField(conns[i].szEntryName) != entryName) continue;
        RASCONNSTATUSA status{};
        status.dwSize = sizeof status;
        if (CallGetConnectStatus(conns[i].hrasconn, &status) == 0 &&
            status.rasconnstate == RASCS_Connected) {
            handle = conns[i].hrasconn;
            return true;
        }
    }
    return false;
}

void GetRasEntries(TStrings &list) {
    std::vector<RASENTRYNAMEA> entries;
    DWORD count = 0;
    // A failed enumeration still clears the list, leaving it empty.
    if (!EnumerateRecords(entries, count, CallEnumEntries)) count = 0;
    list.BeginUpdate();
    try {
        list.Clear();
        for (DWORD i = 0; i < count; ++i)
            list.Add(AnsiField(entries[i].szEntryName));
    } catch (...) {
        list.EndUpdate();
        throw;
    }
    list.EndUpdate();
}

bool RasDialEntry(const std::wstring &entryName, HRASCONN &handle, HWND notifyWindow) {
    handle = nullptr;
    RASDIALPARAMSA params{};
    params.dwSize = sizeof params;
    // The name is cut to RAS_MaxEntryName characters, and the zeroed params supply the terminating
    // zero.
    std::string name = WideToAnsi(entryName).substr(0, RAS_MaxEntryName);
    std::memcpy(params.szEntryName, name.data(), name.size());
    BOOL hasPassword = FALSE;
    bool ok = CallGetEntryDialParams(&params, &hasPassword) == 0;
    if (ok) {
        DWORD result;
        // With a live window, the dial reports its progress as messages to that window's handle;
        // otherwise it is made with no notifier.
        if (notifyWindow && IsWindow(notifyWindow))
            result = CallDial(&params, 0xFFFFFFFF, notifyWindow, &handle);
        else
            result = CallDial(&params, 0, nullptr, &handle);
        ok = result == 0;
        // A refused dial may still have given a handle; RAS frees it only on hang-up.
        if (!ok && handle) {
            CallHangUp(handle);
            handle = nullptr;
        }
    }
    SecureZeroMemory(&params, sizeof params); // the saved password
    return ok;
}

const TClassInfo &TRasDialer::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TRasDialer>(L"TRasDialer", TComponent::StaticClassInfo())
            .Event(L"OnNotify")
            .Event(L"OnConnect")
            .Event(L"OnDisconnect")
            .Build();
    return info;
}

TRasDialer::TRasDialer(TComponent *owner) : TComponent(owner) {
    try {
        // A message-only window receives the dial progress messages that RasDialEntry asks RAS to
        // send to its handle.
        FWindow = std::make_unique<THiddenWindow>(
            [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &) {
                return HandleMessage(msg, wParam, lParam);
            },
            THiddenWindowKind::MessageOnly, THandlerErrors::Swallow);
    } catch (const EOSError &) {
        // Without a window Dial reports failure.
    }
}

TRasDialer::~TRasDialer() {
    // A failed dial's handle still held at destruction is hung up so RAS can free it.
    if (FFailedConnection) CallHangUp(FFailedConnection);
    FWindow.reset();
}

bool TRasDialer::Dial() {
    if (!FWindow) return false;
    return RasDialEntry(FEntryName, FConnection, FWindow->Handle());
}

bool TRasDialer::HangUp() {
    // When no handle is held, the active connection of the entry is looked up, so a connection
    // made elsewhere can also be ended.
    if (!FConnection) FindConnection();
    if (!FConnection) return false;
    // On failure the handle is kept, so a later call can try again.
    if (CallHangUp(FConnection) != 0) return false;
    FConnection = nullptr;
    return true;
}

bool TRasDialer::FindConnection() {
    return FindActiveRasConnection(FConnection, FEntryName);
}

void TRasDialer::SetEntryName(const std::wstring &name) {
    if (name != FEntryName) FEntryName = name;
}

// The hidden window keeps exceptions from crossing its window procedure.
bool TRasDialer::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Returns true for the two messages handled here and false for any other.
    if (msg == RasDialEventMessage()) {
        // RAS passes the connection state in wParam and the error code in lParam.
        DWORD state = static_cast<DWORD>(wParam);
        DWORD error = static_cast<DWORD>(lParam);
        if (OnNotify) OnNotify(this, state, error);
        if (error != 0) {
            // RAS frees a failed dial's handle only on hang-up.
            FFailedConnection = FConnection;
            FConnection = nullptr;
            if (OnDisconnect) OnDisconnect(this);
            // Also hang up whatever connection of the entry is still there once the events
            // are handled.
            PostMessageW(FWindow->Handle(), WM_USER, 0, 0);
        } else if (state == RASCS_Connected) {
            if (OnConnect) OnConnect(this);
        }
        return true;
    }
    if (msg == WM_USER) {
        // std::exchange clears the member before the call, so a failed handle is hung up once.
        // HangUp then ends any connection of the entry that remains and returns false when there
        // is none.
        if (FFailedConnection) CallHangUp(std::exchange(FFailedConnection, nullptr));
        HangUp();
        return true;
    }
    return false;
}
