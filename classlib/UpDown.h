// The up-down control (spin buttons), with 32-bit positions, and its creation arguments (see
// ApplyControlArgs).
#pragma once

#include "classlib/Controls.h"

#include <functional>

struct TUpDownArgs;

enum TUDBtnType { btNext, btPrev };
enum TUDOrientation { udHorizontal, udVertical };
enum TUDAlignButton { udLeft, udRight };

// A step the user asks for (the arrows, or an arrow key): Position is the value before it and
// Delta the step. A handler that clears AllowChange keeps the position.
struct TUDChangingEventArgs {
    int Position{};
    int Delta{};
    bool AllowChange{};
};
using TUDChangingEvent = std::function<void(TObject *Sender, TUDChangingEventArgs &Args)>;
using TUDClickEvent = std::function<void(TObject *Sender, TUDBtnType Button)>;

// Spin buttons that step a position between Min and Max. With an Associate (an edit) the
// buttons sit at its side and the edit shows the position; what is typed there counts.
class TUpDown : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit TUpDown(TComponent *owner);
    TUpDown(TComponent *owner, const TUpDownArgs &args);
    ~TUpDown() override;

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    // Kept inside Min..Max; read from the associate's text while that holds a number.
    int Position();
    void SetPosition(int value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value);
    TWinControl *Associate() const { return FAssociate; }
    void SetAssociate(TWinControl *value);
    // Stepping past one end goes to the other.
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value);
    // The arrow keys step while the associate has the focus.
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool value);
    // The associate shows thousands separators.
    bool Thousands() const { return FThousands; }
    void SetThousands(bool value);
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation value);
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton value);

    // The width set here is the buttons' own: they keep it beside their associate.
    void SetBounds(int left, int top, int width, int height) override;

    TUDChangingEvent OnChanging;
    // After a step: btNext for up (or right), btPrev for down (or left).
    TUDClickEvent OnClick;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    void WindowDestroying() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Notification(TComponent *component, TOperation operation) override;
    void ChangeScale(int m, int d) override;
    virtual void Click(TUDBtnType button);

private:
    int Clamp(int value) const;
    // Makes Buddy the associate's window (none: no buddy), keeping the buttons' width.
    void AttachBuddy(HWND buddy);
    // Sees the associate's messages: a new window of it becomes the buddy.
    void AssociateHook(TObject *sender, TMessage &message, bool &handled);
    void SetStyle(bool &field, bool value);
    int FMin = 0, FMax = 100, FPosition = 0, FIncrement = 1;
    TWinControl *FAssociate = nullptr;
    bool FWrap = false, FArrowKeys = true, FThousands = true;
    TUDOrientation FOrientation = udVertical;
    TUDAlignButton FAlignButton = udRight;
    TUDBtnType FLastStep = btNext;
    int FOwnWidth = 0;
};

struct TUpDownArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{}; // with an associate, its width; its height and place come from it
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    TWinControl *Associate = nullptr;
    int Min = 0, Max = 100, Position = 0, Increment = 1;
    bool Wrap = false;
    bool Thousands = true;
    TUDOrientation Orientation = udVertical;
    TUDChangingEvent OnChanging{};
    TUDClickEvent OnClick{};
};
