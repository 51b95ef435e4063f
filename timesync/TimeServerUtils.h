// The DayTime server for the local network: answers allowed clients with one NIST line built
// from the local UTC clock, then closes. Clients are told apart by IPv4 address masks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/DateTime.h"
#include "classlib/ServerSocket.h"

namespace TimeServerUtils {

// One address pattern: a mask byte is 255 for an octet that must match and 0 for "*".
struct TIPMask {
    uint32_t Value = 0;
    uint32_t Mask = 0;
    bool Matches(uint32_t Address) const noexcept { return (Address & Mask) == Value; }
};
using TIPMaskList = std::vector<TIPMask>;

class TIPMasks {
public:
    using TErrorCallback = std::function<void(TIPMasks &Masks, const std::wstring &Text)>;

    // Entries cut at ",", trimmed, empty ones skipped; invalid ones go to OnError and are left
    // out.
    void SetText(const std::wstring &Text);
    std::wstring GetText() const;
    // True when any mask matches; an empty list allows nobody.
    bool IsAllowed(uint32_t Address) const noexcept;

    const TIPMaskList &Items() const noexcept { return FItems; }
    TErrorCallback OnError;

    // "a.b.c.d" where each part is "*" or 0..255.
    static bool TryParseMask(const std::wstring &Text, TIPMask &Mask);

private:
    TIPMaskList FItems;
};

// The last N digits of |Value|, zero-padded to N; empty when N <= 0.
std::wstring LastDigits(long long Value, int N);
// The NIST line for the moment UTC, announcing the next whole second with the milliseconds it
// was sent early; without the line breaks around it.
std::string FormatDayTimeLineAt(TDateTime UTC);

class TTimeServer {
public:
    using TConnectNotify =
        std::function<void(TTimeServer &Sender, const std::wstring &ClientIP, bool &DropClient)>;
    using TMaskErrorEvent = std::function<void(TTimeServer &Sender, const std::wstring &ErrorMask)>;
    using TSocketErrorEvent = std::function<void(TTimeServer &Sender, TServerClientSocket &Socket,
                                                 TErrorEvent ErrorEvent, int &ErrorCode)>;

    static constexpr const wchar_t *DefaultAllowedIPs = L"127.0.0.1, 10.*.*.*, 192.168.*.*";
    // How long the connection stays open after the answer.
    static constexpr UINT CloseDelayMs = 500;

    TTimeServer();
    virtual ~TTimeServer();
    TTimeServer(const TTimeServer &) = delete;
    TTimeServer &operator=(const TTimeServer &) = delete;

    int Port() const noexcept { return FSocket.Port; }
    void SetPort(int Value) { FSocket.Port = static_cast<uint16_t>(Value); }
    bool Active() const noexcept { return FSocket.Active(); }
    // Raises ESocketError when the port cannot be opened.
    void SetActive(bool Value) { FSocket.SetActive(Value); }
    std::wstring AllowedIPs() const { return FMasks.GetText(); }
    void SetAllowedIPs(const std::wstring &Value) { FMasks.SetText(Value); }
    // Whether AllowedIPs needs storing (it differs from the default).
    bool AllowedIPsStored() const { return AllowedIPs() != DefaultAllowedIPs; }

    TSocketErrorEvent OnError;
    TConnectNotify OnClientConnect;
    TMaskErrorEvent OnMaskError;

    // The current line (see FormatDayTimeLineAt).
    static std::string FormatDayTimeLine();
    // Connections open now (accepted and not yet closed).
    std::size_t ConnectionCount() const noexcept { return FSocket.ClientCount(); }

protected:
    virtual void DoMaskError(const std::wstring &ErrorMask);

private:
    void ClientConnect(TServerClientSocket &client);
    void ClientRead(TServerClientSocket &client);
    void ClientWrite(TServerClientSocket &client);
    void ClientError(TServerClientSocket &client, TErrorEvent event, int &code);
    void SendTime(TServerClientSocket &client);

    TIPMasks FMasks;
    TServerSocket FSocket;
};

} // namespace TimeServerUtils
