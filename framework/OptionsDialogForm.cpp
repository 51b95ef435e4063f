/*
 * The options dialog form: a list of page titles on the left, a page control of sheets with hidden
 * tabs on the right, and OK, Cancel and Help buttons below. BuildPages turns each visible entry
 * with a title and a registered frame class derived from TOptionsPageFrame into a sheet and a list
 * item; frames are created on first activation, or all at once with PreCreateAllFrames. FSheets
 * and FEntries share the page index, each sheet's Tag holds its frame's index in FFrames (-1 until
 * one is made), and FInitialized lists the frames backed up and loaded in the current showing.
 * DoHide saves or restores exactly those frames, depending on whether the showing ended with OK,
 * and then raises the component's OnOptionsClose.
 */
#include "OptionsDialogForm.h"

#include "classlib/Application.h"
#include "classlib/Canvas.h"
#include "classlib/ClassRegistry.h"
#include "classlib/DialogLayout.h"
#include "classlib/Lists.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/AppIniFormFont.h"
#include "controls/AppIniFormPos.h"
#include "controls/FormPlacement.h"
#include "controls/ImageListUtils.h"
#include "controls/StatusBarEx.h"
#include "controls/WaitCursor.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/WindowUtils.h"
#include "framework/ContextHelpEx.h"
#include "framework/HelpRequest.h"
#include "framework/HelpTopics.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogRules.h"
#include "framework/OptionsPage.h"

#include <algorithm>

namespace {

// The design of the window at 96 pixels per inch.
constexpr int Gap = 8;
// Button positions follow from these: helpLeft is 560 - 8 - 75 = 477, Cancel sits at 477 - 81 =
// 396, and OK at 477 - 162 = 315.
constexpr int ListWidth = 112;
constexpr int ButtonWidth = 75, ButtonHeight = 25, ButtonSpacing = 6;
constexpr int DesignClientWidth = 560, DesignClientHeight = 420;
// An item of the page list: the icon's slot, 4 pixels below the item's top, the title 4 below
// the slot, and 4 more below the title's line.
constexpr int ItemIconTop = 4, ItemIconSlot = 32, ItemTitleTop = 40, ItemBottom = 4;
// The least client size, whatever the pages need.
constexpr int MinClientWidth = 412, MinClientHeight = 206;

// "%s" is the program's title.
const wchar_t *const OptionsCaptionText = L"OptionsDialog_Caption=%s options...";

// The caption template is registered only in constants-dump mode; GetLocalizedText is given the
// template at each use.
[[maybe_unused]] const bool ConstantsRegistered = [] {
    if (IsDumpConstantsMode()) RegisterLanguageConstants({OptionsCaptionText});
    return true;
}();

} // namespace

const TClassInfo &TOptionsDlgNew3::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOptionsDlgNew3>(L"TOptionsDlgNew3", TCustomForm::StaticClassInfo())
            .Build();
    return info;
}

