// The system hot-key box: the user presses a key combination and the box shows it. Its value
// (a virtual key with HOTKEYF_* modifier flags) is kept in memory, so it is there before the
// window exists and survives a new window.
#pragma once

#include "classlib/Controls.h"

struct THotKeyArgs;

class THotKey : public TWinControl {
    DECLARE_CLASS_INFO
public:
    explicit THotKey(TComponent *owner);
    THotKey(TComponent *owner, const THotKeyArgs &args);

    // The key in the low byte, HOTKEYF_SHIFT, HOTKEYF_CONTROL, HOTKEYF_ALT, HOTKEYF_EXT in the
    // high byte; 0 for none.
    WORD HotKey();
    void SetHotKey(WORD value);
    // The box's rules (HKM_SETRULES): the combinations it refuses (HKCOMB_*) and the modifiers
    // (HOTKEYF_*) it puts in their place.
    void SetRules(WORD invalidCombinations, WORD replacementModifiers);

    // The user changed the keys.
    TNotifyHandler OnChange;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    void WindowDestroying() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    WORD FHotKey = 0;
    WORD FInvalid = 0, FReplacement = 0;
};

struct THotKeyArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    WORD HotKey = 0;
    WORD InvalidCombinations = 0, ReplacementModifiers = 0;
    TNotifyHandler OnChange{};
};
