/*
 * Implements two buttons: an owner-drawn push button that draws an image from an image list beside
 * its caption, optionally as a latched toggle, and a speed button that drops a popup menu under a
 * control. On the push button, setters store their state and repaint. DrawItem runs Measure, which
 * asks ImageToDraw for the list and index, then CalcButtonLayout to place both parts. IdealSize
 * reuses Measure to answer BCM_GETIDEALSIZE. On the drop-down button, Click and MouseDown go
 * through ToggleAndDrop into DropDown, which records when the menu closed so that MouseDown can
 * pass over the press that closed it. Free notifications clear the image list, menu and control
 * pointers when those components are freed.
 */
#include "MyButtons.h"

#include "classlib/AccessKeyText.h"
#include "classlib/Handles.h"
#include "classlib/Themes.h"
#include "controls/ControlFunctions.h"
#include "controls/ScaledBitmaps.h"
#include "foundation/WinUtils.h"

#include <vsstyle.h>

#include <algorithm>

namespace {

// The system's combo-box arrow (OBM_COMBO, named only with OEMRESOURCE).
constexpr int ComboArrowBitmap = 32738;

// A disabled caption is embossed: a highlight one pixel down and right, the shadow on top.
void DrawCaption(HDC dc, const std::wstring &caption, RECT rect, UINT flags, bool enabled) {
    // Transparent mode stops the second, shadow pass from filling a background over the highlight
    // drawn just before it.
    SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        SetTextColor(dc, ColorToRGB(clBtnText));
        DrawAccessKeyText(dc, caption, rect, flags);
        return;
    }
    // For a rect {10,5,90,25} the highlight draws at {11,6,91,26} and the shadow back at
    // {10,5,90,25}, so only the highlight's lower-right pixel edge stays visible.
    OffsetRect(&rect, 1, 1);
    SetTextColor(dc, ColorToRGB(clBtnHighlight));
    DrawAccessKeyText(dc, caption, rect, flags);
    OffsetRect(&rect, -1, -1);
    SetTextColor(dc, ColorToRGB(clBtnShadow));
    DrawAccessKeyText(dc, caption, rect, flags);
}

// The published Glyph of both buttons: read as the button keeps it, written without effect.
template <class B> TObject *GlyphOf(const B &button) {
    // The property table wants a non-const TObject pointer from a const button, and
    // TDropDownButton's Glyph is non-const, so both the button and the bitmap are cast.
    return const_cast<TBitmap *>(&const_cast<B &>(button).Glyph());
}
template <class B> void IgnoreGlyph(B &button, TObject *value) {
    // Both buttons' SetGlyph have empty bodies, so a stored Glyph loads without changing anything;
    // the cast only adapts the type.
    button.SetGlyph(dynamic_cast<TBitmap *>(value));
}

} // namespace

TMyActionBitBtnActionLink::TMyActionBitBtnActionLink(TMyActionBitBtn *client)
    : TButtonActionLink(client), FButton(client) {}

bool TMyActionBitBtnActionLink::IsCheckedLinked() const {
    return TActionLink::IsCheckedLinked() && FButton->Down() == CustomAction()->Checked();
}

// SetDown masks its value with AllowDown, so a checked action cannot latch a button that is not a
// toggle.
void TMyActionBitBtnActionLink::SetChecked(bool value) {
    if (IsCheckedLinked()) FButton->SetDown(value);
}

void TMyActionBitBtnActionLink::SetImageIndex(int) {
    // The index is not stored: ImageToDraw reads the action's ImageIndex at paint time, so
    // invalidating is enough for the next DrawItem to show it.
    FButton->Invalidate();
}

const TClassInfo &TMyActionBitBtn::StaticClassInfo() {
    // Built once on first call. The defaults listed match the field initializers in the class, and
    // Glyph stays readable while what is written to it is ignored.
    static const TClassInfo info =
        TClassInfoBuilder<TMyActionBitBtn>(L"TMyActionBitBtn", TBitBtn::StaticClassInfo())
            .Object(L"Images", &TMyActionBitBtn::Images,
                    [](TMyActionBitBtn &button, TObject *value) {
                        button.SetImages(dynamic_cast<TCustomImageList *>(value));
                    })
            .Bool(L"ShowImage", &TMyActionBitBtn::ShowImage, &TMyActionBitBtn::SetShowImage, true)
            .Bool(L"ShowCaption", &TMyActionBitBtn::ShowCaption, &TMyActionBitBtn::SetShowCaption,
                  true)
            .Bool(L"AllowDown", &TMyActionBitBtn::AllowDown, &TMyActionBitBtn::SetAllowDown, false)
            .Bool(L"Down", &TMyActionBitBtn::Down, &TMyActionBitBtn::SetDown, false)
            .Object(L"Glyph", GlyphOf<TMyActionBitBtn>, IgnoreGlyph<TMyActionBitBtn>)
            .Build();
    return info;
}

