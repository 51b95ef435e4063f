#include "timesync/IPAddress.h"

#include <gtest/gtest.h>

TEST(StrToIPAddr, TableOfTexts) {
    struct Case {
        const wchar_t *text;
        bool ok;
        uint32_t address;
    } cases[] = {
        {L"127.0.0.1", true, 0x0100007F},   {L" 10.1.2.3 ", true, 0x0302010A},
        {L"1..2.3", true, 0x03020001},      {L"255.255.255.255", true, 0xFFFFFFFF},
        {L"256.1.1.1", false, 0},           {L"1.2.3", false, 0},
        {L"1.2.3.", false, 0},              {L"1.2.3.4.5", false, 0},
        {L"time.nist.gov", false, 0},       {L"1.2.3.4x", false, 0},
        {L"", false, 0},                    {L"-1.2.3.4", false, 0},
        {L"0001.2.3.4", false, 0},
    };
    for (const auto &c : cases) {
        uint32_t a = 0xDEADBEEF;
        EXPECT_EQ(StrToIPAddr(c.text, a), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(a, c.address) << c.text;
        }
    }
}
