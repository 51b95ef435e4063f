/*
 * Places forms on monitors and picks fonts for them. Centring uses the whole monitor rectangle.
 * Sizing and stretching use the work area of the active form's monitor, then report through
 * NoteScreenSizing which side took a share. GetFormDesignScale compares the pixels per inch of a
 * control's form with 96. ApplyPreferredFont tests each listed face in a memory DC and writes the
 * first real one in through SetFace, which assigns once.
 */
#include "FormPlacement.h"

#include "classlib/Application.h"
#include "foundation/WindowUtils.h"

#include <vector>

namespace {

RECT MonitorRect(HMONITOR monitor) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (monitor && GetMonitorInfoW(monitor, &mi)) return mi.rcMonitor;
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

HMONITOR MonitorOf(const TCustomForm *form) {
    return form ? MonitorFromRectNearest(form->BoundsRect()) : nullptr;
}

// The work area that SizeFormToWorkArea and StretchFormToWorkArea fill: the whole window, its
// frame included, stays on the screen and off the taskbar.
RECT FillArea() {
    return Screen->MonitorWorkArea(MonitorOf(Screen->ActiveForm()));
}

bool SameFace(const std::wstring &a, const std::wstring &b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
           CSTR_EQUAL;
}

std::vector<std::wstring> Faces(const std::wstring &list) {
    std::vector<std::wstring> faces;
    size_t start = 0;
    // The loop runs one step past the last comma so that the last face is read. Blank entries, as
    // in "Arial, ,Tahoma" or after a trailing comma, trim to nothing and are dropped.
    while (start <= list.size()) {
        size_t comma = list.find(L',', start);
        if (comma == std::wstring::npos) comma = list.size();
        std::wstring face = list.substr(start, comma - start);
        const size_t first = face.find_first_not_of(L' '), last = face.find_last_not_of(L' ');
        if (first != std::wstring::npos) faces.push_back(face.substr(first, last - first + 1));
        start = comma + 1;
    }
    return faces;
}

// Face and character set into a control's font with one change notification, size kept.
void SetFace(TFont &font, const std::wstring &face, int charset) {
    // Returning early when nothing differs sends no change notification at all.
    if (SameFace(font.Name(), face) && font.Charset() == charset) return;
    TFont changed;
    changed.Assign(font);
    changed.SetName(face);
    changed.SetCharset(charset);
    font.Assign(changed);
}

void SetFaceOfChildren(TWinControl *parent, const std::wstring &face, int charset) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TWinControl *child = parent->Controls(i);
        // Children that follow their parent's font are left alone, but the walk still goes into
        // them to reach deeper children with their own font.
        if (!child->ParentFont()) SetFace(child->Font(), face, charset);
        SetFaceOfChildren(child, face, charset);
    }
}

} // namespace

void CenterFormOnMonitorOf(TCustomForm *form, TCustomForm *reference) {
    if (!reference) reference = Screen->ActiveForm();
    HMONITOR monitor = MonitorOf(reference);
    if (!monitor) monitor = MonitorOf(form);
    const RECT m = MonitorRect(monitor);
    // On a monitor 0..1920 wide, a form 800 wide gets left 0 + (1920 - 800) / 2 = 560. A form
    // larger than the monitor gets a place before the monitor's corner.
    form->SetBounds(m.left + (m.right - m.left - form->Width()) / 2,
                    m.top + (m.bottom - m.top - form->Height()) / 2, form->Width(), form->Height());
}

void CenterFormOnMonitor(TCustomForm *form) {
    CenterFormOnMonitorOf(form, nullptr);
}

