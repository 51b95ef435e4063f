// The component a form places to run a long loop of the user interface: it shows the progress
// window for one operation, keeps the program responsive but disabled meanwhile, and tells the
// loop when the user cancels.
//
//     ProgressDialog1->BeginProgress();
//     try {
//         for (item : items) if (!ProgressDialog1->Step(item.Title)) break; else Work(item);
//     } catch (...) { ProgressDialog1->EndProgress(); throw; }
//     ProgressDialog1->EndProgress();
#pragma once

#include "classlib/Forms.h"

#include <cstdint>
#include <string>

class TGenericProgressForm;

class TProgressDialog : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TProgressDialog(TComponent *owner);
    ~TProgressDialog() override;

    // The line above the progress text (empty: the window's own).
    const std::wstring &Title() const { return FTitle; }
    void SetTitle(const std::wstring &value) { FTitle = value; }
    // The window's caption (empty: the window's own).
    const std::wstring &Caption() const { return FCaption; }
    void SetCaption(const std::wstring &value) { FCaption = value; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    // Step handles the program's waiting messages (so Cancel can be pressed), at most once per
    // ProcessMessagesDelay milliseconds (0: at every step).
    bool AutoProcessMessages() const { return FAutoProcessMessages; }
    void SetAutoProcessMessages(bool value) { FAutoProcessMessages = value; }
    unsigned ProcessMessagesDelay() const { return FProcessMessagesDelay; }
    void SetProcessMessagesDelay(unsigned value) { FProcessMessagesDelay = value; }
    // The window appears only when messages are first handled (a short loop shows nothing).
    bool ShowOnFirstProcessMessage() const { return FShowOnFirstProcessMessage; }
    void SetShowOnFirstProcessMessage(bool value) { FShowOnFirstProcessMessage = value; }

    // Begin and end pairs nest: only the outermost pair makes and frees the window, owned by the
    // form that owns this component. An exception while the window is set up frees it and
    // passes on (the pair then counts as not begun). An end without a begin does nothing.
    void BeginProgress();
    void EndProgress();
    // Shows Text as the item being worked on; false once the user asked to cancel.
    bool Step(const std::wstring &text);
    // The user asked to cancel (stays true after EndProgress, until the next BeginProgress).
    bool Cancelled();

    // The progress window while an operation runs (nullptr otherwise).
    TGenericProgressForm *Form() const { return FForm; }

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    TCustomForm *OwnerForm() const;
    std::wstring FTitle, FCaption;
    TPosition FPosition = poOwnerFormCenter;
    bool FAutoProcessMessages = true;
    unsigned FProcessMessagesDelay = 0;
    bool FShowOnFirstProcessMessage = false;
    TGenericProgressForm *FForm = nullptr;
    int FNesting = 0;
    bool FIsCancelled = false;
    uint32_t FLastProcessed = 0;
};
