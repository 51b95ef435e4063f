/*
 * Turns the settings into query requests: the time-out in milliseconds, the hosts that support the
 * protocol in use, and the proxy of that protocol. Both request builders share QueryTimeOut, so
 * Internet and local queries wait equally long.
 */
#include "SyncSetup.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double MaxQueryTimeOut = 0xFFFFFFFE;
}

uint32_t QueryTimeOut(int count, TDuration unit) {
    // DurationToDateTime yields days, so multiplying by MSecsPerDay gives milliseconds: half a
    // minute, 1/2880 of a day, becomes 30000.
    double ms = std::round(DurationToDateTime(count, unit) * MSecsPerDay);
    // NaN, infinity and negative values take the fallback; the finite check has to come first,
    // since every comparison with NaN is false.
    if (!std::isfinite(ms) || ms < 0) return FallbackQueryTimeOut;
    return static_cast<uint32_t>(std::min(ms, MaxQueryTimeOut));
}

std::vector<std::wstring> CompatibleHosts(const TTimeServers &servers, bool useSntp) {
    std::vector<std::wstring> hosts;
    for (int i = 0; i < servers.Count(); ++i) {
        const TTimeServer *server = servers.GetItem(i);
        if (useSntp ? server->SupportSNTP() : server->SupportDayTime())
            hosts.push_back(server->Host());
    }
    return hosts;
}

TTimeQueryRequest InternetQueryRequest(const TSyncCfg &sync, const TAdvancedCfg &advanced,
                                       const std::wstring &host) {
    TTimeQueryRequest request;
    request.Host = host;
    request.TimeOut = QueryTimeOut(advanced.TimeOut, advanced.TimeOutDuration);
    // Without the proxy the request keeps its default proxy fields and the query goes direct.
    if (!sync.UseProxy) return request;
    if (sync.UseSntp) {
        request.Proxy.Host = sync.SocksHost;
        request.Proxy.Port = sync.SocksPort;
        request.Proxy.Authenticate = sync.SocksAuthentication;
        // User and password are only copied when authentication is on; otherwise they keep their
        // defaults.
        if (sync.SocksAuthentication) {
            request.Proxy.User = sync.SocksUser;
            request.Proxy.Password = sync.SocksPassword();
        }
    } else {
        request.Proxy.Host = sync.WebProxyHost;
        request.Proxy.Port = sync.WebProxyPort;
    }
    return request;
}

TTimeQueryRequest LocalServerQueryRequest(const TSyncCfg &sync, const TAdvancedCfg &advanced) {
    TTimeQueryRequest request;
    request.Host = sync.LocalServerHost();
    request.Port = sync.LocalServerPort;
    request.TimeOut = QueryTimeOut(advanced.TimeOut, advanced.TimeOutDuration);
    return request;
}
