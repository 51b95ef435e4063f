#include "TimeServerUtils.h"

#include <cmath>

#include "DayTimeLine.h"
#include "foundation/DateUtilsEx.h"

namespace TimeServerUtils {

namespace {
// Kept per connection so that clients accepted together never share it.
struct TConnectionState {
    bool Answered = false;
};

TConnectionState &StateOf(TServerClientSocket &client) {
    if (!client.Data) client.Data = std::make_shared<TConnectionState>();
    return *static_cast<TConnectionState *>(client.Data.get());
}
} // namespace

bool TIPMasks::TryParseMask(const std::wstring &Text, TIPMask &Mask) {
    Mask = {};
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        size_t dot = Text.find(L'.', start);
        if ((part < 3) != (dot != std::wstring::npos))
            return false; // fewer than four parts, or text after the fourth
        std::wstring piece = Text.substr(start, part < 3 ? dot - start : std::wstring::npos);
        start = dot + 1;
        if (piece == L"*") continue;
        if (piece.empty() || piece.size() > 3) return false;
        unsigned value = 0;
        for (wchar_t c : piece) {
            if (c < L'0' || c > L'9') return false;
            value = value * 10 + static_cast<unsigned>(c - L'0');
        }
        if (value > 255) return false;
        Mask.Value |= static_cast<uint32_t>(value) << (8 * part);
        Mask.Mask |= 0xFFu << (8 * part);
    }
    return true;
}

void TIPMasks::SetText(const std::wstring &Text) {
    FItems.clear();
    size_t start = 0;
    while (start <= Text.size()) {
        size_t comma = Text.find(L',', start);
        std::wstring piece = Trim(
            Text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        start = comma == std::wstring::npos ? Text.size() + 1 : comma + 1;
        if (piece.empty()) continue;
        TIPMask mask;
        if (TryParseMask(piece, mask))
            FItems.push_back(mask);
        else if (OnError)
            OnError(*this, piece);
    }
}

std::wstring TIPMasks::GetText() const {
    std::wstring text;
    for (const TIPMask &mask : FItems) {
        if (!text.empty()) text += L", ";
        for (int part = 0; part < 4; ++part) {
            if (part > 0) text += L'.';
            if ((mask.Mask >> (8 * part)) & 0xFF)
                text += IntToStr((mask.Value >> (8 * part)) & 0xFF);
            else
                text += L'*';
        }
    }
    return text;
}

bool TIPMasks::IsAllowed(uint32_t Address) const noexcept {
    for (const TIPMask &mask : FItems)
        if (mask.Matches(Address)) return true;
    return false;
}

std::wstring LastDigits(long long Value, int N) {
    if (N <= 0) return L"";
    unsigned long long magnitude = Value < 0 ? 0ULL - static_cast<unsigned long long>(Value)
                                             : static_cast<unsigned long long>(Value);
    std::wstring digits(static_cast<size_t>(N), L'0');
    for (int i = N - 1; i >= 0 && magnitude > 0; --i, magnitude /= 10)
        digits[static_cast<size_t>(i)] = static_cast<wchar_t>(L'0' + magnitude % 10);
    return digits;
}

std::string FormatDayTimeLineAt(TDateTime UTC) {
    int year, month, day, hour, minute, second, ms;
    DecodeDate(UTC, year, month, day);
    DecodeTime(UTC, hour, minute, second, ms);
    TDateTime t = EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
    int msAdvance = 0;
    if (ms != 0) {
        msAdvance = 1000 - ms;
        t += 1.0 / 86400;
        // Decode the next second again so that 23:59:59.5 carries the next day.
        DecodeDate(t, year, month, day);
        DecodeTime(t, hour, minute, second, ms);
        t = EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
    }
    auto mjd = static_cast<long long>(std::floor(ToModifiedJulianDate(t)));
    std::wstring line = Format(
        L"%lld %ls-%ls-%ls %ls:%ls:%ls 50 0 0 %d.0 UTC(NIST) * ", mjd, LastDigits(year, 2).c_str(),
        LastDigits(month, 2).c_str(), LastDigits(day, 2).c_str(), LastDigits(hour, 2).c_str(),
        LastDigits(minute, 2).c_str(), LastDigits(second, 2).c_str(), msAdvance);
    return WideToAnsi(line);
}

TTimeServer::TTimeServer() {
    FMasks.OnError = [this](TIPMasks &, const std::wstring &text) { DoMaskError(text); };
    FMasks.SetText(DefaultAllowedIPs);
    FSocket.Port = 13;
    FSocket.OnClientConnect = [this](TServerSocket &, TServerClientSocket &c) { ClientConnect(c); };
    FSocket.OnClientRead = [this](TServerSocket &, TServerClientSocket &c) { ClientRead(c); };
    FSocket.OnClientWrite = [this](TServerSocket &, TServerClientSocket &c) { ClientWrite(c); };
    FSocket.OnClientError = [this](TServerSocket &, TServerClientSocket &c, TErrorEvent e,
                                   int &code) { ClientError(c, e, code); };
}

TTimeServer::~TTimeServer() {
    FSocket.SetActive(false);
}

void TTimeServer::DoMaskError(const std::wstring &ErrorMask) {
    if (OnMaskError) OnMaskError(*this, ErrorMask);
}

std::string TTimeServer::FormatDayTimeLine() {
    return FormatDayTimeLineAt(PreciseNowUTC());
}

void TTimeServer::ClientConnect(TServerClientSocket &client) {
    bool drop = !FMasks.IsAllowed(client.RemoteAddr());
    try {
        if (OnClientConnect) OnClientConnect(*this, client.RemoteAddress(), drop);
    } catch (...) {
        client.Close();
        throw;
    }
    // A refused client gets nothing at all: closed before any answer can be sent.
    if (drop) client.Close();
}

// The answer goes out as soon as the connection can send; whatever the client sends (a proxy's
// request, say) is read and dropped, and answered only if it came first. One bounded read per
// notification: a client that never stops sending holds neither memory nor the thread.
void TTimeServer::ClientRead(TServerClientSocket &client) {
    client.ReceiveText();
    if (client.Connected() && !StateOf(client).Answered) SendTime(client);
}

void TTimeServer::ClientWrite(TServerClientSocket &client) {
    if (!StateOf(client).Answered) SendTime(client);
}

void TTimeServer::ClientError(TServerClientSocket &client, TErrorEvent event, int &code) {
    if (OnError) OnError(*this, client, event, code);
    code = 0;
    client.Close();
}

void TTimeServer::SendTime(TServerClientSocket &client) {
    StateOf(client).Answered = true;
    client.SendText("\r\n" + FormatDayTimeLine() + "\n");
    // The close follows after a pause that lets the client read; the pause is a timer, so
    // other clients and the window go on meanwhile.
    client.StartTimer(CloseDelayMs, [&client] { client.Close(); });
}

} // namespace TimeServerUtils
