// What each query of a synchronization or a test asks, taken from the settings at the moment of
// use: the servers of the protocol in use, the time-out and the proxy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "timesync/OrvCfg.h"
#include "timesync/TimeQuery.h"

// Used when the configured time-out cannot be converted.
constexpr uint32_t FallbackQueryTimeOut = 10000;

// The time-out of each query in ms, rounded; FallbackQueryTimeOut for a negative or unusable
// value, and at most 0xFFFFFFFE (the clients cannot wait longer).
uint32_t QueryTimeOut(int count, TDuration unit);

// The hosts of Servers that support the protocol in use, in list order. Rows and runs key by
// host, so a list freed meanwhile is never touched.
std::vector<std::wstring> CompatibleHosts(const TTimeServers &servers, bool useSntp);

// A query of a server of the Internet lists: SNTP through the SOCKS5 proxy, DayTime through the
// HTTP proxy, when the proxy is on.
TTimeQueryRequest InternetQueryRequest(const TSyncCfg &sync, const TAdvancedCfg &advanced,
                                       const std::wstring &host);
// The query of the server in the local network: always direct.
TTimeQueryRequest LocalServerQueryRequest(const TSyncCfg &sync, const TAdvancedCfg &advanced);
