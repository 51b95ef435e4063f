// The splitter with a context menu of fixed ratios (20/80 to 80/20) between the control it
// resizes and its neighbour. The split keeps its ratio when the form is resized; OnMoved fires
// after the split changed (dragged, or a ratio chosen).
#pragma once

#include "classlib/Splitter.h"
#include "controls/MenusEx.h"

struct TSplitterPopupArgs;

class TSplitterPopup : public TSplitter {
public:
    explicit TSplitterPopup(TComponent *owner);
    TSplitterPopup(TComponent *owner, const TSplitterPopupArgs &args);
    ~TSplitterPopup() override;

    // The control whose width (or height) a ratio sets, and the one on the other side.
    TWinControl *ResizeControl() const { return FResizeControl; }
    void SetResizeControl(TWinControl *value);
    TWinControl *NeighborControl() const { return FNeighborControl; }
    void SetNeighborControl(TWinControl *value);
    // On: a ratio a/b gives ResizeControl a percent; off: b percent.
    bool InvertMind() const { return FInvertMind; }
    void SetInvertMind(bool value) { FInvertMind = value; }
    // The help topic reference of the menu, given to it each time it opens.
    const std::wstring &PopupMenuHelpContext() const { return FPopupMenuHelpContext; }
    void SetPopupMenuHelpContext(const std::wstring &value) { FPopupMenuHelpContext = value; }
    TMyPopupMenu *Menu() const { return FMenu; }
    // Gives ResizeControl Percent percent of the space of both controls (the splitter not
    // counted, the control's size constraints applied), as the ratio items do; nothing unless
    // both controls are set.
    void ApplyRatio(int percent);

    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl *parent) override;

protected:
    void Moved() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    void MenuPopup(TObject *sender);
    void ParentMessage(TObject *sender, TMessage &message, bool &handled);
    int Size(TWinControl *control) const;
    int NeighborSpace() const;
    void KeepRatio();
    TWinControl *FResizeControl = nullptr;
    TWinControl *FNeighborControl = nullptr;
    bool FInvertMind = false;
    std::wstring FPopupMenuHelpContext;
    TMyPopupMenu *FMenu;
    TMenuItem *FOrientationLine;
    TMenuItem *FOrientationItem;
    TWinControl *FHookedParent = nullptr;
    // The share of ResizeControl in both sizes, once a split was made (-1 before).
    double FRatio = -1;
    bool FKeeping = false;
};

// The creation arguments of the splitter with the ratio menu (see ApplyControlArgs).
struct TSplitterPopupArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    int MinSize = 30;
    TWinControl *ResizeControl = nullptr, *NeighborControl = nullptr;
    bool InvertMind = false;
    std::wstring PopupMenuHelpContext{};
    TNotifyHandler OnMoved{};
};