TMyActionBitBtn::TMyActionBitBtn(TComponent *owner) : TBitBtn(owner) {
    // A change inside the linked list, such as replaced images, repaints the button; Repaint skips
    // this while loading.
    FImagesLink.OnChange = [this](TObject *) { Repaint(); };
}

TMyActionBitBtn::TMyActionBitBtn(TComponent *owner, const TMyActionBitBtnArgs &args)
    : TMyActionBitBtn(owner) {
    // SetDown masks with AllowDown, so AllowDown is set before the action whose Checked may be
    // copied into Down; the parent is set last, after every property.
    ApplyControlArgs(*this, args);
    SetDefault(args.Default);
    SetCancel(args.Cancel);
    SetModalResult(args.ModalResult);
    SetImages(args.Images);
    SetAllowDown(args.AllowDown);
    SetLayout(args.Layout);
    SetAction(args.Action);
    OnClick = args.OnClick;
    if (args.Parent) SetParent(args.Parent);
}

TMyActionBitBtn::~TMyActionBitBtn() = default;

void TMyActionBitBtn::Repaint() {
    // While settings load, each setter would invalidate; Loaded invalidates once at the end
    // instead.
    if (!IsLoading(this)) Invalidate();
}

void TMyActionBitBtn::SetImages(TCustomImageList *value) {
    // The free notification moves to the new list so Notification hears when it is freed; a null
    // value clears the link and the image.
    if (value == FImages) return;
    if (FImages) RemoveFreeNotification(FImages);
    FImages = value;
    if (value) FreeNotification(value);
    FImagesLink.SetImages(value);
    Repaint();
}

void TMyActionBitBtn::SetShowImage(bool value) {
    if (value == FShowImage) return;
    FShowImage = value;
    Repaint();
}

void TMyActionBitBtn::SetShowCaption(bool value) {
    if (value == FShowCaption) return;
    FShowCaption = value;
    Repaint();
}

void TMyActionBitBtn::SetAllowDown(bool value) {
    if (value == FAllowDown) return;
    FAllowDown = value;
    // Down can never stay true without AllowDown; SetDown keeps the same rule by masking.
    if (!value) FDown = false;
    Repaint();
}

void TMyActionBitBtn::SetDown(bool value) {
    // SetDown(true) with AllowDown off becomes false; if Down is already false it returns without
    // repainting.
    value = value && FAllowDown;
    if (value == FDown) return;
    FDown = value;
    Repaint();
}

void TMyActionBitBtn::Click() {
    // Down flips before the base Click runs, so an OnClick handler already sees the new state.
    if (FAllowDown) SetDown(!FDown);
    TBitBtn::Click();
}

int TMyActionBitBtn::GetDefaultImageIndex() {
    // -1 means no index of its own, so ImageToDraw takes the action's ImageIndex; an override
    // returns an index into Images.
    return -1;
}

// Space on a toggle turns it over here; the system's own press would click it once more.
void TMyActionBitBtn::KeyDown(TKeyEventArgs &args) {
    TBitBtn::KeyDown(args);
    // A disabled toggle does not turn over on Space, and other keys are left to the base.
    if (args.Key == VK_SPACE && FAllowDown && Enabled()) {
        Click();
        args.Key = 0;
    }
}

void TMyActionBitBtn::Loaded() {
    TBitBtn::Loaded();
    // Repaint skipped invalidating during loading, so one invalidate here shows the loaded state.
    Invalidate();
}

// A freed image list has already left its link.
void TMyActionBitBtn::Notification(TComponent *component, TOperation operation) {
    TBitBtn::Notification(component, operation);
    // The removed component is not compared with FImages; only an emptied link clears it, so the
    // removal of an unrelated component while the link still holds a list changes nothing.
    if (operation == opRemove && FImages && !FImagesLink.Images()) {
        FImages = nullptr;
        Repaint();
    }
}

