// The application object (message loop, hidden application window, main form, exception
// handler) and the screen object (forms, active form, cursor, monitors, pixels per inch).
#pragma once

#include "classlib/Forms.h"

#include <exception>
#include <functional>
#include <vector>

// The program itself: its message loop, hidden owner window, main form and error display.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // The hidden top-level window that owns the forms without another owner.
    HWND Handle();
    TCustomForm *MainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm *form) { FMainForm = form; }
    const std::wstring &Title() const { return FTitle; }
    void SetTitle(const std::wstring &value);
    const std::wstring &Hint() const { return FHint; }
    void SetHint(const std::wstring &value) { FHint = value; }

    // Creates a form of class T owned by the application; the first becomes the main form.
    template <class T> T *CreateForm() {
        T *form = new T(this);
        if (!FMainForm) FMainForm = form;
        form->FinishLoad();
        return form;
    }
    // Runs messages until Terminate (or the main form closes); idle work runs whenever the
    // queue is empty, then the thread blocks until the next message.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles one message, or runs idle work and waits when there is none.
    void HandleMessage();
    // Handles every waiting message and returns.
    void ProcessMessages();
    // Called from a catch block: hands the current exception to OnException, or shows it
    // (EAbort ends silently).
    void HandleException(TObject *sender) noexcept;
    void ShowException(const std::exception &e);

    std::function<void(TObject *sender, const std::exception &e)> OnException;
    std::function<void(TObject *sender, bool &done)> OnIdle;

private:
    bool ProcessMessage(MSG &msg);
    void Idle();
    HWND FHandle = nullptr;
    TCustomForm *FMainForm = nullptr;
    std::wstring FTitle;
    std::wstring FHint;
    bool FTerminated = false;
};

// One display monitor: its whole area and its work area.
struct TMonitor {
    HMONITOR Handle;
    RECT BoundsRect;
    RECT WorkareaRect;
    bool Primary;
};

// The desktop as the program sees it: open forms, active form, cursor, monitors.
class TScreen {
public:
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm *Forms(int index) const { return FForms[index]; }
    TCustomForm *ActiveForm() const { return FActiveForm; }
    void SetActiveForm(TCustomForm *form) { FActiveForm = form; }
    // The cursor shown over the forms: a system cursor id (IDC_ARROW is the default).
    LPCWSTR Cursor() const { return FCursor; }
    void SetCursor(LPCWSTR cursor);
    int PixelsPerInch();
    // The monitors as the system lists them now.
    std::vector<TMonitor> Monitors() const;
    RECT WorkAreaRect() const;
    RECT DesktopRect() const;

    void AddForm(TCustomForm *form) { FForms.push_back(form); }
    void RemoveForm(TCustomForm *form);

private:
    std::vector<TCustomForm *> FForms;
    TCustomForm *FActiveForm = nullptr;
    LPCWSTR FCursor = IDC_ARROW;
    int FPixelsPerInch = 0;
};

extern TApplication *const Application;
extern TScreen *const Screen;
