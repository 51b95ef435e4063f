// What the network clients report while they work, declared once for all of them.
#pragma once

#include <string>

#include "classlib/MethodList.h"

// The stages of one measurement, in this order; the DayTime client knows them as TNtpStage.
enum class TSntpStage { ssInit, ssGetHost, ssSend, ssReceive, ssFinish };
using TNtpStage = TSntpStage;

// Announced before a client's first network step: the peer it talks to first.
using TClientNotify =
    TMethod<void(TObject *Sender, const std::wstring &Host, int Port, bool ViaProxy)>;
