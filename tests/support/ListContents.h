// What a list holds, as plain strings that an assertion can compare and print.
#pragma once

#include <string>
#include <vector>

#include "classlib/StringList.h"
#include "timesync/TimeServers.h"

inline std::vector<std::wstring> HostsOf(const TTimeServers &list) {
    std::vector<std::wstring> hosts;
    for (int i = 0; i < list.Count(); ++i)
        hosts.push_back(list.GetItem(i)->Host());
    return hosts;
}

inline std::vector<std::wstring> LinesOf(const TStrings &list) {
    std::vector<std::wstring> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list.Get(i));
    return lines;
}
