// What the network clients report while they work, declared once for all of them.
#pragma once

#include <functional>
#include <string>

class TObject;

// The stages of one measurement, in this order; the DayTime client knows them as TNtpStage.
enum class TSntpStage { ssInit, ssGetHost, ssSend, ssReceive, ssFinish };
using TNtpStage = TSntpStage;

// Announced before a client's first network step: the peer it talks to first, and whether
// that is a proxy.
using TClientNotify =
    std::function<void(TObject *Sender, const std::wstring &Host, int Port, bool ViaProxy)>;
// Progress of a measurement; the handler clears Continue to cancel it.
using TSntpProgress = std::function<void(TObject *Sender, TSntpStage Stage, bool &Continue)>;
using TNtpProgress = TSntpProgress;
