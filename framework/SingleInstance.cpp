/*
 * Keeps to one running copy of the program. CheckPreviousInstance stores the id and creates a
 * named mutex; a second copy that finds the mutex calls ActivatePreviousInstance, which finds the
 * window carrying the id's property and sends it the command line with WM_COPYDATA. In the running
 * copy, TMySingleInstance owns a hidden top-level window, marks it, and turns incoming data into
 * launch or custom-data events. All of this shares one function-local state: the id, the mutex,
 * the marked window and the name of the mark. The property name and the message both come from the
 * stored id, so CheckPreviousInstance has to store it before anything else uses it.
 */
#include "SingleInstance.h"

#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "controls/FormFunctions.h"
#include "foundation/WinUtils.h"
#include "framework/InstanceMessage.h"

#include <vector>

const wchar_t *const OrvixInstanceId = L"{9D436CA9-4AA6-4FC6-8BD8-91981E901F4F}";

namespace {

// The time limit for sending the command line to the running copy: 10 seconds.
constexpr UINT SendTimeOutMs = 10000;

struct TInstanceState {
    std::wstring Id;
    THandle Mutex;
    HWND MarkedWindow = nullptr;
    std::wstring MarkName; // the property the marked window carries
};

TInstanceState &State() {
    static TInstanceState state;
    return state;
}

// At most one window of the process carries the mark.
void MarkWindow(HWND window) {
    // Takes the property off the window marked before, rebuilds the name from the current id, and
    // sets the value to 1 so that GetPropW returns nonzero. A null window only removes the mark,
    // and MarkedWindow is set only if SetPropW succeeds.
    TInstanceState &s = State();
    if (s.MarkedWindow) RemovePropW(s.MarkedWindow, s.MarkName.c_str());
    s.MarkedWindow = nullptr;
    s.MarkName = InstanceWindowPropertyName(s.Id);
    if (window && SetPropW(window, s.MarkName.c_str(), reinterpret_cast<HANDLE>(1)))
        s.MarkedWindow = window;
}

void UnmarkWindow(HWND window) {
    // The mark is removed only from its own window, so destroying an older component leaves a
    // newer one's mark in place.
    if (window && window == State().MarkedWindow) MarkWindow(nullptr);
}

struct TFindMarked {
    std::wstring Name;
    HWND Found = nullptr;
};

BOOL CALLBACK FindMarkedWindow(HWND window, LPARAM param) {
    auto *find = reinterpret_cast<TFindMarked *>(param);
    // Returning FALSE stops EnumWindows at the first window that has the property.
    if (!GetPropW(window, find->Name.c_str())) return TRUE;
    find->Found = window;
    return FALSE;
}

} // namespace

std::wstring InstanceWindowPropertyName(const std::wstring &id) {
    return L"MyInstanceUtils.InstanceWindow.{945C5821-4FF3-4DB3-AADF-066FC0679D83}." + id;
}

HWND MarkedInstanceWindow() {
    return State().MarkedWindow;
}

bool CheckPreviousInstance(const std::wstring &id, bool local) {
    TInstanceState &s = State();
    s.Id = id;
    // Closes the process's own earlier handle first; otherwise a second call with the same name
    // would find that handle and report a previous instance.
    s.Mutex.Reset();
    std::wstring name = L"INSTMUTEX:" + id;
    if (!local) name = L"Global\\" + name;
    // Created without ownership: the mutex only has to exist, and it is never waited on.
    s.Mutex.Reset(CreateMutexW(nullptr, FALSE, name.c_str()));
    // GetLastError is read straight after CreateMutexW. ERROR_ALREADY_EXISTS comes with a valid
    // handle; ERROR_ACCESS_DENIED comes when the mutex exists but this process cannot open it.
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
}

bool CheckPreviousLocalInstance(const std::wstring &id) {
    return CheckPreviousInstance(id, true);
}

bool ActivatePreviousInstance() {
    TFindMarked find{InstanceWindowPropertyName(State().Id)};
    EnumWindows(FindMarkedWindow, reinterpret_cast<LPARAM>(&find));
    if (!find.Found) return false;
    DWORD processId = 0;
    GetWindowThreadProcessId(find.Found, &processId);
    AllowSetForeground(processId);
    std::vector<uint8_t> bytes = MakeCommandLineMessage(State().Id, GetCommandLineW());
    // The bytes stay alive for the whole call, because SendMessageTimeoutW does not return until
    // the receiver is done with the data or the time runs out.
    COPYDATASTRUCT data{};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.data();
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG returns at once if the target is hung. Only whether the message was
    // delivered is checked, not the receiver's result.
    return SendMessageTimeoutW(find.Found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, SendTimeOutMs, &result) != 0;
}

const TClassInfo &TMySingleInstance::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMySingleInstance>(L"TMySingleInstance", TComponent::StaticClassInfo())
            .Bool(L"AnimateAppRestore", &TMySingleInstance::AnimateAppRestore,
                  &TMySingleInstance::SetAnimateAppRestore, false)
            .Bool(L"NoAutoActivate", &TMySingleInstance::NoAutoActivate,
                  &TMySingleInstance::SetNoAutoActivate, false)
            .Build();
    return info;
}

TMySingleInstance::TMySingleInstance(TComponent *owner) : TComponent(owner) {
    // Top-level: EnumWindows, which a second copy searches with, skips message-only windows.
    FWindow = std::make_unique<THiddenWindow>(
        [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT &result) {
            return HandleMessage(msg, wp, lp, result);
        },
        THiddenWindowKind::TopLevel);
    // A component made later marks its own window, which moves the mark away from this one.
    MarkWindow(FWindow->Handle());
}

TMySingleInstance::~TMySingleInstance() {
    UnmarkWindow(FWindow->Handle());
}

// Every WM_COPYDATA counts as handled. The reply is 1 only for a message that parses as a command
// line or custom data, and 0 otherwise.
bool TMySingleInstance::HandleMessage(UINT msg, WPARAM, LPARAM lp, LRESULT &result) {
    if (msg != WM_COPYDATA) return false;
    result = 0;
    const TInstanceMessage message =
        ParseInstanceMessage(State().Id, reinterpret_cast<const COPYDATASTRUCT *>(lp));
    switch (message.Kind) {
    case TInstanceMessage::CommandLine:
        DoInstanceLaunch(message.Text);
        result = 1;
        break;
    case TInstanceMessage::CustomData:
        DoCustomDataReceived(message.Text, message.Data, message.Size);
        result = 1;
        break;
    case TInstanceMessage::None:
        break;
    }
    return true;
}

void TMySingleInstance::DoInstanceLaunch(const std::wstring &cmdLine) {
    // Brings the application back unless NoAutoActivate is set, and does so before the event runs.
    if (!FNoAutoActivate) RestoreApplication(FAnimateAppRestore, true);
    if (OnInstanceLaunch) OnInstanceLaunch(this, cmdLine);
}

void TMySingleInstance::DoCustomDataReceived(const std::wstring &dataId, const void *dataPtr,
                                             size_t dataSize) {
    if (OnCustomDataReceived) OnCustomDataReceived(this, dataId, dataPtr, dataSize);
}