void TMyActionBitBtn::ActionChange(TBasicAction *sender, bool checkDefaults) {
    TBitBtn::ActionChange(sender, checkDefaults);
    if (auto *action = dynamic_cast<TCustomAction *>(sender))
        if (!checkDefaults || !FDown) SetDown(action->Checked());
    Repaint();
}

std::unique_ptr<TButtonActionLink> TMyActionBitBtn::CreateActionLink() {
    // Replaces the base link so the action's Checked is forwarded to Down and a new image index
    // repaints.
    return std::make_unique<TMyActionBitBtnActionLink>(this);
}

bool TMyActionBitBtn::ImageToDraw(TCustomImageList *&list, int &index) {
    // Own list and own index are each filled in separately from the action. Example: Images set
    // and index -1 with an action ImageIndex of 3 draws image 3 of the button's own list; an index
    // of 5 in a list of 5 images draws nothing.
    list = FImages;
    index = GetDefaultImageIndex();
    if (!list || index == -1)
        if (auto *action = dynamic_cast<TCustomAction *>(Action())) {
            if (!list && action->ActionList()) list = action->ActionList()->Images();
            if (index == -1) index = action->ImageIndex();
        }
    return FShowImage && list && index >= 0 && index < list->Count();
}

void TMyActionBitBtn::DrawItem(const DRAWITEMSTRUCT &item) {
    HDC dc = item.hDC;
    const RECT bounds = item.rcItem;
    const bool enabled = Enabled();
    // Covers both the transient mouse press and the latched Down, so a latched toggle always draws
    // pressed.
    const bool pressed = (item.itemState & ODS_SELECTED) || FDown;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    // Focus alone also gives the default look: PBS_DEFAULTED when themed, the dark outer frame
    // when classic.
    const bool looksDefault = Default() || focused;
    RECT content;
    POINT shift{};
    if (ThemeServices::Enabled()) {
        ThemeServices::DrawParentBackground(Handle(), dc, &bounds);
        // Disabled outranks pressed, pressed outranks hot, hot outranks defaulted: a latched
        // toggle under the mouse still shows PBS_PRESSED.
        const int state = !enabled           ? PBS_DISABLED
                          : pressed          ? PBS_PRESSED
                          : MouseInControl() ? PBS_HOT
                          : looksDefault     ? PBS_DEFAULTED
                                             : PBS_NORMAL;
        ThemeServices::DrawPart(Handle(), dc, L"BUTTON", BP_PUSHBUTTON, state, bounds, nullptr);
        // When the theme gives no content rectangle, the classic inset is used so the layout still
        // has room.
        if (!ThemeServices::PartContentRect(Handle(), dc, L"BUTTON", BP_PUSHBUTTON, state, bounds,
                                            content)) {
            content = bounds;
            InflateRect(&content, -ContentInset(), -ContentInset());
        }
        // A themed press moves the content one pixel right only; the classic look moves it right
        // and down.
        if (pressed) shift = {1, 0};
    } else {
        RECT frame = bounds;
        // The default frame takes one pixel all round before the 3D frame is drawn inside it.
        if (looksDefault) {
            FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&frame, -1, -1);
        }
        // Only a push button, never a toggle, is drawn flat when pressed: a button-face fill
        // outlined with the shadow colour.
        if (pressed && !FAllowDown) {
            // A pressed push button is flat; a pressed toggle keeps its sunken frame.
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
            HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNFACE));
            SetDCPenColor(dc, ColorToRGB(clBtnShadow));
            Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
        } else {
            // DFCS_ADJUSTRECT shrinks frame to the face inside the edge, so the latched pattern
            // covers only the face.
            DrawFrameControl(dc, &frame, DFC_BUTTON,
                             DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0) |
                                 (enabled ? 0 : DFCS_INACTIVE));
            // A latched toggle under the mouse shows a plain sunken face; away from it, the
            // latched pattern.
            if (FDown && !MouseInControl()) FillLatchedPattern(dc, frame);
        }
        // The classic content uses the fixed scaled inset from the outer bounds, not the adjusted
        // frame.
        content = bounds;
        InflateRect(&content, -ContentInset(), -ContentInset());
        if (pressed) shift = {1, 1};
    }

    // Selected before Measure so DrawTextW measures in the button's font; restored after the
    // caption is drawn.
    HGDIOBJ oldFont = SelectObject(dc, Font().Handle());
    UINT readingFlags = UseRightToLeftReading() ? DT_RTLREADING : 0;
    // The same flags go to measuring and drawing, so a hidden access-key underline does not change
    // the measured size.
    if (item.itemState & ODS_NOACCEL) readingFlags |= DT_HIDEPREFIX;
    const TContent parts = Measure(dc, content.right - content.left, readingFlags);
    // The origin carries the press shift: a classic content rect starting at (4,4) lays out from
    // (5,5) while pressed.
    TButtonLayoutResult place =
        CalcButtonLayout({content.right - content.left, content.bottom - content.top},
                         parts.ImageSize, parts.CaptionSize, Layout(), Margin(), Spacing(),
                         UseRightToLeftReading(), {content.left + shift.x, content.top + shift.y});
    if (parts.Images) {
        TCanvas canvas(dc);
        // The image is drawn at the scaled size Measure returned, placed at the layout's image
        // point.
        parts.Images->DrawSized(canvas,
                                {place.Image.x, place.Image.y, place.Image.x + parts.ImageSize.cx,
                                 place.Image.y + parts.ImageSize.cy},
                                parts.ImageIndex, enabled);
    }
    // Not clipped to the measured size: a caption with a mnemonic may draw a pixel or two wider
    // than it measures, which would cut off its last character.
    if (parts.CaptionSize.cx > 0)
        DrawCaption(dc, Caption(), place.Text, DT_CENTER | DT_VCENTER | DT_NOCLIP | readingFlags,
                    enabled);
    SelectObject(dc, oldFont);
    // The focused button is the one Enter clicks now: it shows the focus.
    if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = content;
        // The classic focus rectangle sits one pixel outside the content inset; the themed one
        // uses the content rectangle as is.
        if (!ThemeServices::Enabled()) InflateRect(&focus, 1, 1);
        SetTextColor(dc, ColorToRGB(clBtnText));
        SetBkColor(dc, ColorToRGB(clBtnFace));
        DrawFocusRect(dc, &focus);
    }
}

