// A form's place and size, and a page control's page, in the settings store (AppIni). Values are
// named Prefix + ".Left", ".Top", ".Width", ".Height" (an empty Prefix: the form's Name); missing
// values read as the current ones, so nothing moves. Sizes are stored with the screen's pixels per
// inch and scaled to the one that reads them (StoredPixels.h). A form is stored at the place and
// size it has when restored, also while it is minimized or maximized.
#pragma once

#include "classlib/Forms.h"
#include "classlib/PageControl.h"

#include <string>

// The form's bounds in screen coordinates as they are when it is restored: for a minimized or
// maximized window the place it comes back to, not where it is now.
RECT FormNormalBounds(TCustomForm *form);

void SaveFormBounds(TCustomForm *form, const std::wstring &section, bool withSize = true,
                    const std::wstring &prefix = L"");
// With Validate the bounds are fitted into the work area (enlarged by the sizing frame) of the
// monitor nearest to them: shrunk where larger, then moved inside. A place stored as the
// system's place of minimized windows (-32000, -32000) counts as none. True when a stored place
// was applied.
bool LoadFormBounds(TCustomForm *form, const std::wstring &section, bool withSize = true,
                    const std::wstring &prefix = L"", bool validate = true);
// First sizes and centres the form by InitSize (0: centred only, 100: the whole work area,
// 1..99: that share of it; kept in 0..100), then loads the stored bounds (true when a stored
// place was applied).
bool LoadFormBoundsCentered(TCustomForm *form, const std::wstring &section, bool withSize,
                            const std::wstring &prefix, bool validate, int initSize);
void SaveFormSize(TCustomForm *form, const std::wstring &section, const std::wstring &prefix = L"");
// The stored size around the form's current centre; with Validate fitted into the work area
// of the monitor the form was nearest to.
void LoadFormSize(TCustomForm *form, const std::wstring &section, bool validate = true,
                  const std::wstring &prefix = L"");
void LoadFormSizeCentered(TCustomForm *form, const std::wstring &section, int initSize,
                          const std::wstring &prefix = L"", bool validate = true);

// The active page's index, in Section ("Last" when empty) under Ident (the page control's Name
// when empty).
void SavePageControlPage(TPageControl *pages, const std::wstring &section = L"",
                         const std::wstring &ident = L"");
// Activates the stored page (Default when none is stored; -1: the active one) when it exists
// and its tab is shown.
void LoadPageControlPage(TPageControl *pages, int defaultPage = -1,
                         const std::wstring &section = L"", const std::wstring &ident = L"");
