/*
 * Hands a number to the system telephony service's call request. The library and its entry point
 * are looked up once, and each text is converted to the ANSI code page and cut to its byte limit.
 * A zero result counts as accepted.
 */
#include "PhoneCall.h"

#include "classlib/Application.h"
#include "classlib/SystemProc.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtilsEx.h"

#include <windows.h>

#include <algorithm>

namespace {

// The limits of the call request, terminating zero included.
constexpr size_t MaxDestAddress = 80;
constexpr size_t MaxAppName = 40;
constexpr size_t MaxCalledParty = 40;
constexpr size_t MaxComment = 80;

// Starts from at most limit-1 characters and drops one more until the bytes fit. With 80, a
// 100-character text of two-byte characters starts at 79 and ends at 39 characters, 78 bytes. An
// empty text returns at once.
std::string CutToLimit(const std::wstring &text, size_t limitWithZero) {
    size_t count = std::min(text.size(), limitWithZero - 1);
    for (;;) {
        // A character of a multi-byte code page or a surrogate pair is never split.
        if (count > 0 && IS_HIGH_SURROGATE(text[count - 1])) --count;
        std::string bytes = WideToAnsi(text.substr(0, count));
        // Strictly below the limit, so the terminating zero still fits.
        if (bytes.size() < limitWithZero) return bytes;
        --count;
    }
}

using TRequestMakeCall = LONG WINAPI(LPCSTR, LPCSTR, LPCSTR, LPCSTR);

// The telephony library, tried once per run and freed at the end of the run.
struct TTelephony {
    // Loaded by its full path in the system folder, not by bare name.
    TSystemLibrary Library =
        TSystemLibrary::Load(JoinPath(GetSystemFolder(), L"tapi32.dll").c_str());
    TSystemProc<TRequestMakeCall> RequestMakeCall{Library, "tapiRequestMakeCall"};
};

TTelephony &Telephony() {
    // A function-local static: the load is tried on the first call only, and its result, a failure
    // too, is kept.
    static TTelephony telephony;
    return telephony;
}

} // namespace

TPhoneCallTexts MakePhoneCallTexts(const std::wstring &number, const std::wstring &calledParty,
                                   const std::wstring &comment, const std::wstring &appName) {
    // Fields follow the struct's order, destination, application, called party, comment, which
    // differs from the parameters' order.
    return {CutToLimit(number, MaxDestAddress),
            CutToLimit(appName.empty() ? Application->Title() : appName, MaxAppName),
            CutToLimit(calledParty, MaxCalledParty), CutToLimit(comment, MaxComment)};
}

bool MakePhoneCall(const std::wstring &number, const std::wstring &calledParty,
                   const std::wstring &comment, const std::wstring &appName) {
    const TSystemProc<TRequestMakeCall> &request = Telephony().RequestMakeCall;
    if (!request) return false;
    TPhoneCallTexts texts = MakePhoneCallTexts(number, calledParty, comment, appName);
    // Only a zero return counts as accepted; any other code gives false.
    return request(texts.DestAddress.c_str(), texts.AppName.c_str(), texts.CalledParty.c_str(),
                   texts.Comment.c_str()) == 0;
}
