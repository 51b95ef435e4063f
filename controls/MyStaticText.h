// A static text that can be transparent and always honours its font colour.
#pragma once

#include "classlib/StdCtrls.h"

class TMyStaticText : public TStaticText {
    DECLARE_CLASS_INFO
public:
    explicit TMyStaticText(TComponent *owner);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};