TMyActionBitBtn::TContent TMyActionBitBtn::Measure(HDC dc, int width, UINT readingFlags) {
    TContent parts;
    // The list's size is designed at 96 pixels per inch, as the button is.
    if (ImageToDraw(parts.Images, parts.ImageIndex))
        parts.ImageSize = parts.Images->SizeAt(CurrentPixelsPerInch());
    else
        parts.Images = nullptr;
    if (FShowCaption && !Caption().empty()) {
        // DT_CALCRECT sets right and bottom to the text's extent from (0,0). Without DT_WORDBREAK
        // the text is not wrapped, so even width 0, as IdealSize passes, grows to the widest line:
        // a 57×15 caption gives CaptionSize {57,15}.
        RECT measured{0, 0, width, 0};
        DrawTextW(dc, Caption().c_str(), -1, &measured, DT_CALCRECT | readingFlags);
        parts.CaptionSize = {measured.right, measured.bottom};
    }
    return parts;
}

// The frame and, inside it, the room of the focus rectangle: four pixels at 96 pixels per inch.
int TMyActionBitBtn::ContentInset() const {
    return ScaleDesigned(4);
}

// The size that shows the image and the whole caption: what the button draws them in, around
// them as it lays them out.
SIZE TMyActionBitBtn::IdealSize() {
    // A screen DC with the button's font measures without a paint DC; the font is restored before
    // the DC goes.
    const TScreenDC dc;
    HGDIOBJ oldFont = SelectObject(dc.Get(), Font().Handle());
    const TContent parts = Measure(dc.Get(), 0, UseRightToLeftReading() ? DT_RTLREADING : 0);
    SelectObject(dc.Get(), oldFont);
    // A 100×100 probe: what the theme or the inset takes from it is the frame. Themed content
    // {3,3,97,97} gives frameX 100-94 = 6; the classic inset 4 gives {4,4,96,96} and frameX 8.
    RECT content{0, 0, 100, 100};
    const RECT bounds = content;
    // Without a window handle or a theme, the classic inset is assumed.
    if (!HandleAllocated() || !ThemeServices::Enabled() ||
        !ThemeServices::PartContentRect(Handle(), dc.Get(), L"BUTTON", BP_PUSHBUTTON, PBS_NORMAL,
                                        bounds, content))
        InflateRect(&content, -ContentInset(), -ContentInset());
    const int frameX = bounds.right - (content.right - content.left);
    const int frameY = bounds.bottom - (content.bottom - content.top);
    // Spacing counts only when there is both an image and a caption; negative Margin or Spacing
    // count as 0.
    const bool both = parts.Images && parts.CaptionSize.cx > 0;
    // A margin is kept on the image's side only; the caption may run to the other edge.
    const int margin = std::max(Margin(), 0);
    const int spacing = both ? std::max(Spacing(), 0) : 0;
    // Side-by-side layouts add widths and take the taller part; stacked ones add heights and take
    // the wider. Example: frameX 8, margin 4, image 16, spacing 4, caption 57 gives width 89,
    // height frameY 8 + 16 = 24.
    if (Layout() == blGlyphLeft || Layout() == blGlyphRight)
        return {frameX + margin + parts.ImageSize.cx + spacing + parts.CaptionSize.cx,
                frameY + std::max(parts.ImageSize.cy, parts.CaptionSize.cy)};
    return {frameX + std::max(parts.ImageSize.cx, parts.CaptionSize.cx),
            frameY + margin + parts.ImageSize.cy + spacing + parts.CaptionSize.cy};
}

