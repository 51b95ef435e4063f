#include "HelpViewForm.h"

#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Lists.h"
#include "classlib/Menus.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/AppIniFormFont.h"
#include "controls/DialogsEx.h"
#include "controls/FormFunctions.h"
#include "controls/FormPlacement.h"
#include "controls/HelpTopicRef.h"
#include "controls/ImageListUtils.h"
#include "controls/MyActions.h"
#include "controls/MyIcons.h"
#include "controls/SplitterPopup.h"
#include "controls/StatusBarEx.h"
#include "controls/ToolBarEx.h"
#include "controls/TreeViewEx.h"
#include "controls/WebLinks.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/WindowUtils.h"
#include "framework/HelpExpand.h"
#include "framework/HelpTopics.h"
#include "framework/HelpViewRules.h"
#include "framework/HintHelpView.h"
#include "framework/MakerLinks.h"
#include "framework/Progress/ProgressUtils.h"
#include "framework/RichEditEx.h"

#include <algorithm>
#include <cstdint>
#include <memory>

const wchar_t *const HelpCaptionText = L"HelpViewForm.HelpCaption=%s Help";
const wchar_t *const NoTopicsFoundText =
    L"HelpViewForm.NoTopicsFound=No topics found for this keyword(s).";
const wchar_t *const F1TipText =
    L"HelpViewForm.F1Tip=Press F1 or click Help button (if available) for more information.";
const wchar_t *const HelpSettingsSection = L"AppHelp";

