// The clipboard's text.
#pragma once

#include "classlib/SysUtils.h"

#include <string>

// The clipboard could not be opened (another program holds it) or not be written.
class EClipboardException : public Exception {
public:
    using Exception::Exception;
};

// The system clipboard as Unicode text. Opened for each call and closed again; the program's
// hidden window owns what it puts there.
class TClipboard {
public:
    // The text on the clipboard; empty when it holds none.
    std::wstring AsText();
    // Replaces everything on the clipboard with text.
    void SetAsText(const std::wstring &text);
    bool HasFormat(UINT format) const { return IsClipboardFormatAvailable(format) != FALSE; }
    void Clear();

private:
    class TOpen;
};

TClipboard &Clipboard();
