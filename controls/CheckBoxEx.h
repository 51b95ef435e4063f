// A check box that sizes itself to its caption.
#pragma once

#include "classlib/StdCtrls.h"

// Width and height of a check box showing a caption of the given single-line extent, with the
// check mark's size and the border height: the text plus one and a half check marks wide.
SIZE CheckBoxSizeForText(SIZE text, SIZE checkMark, int borderHeight);
// The system's check-mark size, measured once per program run.
SIZE GetCheckMarkSize();

class TCheckBoxEx : public TCheckBox {
    DECLARE_CLASS_INFO
public:
    explicit TCheckBoxEx(TComponent *owner);
    TCheckBoxEx(TComponent *owner, const TCheckBoxArgs &args);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

protected:
    void CreateWndDone() override;
    void Loaded() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustSize();
    bool FAutoSize = true;
};
