// The progress bar control and its creation arguments (see ApplyControlArgs).
#pragma once

#include "classlib/Controls.h"

struct TProgressBarArgs;

// A bar that fills from Min to Max as Position grows; the values survive a new window.
class TProgressBar : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TProgressBar(TComponent *owner);
    TProgressBar(TComponent *owner, const TProgressBarArgs &args);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    // Max below Min is taken as Min.
    void SetRange(int min, int max);
    int Position() const { return FPosition; }
    // Kept inside Min..Max.
    void SetPosition(int value);

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;

private:
    int FMin = 0, FMax = 100, FPosition = 0;
};

struct TProgressBarArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    int Min = 0, Max = 100, Position = 0;
};
