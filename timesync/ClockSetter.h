// Setting the system clock by a correction: directly with the system-time privilege, or,
// where that is refused on Windows Vista and later, through the time-setting service.
#pragma once

#include <string>

#include "classlib/SysUtils.h"

// The service path failed.
class EAdjustSystemTimeByError : public Exception {
public:
    using Exception::Exception;
};

// Sets the UTC clock to now minus Correction (days). False with ErrMsg set on failure; never
// raises for ordinary failures.
bool AdjustSystemTimeBy(std::wstring &errMsg, double correction);

// Sends the correction to the time-setting service over its pipe; raises
// EAdjustSystemTimeByError "Error adjusting system time: " + reason.
void AdjustSystemTimeByService(double correction);

// "AdjustInaccuracyDT" + the correction as an 8-byte little-endian IEEE 754 double.
std::string BuildAdjustRequest(double correction);
