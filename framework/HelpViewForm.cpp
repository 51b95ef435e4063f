#include "HelpViewForm.h"

#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Lists.h"
#include "classlib/Menus.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/AppIniFormFont.h"
#include "controls/FormFunctions.h"
#include "controls/FormPlacement.h"
#include "controls/FormSettings.h"
#include "controls/HelpTopicRef.h"
#include "controls/ImageListUtils.h"
#include "controls/SplitterPopup.h"
#include "controls/StatusBarEx.h"
#include "controls/StoredPixels.h"
#include "controls/ToolBarEx.h"
#include "controls/TreeViewEx.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/WindowUtils.h"
#include "framework/HelpExpand.h"
#include "framework/HelpViewRules.h"
#include "framework/HintHelpView.h"
#include "framework/Progress/ProgressUtils.h"
#include "framework/RichEditEx.h"

#include <memory>

const wchar_t *const HelpCaptionText = L"HelpViewForm.HelpCaption=%s Help";
const wchar_t *const NoTopicsFoundText =
    L"HelpViewForm.NoTopicsFound=No topics found for this keyword(s).";
const wchar_t *const F1TipText =
    L"HelpViewForm.F1Tip=Press F1 or click Help button (if available) for more information.";
const wchar_t *const HelpSettingsSection = L"AppHelp";
// The stored size and tree width note the resolution they were stored at under this prefix.
const wchar_t *const HelpSizesPrefix = L"HelpViewForm";

namespace {

THelpViewForm *Instance = nullptr;

struct THelpViewUnit {
    THelpViewUnit() { RegisterLanguageConstants({HelpCaptionText, NoTopicsFoundText, F1TipText}); }
} HelpViewUnit;

// The current form goes: its settings are written now, and it is freed once the messages it is
// handling are done (the request may come from inside it). A modal one ends its loop, and the
// request that showed it frees it.
void Discard(THelpViewForm *form) {
    form->SetName(L""); // the next form takes the name
    form->Hide();
    if (form->Modal())
        form->SetModalResult(mrCancel);
    else if (form->HandleAllocated())
        form->Release();
    else
        delete form;
}

} // namespace

THelpViewForm *HelpViewForm() {
    return Instance;
}

void InstallHelpViewForm() {
    SetHelpRequestHandler(ShowHelpViewForm);
}

void ShowHelpViewForm(const THelpRequest &request) {
    if (THelpViewForm *old = std::exchange(Instance, nullptr)) Discard(old);
    const bool window = request.WindowMode || IsHelpTopicRef(request.Reference);
    // The modal window is the help-only start's only window: without a button of its own the
    // user could not come back to it.
    auto *form = new THelpViewForm(Application, window, window && !request.Modal);
    Instance = form;
    try {
        form->FinishLoad();
        // The help-only start has no form that chose the program's fonts yet.
        if (request.Modal && !TAppIniFormFont::GlobalInstance()) {
            form->AppIniFormFont1->SetFontList(L"Tahoma,Arial,MS Sans Serif");
            form->AppIniFormFont1->SetGlobal(true);
            form->AppIniFormFont1->ApplyFontList();
        }
        form->SetHelpRequestIsWindow(window);
        form->SetReference(request.Reference);
        form->OpenReference(request.Reference, request.Point, request.Context, !request.Modal);
    } catch (...) {
        if (Instance == form) Instance = nullptr;
        delete form;
        throw;
    }
    if (!request.Modal) return;
    std::unique_ptr<THelpViewForm> owned(form);
    form->ShowModal();
    if (Instance == form) Instance = nullptr;
}