void SizeFormToWorkArea(TCustomForm *form, int percent) {
    const RECT area = FillArea();
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    int width = form->Width(), height = form->Height();
    if (width <= 0 || height <= 0) {
        width = MulDiv(areaWidth, percent, 100);
        height = MulDiv(areaHeight, percent, 100);
    } else if (width > height) {
        const int w = MulDiv(areaWidth, percent, 100);
        height = MulDiv(height, w, width);
        width = w;
    } else {
        const int h = MulDiv(areaHeight, percent, 100);
        width = MulDiv(width, h, height);
        height = h;
    }
    // The side kept in proportion may pass its share of the area (a form nearly square on a
    // wide screen): both shrink until it takes the share.
    if (const int share = MulDiv(areaHeight, percent, 100); height > share) {
        // Example: an area of 1920x1040 at 50 percent and a form of 800x600 first give 960x720.
        // 720 passes the height share of 520, so the width becomes MulDiv(960, 520, 720) = 693 and
        // the form 693x520.
        width = MulDiv(width, share, height);
        height = share;
    }
    if (const int share = MulDiv(areaWidth, percent, 100); width > share) {
        height = MulDiv(height, share, width);
        width = share;
    }
    const TSizeConstraints &c = form->Constraints();
    // Constraints come after the shares and win over them, so a large MinWidth or MinHeight can
    // make the form larger than its share.
    if (c.MaxWidth() > 0 && c.MaxWidth() < width)
        width = c.MaxWidth();
    else if (c.MinWidth() > 0 && c.MinWidth() > width)
        width = c.MinWidth();
    if (c.MaxHeight() > 0 && c.MaxHeight() < height)
        height = c.MaxHeight();
    else if (c.MinHeight() > 0 && c.MinHeight() > height)
        height = c.MinHeight();
    // Centred in the work area, which a taskbar makes smaller than the monitor.
    form->SetBounds(area.left + (areaWidth - width) / 2, area.top + (areaHeight - height) / 2,
                    width, height);
    // Both sides follow the screen: one takes its share, the other the form's shape.
    using enum TCustomForm::TScreenSizing;
    // Exact equality with the height share decides. The example's 693x520 passes (Shape, Share); a
    // height moved by a constraint, or one that never reached its share, passes (Share, Shape).
    if (height == MulDiv(areaHeight, percent, 100))
        form->NoteScreenSizing(Shape, Share);
    else
        form->NoteScreenSizing(Share, Shape);
}

void StretchFormToWorkArea(TCustomForm *form) {
    const RECT area = FillArea();
    form->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
    form->NoteScreenSizing(TCustomForm::TScreenSizing::Share, TCustomForm::TScreenSizing::Share);
}

bool GetFormDesignScale(const TComponent *component, int &multiplier, int &divisor) {
    multiplier = divisor = 1;
    while (component && !dynamic_cast<const TWinControl *>(component))
        component = component->Owner();
    auto *control = const_cast<TWinControl *>(dynamic_cast<const TWinControl *>(component));
    const TCustomForm *form = GetParentForm(control);
    // At 144 pixels per inch this gives 144 and 96, a 1.5 scale. An unscaled form, or one at 96,
    // returns false with both values left at 1.
    if (!form || !form->Scaled() || form->PixelsPerInch() == 96) return false;
    multiplier = form->PixelsPerInch();
    divisor = 96;
    return true;
}

bool IsFontFaceAvailable(const std::wstring &face) {
    // The face must fit LOGFONTW's name buffer with room for its terminator. lf is zeroed, so the
    // name copied below ends in a null.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW lf{};
    lf.lfHeight = -11;
    lf.lfCharSet = DEFAULT_CHARSET;
    face.copy(lf.lfFaceName, face.size());
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = CreateCompatibleDC(nullptr);
    wchar_t selected[LF_FACESIZE] = {};
    if (font && dc) {
        HGDIOBJ old = SelectObject(dc, font);
        // GDI selects a substitute for a missing face, so the face actually selected tells whether
        // the face exists. If the font or the DC could not be made, selected stays empty and the
        // comparison fails.
        GetTextFaceW(dc, LF_FACESIZE, selected);
        SelectObject(dc, old);
    }
    if (dc) DeleteDC(dc);
    if (font) DeleteObject(font);
    return SameFace(selected, face);
}

void ApplyPreferredFont(TWinControl *control, const std::wstring &fontList, bool force) {
    for (const std::wstring &face : Faces(fontList)) {
        if (!IsFontFaceAvailable(face)) continue;
        const int charset = GetScreenCharset();
        // Without Force, a control that already has this face keeps it and only gets the screen's
        // charset. This branch walks owned components, not child controls.
        if (!force && SameFace(control->Font().Name(), face)) {
            SetFace(control->Font(), control->Font().Name(), charset);
            for (int i = 0; i < control->ComponentCount(); ++i)
                if (auto *owned = dynamic_cast<TWinControl *>(control->Components(i));
                    owned && !owned->ParentFont())
                    SetFace(owned->Font(), owned->Font().Name(), charset);
            return;
        }
        SetFace(control->Font(), face, charset);
        SetFaceOfChildren(control, face, charset);
        return;
    }
}