TOptionsDlgNew3::TOptionsDlgNew3(TComponent *owner, TOptionsDialog2 *dialog)
    : TForm(owner), FDialog(dialog) {
    // Taken from the component at creation; ExecuteEx may change it later through
    // SetOwnTaskbarButton.
    FOwnTaskbarButton = dialog->ShowOnTaskbar();
    SetPopupMode(dialog->PopupMode());
    SetName(L"OptionsDlgNew3");
    SetHint(OptionsDialogHelpTopic);
    SetKeyPreview(true);
    Font().SetName(L"Tahoma");
    // The layout constants assume 96 pixels per inch, the size given here.
    Font().SetSize(8, 96);
    SetClientWidth(DesignClientWidth);
    SetClientHeight(DesignClientHeight);

    StatusBar1 = new TStatusBarEx(this, {.Parent = this,
                                         .Name = L"StatusBar1",
                                         .Align = alBottom,
                                         .Panels = {{.Width = 50}},
                                         .SimplePanel = true,
                                         .AutoHint = true});
    // The buttons sit one Gap above the status bar, bottom-aligned: 420 minus the bar's height,
    // minus 8, minus 25.
    const int buttonsTop = DesignClientHeight - StatusBar1->Height() - Gap - ButtonHeight;
    const int helpLeft = DesignClientWidth - Gap - ButtonWidth;
    auto button = [&](int left, const wchar_t *name, const wchar_t *caption, const wchar_t *hint,
                      int modalResult, bool isDefault, bool isCancel) {
        return new TButton(this, {.Parent = this,
                                  .Bounds = {left, buttonsTop, ButtonWidth, ButtonHeight},
                                  .Caption = caption,
                                  .Name = name,
                                  .Hint = hint,
                                  .Anchors = akRight | akBottom,
                                  .Default = isDefault,
                                  .Cancel = isCancel,
                                  .ModalResult = modalResult,
                                  .OnClick = [this](TObject *sender) { ButtonClick(sender); }});
    };
    btnOk = button(helpLeft - 2 * (ButtonWidth + ButtonSpacing), L"btnOk", L"OK",
                   L"Close the dialog and apply all changes you made.", mrOk, true, false);
    btnCancel =
        button(helpLeft - ButtonWidth - ButtonSpacing, L"btnCancel", L"Cancel",
               L"Close the dialog and abandon all changes you made.", mrCancel, false, true);
    // Modal result 0 lets Help leave a modal dialog open.
    btnHelp = button(helpLeft, L"btnHelp", L"&Help", L"Show help on this page.", 0, false, false);
    SetDefaultButton(btnOk);
    SetCancelButton(btnCancel);

    // One Gap above the list and one between the list and the buttons.
    const int pagesHeight = buttonsTop - 2 * Gap;
    ListBox1 = new TListBox(
        this,
        {.Parent = this,
         .Bounds = {Gap, Gap, ListWidth, pagesHeight},
         .Name = L"ListBox1",
         .Hint = L"This is a list of all categories of options available in this "
                 L"application. The currently selected category is highlighted.",
         .Anchors = akLeft | akTop | akBottom,
         .Style = lbOwnerDrawFixed,
         .OnClick =
             [this](TObject *) {
                 // A click that leaves no selection (ItemIndex -1) changes nothing.
                 if (ListBox1->ItemIndex() >= 0) ChangePage(ListBox1->ItemIndex());
             },
         .OnDrawItem = [this](TObject *, const TDrawItemEventArgs &args) { DrawListItem(args); }});
    ListBox1->Font().SetStyle(fsBold);
    // The hint is the mark-up of the help popup (F1), not a tip.
    ListBox1->SetShowHint(false);
    ListBox1->OnEnter = [this](TObject *) {
        // Entering an empty selection picks the first page, so focus in the list always goes with
        // a shown page.
        if (ListBox1->ItemIndex() < 0 && ListBox1->Items().Count() > 0) ChangePage(0);
    };
    // pagesLeft is 2 * 8 + 112 = 128, giving the page control a width of 560 - 128 - 8 = 424.
    const int pagesLeft = 2 * Gap + ListWidth;
    PageControl1 = new TPageControl(
        this, {.Parent = this,
               .Bounds = {pagesLeft, Gap, DesignClientWidth - pagesLeft - Gap, pagesHeight},
               .Name = L"PageControl1",
               .Anchors = akLeft | akTop | akRight | akBottom});
    PageControl1->SetTabStop(false);

    AppIniFormFont1 = new TAppIniFormFont(this);
    AppIniFormFont1->SetName(L"AppIniFormFont1");
    AppIniFormFont1->SetForceUpdate(true);
    AppIniFormFont1->SetActive(false);
    ContextHelpEx1 = new TContextHelpEx(this);
    ContextHelpEx1->SetName(L"ContextHelpEx1");
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    NewLocalizer1->SetDesignOwnerName(L"OptionsDlgNew3");
    NewLocalizer1->OnLocalize = [this](TObject *) { Localized(); };
    AppIniFormPos1 = new TAppIniFormPos(this);
    AppIniFormPos1->SetName(L"AppIniFormPos1");
    // Only the size is stored; FormShow centres the form on a monitor at each showing.
    AppIniFormPos1->SetStorePosition(false);
    // BeforeRestore sets the initial client size and the InitialSize share before the component
    // restores.
    AppIniFormPos1->OnBeforeRestore = [this](TObject *) { BeforeRestore(); };

    OnCreate = [this](TObject *) { FormCreate(); };
    OnKeyDown = [this](TObject *, TKeyEventArgs &args) { FormKeyDown(args); };
    OnCloseQuery = [this](TObject *, bool &canClose) { FormCloseQuery(canClose); };
    OnClose = [this](TObject *, TCloseAction &action) { FormClose(action); };
}

