// The application object (the one message loop, its filters, idle handlers and wait, the
// hidden application window, main form, exception handler and help hook) and the screen object
// (forms, active form, cursors, monitors, pixels per inch).
#pragma once

#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/MessageWait.h"
#include "classlib/MethodList.h"

#include <exception>
#include <functional>
#include <map>
#include <span>
#include <vector>

// Where a pre-translate filter (TMessageFilter, Forms.h) sits in the loop's chain (see
// TApplication).
enum class TFilterStage {
    Message,  // first, for every message
    ShortCut, // key-downs that no menu of the control or its form took: application shortcuts
};

// An idle handler: runs when the queue is empty. Done starts true; a handler that has more to
// do sets it false, and the loop runs the idle handlers again before it sleeps.
using TIdleEvent = TMethod<void(TObject *Sender, bool &Done)>;

// The program itself: its message loop, hidden owner window, main form, errors and help.
//
// The message loop. Every message that Run, HandleMessage, ProcessMessages or Wait takes from
// the queue passes these steps, in this order, until one handles it:
//   1. the filters of TFilterStage::Message, in the order they were added;
//   2. tool tips: mouse messages are relayed to the windows of AddTooltipRelay (never handled);
//      a mouse move also sets the application's Hint;
//   3. shortcuts, for WM_KEYDOWN and WM_SYSKEYDOWN: the popup menus of the control the key is
//      for and of its parents (TMenuHooks::IsShortCut), then its form's IsShortCut (the form's
//      OnShortCut and shortcut handlers: main menu), then the filters of
//      TFilterStage::ShortCut (the action lists of the form among them, ActnList.h);
//   4. key preview: key messages of a control whose form has KeyPreview go to the form's key
//      events first (TCustomForm::PreviewKey); a key the form sets to 0 goes no further;
//   5. dialog keys: Tab, arrows, Enter, Esc and mnemonics of a form (IsDialogMessage, which
//      also dispatches the form's other messages itself);
//   6. TranslateMessage and DispatchMessage.
// A filter that throws counts as having handled the message; the exception goes to
// HandleException. Every step runs on the GUI thread.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // The hidden top-level window that owns the forms without another owner, made on first use;
    // EOSError when its window class or the window cannot be made.
    HWND Handle();
    TCustomForm *MainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm *form) { FMainForm = form; }
    const std::wstring &Title() const { return FTitle; }
    void SetTitle(const std::wstring &value);
    // The program's icon, which every form shows in its title bar: the executable's icon group
    // "MAINICON" at the system's large (ICON_BIG) or small (ICON_SMALL) icon size, loaded on
    // first use and kept until the application goes; null when the program carries none.
    HICON Icon(WPARAM size);
    // Gives Window the program's icon in both sizes (WM_SETICON).
    void ShowIconOn(HWND window);
    // The long hint of the control under the mouse: the loop takes it from every mouse move
    // (TWinControl::HintAt of the control the move is for, else the Hint of its nearest parent
    // that has one; the part after "|" when there is one), and an open menu from the item it
    // selects. A change is announced to the hint handlers.
    const std::wstring &Hint() const { return FHint; }
    void SetHint(const std::wstring &value);
    void AddHintHandler(const TNotifyEvent &handler);
    void RemoveHintHandler(const TNotifyEvent &handler) noexcept;

    // Creates a form of class T owned by the application; the first becomes the main form.
    template <class T> T *CreateForm() {
        T *form = new T(this);
        if (!FMainForm) FMainForm = form;
        form->FinishLoad();
        return form;
    }
    // Runs messages until Terminate (or the main form closes); idle work runs whenever the
    // queue is empty, then the thread blocks until the next message. The main form is shown
    // first unless ShowMainForm is off; without a main form there is nothing to run.
    void Run();
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool value) { FShowMainForm = value; }
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles one message, or runs idle work and waits when there is none. WM_QUIT ends the
    // application (Terminated).
    void HandleMessage();
    // Handles every waiting message and returns. WM_QUIT ends the application (Terminated).
    void ProcessMessages();
    // Handles every waiting message of Window and its children and returns; other messages
    // (WM_QUIT among them) stay in the queue.
    void ProcessMessages(HWND window);

    // The wait of MessageWait.h (WaitForMessages): every message it takes passes the steps
    // above, so Tab, Enter, Esc and shortcuts keep working while it waits; idle handlers do not
    // run.
    TWaitResult Wait(std::span<const HANDLE> handles, DWORD timeOutMs,
                     const std::function<bool()> &stop) {
        return WaitForMessages(handles, timeOutMs, stop);
    }
    // Wait without handles.
    TWaitResult WaitUntil(const std::function<bool()> &stop, DWORD timeOutMs = INFINITE) {
        return WaitForMessages({}, timeOutMs, stop);
    }

    // Filters join a stage of the chain; those of one stage run in the order they were added.
    // Removing is allowed while the chain runs; one removed then is not called any more.
    void AddMessageFilter(TFilterStage stage, const TMessageFilter &filter);
    void RemoveMessageFilter(TFilterStage stage, const TMessageFilter &filter) noexcept;
    // Tool-tip windows that get the mouse messages of the loop (TTM_RELAYEVENT).
    void AddTooltipRelay(HWND tooltip);
    void RemoveTooltipRelay(HWND tooltip) noexcept;
    // Idle handlers run after OnIdle, in the order they were added.
    void AddIdleHandler(const TIdleEvent &handler);
    void RemoveIdleHandler(const TIdleEvent &handler) noexcept;

    // Called from a catch block: hands the current exception to OnException, or shows it
    // (EAbort ends silently).
    void HandleException(TObject *sender) noexcept;
    void ShowException(const std::exception &e);

    // Shows the help topic of a context number (WM_HELP on a control with a HelpContext comes
    // here). The help code sets OnHelp; false when there is none, the context is 0 or the
    // handler did not show a topic.
    bool HelpContext(int context);

    std::function<void(TObject *sender, const std::exception &e)> OnException;
    std::function<void(TObject *sender, bool &done)> OnIdle;
    // Shows the topic of Context; true when it did.
    std::function<bool(TObject *sender, int context)> OnHelp;

