/*
 * Runs the application's message loop one message at a time until a condition holds or the time
 * runs out. A hidden window's repeating timer keeps messages arriving, so the condition is checked
 * again even when nothing else comes. RunLoopUntilIdle registers an idle handler after the
 * existing ones and waits for it to run.
 */
#include "support/AppLoop.h"

#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"

namespace {

// An idle handler added after the others runs after them in the same round.
class TIdleMark : public TObject {
public:
    TIdleMark() { Application->AddIdleHandler(TIdleEvent(this, &TIdleMark::Idle)); }
    ~TIdleMark() override { Application->RemoveIdleHandler(TIdleEvent(this, &TIdleMark::Idle)); }
    TIdleMark(const TIdleMark &) = delete;
    TIdleMark &operator=(const TIdleMark &) = delete;
    bool Reached = false;

private:
    void Idle(TObject *, bool &) { Reached = true; }
};

} // namespace

bool RunLoopUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    THiddenWindow wake(nullptr);
    // Each 20 ms the timer's message makes HandleMessage return, so done() is looked at again.
    wake.StartRepeatingTimer(20, [] {});
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < timeoutMs)
        Application->HandleMessage();
    // done() is asked again so the result tells whether it held at the end, including after a
    // timeout.
    return done();
}

bool RunLoopUntilIdle(DWORD timeoutMs) {
    TIdleMark mark;
    return RunLoopUntil([&] { return mark.Reached; }, timeoutMs);
}
