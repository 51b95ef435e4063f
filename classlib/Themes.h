// Visual styles, looked up at run time: a system without them draws the classic look.
#pragma once

#include <windows.h>

namespace ThemeServices {

// Visual styles are active for this program's windows.
bool Enabled();
// Makes Enabled false although styles are active (tests of the classic look).
void SetClassicLook(bool classic);
// Paints the parent's themed background into dc; false when not available.
bool DrawParentBackground(HWND wnd, HDC dc, const RECT *rect);
// Draws a part of a theme class ("BUTTON", "COMBOBOX", "HEADER", "TOOLBAR"...); false when not
// available.
bool DrawPart(HWND wnd, HDC dc, const wchar_t *classList, int part, int state, const RECT &rect,
              const RECT *clip);
// The rectangle inside a part's borders where its content goes; false when not available.
bool PartContentRect(HWND wnd, HDC dc, const wchar_t *classList, int part, int state,
                     const RECT &bounds, RECT &content);
// Draws a part of the "BUTTON" theme (group-box frame, check box...); false when not available.
bool DrawButtonPart(HWND wnd, HDC dc, int part, int state, const RECT &rect, const RECT *clip);
// A colour property (TMT_*) of a part; false (Color unchanged) when not available.
bool PartColor(HWND wnd, const wchar_t *themeClass, int part, int state, int property,
               COLORREF &color);
bool DrawButtonText(HWND wnd, HDC dc, int part, int state, const wchar_t *text, DWORD flags,
                    const RECT &rect);

} // namespace ThemeServices
