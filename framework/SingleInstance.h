// One running copy of the program per user: the check at start-up, the hand-over of a second
// copy's command line to the running one, and the component that receives it there.
#pragma once

#include "classlib/Component.h"
#include "classlib/HiddenWindow.h"

#include <functional>
#include <memory>
#include <string>

// The instance id of orvix.
extern const wchar_t *const OrvixInstanceId;

// Remembers id and creates the instance mutex ("INSTMUTEX:" + id, in the global namespace
// unless local). True when another copy holds it (also one of another user or integrity level
// that this one may not open). The mutex is kept until the program ends.
bool CheckPreviousInstance(const std::wstring &id, bool local);
bool CheckPreviousLocalInstance(const std::wstring &id);
// Sends this program's command line to the window that a running copy marked (see
// TMySingleInstance) and lets that copy come to the foreground; false when there is no such
// window or it did not take the message within 10 seconds. The id must have been set.
bool ActivatePreviousInstance();
// The window property that marks the receiving window of the instance id.
std::wstring InstanceWindowPropertyName(const std::wstring &id);
// The window of this process that carries the mark now (none when none).
HWND MarkedInstanceWindow();

using TInstanceLaunchEvent = std::function<void(TObject *Sender, const std::wstring &CmdLine)>;
using TCustomDataEvent = std::function<void(TObject *Sender, const std::wstring &DataId,
                                            const void *DataPtr, size_t DataSize)>;

// Receives what later copies send. Its hidden top-level window carries the mark (the last made
// component's window does). Published: AnimateAppRestore, NoAutoActivate.
class TMySingleInstance : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TMySingleInstance(TComponent *owner);
    ~TMySingleInstance() override;

    HWND Handle() const { return FWindow->Handle(); }
    // The main form comes back from the notification area with the caption animation.
    bool AnimateAppRestore() const { return FAnimateAppRestore; }
    void SetAnimateAppRestore(bool value) { FAnimateAppRestore = value; }
    // A second start does not bring the program up by itself (OnInstanceLaunch does).
    bool NoAutoActivate() const { return FNoAutoActivate; }
    void SetNoAutoActivate(bool value) { FNoAutoActivate = value; }

    TInstanceLaunchEvent OnInstanceLaunch;
    // DataPtr is valid only during the call.
    TCustomDataEvent OnCustomDataReceived;

protected:
    virtual void DoInstanceLaunch(const std::wstring &cmdLine);
    virtual void DoCustomDataReceived(const std::wstring &dataId, const void *dataPtr,
                                      size_t dataSize);

private:
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT &result);

    std::unique_ptr<THiddenWindow> FWindow;
    bool FAnimateAppRestore = false;
    bool FNoAutoActivate = false;
};