LRESULT TMyActionBitBtn::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // An owner-drawn button is measured only by itself.
    if (msg == BCM_GETIDEALSIZE && lp) {
        *reinterpret_cast<SIZE *>(lp) = IdealSize();
        // TRUE reports the SIZE as filled; a null lParam goes to the base instead.
        return TRUE;
    }
    return TBitBtn::WndProc(msg, wp, lp);
}

void TMyCustomSpeedButton::WantKeys(UINT &code, const MSG *msg) {
    TSpeedButton::WantKeys(code, msg);
    // The dialog manager looks for mnemonics only in windows that say they are buttons.
    code |= DLGC_BUTTON;
}

LRESULT TMyCustomSpeedButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A matching mnemonic arrives as BM_CLICK; it clicks only when the button and its parent could
    // take focus, and otherwise is swallowed without reaching the base.
    if (msg == BM_CLICK) {
        TWinControl *parent = Parent();
        // A button with no parent counts as able.
        const bool parentCanFocus =
            !parent || (parent->HandleAllocated() && IsWindowEnabled(parent->Handle()) &&
                        IsWindowVisible(parent->Handle()));
        if (Enabled() && Visible() && parentCanFocus) Click();
        return 0;
    }
    return TSpeedButton::WndProc(msg, wp, lp);
}

const TClassInfo &TDropDownButton::StaticClassInfo() {
    // The names are listed in the order of the enum values, bsButton then bsCombobox, gsSmall then
    // gsCombo.
    static const TEnumInfo buttonStyles{{L"bsButton", L"bsCombobox"}, 0};
    static const TEnumInfo glyphStyles{{L"gsSmall", L"gsCombo"}, 0};
    static const TClassInfo info =
        TClassInfoBuilder<TDropDownButton>(L"TDropDownButton", TSpeedButton::StaticClassInfo())
            .Object(L"DropDownMenu", &TDropDownButton::DropDownMenu,
                    [](TDropDownButton &button, TObject *value) {
                        button.SetDropDownMenu(dynamic_cast<TPopupMenu *>(value));
                    })
            .Object(L"DropDownControl", &TDropDownButton::DropDownControl,
                    [](TDropDownButton &button, TObject *value) {
                        button.SetDropDownControl(dynamic_cast<TWinControl *>(value));
                    })
            .Bool(L"AutoPosition", &TDropDownButton::AutoPosition,
                  &TDropDownButton::SetAutoPosition, false)
            .Enum(L"ButtonStyle", buttonStyles, &TDropDownButton::ButtonStyle,
                  &TDropDownButton::SetButtonStyle, bsButton)
            .Enum(L"GlyphStyle", glyphStyles, &TDropDownButton::GlyphStyle,
                  &TDropDownButton::SetGlyphStyle, gsSmall)
            .Object(L"Glyph", GlyphOf<TDropDownButton>, IgnoreGlyph<TDropDownButton>)
            .Event(L"OnBeforeDropDown")
            .Build();
    return info;
}

