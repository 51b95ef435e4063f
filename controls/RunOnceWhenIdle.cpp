/*
 * Fires OnRunOnce once per run at the first idle moment after loading, and optionally only once
 * per installation or build. It does this by keeping the build number in the settings store under
 * the owner's name. The constructor registers Idle with the application; Idle unregisters itself
 * on its first useful call, and the destructor unregisters it as well.
 */
#include "RunOnceWhenIdle.h"

#include "foundation/AppIni.h"
#include "foundation/VerInfo.h"

namespace {
const wchar_t RunOnceSection[] = L"RunOnce";
}

const TClassInfo &TMyRunOnceWhenIdle::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMyRunOnceWhenIdle>(L"TMyRunOnceWhenIdle", TComponent::StaticClassInfo())
            .Bool(L"RunOncePerInstall", &TMyRunOnceWhenIdle::RunOncePerInstall,
                  &TMyRunOnceWhenIdle::SetRunOncePerInstall, false)
            .Bool(L"ReRunOnBuildChange", &TMyRunOnceWhenIdle::ReRunOnBuildChange,
                  &TMyRunOnceWhenIdle::SetReRunOnBuildChange, false)
            .Event(L"OnRunOnce")
            .Build();
    return info;
}

TMyRunOnceWhenIdle::TMyRunOnceWhenIdle(TComponent *owner) : TComponent(owner) {
    // The stored value is named after the owner.
    if (!owner) throw EComponentError(L"TMyRunOnceWhenIdle needs an owner");
    Application->AddIdleHandler(TIdleEvent(this, &TMyRunOnceWhenIdle::Idle));
}

TMyRunOnceWhenIdle::~TMyRunOnceWhenIdle() {
    Application->RemoveIdleHandler(TIdleEvent(this, &TMyRunOnceWhenIdle::Idle));
}

void TMyRunOnceWhenIdle::DoRunOnce() {
    if (OnRunOnce) OnRunOnce(this);
}

bool TMyRunOnceWhenIdle::AlreadyRun() {
    std::wstring stored = AppIni->ReadString(RunOnceSection, Owner()->Name(), L"");
    // No stored value means the work has never run; with ReRunOnBuildChange, a value from another
    // build also counts as not run.
    return !stored.empty() && (!FReRunOnBuildChange || stored == GetAppBuildNumber());
}

void TMyRunOnceWhenIdle::Idle(TObject *, bool &) {
    // Idle calls while the component is still loading just wait; FDone stops any call that arrives
    // after the first.
    if (FDone || IsLoading(this)) return;
    FDone = true;
    Application->RemoveIdleHandler(TIdleEvent(this, &TMyRunOnceWhenIdle::Idle));
    if (!FRunOncePerInstall) return DoRunOnce();
    if (AlreadyRun()) return;
    DoRunOnce();
    // The build is recorded only after the handler returns, so a handler that throws runs again at
    // the next start.
    AppIni->WriteString(RunOnceSection, Owner()->Name(), GetAppBuildNumber());
}
