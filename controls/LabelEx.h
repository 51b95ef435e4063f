// A label with two switches for shortening long texts with an ellipsis (file paths).
#pragma once

#include "classlib/StdCtrls.h"

class TLabelEx : public TLabel {
    DECLARE_CLASS_INFO
public:
    explicit TLabelEx(TComponent *owner);
    bool ShowEllipsis() const { return EllipsisPosition() != epNone; }
    void SetShowEllipsis(bool value);
    bool ShowPath() const { return EllipsisPosition() == epPathEllipsis; }
    void SetShowPath(bool value);
};
