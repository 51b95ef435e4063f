// The call request itself does nothing under Wine; the texts handed to it are what is checked.
#include "controls/PhoneCall.h"

#include "classlib/Application.h"

#include <gtest/gtest.h>

TEST(PhoneCall, TextsAreCutToLeaveRoomForTheTerminatingZero) {
    std::wstring digits(100, L'5');
    TPhoneCallTexts texts = MakePhoneCallTexts(digits, std::wstring(50, L'p'),
                                               std::wstring(100, L'c'), std::wstring(50, L'a'));
    EXPECT_EQ(texts.DestAddress, std::string(79, '5'));
    EXPECT_EQ(texts.CalledParty, std::string(39, 'p'));
    EXPECT_EQ(texts.Comment, std::string(79, 'c'));
    EXPECT_EQ(texts.AppName, std::string(39, 'a'));

    // Texts within the limits stay whole; a character pair is not split at the cut.
    EXPECT_EQ(MakePhoneCallTexts(std::wstring(79, L'5'), L"", L"", L"x").DestAddress,
              std::string(79, '5'));
    EXPECT_EQ(
        MakePhoneCallTexts(std::wstring(78, L'5') + L"\U0001F4DE", L"", L"", L"x").DestAddress,
        std::string(78, '5'));
}

TEST(PhoneCall, ApplicationNameDefaultsToTheApplicationTitle) {
    std::wstring saved = Application->Title();
    Application->SetTitle(L"Orvix Phone Test");
    EXPECT_EQ(MakePhoneCallTexts(L"123", L"", L"", L"").AppName, "Orvix Phone Test");
    EXPECT_EQ(MakePhoneCallTexts(L"123", L"", L"", L"Other").AppName, "Other");
    Application->SetTitle(saved);
}
