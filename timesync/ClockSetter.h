// Setting the system clock by a correction: directly with the system-time privilege, or,
// where that is refused on Windows Vista and later, through the time-setting service.
#pragma once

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
// ordinary failures.
bool AdjustSystemTimeBy(std::wstring &errMsg, double correction);

// Sends the correction to the time-setting service over its pipe; raises
// EAdjustSystemTimeByError "Error adjusting system time: " + reason.
void AdjustSystemTimeByService(double correction);

// "AdjustInaccuracyDT" + the correction as an 8-byte little-endian IEEE 754 double.
std::string BuildAdjustRequest(double correction);
