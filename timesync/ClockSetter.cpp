/*
 * Sets the system clock from a correction in days. It first sets the clock directly under the
 * system-time privilege. When the system refuses this on Windows Vista or later, it sends the
 * correction over a named pipe to a time-setting service, but only after a check confirms the
 * service runs; SetTimeServiceCheck can replace that check. Failures on the service path arrive as
 * EAdjustSystemTimeByError and are turned back into a plain reason in errMsg.
 */
#include "ClockSetter.h"

#include <cstring>
#include <utility>

#include "foundation/SysInfo.h"
#include "foundation/WinUtils.h"
#include "timesync/PipeClient.h"
#include "timesync/ServiceStatus.h"
#include "timesync/SystemClock.h"

static_assert(sizeof(double) == 8, "the pipe carries 8-byte doubles");

namespace {

const wchar_t SServiceNotAvailable[] =
    L"Tarnovel service is not available. You may need to re-install the application.";

// Restores the privilege's previous state on every path.
class TPrivilegeScope {
public:
    explicit TPrivilegeScope(const wchar_t *name) { EnablePrivilege(name, FPrevious); }
    ~TPrivilegeScope() { RestorePrivilege(FPrevious); }
    TPrivilegeScope(const TPrivilegeScope &) = delete;
    TPrivilegeScope &operator=(const TPrivilegeScope &) = delete;

private:
    TPrivilegeRecord FPrevious;
};

TTimeServiceCheck TimeServiceCheck = IsTimeServiceRunning;

} // namespace

EAdjustSystemTimeByError::EAdjustSystemTimeByError(std::wstring reason)
    : Exception(L"Error adjusting system time: " + reason), FReason(std::move(reason)) {}

// Example: a clock 1 s ahead gives a correction of 1/86400 ≈ 1.157e-5 days, sent as the keyword
// followed by that value's eight bytes.
std::string BuildAdjustRequest(double correction) {
    // x86 and x64 store doubles least significant byte first, as the pipe wants them.
    char bytes[sizeof(double)];
    std::memcpy(bytes, &correction, sizeof bytes);
    return std::string(AdjustInaccuracyKeyword) + std::string(bytes, sizeof bytes);
}

TTimeServiceCheck SetTimeServiceCheck(TTimeServiceCheck check) {
    TTimeServiceCheck previous = TimeServiceCheck;
    TimeServiceCheck = check ? check : IsTimeServiceRunning;
    return previous;
}

// Any Exception from the pipe client is rewrapped, so callers see only EAdjustSystemTimeByError
// carrying both the prefixed message and the bare reason.
void AdjustSystemTimeByService(double correction, const std::function<bool()> &cancelled) {
    try {
        TMyNamedPipeClient client;
        client.SetPipeName(TarnovelPipeName);
        client.SetTimeOut(DefaultPipeTimeOut);
        client.Cancelled = cancelled;
        client.SendSimpleMessage(BuildAdjustRequest(correction));
    } catch (const Exception &e) {
        throw EAdjustSystemTimeByError(e.Message());
    }
}

bool AdjustSystemTimeBy(std::wstring &errMsg, double correction,
                        const std::function<bool()> &cancelled) {
    errMsg.clear();
    ISystemClock &clock = SystemClock();
    DWORD error;
    {
        TPrivilegeScope privilege(L"SeSystemtimePrivilege");
        SYSTEMTIME now, target;
        clock.GetUtc(now);
        // A correction that cannot be applied goes nowhere, not to the service either.
        if (!TryShiftSystemTime(now, correction, target, errMsg)) return false;
        if (clock.SetUtc(target)) {
            if (!IsWin2000OrLater()) SendNotifyMessageW(HWND_BROADCAST, WM_TIMECHANGE, 0, 0);
            return true;
        }
        // The error is read inside the scope, before the destructor's RestorePrivilege call can
        // change the last-error value.
        error = GetLastError();
    }
    if (!IsWinVistaOrLater()) {
        errMsg = SysErrorMessage(error);
        return false;
    }
    try {
        if (!TimeServiceCheck()) {
            errMsg = SServiceNotAvailable;
            return false;
        }
        AdjustSystemTimeByService(correction, cancelled);
        return true;
    } catch (const EAdjustSystemTimeByError &e) {
        errMsg = e.Reason();
        return false;
    } catch (const Exception &e) {
        errMsg = e.Message();
        return false;
    }
}