THelpViewForm::THelpViewForm(TComponent *owner, bool ownTaskbarButton, bool createdTopMost)
    : TForm(owner), FOwnTaskbarButton(ownTaskbarButton), FCreatedTopMost(createdTopMost) {
    SetName(L"HelpViewForm");
    SetCaption(L"Help...");
    Font().SetName(L"Tahoma");
    Font().SetSize(8, PixelsPerInch());
    SetBounds(0, 0, 600, 450);
    ReadSettings();

    AppIniFormFont1 = new TAppIniFormFont(this);
    AppIniFormFont1->SetName(L"AppIniFormFont1");
    BuildImages();
    ActionList1 = new TActionList(this);
    ActionList1->SetName(L"ActionList1");
    ActionList1->SetImages(NewImageList1);
    ProgressDialog1 = new TProgressDialog(this);
    ProgressDialog1->SetName(L"ProgressDialog1");
    ProgressDialog1->SetTitle(L"Now searching:");
    ProgressDialog1->SetPosition(poScreenCenter);

    // Aligned controls take their places in the order they join the form.
    StatusBar = new TStatusBarEx(this, {.Parent = this,
                                        .Name = L"StatusBar",
                                        .Align = alBottom,
                                        .Panels = {{}},
                                        .AutoHint = true});
    HintPanel = new TPanel(this, {.Name = L"HintPanel", .BevelOuter = bvNone});
    HintHelpView1 = new THintHelpView(this);
    HintHelpView1->SetName(L"HintHelpView1");
    HintHelpView1->SetAlign(alClient);
    HintHelpView1->SetDisplayOwnBorder(false);
    HintHelpView1->SetParent(HintPanel);
    BuildActions();
    BuildToolBar();
    BuildTree();
    HintPanel->SetAlign(alClient);
    HintPanel->SetParent(this);
    BuildMenu();

    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    NewLocalizer1->SetDesignOwnerName(L"HelpViewForm");
    NewLocalizer1->Filter().Add(L"+ProgressDialog1.Title");
    NewLocalizer1->OnLocalize = [this](TObject *) {
        if (!FTopicName.empty() || !FReference.empty()) LanguageChanged(this);
    };

    HintHelpView1->OnNavigate = [this](TObject *, const std::wstring &target) {
        NavigateTo(target, true, false, -1);
    };
    HintHelpView1->OnBack = [this](TObject *) { GoBackInHistory(); };
    HintHelpView1->OnForward = [this](TObject *) { GoForwardInHistory(); };
    HintHelpView1->OnCanBack = [this](TObject *, bool &can) { can = FHistory.CanBack(); };
    HintHelpView1->OnCanForward = [this](TObject *, bool &can) { can = FHistory.CanForward(); };
    HintHelpView1->OnHintSizeChanged = [this](TObject *, const RECT &rect) {
        PopupSizeChanged(rect);
    };
    HintHelpView1->OnClicked = [this](TObject *) { ClosePopup(); };
    OnKeyDown = [this](TObject *sender, TKeyEventArgs &args) { FormKeyDown(sender, args); };
    OnMouseDown = [this](TObject *, const TMouseEventArgs &) { ClosePopup(); };
    OnClose = [this](TObject *, TCloseAction &action) {
        if (Modal()) return;
        Hide();
        action = caFree;
    };
    SetKeyPreview(true);

    FIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"Z_HELPVIEW_ICON", IMAGE_ICON,
                                          0, 0, LR_DEFAULTSIZE | LR_SHARED));
    FSmallIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"Z_HELPVIEW_ICON",
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    UpdateCaption();
}

THelpViewForm::~THelpViewForm() {
    if (Instance == this) Instance = nullptr;
}

void THelpViewForm::ReadSettings() {
    // Sizes come in pixels of the screen now, whatever resolution stored them.
    const int stored = ReadStoredPixelsPerInch(HelpSettingsSection, HelpSizesPrefix);
    const auto size = [stored](const wchar_t *ident) {
        return ScaleStoredPixels(AppIni->ReadInteger(HelpSettingsSection, ident, -1), stored,
                                 Screen->PixelsPerInch());
    };
    FLastX = AppIni->ReadInteger(HelpSettingsSection, L"LastX", -1);
    FLastY = AppIni->ReadInteger(HelpSettingsSection, L"LastY", -1);
    FLastW = size(L"LastW");
    FLastH = size(L"LastH");
    FTreeWidth = size(L"TreeWidth");
}

