// Work a form does once, when the program first has nothing else to do: at every start, or
// once per installation and again after each new build.
#pragma once

#include "classlib/Application.h"

// OnRunOnce fires at the first idle moment after the component is made (never while its form
// is being built), and never again in this run. With RunOncePerInstall it fires only when the
// settings store holds no build number under "RunOnce" / the owner's name, or, with
// ReRunOnBuildChange, one other than the running program's; it then writes that number. Forms
// of one name share the value. Raises EComponentError without an owner.
class TMyRunOnceWhenIdle : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TMyRunOnceWhenIdle(TComponent *owner);
    ~TMyRunOnceWhenIdle() override;

    bool RunOncePerInstall() const { return FRunOncePerInstall; }
    void SetRunOncePerInstall(bool value) { FRunOncePerInstall = value; }
    bool ReRunOnBuildChange() const { return FReRunOnBuildChange; }
    void SetReRunOnBuildChange(bool value) { FReRunOnBuildChange = value; }

    TNotifyHandler OnRunOnce;

protected:
    // Fires OnRunOnce.
    virtual void DoRunOnce();

private:
    void Idle(TObject *sender, bool &done);
    bool AlreadyRun();
    bool FRunOncePerInstall = false;
    bool FReRunOnBuildChange = false;
    bool FDone = false;
};
