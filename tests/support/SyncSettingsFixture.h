// The program's store pointed at a key of this test process, and a master list that holds the
// built-in hosts with a few others.
#pragma once

#include "foundation/AppIni.h"
#include "support/ListContents.h"
#include "timesync/OrvCfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each test process gets its own key, HKEY_CURRENT_USER\Software\OrvixTests\SyncCfg plus its
// process id, and the key is deleted before and after each test. The master list holds exactly the
// seven hosts added in SetUp.
class SyncSettings : public testing::Test {
protected:
    void SetUp() override {
        FKey = L"\\OrvixTests\\SyncCfg" + IntToStr(GetCurrentProcessId());
        // This deletion clears whatever an earlier run with the same process id left under the
        // key.
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
        AppIni->SetAppKey(FKey);
        TTimeServers &master = MasterTimeServers();
        // The list is cleared before the hosts are added, so it never keeps hosts from an earlier
        // test.
        master.Clear();
        AddMaster(L"time.nist.gov", true, true);
        AddMaster(L"ptbtime1.ptb.de", true, false);
        AddMaster(L"ntp1.npl.co.uk", true, false);
        AddMaster(L"time-a-wwv.nist.gov", true, true);
        AddMaster(L"time-a-b.nist.gov", true, true);
        AddMaster(L"sntp.example", true, false);
        AddMaster(L"daytime.example", false, true);
    }
    void TearDown() override {
        MasterTimeServers().Clear();
        AppIni->Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
    }

    static void AddMaster(const std::wstring &host, bool sntp, bool dayTime) {
        TTimeServer *s = MasterTimeServers().Add();
        s->SetHost(host);
        s->SetSupportSNTP(sntp);
        s->SetSupportDayTime(dayTime);
    }
    // Replaces List's whole contents with Lines, in their order. An empty set of lines leaves the
    // list empty.
    static void SetLines(TStrings &list, std::initializer_list<const wchar_t *> lines) {
        list.Clear();
        for (const wchar_t *line : lines)
            list.Add(line);
    }

    std::wstring FKey;
};