TOptionsDlgNew3::~TOptionsDlgNew3() {
    Destroying();
    // The frames go with the form; none is told of the dialog any more.
    FInitialized.clear();
    // The component then drops its pointer and clears FShowing; FDialog is null when the component
    // itself deletes the form.
    if (FDialog) FDialog->FormClosed();
}

void TOptionsDlgNew3::CreateParams(TCreateParams &params) {
    TForm::CreateParams(params);
    // The system menu and the help button, no minimize or maximize box.
    params.Style &= ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    params.ExStyle |= WS_EX_CONTEXTHELP;
    // The same rule as TaskbarExStyle, together with no owner window.
    if (FOwnTaskbarButton) {
        params.ExStyle = (params.ExStyle | WS_EX_APPWINDOW) & ~WS_EX_TOOLWINDOW;
        params.WndParent = nullptr;
    }
}

HWND TOptionsDlgNew3::OwnerWindow() {
    return FOwnTaskbarButton ? nullptr : TForm::OwnerWindow();
}

void TOptionsDlgNew3::SetOwnTaskbarButton(bool value) {
    if (value == FOwnTaskbarButton) return;
    FOwnTaskbarButton = value;
    // The styles are read only when the window is made, so an existing window is recreated.
    if (HandleAllocated()) RecreateWnd();
}

void TOptionsDlgNew3::SetStartPageOverride(const std::wstring &title,
                                           const std::wstring &frameClass) {
    FStartTitle = title;
    FStartClass = frameClass;
}

void TOptionsDlgNew3::SetMinClientSize(int width, int height) {
    // The limits only grow: a smaller request, such as SetMinClientSize(0, 0), keeps the largest
    // seen and just recomputes the window constraints. The client size becomes a window size
    // through AdjustWindowRectEx with the styles CreateParams gives, without a menu.
    FMinClientWidth = std::max(FMinClientWidth, width);
    FMinClientHeight = std::max(FMinClientHeight, height);
    RECT frame{0, 0, FMinClientWidth, FMinClientHeight};
    TCreateParams params;
    CreateParams(params);
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    Constraints().SetMinWidth(frame.right - frame.left);
    Constraints().SetMinHeight(frame.bottom - frame.top);
}

void TOptionsDlgNew3::FormCreate() {
    BuildPages();
    // Without Help, OK takes Cancel's slot and Cancel takes Help's, so no gap is left at the right
    // edge.
    if (!FDialog->ShowHelpButton()) {
        btnHelp->SetVisible(false);
        btnOk->SetLeft(btnCancel->Left());
        btnCancel->SetLeft(btnHelp->Left());
    }
    Localized();
    // Before the stored size is put back: that size holds the growth already.
    ListBox1->HandleNeeded();
    FitListToTitles();
}

