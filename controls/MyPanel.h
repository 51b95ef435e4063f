// A panel that can show its parent's background also without visual styles.
#pragma once

#include "classlib/ExtCtrls.h"

class TMyPanel : public TPanel {
    DECLARE_CLASS_INFO
public:
    explicit TMyPanel(TComponent *owner);
    bool ParentBackgroundNonXP() const { return FParentBackgroundNonXP; }
    void SetParentBackgroundNonXP(bool value);

protected:
    bool FillsInside() override;
    void EraseBackground(HDC dc) override;

private:
    bool FParentBackgroundNonXP = false;
};