TDropDownButton::TDropDownButton(TComponent *owner) : TMyCustomSpeedButton(owner) {
    // A group index with AllowAllUp lets the button stay down and come up again on its own.
    SetAllowAllUp(true);
    SetGroupIndex(255);
    SetWidth(15);
    // The glyph is loaded at construction at the current scale; ChangeScale reloads it.
    LoadGlyph();
}

TDropDownButton::TDropDownButton(TComponent *owner, const TDropDownButtonArgs &args)
    : TDropDownButton(owner) {
    // Given Bounds replace the 15-pixel width set by the other constructor.
    ApplyControlArgs(*this, args);
    SetDropDownMenu(args.DropDownMenu);
    SetDropDownControl(args.DropDownControl);
    SetButtonStyle(args.ButtonStyle);
    SetGlyphStyle(args.GlyphStyle);
    OnBeforeDropDown = args.OnBeforeDropDown;
    if (args.Parent) SetParent(args.Parent);
    // Set after the parent and DropDownControl, so a Position it triggers uses the final control.
    SetAutoPosition(args.AutoPosition);
}

TDropDownButton::~TDropDownButton() = default;

void TDropDownButton::LoadGlyph() {
    // Edits the speed button's own glyph in place; if loading the scaled bitmap fails, the glyph
    // keeps its old picture.
    TBitmap &glyph = TSpeedButton::Glyph();
    if (FGlyphStyle == gsSmall) {
        // The triangle of the button's scale.
        if (auto scaled = LoadScaledBitmap(GetModuleHandleW(nullptr), L"DROPDOWN_GLYPH",
                                           CurrentPixelsPerInch()))
            glyph.Assign(scaled.get());
        glyph.SetTransparentColor(clDefault);
    } else {
        // A black arrow on white whose bottom row is black: white is what is left out.
        glyph.SetHandle(LoadBitmapW(nullptr, MAKEINTRESOURCEW(ComboArrowBitmap)));
        glyph.SetTransparentColor(clWhite);
    }
}

void TDropDownButton::ChangeScale(int m, int d) {
    // Base scaling first, then the glyph is reloaded for the new pixels per inch.
    TMyCustomSpeedButton::ChangeScale(m, d);
    LoadGlyph();
}

void TDropDownButton::SetGlyphStyle(TDropDownGlyphStyle value) {
    if (value == FGlyphStyle) return;
    FGlyphStyle = value;
    LoadGlyph();
}

void TDropDownButton::SetButtonStyle(TDropDownButtonStyle value) {
    if (value == FButtonStyle) return;
    FButtonStyle = value;
    // Flat is only switched on here; going back to bsButton leaves it as it is.
    if (value == bsCombobox && ThemeServices::Enabled()) SetFlat(true);
    Invalidate();
}

void TDropDownButton::SetDropDownMenu(TPopupMenu *value) {
    if (value == FDropDownMenu) return;
    // The free notification follows the menu so Notification can clear the pointer when it is
    // freed.
    if (FDropDownMenu) RemoveFreeNotification(FDropDownMenu);
    FDropDownMenu = value;
    if (value) FreeNotification(value);
}

void TDropDownButton::SetDropDownControl(TWinControl *value) {
    if (value == FDropDownControl) return;
    if (FDropDownControl) RemoveFreeNotification(FDropDownControl);
    FDropDownControl = value;
    if (value) FreeNotification(value);
}

void TDropDownButton::Notification(TComponent *component, TOperation operation) {
    TMyCustomSpeedButton::Notification(component, operation);
    // Clearing the pointers keeps DropDown and Position from using a freed menu or control.
    if (operation != opRemove) return;
    if (component == FDropDownMenu) FDropDownMenu = nullptr;
    if (component == FDropDownControl) FDropDownControl = nullptr;
}

void TDropDownButton::SetAutoPosition(bool value) {
    if (value == FAutoPosition) return;
    FAutoPosition = value;
    // While loading, Loaded positions the button instead.
    if (value && !IsLoading(this)) Position();
}

