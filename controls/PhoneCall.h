// Asks the system's telephony service to dial a number ("phone:" links).
#pragma once

#include <string>

// The texts handed to the telephony call request, in the system's ANSI code page. Each is cut
// to leave room for the terminating zero within the request's limits (80, 40, 40 and 80 bytes
// with the zero): at most 79, 39, 39 and 79 bytes, never in the middle of a character.
struct TPhoneCallTexts {
    std::string DestAddress;
    std::string AppName;
    std::string CalledParty;
    std::string Comment;
};
// An empty application name stands for the application's title.
TPhoneCallTexts MakePhoneCallTexts(const std::wstring &number, const std::wstring &calledParty,
                                   const std::wstring &comment, const std::wstring &appName);

// True when the call request was accepted. The telephony library is loaded on first use only and
// kept for the rest of the run; without it the answer is False.
bool MakePhoneCall(const std::wstring &number, const std::wstring &calledParty = L"",
                   const std::wstring &comment = L"", const std::wstring &appName = L"");