private:
    // Steps 1-5 of the chain; true when one of them handled the message. Every message taken
    // from the queue passes them (SetPreTranslate, MessageWait.h).
    bool FilterMessage(MSG &msg) noexcept;
    bool IsShortCut(MSG &msg);
    void RelayToTooltips(MSG &msg) noexcept;
    void HintFromMouse(const MSG &msg);
    // Runs the idle handlers; true when all are done.
    bool Idle();
    TMethodListOf<void(TObject *, MSG &, bool &)> &Filters(TFilterStage stage);

    TIconHandle FIcon, FSmallIcon;
    bool FIconLoaded = false;
    HWND FHandle = nullptr;
    TCustomForm *FMainForm = nullptr;
    std::wstring FTitle;
    std::wstring FHint;
    TMethodList FHintHandlers;
    bool FTerminated = false;
    bool FShowMainForm = true;
    TMethodListOf<void(TObject *, MSG &, bool &)> FMessageFilters;
    TMethodListOf<void(TObject *, MSG &, bool &)> FShortCutFilters;
    std::vector<HWND> FTooltips;
    TMethodListOf<void(TObject *, bool &)> FIdleHandlers;
};

// One display monitor: its whole area and its work area.
struct TMonitor {
    HMONITOR Handle;
    RECT BoundsRect;
    RECT WorkareaRect;
    bool Primary;
};

// The desktop as the program sees it: open forms, active form, cursors, monitors.
class TScreen {
public:
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm *Forms(int index) const { return FForms[index]; }
    TCustomForm *ActiveForm() const { return FActiveForm; }
    void SetActiveForm(TCustomForm *form) { FActiveForm = form; }

    // The cursor shown over every window of the program, whatever the controls' own cursors
    // (crHourGlass while the program is busy); crDefault lets each control show its own.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    // The cursor table: the system cursors have the negative ids of Controls.h; the program
    // adds its own (registered by name at 256 and up). Unknown ids give the arrow, crNone no
    // cursor. The table does not free the handles: give it shared cursors (LoadCursor).
    HCURSOR Cursors(TCursor id) const;
    // Null removes the entry (a system id then shows its system cursor again).
    void SetCursors(TCursor id, HCURSOR cursor);

    // The resolution the program lays itself out at: the system's.
    int PixelsPerInch();
    // Pretends another resolution (0: the system's again). For tests only: nothing rescales
    // what was laid out already.
    void SetPixelsPerInch(int value) { FPixelsPerInch = value > 0 ? value : 0; }
    // The monitors as the system lists them now.
    std::vector<TMonitor> Monitors() const;
    // The primary monitor's work area, and a monitor's (the primary one's when Monitor is null
    // or gone): what windows sized to the screen fill and what layouts may grow into.
    RECT WorkAreaRect() const;
    RECT MonitorWorkArea(HMONITOR monitor) const;
    // Pretends that every monitor's work area is Area (an empty one: the system's again). For
    // tests only, as SetPixelsPerInch.
    void SetWorkAreaRect(const RECT &area) { FWorkArea = area; }
    RECT DesktopRect() const;

    void AddForm(TCustomForm *form) { FForms.push_back(form); }
    void RemoveForm(TCustomForm *form);

private:
    std::vector<TCustomForm *> FForms;
    TCustomForm *FActiveForm = nullptr;
    TCursor FCursor = crDefault;
    std::map<TCursor, HCURSOR> FCursors;
    int FPixelsPerInch = 0;
    RECT FWorkArea{};
};

extern TApplication *const Application;
extern TScreen *const Screen;

// The long part of a hint "short|long": what follows "|", or all of it.
std::wstring LongHintOf(const std::wstring &hint);