void THelpViewForm::WriteSettings() {
    AppIni->WriteInteger(HelpSettingsSection, L"LastX", FLastX);
    AppIni->WriteInteger(HelpSettingsSection, L"LastY", FLastY);
    AppIni->WriteInteger(HelpSettingsSection, L"LastW", FLastW);
    AppIni->WriteInteger(HelpSettingsSection, L"LastH", FLastH);
    if (FTreeWidth >= 0) AppIni->WriteInteger(HelpSettingsSection, L"TreeWidth", FTreeWidth);
    WriteStoredPixelsPerInch(HelpSettingsSection, HelpSizesPrefix);
}

void THelpViewForm::UpdateCaption() {
    SetCaption(SubstituteS(GetLocalizedText(HelpCaptionText), L"Orvix"));
}

void THelpViewForm::LanguageChanged(TObject *) {
    UpdateCaption();
    BuildContents();
    ListBox1->Items().Clear();
    FFoundTopics.clear();
    FSearchWords.clear();
    SelectLabel->SetEnabled(false);
    if (FHelpWindowMode) NavigateTo(L"App", true, true, -1);
    FHistory.Clear();
}

void THelpViewForm::CreateParams(TCreateParams &params) {
    TForm::CreateParams(params);
    // A class of its own: the popup's drop shadow is a style of the window class.
    params.WinClassName = L"OrvixHelpForm";
    if (FOwnTaskbarButton) {
        params.ExStyle = (params.ExStyle | WS_EX_APPWINDOW) & ~WS_EX_TOOLWINDOW;
        params.WndParent = nullptr;
    }
    if (FCreatedTopMost) params.ExStyle |= WS_EX_TOPMOST;
}

HWND THelpViewForm::OwnerWindow() {
    return FOwnTaskbarButton ? nullptr : TForm::OwnerWindow();
}

void THelpViewForm::OpenReference(const std::wstring &reference, POINT point,
                                  const std::wstring &context, bool showNow) {
    FContextReference = context.empty() ? L"!App" : context;
    if (point.x == -1 || point.y == -1 || IsHelpTopicRef(reference)) {
        FHelpWindowMode = true;
        FTopicName = reference.empty() ? reference : reference.substr(1);
        SetWindowMode(true);
    } else {
        const int width = HelpPopupWidth(Screen->PixelsPerInch());
        SetBounds(point.x - width / 2, point.y, width, Height());
        FHelpWindowMode = false;
        FAnchor = point;
        SetWindowMode(false);
        HintHelpView1->SetCurrentContext(L"");
        HintHelpView1->SetDisplayHint(ExpandHintText(reference, L"") + L"\r\n" +
                                      GetLocalizedText(F1TipText));
    }
    HandleNeeded();
    if (FHelpWindowMode) {
        if (FLastX == -1 && FLastY == -1) {
            SizeFormToWorkArea(this, 75);
            TreePanel->SetWidth(FirstHelpTreeWidth(ClientWidth(), PixelsPerInch()));
        } else {
            SetBounds(FLastX, FLastY, FLastW, FLastH);
            if (FTreeWidth >= 0) TreePanel->SetWidth(FTreeWidth);
        }
    }
    FitToMonitor();
    // A stored width wider than the window would hide the text.
    if (FHelpWindowMode)
        TreePanel->SetWidth(FitHelpTreeWidth(TreePanel->Width(), ClientWidth(), Splitter->Width(),
                                             PixelsPerInch()));
    if (FHelpWindowMode) {
        BuildContents();
        NavigateTo(FTopicName, true, false, -1);
        TreePanel->SetActivePage(ContentsSheet);
    }
    if (!showNow) return;
    // On top of everything as it comes; the window then stays among the others.
    SetFormStyle(fsStayOnTop);
    Show();
    if (FHelpWindowMode) SetFormStyle(fsNormal);
    ForceForegroundWindow(Handle(), true);
}

