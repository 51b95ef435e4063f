// A group box with an optional title colour, a way to hide it completely, and a transparent
// look on systems without visual styles.
#pragma once

#include "classlib/StdCtrls.h"

class TGroupBoxEx : public TGroupBox {
    DECLARE_CLASS_INFO
public:
    explicit TGroupBoxEx(TComponent *owner);
    TColor CustomTitleColor() const { return FCustomTitleColor; }
    void SetCustomTitleColor(TColor value);
    bool UseCustomTitleColor() const { return FUseCustomTitleColor; }
    void SetUseCustomTitleColor(bool value) { FUseCustomTitleColor = value; }
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool value);
    int FrameWidth() const override { return FShowBorder ? TGroupBox::FrameWidth() : 0; }
    bool ParentBackgroundNonXP() const { return FParentBackgroundNonXP; }
    void SetParentBackgroundNonXP(bool value);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc) override;

private:
    void PaintThemed(HDC dc);
    void PaintClassic(HDC dc);
    void Changed();
    TColor FCustomTitleColor = clWindowText;
    bool FUseCustomTitleColor = false;
    bool FShowBorder = true;
    bool FParentBackgroundNonXP = false;
};
