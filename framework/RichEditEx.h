// The rich text control of the help views: the Unicode rich edit 2.0 window class from the
// system folder's library, the caret moved by a right click, no background erasing, and the
// character under a point.
#pragma once

#include "classlib/RichEdit.h"

// 2 when the rich edit 2.0 library (riched20.dll, from the system folder) is loaded, else 1 (the
// 1.0 library, riched32.dll). Loaded on the first call and kept for the life of the process.
int RichEditLibraryVersion();

class TCustomRichEditEx : public TCustomRichEdit {
public:
    explicit TCustomRichEditEx(TComponent *owner);
    TCustomRichEditEx(TComponent *owner, const TRichEditArgs &args);

    // On the release of the right button with nothing selected, the caret moves to the
    // character under the mouse.
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool value) { FRightClickSelect = value; }
    // The index of the character under a client point; 0 while the control has no window.
    int CharFromPos(int x, int y);

protected:
    // RichEditLibraryVersion; a test may pretend that only the 1.0 library exists.
    virtual int LibraryVersion() { return RichEditLibraryVersion(); }
    std::wstring RichEditClassName() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    bool FRightClickSelect = true;
};

class TRichEditEx : public TCustomRichEditEx {
    DECLARE_CLASS_INFO
public:
    using TCustomRichEditEx::TCustomRichEditEx;
};