void TOptionsDlgNew3::BuildPages() {
    ListBox1->Items().Clear();
    FInitialized.clear();
    // The loops run over copies, so deleting components cannot disturb the vector being walked.
    for (TOptionsPageFrame *frame : std::vector<TOptionsPageFrame *>(FFrames))
        delete frame;
    FFrames.clear();
    for (TTabSheet *sheet : std::vector<TTabSheet *>(FSheets))
        delete sheet;
    FSheets.clear();
    FEntries.clear();
    // The page control stays hidden while sheets are added and is shown again at the end.
    PageControl1->SetVisible(false);

    // Everything around the page area: what a frame's smallest size needs beside it.
    PageControl1->HandleNeeded();
    RECT area = PageControl1->ClientRect();
    // With FALSE, TCM_ADJUSTRECT shrinks the rectangle to the display area; FExtraWidth and
    // FExtraHeight are everything in the client outside that area, so a client 560 wide around a
    // display area 410 wide gives 150.
    SendMessageW(PageControl1->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    FExtraWidth = ClientWidth() - (area.right - area.left);
    FExtraHeight = ClientHeight() - (area.bottom - area.top);
    // Scaled from 96 pixels per inch: at 144, 412 by 206 becomes 618 by 309.
    SetMinClientSize(MulDiv(MinClientWidth, PixelsPerInch(), 96),
                     MulDiv(MinClientHeight, PixelsPerInch(), 96));

    TOptionsPages2 &pages = FDialog->Pages();
    for (int i = 0; i < pages.Count(); ++i) {
        TOptionsPage2 *entry = pages.Items(i);
        // Hidden, untitled and classless entries are skipped, as are unknown or foreign classes
        // below, so page indices count built pages, not collection positions.
        if (!entry->Visible() || entry->FrameClass().empty() || entry->Title().empty()) continue;
        const TRegisteredClass *cls = FindComponentClass(entry->FrameClass());
        if (!cls || !cls->Info->InheritsFrom(TOptionsPageFrame::StaticClassInfo())) continue;
        auto *sheet = new TTabSheet(this, {.PageControl = PageControl1, .TabVisible = false});
        // Tag -1 marks a sheet whose frame is not made yet.
        sheet->SetTag(-1);
        sheet->SetTabStop(false);
        sheet->SetVisible(false);
        FSheets.push_back(sheet);
        FEntries.push_back(entry);
        ListBox1->Items().Add(entry->Title());
        // Frames made here are not initialised; that happens in DoShow with PreInitAllFrames, or
        // on activation.
        if (FDialog->PreCreateAllFrames())
            CreatePageFrame(static_cast<int>(FSheets.size()) - 1, false);
    }
    PageControl1->SetVisible(true);
    // Applied after the sheets are added, so the page area gets the font list too.
    AppIniFormFont1->ApplyFontList();
}

TOptionsPageFrame *TOptionsDlgNew3::PageFrame(int index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    const intptr_t tag = FSheets[static_cast<size_t>(index)]->Tag();
    // A sheet's Tag is the index of its frame in FFrames.
    return tag < 0 ? nullptr : FFrames[static_cast<size_t>(tag)];
}

TOptionsPageFrame *TOptionsDlgNew3::CreatePageFrame(int index, bool init) {
    TTabSheet *sheet = FSheets.at(static_cast<size_t>(index));
    // An existing frame is returned rather than made twice.
    if (sheet->Tag() >= 0) return PageFrame(index);
    TOptionsPage2 *entry = FEntries[static_cast<size_t>(index)];
    const TRegisteredClass *cls = FindComponentClass(entry->FrameClass());
    auto *frame = dynamic_cast<TOptionsPageFrame *>(cls->Create(this));
    // When Create gives no frame, the sheet keeps Tag -1 and the page shows nothing.
    if (!frame) return nullptr;
    // The component name must be unique on the form; the same class may serve two pages.
    std::wstring name = cls->Info->Name().substr(1), unique = name;
    for (int n = 2; FindComponent(unique); ++n)
        unique = name + IntToStr(n);
    frame->SetName(unique);
    // The frame's Tag is its page index, which FormCloseQuery uses to show a page that refuses to
    // close.
    frame->SetTag(index);
    frame->SetTabStop(false);
    frame->SetOptionsPage(entry);
    sheet->SetHint(frame->Hint());
    frame->SetAlign(alClient);
    frame->SetParent(sheet);
    frame->FinishLoad();
    // Scaled to the form now, its limits among its sizes.
    SetMinClientSize(frame->Constraints().MinWidth() + FExtraWidth,
                     frame->Constraints().MinHeight() + FExtraHeight);
    FFrames.push_back(frame);
    // Set after push_back, so it is the index of the frame just added.
    sheet->SetTag(static_cast<intptr_t>(FFrames.size()) - 1);
    // The page's captions and buttons take their room before it shows, as the form's did.
    FitLayout();
    if (init) InitFrame(frame);
    return frame;
}

void TOptionsDlgNew3::InitFrame(TOptionsPageFrame *frame) {
    // Each frame is backed up and loaded at most once per showing; the backup comes before
    // LoadOptions, so RestoreOptions can return to the state before any load.
    if (std::find(FInitialized.begin(), FInitialized.end(), frame) != FInitialized.end()) return;
    frame->BackupOptions();
    FInitialized.push_back(frame);
    frame->LoadOptions();
}

int TOptionsDlgNew3::ActivePageIndex() const {
    TTabSheet *active = PageControl1->ActivePage();
    auto it = std::find(FSheets.begin(), FSheets.end(), active);
    // -1 when no sheet is active or the active sheet is not one of the built pages.
    return it == FSheets.end() ? -1 : static_cast<int>(it - FSheets.begin());
}

TOptionsPageFrame *TOptionsDlgNew3::ActiveFrame() const {
    return PageFrame(ActivePageIndex());
}

void TOptionsDlgNew3::ActivatePage(int index) {
    // Windows released while the page was not shown come back now.
    TTabSheet *sheet = FSheets[static_cast<size_t>(index)];
    // Child windows that ReleaseInactiveSheets destroyed are created again before the page shows.
    if (sheet->HandleAllocated())
        for (int i = 0; i < sheet->ControlCount(); ++i)
            sheet->Controls(i)->HandleNeeded();
    TOptionsPageFrame *frame = PageFrame(index);
    // With PreInitAllFrames a frame made now is initialised at once, since the loop in DoShow ran
    // before it existed; otherwise InitFrame below does it, and in either case only once.
    if (!frame) frame = CreatePageFrame(index, FDialog->PreInitAllFrames());
    if (!frame) return;
    if (!FDialog->PreInitAllFrames()) InitFrame(frame);
    frame->PageShown();
}

void TOptionsDlgNew3::ChangePage(int index) {
    // Out-of-range indices are ignored.
    if (index < 0 || index >= PageCount()) return;
    PageControl1->SetActivePage(FSheets[static_cast<size_t>(index)]);
    ActivatePage(index);
    PageChanged();
}

void TOptionsDlgNew3::PageChanged() {
    UpdateListHint();
    if (FDialog->ForceReleaseTabs()) ReleaseInactiveSheets();
    ListBox1->SetItemIndex(ActivePageIndex());
}

void TOptionsDlgNew3::UpdateListHint() {
    std::vector<TOptionsHintPart> parts;
    const TOptionsPageFrame *active = ActiveFrame();
    for (TOptionsPageFrame *frame : FFrames) {
        const TOptionsPage2 *entry = frame->OptionsPage();
        // One part for each frame made so far, marking the active one; a frame without a page
        // entry gives an empty title.
        parts.push_back({entry ? entry->Title() : std::wstring(), frame->Hint(), frame == active});
    }
    ListBox1->SetHint(BuildOptionsListHint(FBaseHint, parts));
}

void TOptionsDlgNew3::PagesChanged() {
    ListBox1->Invalidate();
    UpdateListHint();
}

std::wstring TOptionsDlgNew3::ListHint() const {
    return ListBox1->Hint();
}

namespace {

// Destroys the windows of a control's windowed children (made again when needed).
void ReleaseChildWindows(TWinControl *control) {
    for (int i = 0; i < control->ControlCount(); ++i) {
        TWinControl *child = control->Controls(i);
        // The windows are destroyed directly; ActivatePage makes them again with HandleNeeded.
        if (child->HandleAllocated()) DestroyWindow(child->Handle());
    }
}

} // namespace

void TOptionsDlgNew3::ReleaseInactiveSheets() {
    TTabSheet *active = PageControl1->ActivePage();
    for (TTabSheet *sheet : FSheets)
        if (sheet != active) ReleaseChildWindows(sheet);
}

void TOptionsDlgNew3::DrawListItem(const TDrawItemEventArgs &args) {
    TCustomImageList *images = FDialog->Images();
    // Without an image list nothing is drawn, so the items stay blank.
    if (!images) return;
    const bool selected = args.State & ODS_SELECTED;
    FillRect(args.DC, &args.Rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The background is filled before the index check, so even a stray item is cleared.
    if (args.Index < 0 || args.Index >= PageCount()) return;
    const TOptionsPage2 *entry = FEntries[static_cast<size_t>(args.Index)];
    int image = entry->ImageIndex();
    auto *titled = dynamic_cast<TNewImageList *>(images);
    // The title lookup replaces ImageIndex only with a TNewImageList and a non-empty image title.
    if (!entry->ImageTitle().empty() && titled)
        image = GetImageIndexByTitle(titled, entry->ImageTitle());
    const int itemWidth = args.Rect.right - args.Rect.left;
    const int middle = args.Rect.left + itemWidth / 2;
    const int ppi = PixelsPerInch();
    {
        // Images smaller than their scaled slot sit in its middle.
        const int slotTop = args.Rect.top + MulDiv(ItemIconTop, ppi, 96);
        // At 96 pixels per inch, a 24-high image in the 32-high slot starts 4 + 4 pixels below the
        // item's top.
        const int top = slotTop + (MulDiv(ItemIconSlot, ppi, 96) - images->Height()) / 2;
        TCanvas canvas(args.DC);
        // An index out of range, such as -1, draws no icon, but the title is still drawn.
        if (image >= 0 && image < images->Count())
            images->Draw(canvas, middle - images->Width() / 2, top, image);
    }
    HGDIOBJ oldFont = SelectObject(args.DC, ListBox1->Font().Handle());
    SetBkMode(args.DC, TRANSPARENT);
    SetTextColor(args.DC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetTextAlign(args.DC, TA_CENTER | TA_TOP);
    const std::wstring &title = entry->Title();
    TextOutW(args.DC, middle, args.Rect.top + MulDiv(ItemTitleTop, ppi, 96), title.c_str(),
             static_cast<int>(title.size()));
    // The alignment and font are put back, so later drawing on this device context is unaffected.
    SetTextAlign(args.DC, TA_LEFT | TA_TOP);
    SelectObject(args.DC, oldFont);
    // A new width (the scroll bar came or went) moves every item's centre.
    if (FLastItemWidth != 0 && FLastItemWidth != itemWidth) ListBox1->Invalidate();
    FLastItemWidth = itemWidth;
}

void TOptionsDlgNew3::FitListToTitles() {
    int widest = 0;
    for (const TOptionsPage2 *entry : FEntries)
        widest = std::max<int>(widest, TextExtent(ListBox1->Font().Handle(), entry->Title()).cx);
    // Measured against the list as designed, so that a form whose stored size already holds the
    // growth does not grow again.
    const int designed = ListBox1->ClientWidth() - FListGrowth;
    // Example at 96 pixels per inch: the widest title 130, the designed client width 108, growth =
    // 130 + 16 - 108 = 38; if FListGrowth is already 38, change is 0 and nothing moves.
    const int growth = std::max(widest + 2 * MulDiv(Gap, PixelsPerInch(), 96) - designed, 0);
    const int change = growth - FListGrowth;
    if (change == 0) return;
    FListGrowth = growth;
    // The form changes with the list; the pages keep their width beside it.
    FExtraWidth += change;
    FMinClientWidth += change;
    SetMinClientSize(0, 0);
    SetClientWidth(ClientWidth() + change);
    ListBox1->SetWidth(ListBox1->Width() + change);
    PageControl1->SetBounds(PageControl1->Left() + change, PageControl1->Top(),
                            PageControl1->Width() - change, PageControl1->Height());
}

void TOptionsDlgNew3::FormKeyDown(TKeyEventArgs &args) {
    if ((args.Key != VK_NEXT && args.Key != VK_PRIOR) || args.Shift != ssCtrl) return;
    const int count = PageCount();
    if (count > 0) {
        // A step of count - 1 goes back one modulo count: Ctrl+PgUp on page 0 of 5 gives (0 + 4) %
        // 5 = 4. With no active page, counting starts from 0.
        const int step = args.Key == VK_NEXT ? 1 : count - 1;
        ChangePage((std::max(ActivePageIndex(), 0) + step) % count);
    }
    // Clearing the key keeps it from being handled any further.
    args.Key = 0;
}

void TOptionsDlgNew3::DoShow() {
    // FShown marks a real showing, so DoHide saves or restores only after one.
    FShown = true;
    if (FDialog->PreInitAllFrames()) {
        TWaitCursor wait;
        for (TOptionsPageFrame *frame : std::vector<TOptionsPageFrame *>(FFrames))
            InitFrame(frame);
    }
    FormShow();
    TForm::DoShow();
}

void TOptionsDlgNew3::FormShow() {
    {
        // The item height is the height of "A" in the list's bold font plus 44 pixels scaled, for
        // example 13 + 44 = 57 at 96 pixels per inch.
        TCanvas canvas(GetDC(ListBox1->Handle()));
        HDC dc = canvas.Handle();
        HGDIOBJ old = SelectObject(dc, ListBox1->Font().Handle());
        SIZE a{};
        GetTextExtentPoint32W(dc, L"A", 1, &a);
        SelectObject(dc, old);
        // The device context is detached from the canvas before it is released.
        canvas.SetHandle(nullptr);
        ReleaseDC(ListBox1->Handle(), dc);
        ListBox1->SetItemHeight(a.cy + MulDiv(ItemTitleTop + ItemBottom, PixelsPerInch(), 96));
    }
    FitListToTitles();
    const std::wstring prefix = FDialog->Name();
    // The stored page lives in the Config section under keys prefixed with the component's name.
    std::wstring title = AppIni->ReadString(L"Config", prefix + L".Active page", L"");
    std::wstring frameClass = AppIni->ReadString(L"Config", prefix + L".Active page class", L"");
    // Any start-page override replaces both stored values, even if only one of them is set.
    if (!FStartTitle.empty() || !FStartClass.empty()) {
        title = FStartTitle;
        frameClass = FStartClass;
    }
    std::vector<TOptionsPageRef> refs;
    for (const TOptionsPage2 *entry : FEntries)
        refs.push_back({entry->Title(), entry->FrameClass()});
    const int start = FindStartPage(refs, title, frameClass);
    // FindStartPage may return an index beyond the pages, for example when there are none; then no
    // page is activated.
    if (start < PageCount()) {
        PageControl1->SetActivePage(FSheets[static_cast<size_t>(start)]);
        ActivatePage(start);
    }
    ListBox1->SetItemIndex(ActivePageIndex());
    UpdateListHint();
    if (FDialog->ForceReleaseTabs()) ReleaseInactiveSheets();
    switch (FDialog->DefaultMonitor()) {
    case dmMainForm:
        CenterFormOnMonitorOf(this, Application->MainForm());
        break;
    case dmActiveForm:
        CenterFormOnMonitor(this);
        break;
    // dmDesktop and dmPrimary both come here and centre the form on its own monitor.
    default:
        CenterFormOnMonitorOf(this, this);
        break;
    }
}

void TOptionsDlgNew3::FormCloseQuery(bool &canClose) {
    for (TOptionsPageFrame *frame : std::vector<TOptionsPageFrame *>(FFrames)) {
        bool showThisPage = false;
        // The first frame that refuses stops the close; it may ask for its page to be shown, and
        // its Tag is that page's index.
        if (frame->CanCloseDialog(ModalResult(), showThisPage)) continue;
        canClose = false;
        if (showThisPage) ChangePage(static_cast<int>(frame->Tag()));
        return;
    }
}

void TOptionsDlgNew3::DoHide() {
    if (FShown) {
        FShown = false;
        // Only mrOk saves; any other result, including mrNone, restores.
        const bool save = ModalResult() == mrOk;
        // Frames are handled in reverse order of initialisation and removed one by one, so the
        // list is empty for the next showing.
        while (!FInitialized.empty()) {
            TOptionsPageFrame *frame = FInitialized.back();
            if (save)
                frame->SaveOptions();
            else
                frame->RestoreOptions();
            FInitialized.pop_back();
        }
        // The event comes after every frame has been saved or restored.
        if (FDialog->OnOptionsClose) FDialog->OnOptionsClose(FDialog, save);
    }
    FormHide();
    TForm::DoHide();
}

void TOptionsDlgNew3::FormHide() {
    for (TOptionsPageFrame *frame : std::vector<TOptionsPageFrame *>(FFrames))
        frame->DialogHidden();
    const int active = ActivePageIndex();
    // Only the frame class of the active page is written.
    if (active >= 0)
        AppIni->WriteString(L"Config", FDialog->Name() + L".Active page class",
                            FEntries[static_cast<size_t>(active)]->FrameClass());
}

void TOptionsDlgNew3::FormClose(TCloseAction &action) {
    FDialog->FShowing = false;
    // A modal showing is ended by the component, which frees the form itself.
    action = FDialog->PreCreateDialog() || Modal() ? caHide : caFree;
}

void TOptionsDlgNew3::ButtonClick(TObject *sender) {
    if (sender == btnHelp) {
        ShowPageHelp();
        return;
    }
    if (!Modal()) Close();
}

void TOptionsDlgNew3::ShowPageHelp() {
    std::wstring topic;
    if (TOptionsPageFrame *frame = ActiveFrame()) topic = frame->GetHelpTopic();
    // A page with no topic of its own falls back to the dialog's topic.
    if (topic.empty()) topic = OptionsDialogHelpTopic;
    ShowHelpTopic(topic, NoHelpPoint, true, L"", false);
}

void TOptionsDlgNew3::BeforeRestore() {
    int w = FDialog->InitialWidth(), h = FDialog->InitialHeight();
    // The initial sizes are given at 96 pixels per inch: 600 becomes 900 at 144 when the form is
    // scaled.
    if (Scaled()) {
        w = MulDiv(w, PixelsPerInch(), 96);
        h = MulDiv(h, PixelsPerInch(), 96);
    }
    SIZE size = OptionsDialogInitialSize({ClientWidth(), ClientHeight()}, w, h);
    SetClientWidth(size.cx);
    SetClientHeight(size.cy);
    AppIniFormPos1->SetInitSize(FDialog->InitialSize());
}

void TOptionsDlgNew3::Localized() {
    // The caption is rebuilt at each localisation, with the program's title put in for "%s".
    SetCaption(SubstituteS(GetLocalizedText(OptionsCaptionText), Application->Title()));
    FBaseHint = GetLocalizedText(OptionsDialogListBoxHint);
    UpdateListHint();
}
