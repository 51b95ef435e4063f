#include "FormSettings.h"

#include "classlib/Application.h"
#include "controls/FormPlacement.h"
#include "controls/StoredPixels.h"
#include "foundation/AppIni.h"
#include "foundation/WindowUtils.h"

#include <algorithm>

namespace {

// Stored values within the coordinates a window can have, so that no sum of them overflows.
constexpr int CoordinateLimit = 32767;
// Where the system keeps minimized windows: stored by earlier versions for forms closed while
// minimized, never a place to open at.
constexpr int MinimizedCoordinate = -32000;

std::wstring PrefixOf(const TCustomForm *form, const std::wstring &prefix) {
    return prefix.empty() ? form->Name() : prefix;
}

int ReadCoordinate(const std::wstring &section, const std::wstring &ident, int def) {
    return std::clamp(AppIni->ReadInteger(section, ident, def), -CoordinateLimit, CoordinateLimit);
}

int ReadSize(const std::wstring &section, const std::wstring &ident, int def) {
    return std::clamp(AppIni->ReadInteger(section, ident, def), 0, CoordinateLimit);
}

// A stored size in pixels of the screen's resolution now; Def when none is stored.
int ReadStoredSize(const std::wstring &section, const std::wstring &prefix,
                   const std::wstring &ident, int def) {
    if (!AppIni->ValueExists(section, prefix + ident)) return def;
    const int stored =
        ScaleStoredPixels(ReadSize(section, prefix + ident, def),
                          ReadStoredPixelsPerInch(section, prefix), Screen->PixelsPerInch());
    return std::clamp(stored, 0, CoordinateLimit);
}

void SetBounds(TCustomForm *form, const RECT &r) {
    form->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void Prepare(TCustomForm *form, int initSize) {
    initSize = std::clamp(initSize, 0, 100);
    if (initSize == 0)
        CenterFormOnMonitor(form);
    else if (initSize == 100)
        StretchFormToWorkArea(form);
    else
        SizeFormToWorkArea(form, initSize);
}

// The normal place of a top-level window without WS_EX_TOOLWINDOW comes in workspace
// coordinates: relative to the work area of its monitor, which a taskbar at the left or top
// moves away from the monitor's corner.
RECT WorkspaceToScreen(const RECT &r) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY), &mi)) return r;
    RECT screen = r;
    OffsetRect(&screen, mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top);
    return screen;
}

} // namespace

RECT FormNormalBounds(TCustomForm *form) {
    if (!form->HandleAllocated()) return form->BoundsRect();
    HWND wnd = form->Handle();
    // A window as it stands is where it is; a child window has no place of its own to return to.
    if ((!IsIconic(wnd) && !IsZoomed(wnd)) || (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD))
        return form->BoundsRect();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(wnd, &placement)) return form->BoundsRect();
    if (GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return placement.rcNormalPosition;
    return WorkspaceToScreen(placement.rcNormalPosition);
}

void SaveFormBounds(TCustomForm *form, const std::wstring &section, bool withSize,
                    const std::wstring &prefix) {
    const std::wstring p = PrefixOf(form, prefix);
    const RECT bounds = FormNormalBounds(form);
    AppIni->WriteInteger(section, p + L".Left", bounds.left);
    AppIni->WriteInteger(section, p + L".Top", bounds.top);
    if (withSize) SaveFormSize(form, section, prefix);
}

bool LoadFormBounds(TCustomForm *form, const std::wstring &section, bool withSize,
                    const std::wstring &prefix, bool validate) {
    const std::wstring p = PrefixOf(form, prefix);
    int left = ReadCoordinate(section, p + L".Left", form->Left());
    int top = ReadCoordinate(section, p + L".Top", form->Top());
    int width = form->Width(), height = form->Height();
    const bool minimized = left == MinimizedCoordinate && top == MinimizedCoordinate;
    if (minimized) {
        // Its size was the minimized one too.
        left = form->Left();
        top = form->Top();
    } else if (withSize) {
        width = ReadStoredSize(section, p, L".Width", width);
        height = ReadStoredSize(section, p, L".Height", height);
    }
    RECT r{left, top, left + width, top + height};
    if (validate) FitRectToNearestMonitor(RECT(r), true, r);
    SetBounds(form, r);
    return !minimized && (AppIni->ValueExists(section, p + L".Left") ||
                          AppIni->ValueExists(section, p + L".Top"));
}

bool LoadFormBoundsCentered(TCustomForm *form, const std::wstring &section, bool withSize,
                            const std::wstring &prefix, bool validate, int initSize) {
    Prepare(form, initSize);
    return LoadFormBounds(form, section, withSize, prefix, validate);
}

void SaveFormSize(TCustomForm *form, const std::wstring &section, const std::wstring &prefix) {
    const std::wstring p = PrefixOf(form, prefix);
    const RECT bounds = FormNormalBounds(form);
    AppIni->WriteInteger(section, p + L".Width", bounds.right - bounds.left);
    AppIni->WriteInteger(section, p + L".Height", bounds.bottom - bounds.top);
    WriteStoredPixelsPerInch(section, p);
}

// The new size keeps the centre; an odd difference puts its extra pixel on the right or
// bottom, so that the stored size comes back exactly.
void LoadFormSize(TCustomForm *form, const std::wstring &section, bool validate,
                  const std::wstring &prefix) {
    const std::wstring p = PrefixOf(form, prefix);
    const RECT current = form->BoundsRect();
    HMONITOR monitor = validate ? MonitorFromRectNearest(current) : nullptr;
    const int width = ReadStoredSize(section, p, L".Width", form->Width());
    const int height = ReadStoredSize(section, p, L".Height", form->Height());
    RECT r;
    r.left = current.left - (width - form->Width()) / 2;
    r.top = current.top - (height - form->Height()) / 2;
    r.right = r.left + width;
    r.bottom = r.top + height;
    if (validate) FitRectToMonitor(monitor, RECT(r), true, r);
    SetBounds(form, r);
}

void LoadFormSizeCentered(TCustomForm *form, const std::wstring &section, int initSize,
                          const std::wstring &prefix, bool validate) {
    Prepare(form, initSize);
    LoadFormSize(form, section, validate, prefix);
}

void SavePageControlPage(TPageControl *pages, const std::wstring &section,
                         const std::wstring &ident) {
    AppIni->WriteInteger(section.empty() ? L"Last" : section, ident.empty() ? pages->Name() : ident,
                         pages->ActivePageIndex());
}

void LoadPageControlPage(TPageControl *pages, int defaultPage, const std::wstring &section,
                         const std::wstring &ident) {
    if (defaultPage == -1) defaultPage = pages->ActivePageIndex();
    const int index = AppIni->ReadInteger(section.empty() ? L"Last" : section,
                                          ident.empty() ? pages->Name() : ident, defaultPage);
    if (index >= 0 && index < pages->PageCount() && pages->Pages(index)->TabVisible())
        pages->SetActivePageIndex(index);
}