void TDropDownButton::Loaded() {
    TMyCustomSpeedButton::Loaded();
    if (FAutoPosition) Position();
}

// The themed control's border and the button's own overlap by a pixel.
void TDropDownButton::Position() {
    if (!FDropDownControl) return;
    // Example: a control at Left 10, Width 120 puts the button at Left 129 when themed, 130
    // classic; the button keeps its size and the control's top.
    const int overlap = ThemeServices::Enabled() ? 1 : 0;
    SetBounds(FDropDownControl->Left() + FDropDownControl->Width() - overlap,
              FDropDownControl->Top(), Width(), Height());
}

void TDropDownButton::DropDown(TWinControl *control) {
    // Without a control or a menu nothing happens and OnBeforeDropDown is not raised.
    if (!control || !FDropDownMenu) return;
    if (OnBeforeDropDown) OnBeforeDropDown(this);
    // The control's bottom-left corner in screen coordinates, so the menu opens just below it.
    POINT corner{0, control->Height()};
    ClientToScreen(control->Handle(), &corner);
    FDropDownMenu->SetPopupComponent(this);
    // Run whether Popup returns or throws, so the button is always let up and the closing time
    // always recorded for MouseDown.
    auto closed = [this] {
        SetDown(false);
        UpdateTracking();
        FMenuClosedTick = GetTickCount();
        FMenuJustClosed = true;
    };
    try {
        FDropDownMenu->Popup(corner.x, corner.y);
    } catch (...) {
        closed();
        throw;
    }
    closed();
}

void TDropDownButton::ToggleAndDrop() {
    // The menu drops only when the button is down after toggling; under DropDownControl, or under
    // the button itself when there is none.
    SetDown(!Down());
    if (FDropDownMenu && Down()) DropDown(FDropDownControl ? FDropDownControl : this);
}

void TDropDownButton::Click() {
    // The base Click runs first, then toggling; a mnemonic's BM_CLICK arrives here too.
    TMyCustomSpeedButton::Click();
    ToggleAndDrop();
}

// A press on the button while its menu is open closes the menu; the system then hands that
// same press to the button. It is told apart by its time: it happened before the menu closed.
void TDropDownButton::MouseDown(const TMouseEventArgs &args) {
    // Calling TCustomControl directly passes over TSpeedButton's own press handling, so Down
    // changes only through ToggleAndDrop and the menu's closing.
    TCustomControl::MouseDown(args);
    if (args.Button != mbLeft || !Enabled()) return;
    if (FMenuJustClosed) {
        FMenuJustClosed = false;
        // The flag is cleared first, so only the first press after a close is checked. A signed
        // difference at or below zero means the press was stamped no later than the menu closed.
        const auto pressedAt = static_cast<DWORD>(GetMessageTime());
        if (static_cast<int32_t>(TickDiff(pressedAt, FMenuClosedTick)) <= 0) return;
    }
    ToggleAndDrop();
}

void TDropDownButton::MouseMove(const TMouseMoveEventArgs &args) {
    // Like MouseDown, passes over TSpeedButton's handling.
    TCustomControl::MouseMove(args);
}

void TDropDownButton::MouseUp(const TMouseEventArgs &args) {
    TCustomControl::MouseUp(args);
}

void TDropDownButton::Paint(HDC dc) {
    // Classic drawing, or the plain button style, falls back to the speed button's own paint with
    // its glyph.
    if (FButtonStyle != bsCombobox || !ThemeServices::Enabled()) {
        TMyCustomSpeedButton::Paint(dc);
        return;
    }
    RECT r{0, 0, Width(), Height()};
    // Hot only when not down, pressed only while down with a mouse button held: a down button
    // whose menu is open with the mouse released draws normal.
    const int state = !Enabled()                         ? CBXS_DISABLED
                      : MouseInControl() && !Down()      ? CBXS_HOT
                      : Down() && IsAnyMouseButtonDown() ? CBXS_PRESSED
                                                         : CBXS_NORMAL;
    // The parent's background is painted first so the parts of the themed drop-down button it does
    // not cover show what lies behind.
    ThemeServices::DrawParentBackground(Handle(), dc, &r);
    ThemeServices::DrawPart(Handle(), dc, L"COMBOBOX", CP_DROPDOWNBUTTON, state, r, nullptr);
}