namespace {

// F1 in the popup: the window takes its place once the popup's own message is done.
constexpr UINT WM_OPENHELPWINDOW = WM_USER;

THelpViewForm *Instance = nullptr;

struct THelpViewUnit {
    THelpViewUnit() { RegisterLanguageConstants({HelpCaptionText, NoTopicsFoundText, F1TipText}); }
} HelpViewUnit;

void *TopicData(int topic) {
    return reinterpret_cast<void *>(static_cast<intptr_t>(topic));
}

int TopicOf(const TTreeNode *node) {
    return static_cast<int>(reinterpret_cast<intptr_t>(node->Data()));
}

TAction *NewAction(TComponent *owner, TActionList *list, const wchar_t *name,
                   const wchar_t *caption, int image, TShortCut shortCut = scNone) {
    auto *action = new TAction(owner);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetImageIndex(image);
    action->SetShortCut(shortCut);
    action->SetActionList(list);
    return action;
}

TMenuItem *NewMenuItem(TComponent *owner, TMenuItem *parent, const wchar_t *name,
                       const std::wstring &caption, TBasicAction *action = nullptr) {
    auto *item = new TMenuItem(owner);
    item->SetName(name);
    if (action)
        item->SetAction(action);
    else
        item->SetCaption(caption);
    parent->Add(item);
    return item;
}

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
    auto *form = new THelpViewForm(Application, window && !request.Modal);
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

THelpViewForm::THelpViewForm(TComponent *owner, bool ownTaskbarButton)
    : TForm(owner), FOwnTaskbarButton(ownTaskbarButton) {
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

int THelpViewForm::ImageOf(const wchar_t *title) const {
    return GetImageIndexByTitle(NewImageList1, title);
}

// The pictures of the tree and the tool bar, by title; back, forward, mail and search have none.
void THelpViewForm::BuildImages() {
    NewImageList1 = new TNewImageList(this);
    NewImageList1->SetName(L"NewImageList1");
    struct TPictureName {
        const wchar_t *Resource, *Title;
    } images[] = {{L"PRINT", L"print"},
                  {L"HELPCLOSED", L"helpclosed"},
                  {L"HELPOPEN", L"helpopen"},
                  {L"TOPIC", L"topic"},
                  {L"HOMEPAGE", L"homepage"},
                  {L"BACK", L""},
                  {L"FORWARD", L""},
                  {L"MAIL", L""},
                  {L"SEARCH", L""}};
    NewImageList1->Images().BeginUpdate();
    for (const TPictureName &image : images) {
        TImageListItem *item = NewImageList1->Images().Add();
        item->SetTitle(image.Title);
        auto icon = std::make_unique<TMyIcon>();
        try {
            icon->LoadFromResource(GetModuleHandleW(nullptr), image.Resource, true);
            item->Picture().SetGraphic(std::move(icon));
        } catch (const Exception &) {
            // A missing picture leaves its place blank.
        }
    }
    NewImageList1->Images().EndUpdate();
    FImageClosed = ImageOf(L"helpclosed");
    FImageOpen = ImageOf(L"helpopen");
    FImageTopic = ImageOf(L"topic");
}

void THelpViewForm::BuildActions() {
    enum { Back = 5, Forward = 6, Mail = 7, SearchImage = 8 };
    GoBack = NewAction(this, ActionList1, L"GoBack", L"&Back", Back);
    GoBack->OnExecute = [this](TObject *) { GoBackInHistory(); };
    GoBack->OnUpdate = [this](TObject *) { GoBack->SetEnabled(FHistory.CanBack()); };
    GoForward = NewAction(this, ActionList1, L"GoForward", L"&Forward", Forward);
    GoForward->OnExecute = [this](TObject *) { GoForwardInHistory(); };
    GoForward->OnUpdate = [this](TObject *) { GoForward->SetEnabled(FHistory.CanForward()); };
    Print = NewAction(this, ActionList1, L"Print", L"&Print...", ImageOf(L"print"),
                      ShortCut('P', ssCtrl));
    Print->OnExecute = [this](TObject *) {
        HintHelpView1->Print();
        ReleaseIfPending();
    };
    Search = NewAction(this, ActionList1, L"Search", L"&Search", SearchImage);
    Search->OnExecute = [this](TObject *) {
        const bool toSearch = TreePanel->ActivePage() != SearchSheet;
        TreePanel->SetActivePage(toSearch ? SearchSheet : ContentsSheet);
        Search->SetChecked(toSearch);
    };
    Search->OnUpdate = [this](TObject *) {
        Search->SetChecked(TreePanel->ActivePage() == SearchSheet);
    };
    Find = NewAction(this, ActionList1, L"Find", L"Fin&d", -1);
    Find->OnExecute = [this](TObject *) { FindTopics(); };
    Find->OnUpdate = [this](TObject *) { Find->SetEnabled(!SearchKeywordsEdit->Text().empty()); };
    ShowFound = NewAction(this, ActionList1, L"ShowFound", L"Sho&w", -1);
    ShowFound->OnExecute = [this](TObject *) { ShowFoundTopic(); };
    ShowFound->OnUpdate = [this](TObject *) { ShowFound->SetEnabled(ListBox1->ItemIndex() >= 0); };
    SendFeedback = NewAction(this, ActionList1, L"SendFeedback",
                             L"&Mail question or comments to support...", Mail);
    SendFeedback->OnExecute = [](TObject *) { ::SendFeedback(GetHelpVariable(L"supportemail")); };
    SendFeedback->OnUpdate = [this](TObject *) {
        SendFeedback->SetEnabled(!GetHelpVariable(L"supportemail").empty());
    };
    VisitHomePageAction1 = NewAction(this, ActionList1, L"VisitHomePageAction1",
                                     L"Visit Orvix &Web site", ImageOf(L"homepage"));
    VisitHomePageAction1->SetHint(L"Open the Orvix Web site using the default Web browser");
    VisitHomePageAction1->OnExecute = [](TObject *) {
        const std::wstring link = MakerSiteLink(ProductWebSite());
        if (!link.empty()) GotoWebPage(link);
    };
    VisitHomePageAction1->OnUpdate = [this](TObject *) {
        VisitHomePageAction1->SetEnabled(!MakerSiteLink(ProductWebSite()).empty());
    };

    auto linked = [this](const wchar_t *name, TAction *target) {
        auto *action = new TMyLinkedAction(this);
        action->SetName(name);
        action->SetActionList(ActionList1);
        action->SetLink(target);
        return action;
    };
    HelpCopy = linked(L"HelpCopy", HintHelpView1->HelpCopy);
    HelpSelectAll = linked(L"HelpSelectAll", HintHelpView1->HelpSelectAll);
    HelpOpenUrl = linked(L"HelpOpenUrl", HintHelpView1->HelpOpenUrl);
    HelpCopyUrl = linked(L"HelpCopyUrl", HintHelpView1->HelpCopyUrl);
}

void THelpViewForm::BuildMenu() {
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(L"MainMenu1");
    MainMenu1->SetImages(NewImageList1);
    TMenuItem *bar = MainMenu1->Items();
    TMenuItem *file = NewMenuItem(this, bar, L"mnuFile", L"&File");
    NewMenuItem(this, file, L"mnuPrint", L"", Print);
    NewMenuItem(this, file, L"", L"-");
    TMenuItem *close = NewMenuItem(this, file, L"mnuClose", L"&Close");
    close->SetShortCut(ShortCut(VK_ESCAPE, 0));
    close->OnClick = [this](TObject *) { Close(); };
    TMenuItem *edit = NewMenuItem(this, bar, L"mnuEdit", L"&Edit");
    NewMenuItem(this, edit, L"mnuCopy", L"", HelpCopy);
    NewMenuItem(this, edit, L"mnuSelectAll", L"", HelpSelectAll);
    TMenuItem *go = NewMenuItem(this, bar, L"mnuGo", L"&Go");
    NewMenuItem(this, go, L"mnuBack", L"", GoBack);
    NewMenuItem(this, go, L"mnuForward", L"", GoForward);
    NewMenuItem(this, go, L"", L"-");
    NewMenuItem(this, go, L"mnuOpenLink", L"", HelpOpenUrl);
    NewMenuItem(this, go, L"mnuCopyLink", L"", HelpCopyUrl);
    TMenuItem *view = NewMenuItem(this, bar, L"mnuView", L"&View");
    NewMenuItem(this, view, L"mnuSearch", L"", Search);
    TMenuItem *help = NewMenuItem(this, bar, L"mnuHelp", L"&Help");
    NewMenuItem(this, help, L"mnuSendFeedback", L"", SendFeedback);
    NewMenuItem(this, help, L"mnuWebSite", L"", VisitHomePageAction1);
    SetMenu(MainMenu1);
}

void THelpViewForm::BuildToolBar() {
    ToolBarEx1 = new TToolBarEx(this, {.Parent = this,
                                       .Name = L"ToolBarEx1",
                                       .Align = alTop,
                                       .Buttons = {{.Action = GoBack},
                                                   {.Action = GoForward},
                                                   {.Style = tbsSeparator},
                                                   {.Style = tbsCheck, .Action = Search},
                                                   {.Action = Print},
                                                   {.Style = tbsSeparator},
                                                   {.Action = SendFeedback},
                                                   {.Action = VisitHomePageAction1}},
                                       .Images = NewImageList1});
}

void THelpViewForm::BuildTree() {
    TreePanel = new TPageControl(
        this,
        {.Parent = this, .Bounds = {0, 0, FTreeWidth, 0}, .Name = L"TreePanel", .Align = alLeft});
    TreePanel->Constraints().SetMinWidth(100);
    TreePanel->Constraints().SetMinHeight(100);
    TreePanel->OnChange = [this](TObject *) {
        Search->SetChecked(TreePanel->ActivePage() == SearchSheet);
    };
    ContentsSheet = new TTabSheet(
        this, {.PageControl = TreePanel, .Caption = L"&Contents", .Name = L"ContentsSheet"});
    TreeViewEx1 = new TTreeViewEx(
        this, {.Parent = ContentsSheet,
               .Name = L"TreeViewEx1",
               .Align = alClient,
               .ReadOnly = true,
               .HideSelection = false,
               .Images = NewImageList1,
               .OnChange = [this](TObject *, TTreeNode *node) { TreeChanged(node); }});
    TreeViewEx1->SetAutoExpand(true);
    TreeViewEx1->SetHotTrack(true);
    TreeViewEx1->OnExpanded = [this](TObject *, TTreeNode *node) { UpdateNodeImage(node); };
    TreeViewEx1->OnCollapsed = [this](TObject *, TTreeNode *node) { UpdateNodeImage(node); };
    // Enter opens or closes the selected node instead of pressing the default button.
    TreeViewEx1->AddMessageHook(TMessageHook(this, &THelpViewForm::TreeMessage));
    TreeViewEx1->OnKeyDown = [this](TObject *, TKeyEventArgs &args) {
        TTreeNode *node = TreeViewEx1->Selected();
        if (args.Key != VK_RETURN || !node) return;
        args.Key = 0;
        if (node->Count() > 0) {
            node->SetExpanded(!node->Expanded());
            UpdateNodeImage(node);
        }
    };
    BuildSearchSheet();
    Splitter = new TSplitterPopup(this, {.Parent = this,
                                         .Name = L"Splitter",
                                         .Align = alLeft,
                                         .ResizeControl = TreePanel,
                                         .NeighborControl = HintPanel});
}

void THelpViewForm::TreeMessage(TObject *, TMessage &message, bool &handled) {
    if (message.Msg != WM_GETDLGCODE || !message.LParam) return;
    const auto *msg = reinterpret_cast<const MSG *>(message.LParam);
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return;
    TreeViewEx1->CallNextHook(TMessageHook(this, &THelpViewForm::TreeMessage), message);
    message.Result |= DLGC_WANTALLKEYS;
    handled = true;
}

void THelpViewForm::BuildSearchSheet() {
    SearchSheet = new TTabSheet(
        this, {.PageControl = TreePanel, .Caption = L"&Search", .Name = L"SearchSheet"});
    KeywordsLabel = new TLabel(this, {.Parent = SearchSheet,
                                      .Caption = L"Enter the &keyword(s) to find:",
                                      .Name = L"KeywordsLabel"});
    SearchKeywordsEdit = new TEdit(this, {.Parent = SearchSheet, .Name = L"SearchKeywordsEdit"});
    FindButton = new TButton(this, {.Parent = SearchSheet, .Name = L"FindButton", .Action = Find});
    SelectLabel = new TLabel(this, {.Parent = SearchSheet,
                                    .Caption = L"Select &topic to show:",
                                    .Name = L"SelectLabel",
                                    .Enabled = false});
    ListBox1 = new TListBox(this, {.Parent = SearchSheet, .Name = L"ListBox1"});
    ShowButton =
        new TButton(this, {.Parent = SearchSheet, .Name = L"ShowButton", .Action = ShowFound});
    auto makeDefault = [this](TButton *button) {
        return [this, button](TObject *) {
            FindButton->SetDefault(button == FindButton);
            ShowButton->SetDefault(button == ShowButton);
            SetDefaultButton(button);
        };
    };
    SearchKeywordsEdit->OnEnter = FindButton->OnEnter = makeDefault(FindButton);
    ListBox1->OnEnter = ShowButton->OnEnter = makeDefault(ShowButton);
    ListBox1->OnDblClick = [this](TObject *) { ShowFound->Execute(); };
    FindButton->SetDefault(true);
    SetDefaultButton(FindButton);
    SearchSheet->OnResize = [this](TObject *) { LayoutSearchSheet(); };
}

// The search page follows the width of the tree panel: the edit and the list take the width,
// the buttons keep to the right and the list to the height.
void THelpViewForm::LayoutSearchSheet() {
    const RECT area = SearchSheet->ClientRect();
    const TDialogUnits units(*this);
    const int margin = units.X(4), gap = units.Y(3), line = units.Y(10);
    const int buttonWidth = units.X(40), buttonHeight = units.Y(14);
    const int width = std::max<int>(area.right - 2 * margin, buttonWidth);
    int top = margin;
    KeywordsLabel->Place({margin, top, 0, 0});
    top += line;
    SearchKeywordsEdit->Place({margin, top, width, units.Y(12)});
    top += units.Y(12) + gap;
    FindButton->Place({margin + width - buttonWidth, top, buttonWidth, buttonHeight});
    top += buttonHeight + 2 * gap;
    SelectLabel->Place({margin, top, 0, 0});
    top += line;
    const int bottom = std::max<int>(area.bottom - margin - buttonHeight - gap, top + line);
    ListBox1->Place({margin, top, width, bottom - top});
    ShowButton->Place({margin + width - buttonWidth, bottom + gap, buttonWidth, buttonHeight});
}

void THelpViewForm::ReadSettings() {
    FLastX = AppIni->ReadInteger(HelpSettingsSection, L"LastX", -1);
    FLastY = AppIni->ReadInteger(HelpSettingsSection, L"LastY", -1);
    FLastW = AppIni->ReadInteger(HelpSettingsSection, L"LastW", -1);
    FLastH = AppIni->ReadInteger(HelpSettingsSection, L"LastH", -1);
    FTreeWidth = AppIni->ReadInteger(HelpSettingsSection, L"TreeWidth", 200);
}

void THelpViewForm::WriteSettings() {
    AppIni->WriteInteger(HelpSettingsSection, L"LastX", FLastX);
    AppIni->WriteInteger(HelpSettingsSection, L"LastY", FLastY);
    AppIni->WriteInteger(HelpSettingsSection, L"LastW", FLastW);
    AppIni->WriteInteger(HelpSettingsSection, L"LastH", FLastH);
    AppIni->WriteInteger(HelpSettingsSection, L"TreeWidth", FTreeWidth);
}

void THelpViewForm::UpdateCaption() {
    SetCaption(SubstituteS(GetLocalizedText(HelpCaptionText), L"Orvix"));
}

void THelpViewForm::CreateParams(TCreateParams &params) {
    TForm::CreateParams(params);
    // A class of its own: the popup's drop shadow is a style of the window class.
    params.WinClassName = L"OrvixHelpForm";
    if (FOwnTaskbarButton) {
        params.ExStyle = (params.ExStyle | WS_EX_APPWINDOW | WS_EX_TOPMOST) & ~WS_EX_TOOLWINDOW;
        params.WndParent = nullptr;
    }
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
            TreePanel->SetWidth(FirstHelpTreeWidth(ClientWidth()));
        } else {
            SetBounds(FLastX, FLastY, FLastW, FLastH);
        }
    }
    FitToMonitor();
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
        Constraints().SetMinWidth(231);
        Constraints().SetMinHeight(276);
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
            HintPanel->SetBounds(0, 0, Width(), 100);
            SetBorderStyle(bsNone);
            SetMenu(nullptr);
        }
        EnableDropShadow(this);
    }
    FWindowLayout = windowMode;
}

