// The base of the windows that show a long loop of the user interface at work: a Cancel button
// and, while the window is shown, every other window of the program disabled, so that the user
// can only cancel.
#pragma once

#include "classlib/Forms.h"

#include <string>
#include <vector>

class TAppIniFormFont;
class TButton;

class TGenericProgressForm : public TForm {
public:
    explicit TGenericProgressForm(TComponent *owner);
    ~TGenericProgressForm() override;

    // Cancel was pressed, or the window was closed, while the loop ran.
    bool CancelRequested() const { return FCancelRequested; }
    void SetCancelRequested(bool value) { FCancelRequested = value; }
    // The loop is over: closing the window frees it instead of counting as a cancel.
    bool Finishing() const { return FFinishing; }
    void SetFinishing(bool value) { FFinishing = value; }

    // The item being worked on, and the line above it.
    virtual void SetProgressText(const std::wstring &) {}
    virtual void SetTitle(const std::wstring &) {}

    void SetVisible(bool value) override;

    TButton *Button1;
    TAppIniFormFont *AppIniFormFont1;

protected:
    void DoShow() override;

private:
    void DisableOtherWindows();
    void EnableOtherWindows() noexcept;
    std::vector<HWND> FDisabled;
    bool FCancelRequested = false;
    bool FFinishing = false;
};
