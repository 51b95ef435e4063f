// Setting the system clock by a correction: directly with the system-time privilege, or,
// where that is refused on Windows Vista and later, through the time-setting service.
#pragma once

#include <functional>
#include <string>

#include "classlib/SysUtils.h"

// The service path failed. The message is "Error adjusting system time: " + the reason.
class EAdjustSystemTimeByError : public Exception {
public:
    explicit EAdjustSystemTimeByError(std::wstring reason);
    const std::wstring &Reason() const noexcept { return FReason; }

private:
    std::wstring FReason;
};

// Sets the UTC clock to now minus Correction (days). False with ErrMsg set to the reason on
// failure, without a prefix of its own: whoever shows it says what failed. Never raises for
// ordinary failures. The windows stay alive while the service answers; Cancelled (may be
// empty) saying true abandons the wait for its answer.
bool AdjustSystemTimeBy(std::wstring &errMsg, double correction,
                        const std::function<bool()> &cancelled = {});

// Sends the correction to the time-setting service over its pipe; raises
// EAdjustSystemTimeByError "Error adjusting system time: " + reason.
void AdjustSystemTimeByService(double correction, const std::function<bool()> &cancelled = {});

// Whether the time-setting service runs, as AdjustSystemTimeBy asks it: the service manager's
// answer unless another check is put in place (tests with a pipe server of their own; null puts
// the service manager back). Returns the check it replaced.
using TTimeServiceCheck = bool (*)();
TTimeServiceCheck SetTimeServiceCheck(TTimeServiceCheck check);

// "AdjustInaccuracyDT" + the correction as an 8-byte little-endian IEEE 754 double.
std::string BuildAdjustRequest(double correction);