void THelpViewForm::SetWindowMode(bool windowMode) {
    if (windowMode) {
        if (!FWindowLayout) {
            SetBorderStyle(bsSizeable);
            HintPanel->SetAlign(alClient);
            for (TWinControl *control :
                 std::initializer_list<TWinControl *>{StatusBar, TreePanel, Splitter, ToolBarEx1})
                control->Show();
            HintHelpView1->SetDisplayOwnBorder(false);
            HintHelpView1->SetAutoPopupMenu(true);
            SetMenu(MainMenu1);
        }
        DisableDropShadow(this);
        Constraints().SetMinWidth(MulDiv(HelpWindowMinSize.cx, PixelsPerInch(), 96));
        Constraints().SetMinHeight(MulDiv(HelpWindowMinSize.cy, PixelsPerInch(), 96));
    } else {
        Constraints().SetMinWidth(0);
        Constraints().SetMinHeight(0);
        if (FWindowLayout) {
            HintHelpView1->SetDisplayOwnBorder(true);
            HintHelpView1->SetAutoPopupMenu(false);
            for (TWinControl *control :
                 std::initializer_list<TWinControl *>{StatusBar, Splitter, TreePanel, ToolBarEx1})
                control->Hide();
            HintPanel->SetAlign(alNone);
            // The panel takes the popup's width (the text wraps there), and its height from
            // the text once it is shown.
            HintPanel->SetBounds(0, 0, Width(), ScaleDesigned(100));
            SetBorderStyle(bsNone);
            SetMenu(nullptr);
        }
        EnableDropShadow(this);
    }
    FWindowLayout = windowMode;
}

void THelpViewForm::FitToMonitor() {
    const RECT bounds = BoundsRect();
    HMONITOR monitor = MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST);
    RECT fitted;
    if (FHelpWindowMode) {
        FitRectToMonitor(monitor, bounds, true, fitted);
    } else {
        RECT work;
        GetMonitorWorkArea(monitor, work);
        fitted = FitHelpPopup(bounds, work);
    }
    SetBounds(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
    // A window larger than the screen was cut to it.
    NoteScreenLimit(fitted.right - fitted.left < bounds.right - bounds.left,
                    fitted.bottom - fitted.top < bounds.bottom - bounds.top);
}

void THelpViewForm::DoShow() {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FIcon));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(FSmallIcon));
    if (FHelpWindowMode) {
        // The commands show their states from the first paint, not from the first idle moment.
        ActionList1->UpdateActions();
        SetActiveControl(TreeViewEx1);
    } else {
        FShowing = true;
        HintHelpView1->AutoSizeHint();
        // The keys for the text go to the view: the text, which only shows, shows no caret.
        SetActiveControl(HintHelpView1);
    }
    TForm::DoShow();
}

void THelpViewForm::DoHide() {
    if (FHelpWindowMode) {
        // Where it comes back to, also when it is closed while minimized or maximized.
        const RECT bounds = FormNormalBounds(this);
        FLastX = bounds.left;
        FLastY = bounds.top;
        FLastW = bounds.right - bounds.left;
        FLastH = bounds.bottom - bounds.top;
        FTreeWidth = TreePanel->Width();
    }
    WriteSettings();
    TForm::DoHide();
}

bool THelpViewForm::InNestedLoop() const {
    return FSearching || FMessageBoxOpen || HintHelpView1->Printing();
}

void THelpViewForm::ReleaseIfPending() {
    if (!FReleasePending || InNestedLoop()) return;
    FReleasePending = false;
    Release();
}

LRESULT THelpViewForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_OPENHELPWINDOW:
        ShowHelpTopic(FContextReference, NoHelpPoint, true, L"", false);
        return 0;
    case WM_INITMENUPOPUP:
        // The menu's link commands act on the link at the caret.
        HintHelpView1->UpdateLinkAtCaret();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) ClosePopup();
        break;
    case WM_ACTIVATEAPP:
        if (!wp) ClosePopup();
        break;
    case WM_ENABLE:
        // Another window of the program went modal: the help stays usable, except while its
        // own message box, search or printing runs.
        if (!wp && !FMessageBoxOpen && !FSearching && !HintHelpView1->Printing())
            EnableWindow(Handle(), TRUE);
        break;
    case CM_RELEASE:
        // Not while a search, a message box or printing runs further up the stack: once it is
        // over.
        if (InNestedLoop()) {
            FReleasePending = true;
            return 0;
        }
        break;
    default:
        break;
    }
    return TForm::WndProc(msg, wp, lp);
}
