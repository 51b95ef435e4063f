// Ports and host names typed into the options: what is taken, what the settings get while the
// user types, and the messages of a refused text.
#include "app/ConnectionInput.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConnectionInput, PortsLieBetweenOneAnd65535) {
    const std::wstring bad = L"The port must be a whole number from 1 to 65535.";
    struct {
        const wchar_t *Text;
        int Port; // 0: none
        std::wstring Error;
    } cases[] = {
        {L"1", 1, L""},
        {L"13", 13, L""},
        {L" 1080 ", 1080, L""},
        {L"65535", 65535, L""},
        {L"00080", 80, L""},
        {L"", 0, L""},   // blank: the setting's default stands
        {L"  ", 0, L""}, //
        {L"0", 0, bad},
        {L"65536", 0, bad},
        {L"70000", 0, bad},
        {L"4294967297", 0, bad}, // would wrap to 1 in 32 bits
        {L"-1", 0, bad},
        {L"+80", 0, bad},
        {L"8o", 0, bad},
        {L"1e3", 0, bad},
        {L"\u0661\u0663", 0, bad}, // Arabic-Indic digits
    };
    for (const auto &c : cases) {
        const std::optional<int> port = ParsePort(c.Text);
        EXPECT_EQ(port.value_or(0), c.Port) << c.Text;
        EXPECT_EQ(PortOrDefault(c.Text, 13), c.Port ? c.Port : 13) << c.Text;
        EXPECT_EQ(PortInputError(c.Text), c.Error) << c.Text;
    }
}

TEST(ConnectionInput, HostNamesHaveAtMost253Characters) {
    EXPECT_EQ(HostInputError(L""), L"");
    EXPECT_EQ(HostInputError(std::wstring(253, L'a')), L"");
    EXPECT_EQ(HostInputError(std::wstring(254, L'a')),
              L"A host name may have at most 253 characters.");
    EXPECT_EQ(HostInputError(std::wstring(100000, L'a')),
              L"A host name may have at most 253 characters.");
}