// The popup's text needs Rect: the panel and the form fit around it, the form's top at the
// anchor and its middle under it, then the popup keeps to the screen and its top centre is the
// new anchor.
void THelpViewForm::PopupSizeChanged(const RECT &rect) {
    // Reports from before the form is shown come while the text is still being laid out.
    if (FHelpWindowMode || !FShowing) return;
    HintPanel->SetBounds(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    const int oldClientWidth = ClientWidth();
    SetClientWidth(HintPanel->Width());
    SetClientHeight(HintPanel->Height());
    SetBounds(FAnchor.x - oldClientWidth / 2, FAnchor.y, Width(), Height());
    FitToMonitor();
    FAnchor = {Left() + ClientWidth() / 2, Top()};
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
}

void THelpViewForm::BuildContents() {
    FBuildingTree = true;
    TTreeNodes &nodes = TreeViewEx1->Items();
    nodes.BeginUpdate();
    nodes.Clear();
    const int app = FindHelpTopic(L"App");
    if (app >= 0) {
        AddTopicNodes(nullptr, app);
        TTreeNode *root = nodes.GetFirstNode();
        root->SetExpanded(true);
        UpdateNodeImage(root);
    }
    nodes.EndUpdate();
    FBuildingTree = false;
}

void THelpViewForm::AddTopicNodes(TTreeNode *parent, int topic) {
    TTreeNode *node =
        TreeViewEx1->Items().AddChild(parent, GetHelpTopicTitle(topic), TopicData(topic));
    std::vector<int> children;
    GetHelpTopicChildren(topic, children);
    for (int child : children)
        AddTopicNodes(node, child);
    UpdateNodeImage(node);
}

void THelpViewForm::UpdateNodeImage(TTreeNode *node) {
    const int image = node->Count() == 0 ? FImageTopic
                      : node->Expanded() ? FImageOpen
                                         : FImageClosed;
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
}

void THelpViewForm::TreeChanged(TTreeNode *node) {
    if (FBuildingTree) return;
    NavigateTo(node ? GetHelpTopicName(TopicOf(node)) : L"App", false, false, -1);
}

void THelpViewForm::NavigateTo(const std::wstring &name, bool selectInTree, bool force,
                               int scrollPos) {
    const std::wstring topic = FindHelpTopic(name) >= 0 ? name : L"App";
    if (force || !SameHelpName(topic, HintHelpView1->CurrentContext())) {
        RememberScrollPos();
        HintHelpView1->SetCurrentContext(topic);
        HintHelpView1->SetDisplayHint(ExpandHelpText(topic, GetHelpTopicText(topic)));
        if (scrollPos != -1) HintHelpView1->ScrollTo(scrollPos);
        FHistory.Add(topic);
    }
    if (!selectInTree) return;
    if (TTreeNode *node = TreeViewEx1->FindNodeByData(TopicData(FindHelpTopic(topic)))) {
        node->SetSelected(true);
        node->SetExpanded(true);
        UpdateNodeImage(node);
    }
}

void THelpViewForm::RememberScrollPos() {
    if (!HintHelpView1->CurrentContext().empty())
        FHistory.RememberScrollPos(HintHelpView1->CurrentContext(), HintHelpView1->GetScrollPos());
}

void THelpViewForm::ShowHistoryEntry(const THelpHistoryEntry &entry) {
    NavigateTo(entry.Topic, true, false, entry.ScrollPos);
}

void THelpViewForm::GoBackInHistory() {
    if (!FHistory.CanBack()) return;
    RememberScrollPos();
    ShowHistoryEntry(FHistory.Back());
}

void THelpViewForm::GoForwardInHistory() {
    if (!FHistory.CanForward()) return;
    RememberScrollPos();
    ShowHistoryEntry(FHistory.Forward());
}

void THelpViewForm::FindTopics() {
    FSearchWords = SplitSearchWords(SearchKeywordsEdit->Text());
    const bool found = !FSearchWords.empty() && SearchTopics();
    SelectLabel->SetEnabled(ListBox1->Items().Count() > 0);
    if (FReleasePending) {
        ReleaseIfPending(); // a new request took the help's place meanwhile
        return;
    }
    if (found) {
        ListBox1->SetItemIndex(0);
        return;
    }
    FMessageBoxOpen = true;
    try {
        ShowInformationEx(GetLocalizedText(NoTopicsFoundText), mdfOwnerIsActiveWindow);
    } catch (...) {
        FMessageBoxOpen = false;
        ReleaseIfPending();
        throw;
    }
    FMessageBoxOpen = false;
    ReleaseIfPending();
}

bool THelpViewForm::InNestedLoop() const {
    return FSearching || FMessageBoxOpen || HintHelpView1->Printing();
}

void THelpViewForm::ReleaseIfPending() {
    if (!FReleasePending || InNestedLoop()) return;
    FReleasePending = false;
    Release();
}

// Every topic of the contents, in the order shown, rendered as the view shows it: those holding
// every word make the list. True when the list is not empty or the user cancelled.
bool THelpViewForm::SearchTopics() {
    ListBox1->Items().Clear();
    FFoundTopics.clear();
    FSearching = true;
    auto finish = [this] {
        ProgressDialog1->EndProgress();
        FSearching = false;
    };
    ProgressDialog1->BeginProgress();
    try {
        for (TTreeNode *node = TreeViewEx1->Items().GetFirstNode(); node; node = node->GetNext()) {
            if (!ProgressDialog1->Step(node->Text())) break;
            const std::wstring name = GetHelpTopicName(TopicOf(node));
            if (HintHelpView1->TextContainsAll(ExpandHelpText(name, GetHelpTopicText(name)),
                                               FSearchWords)) {
                ListBox1->Items().Add(node->Text());
                FFoundTopics.push_back(TopicOf(node));
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return ListBox1->Items().Count() > 0 || ProgressDialog1->Cancelled();
}

void THelpViewForm::ShowFoundTopic() {
    const int index = ListBox1->ItemIndex();
    if (index < 0 || index >= static_cast<int>(FFoundTopics.size())) return;
    NavigateTo(GetHelpTopicName(FFoundTopics[static_cast<size_t>(index)]), true, false, -1);
    HintHelpView1->HighlightWords(FSearchWords);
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
        SetActiveControl(HintHelpView1->RichEdit1);
    }
    TForm::DoShow();
}

void THelpViewForm::DoHide() {
    if (FHelpWindowMode) {
        FLastX = Left();
        FLastY = Top();
        FLastW = Width();
        FLastH = Height();
        FTreeWidth = TreePanel->Width();
    }
    WriteSettings();
    TForm::DoHide();
}

void THelpViewForm::FormKeyDown(TObject *, TKeyEventArgs &args) {
    if (FHelpWindowMode) return;
    switch (args.Key) {
    case VK_F1:
        if (!FHelpRequestIsWindow) PostMessageW(Handle(), WM_OPENHELPWINDOW, 0, 0);
        break;
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
        return; // a key held with another one
    default:
        ClosePopup();
        break;
    }
    args.Key = 0;
}

void THelpViewForm::ClosePopup() {
    if (!FHelpWindowMode && Visible()) Close();
}

LRESULT THelpViewForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_OPENHELPWINDOW:
        ShowHelpTopic(FContextReference, NoHelpPoint, true, L"", false);
        return 0;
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
