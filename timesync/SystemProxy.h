// The proxy that the system's Internet settings name for a protocol; seeds the proxy
// settings so that a user behind a proxy starts with working values.
#pragma once

#include <windows.h>

#include <string>

enum TProxyProtocol { ppHttp = 0, ppHttps = 1, ppFtp = 2, ppGopher = 3, ppSocks = 4 };

// "host:port" (or what the settings hold in its place) for the protocol; empty when none.
std::wstring GetSystemProxy(TProxyProtocol protocol);
// The same, read below other roots than the current user's and the machine's keys.
std::wstring GetSystemProxy(TProxyProtocol protocol, HKEY currentUser, HKEY localMachine);

// The entry of a proxy list for the protocol: "name=value;..." lists give the value named
// after the protocol; a list without "=" serves every protocol but SOCKS.
std::wstring GetProxyFromList(const std::wstring &list, TProxyProtocol protocol);

// The proxy text of a connection's settings record; empty when the record is not one.
std::wstring ProxyFromConnectionSettings(const std::string &record);

// Splits "host:port" into host and port; without a port, or with one that is not a number,
// the port keeps its value. Nothing changes for an empty text.
void ApplyProxyAddress(const std::wstring &proxy, std::wstring &host, int &port);
