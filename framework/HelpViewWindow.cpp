// The help window's parts: its pictures, commands, menu, tool bar, the contents tree and the
// search page beside the topic.
#include "HelpViewForm.h"

#include "classlib/ActnList.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Lists.h"
#include "classlib/Menus.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/ImageListUtils.h"
#include "controls/MyActions.h"
#include "controls/MyIcons.h"
#include "controls/SplitterPopup.h"
#include "controls/ToolBarEx.h"
#include "controls/TreeViewEx.h"
#include "controls/WebLinks.h"
#include "framework/HelpTopics.h"
#include "framework/HelpViewRules.h"
#include "framework/HintHelpView.h"
#include "framework/MakerLinks.h"

#include <algorithm>
#include <memory>

namespace {

// The action gets Owner as its owner and joins List; an image of -1 means no picture.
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

// With an action the item takes its caption from it and Caption is not used.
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

} // namespace

// Only pictures with a title can be found this way; the untitled ones are reached by position in
// BuildActions.
int THelpViewForm::ImageOf(const wchar_t *title) const {
    return GetImageIndexByTitle(NewImageList1, title);
}

// The pictures of the tree and the tool bar, by title; back, forward, mail and search have none.
void THelpViewForm::BuildImages() {
    // The order of this list fixes each picture's index: BACK to SEARCH are 5 to 8, the numbers of
    // BuildActions' enum, so adding or moving an entry here must change that enum too.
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
        // The item is added before its picture loads, so a failed load still takes its slot and
        // the later indices stay put.
        TImageListItem *item = NewImageList1->Images().Add();
        item->SetTitle(image.Title);
        // The icon stays with the unique_ptr until it is handed to the picture, so one that fails
        // to load is freed at the end of the pass.
        auto icon = std::make_unique<TMyIcon>();
        try {
            icon->LoadFromResource(GetModuleHandleW(nullptr), image.Resource, true);
            item->Picture().SetGraphic(std::move(icon));
        } catch (const Exception &) {
            // A missing picture leaves its place blank.
        }
    }
    NewImageList1->Images().EndUpdate();
    // The tree's three pictures are looked up once here for UpdateNodeImage.
    FImageClosed = ImageOf(L"helpclosed");
    FImageOpen = ImageOf(L"helpopen");
    FImageTopic = ImageOf(L"topic");
}

// Needs NewImageList1 from BuildImages and HintHelpView1 for the linked actions; BuildMenu,
// BuildToolBar and BuildSearchSheet use the actions made here, so it must run before them.
void THelpViewForm::BuildActions() {
    enum { Back = 5, Forward = 6, Mail = 7, SearchImage = 8 };
    GoBack = NewAction(this, ActionList1, L"GoBack", L"&Back", Back);
    GoBack->OnExecute = [this](TObject *) { GoBackInHistory(); };
    // OnUpdate keeps each history action enabled only while the history can move that way.
    GoBack->OnUpdate = [this](TObject *) { GoBack->SetEnabled(FHistory.CanBack()); };
    GoForward = NewAction(this, ActionList1, L"GoForward", L"&Forward", Forward);
    GoForward->OnExecute = [this](TObject *) { GoForwardInHistory(); };
    GoForward->OnUpdate = [this](TObject *) { GoForward->SetEnabled(FHistory.CanForward()); };
    Print = NewAction(this, ActionList1, L"Print", L"&Print...", ImageOf(L"print"),
                      ShortCut('P', ssCtrl));
    // Printing runs a nested loop; a help request made during it only marks the form for release,
    // which is carried out once printing returns.
    Print->OnExecute = [this](TObject *) {
        HintHelpView1->Print();
        ReleaseIfPending();
    };
    Search = NewAction(this, ActionList1, L"Search", L"&Search", SearchImage);
    // Search toggles between the two pages; its OnUpdate and the page control's OnChange keep the
    // check mark matching the page when the page is changed some other way.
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
    // Text of blanks alone still enables Find; FindTopics then finds no words and shows its
    // message.
    Find->OnUpdate = [this](TObject *) { Find->SetEnabled(!SearchKeywordsEdit->Text().empty()); };
    ShowFound = NewAction(this, ActionList1, L"ShowFound", L"Sho&w", -1);
    ShowFound->OnExecute = [this](TObject *) { ShowFoundTopic(); };
    ShowFound->OnUpdate = [this](TObject *) { ShowFound->SetEnabled(ListBox1->ItemIndex() >= 0); };
    SendFeedback = NewAction(this, ActionList1, L"SendFeedback",
                             L"&Mail question or comments to support...", Mail);
    // Both the command and its enabling depend on the help variable supportemail; an empty value
    // disables it.
    SendFeedback->OnExecute = [](TObject *) { ::SendFeedback(GetHelpVariable(L"supportemail")); };
    SendFeedback->OnUpdate = [this](TObject *) {
        SendFeedback->SetEnabled(!GetHelpVariable(L"supportemail").empty());
    };
    VisitHomePageAction1 = NewAction(this, ActionList1, L"VisitHomePageAction1",
                                     L"Visit Orvix &Web site", ImageOf(L"homepage"));
    VisitHomePageAction1->SetHint(L"Open the Orvix Web site using the default Web browser");
    // An empty site link does nothing, and OnUpdate keeps the action disabled then.
    VisitHomePageAction1->OnExecute = [](TObject *) {
        const std::wstring link = MakerSiteLink(ProductWebSite());
        if (!link.empty()) GotoWebPage(link);
    };
    VisitHomePageAction1->OnUpdate = [this](TObject *) {
        VisitHomePageAction1->SetEnabled(!MakerSiteLink(ProductWebSite()).empty());
    };

    // Each is linked with SetLink to the HintHelpView1 action of the same name, so HintHelpView1
    // must exist before BuildActions runs.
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

// Items given an action take their caption from it, and the image list lets them show its
// pictures. Close answers Escape by closing the form.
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
    // The buttons carry only actions, so captions, pictures, enabling and the Search check come
    // from BuildActions; Search is a check button so it stays down while the Search page is shown.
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
        this, {.Parent = this, .Bounds = {0, 0, 200, 0}, .Name = L"TreePanel", .Align = alLeft});
    // TreePanel's minimum width is the same HelpTreeMinWidth that FitHelpTreeWidth keeps the tree
    // width above.
    TreePanel->Constraints().SetMinWidth(HelpTreeMinWidth);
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
    // Expanding or collapsing by mouse or keyboard swaps the node's open and closed pictures.
    TreeViewEx1->OnExpanded = [this](TObject *, TTreeNode *node) { UpdateNodeImage(node); };
    TreeViewEx1->OnCollapsed = [this](TObject *, TTreeNode *node) { UpdateNodeImage(node); };
    // Enter opens or closes the selected node instead of pressing the default button.
    TreeViewEx1->AddMessageHook(TMessageHook(this, &THelpViewForm::TreeMessage));
    // Enter toggles a node that has children and redraws its picture; on a leaf it is only
    // swallowed. Setting Key to 0 keeps it from being handled further.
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
    // The splitter resizes TreePanel against HintPanel, which must already exist when BuildTree
    // runs.
    Splitter = new TSplitterPopup(this, {.Parent = this,
                                         .Name = L"Splitter",
                                         .Align = alLeft,
                                         .ResizeControl = TreePanel,
                                         .NeighborControl = HintPanel});
}

// The dialog manager asks with WM_GETDLGCODE, its LParam pointing to the key's MSG, which keys the
// tree wants. For an Enter key down the next hook gives the tree's usual answer first, then
// DLGC_WANTALLKEYS is added so Enter reaches the tree instead of pressing the default button; any
// other message passes on untouched.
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
    // Focus decides the default button: in the edit or on Find, Enter searches; in the list or on
    // Show, Enter shows the chosen topic.
    auto makeDefault = [this](TButton *button) {
        return [this, button](TObject *) {
            FindButton->SetDefault(button == FindButton);
            ShowButton->SetDefault(button == ShowButton);
            SetDefaultButton(button);
        };
    };
    SearchKeywordsEdit->OnEnter = FindButton->OnEnter = makeDefault(FindButton);
    ListBox1->OnEnter = ShowButton->OnEnter = makeDefault(ShowButton);
    // A double click runs ShowFound through its action, the same path as the Show button.
    ListBox1->OnDblClick = [this](TObject *) { ShowFound->Execute(); };
    // Find is the default until focus moves into the list.
    FindButton->SetDefault(true);
    SetDefaultButton(FindButton);
    SearchSheet->OnResize = [this](TObject *) { LayoutSearchSheet(); };
}

// The search page follows the width of the tree panel: the edit and the list take the width,
// the buttons keep to the right and the list to the height.
void THelpViewForm::LayoutSearchSheet() {
    const RECT area = SearchSheet->ClientRect();
    const TDialogUnits units(*this);
    // Sizes are in dialog units of the form's font, so the page scales with font and screen.
    const int margin = units.X(4), gap = units.Y(3), line = units.Y(10);
    const int buttonWidth = units.X(40), buttonHeight = units.Y(14);
    // The edit and the list are at least one button wide, so a very narrow page gives them no
    // negative width.
    const int width = std::max<int>(area.right - 2 * margin, buttonWidth);
    int top = margin;
    KeywordsLabel->Place({margin, top, 0, 0});
    top += line;
    SearchKeywordsEdit->Place({margin, top, width, units.Y(12)});
    top += units.Y(12) + gap;
    // A translation's longer caption widens its button to the left.
    const int findWidth = WidthShowingCaption(*FindButton, buttonWidth);
    FindButton->Place({margin + width - findWidth, top, findWidth, buttonHeight});
    top += buttonHeight + 2 * gap;
    SelectLabel->Place({margin, top, 0, 0});
    top += line;
    // The list ends above the Show button but keeps at least one line's height, so on a short page
    // the button moves down rather than the list vanishing.
    const int bottom = std::max<int>(area.bottom - margin - buttonHeight - gap, top + line);
    ListBox1->Place({margin, top, width, bottom - top});
    const int showWidth = WidthShowingCaption(*ShowButton, buttonWidth);
    // Show sits one gap below the list, its right edge on the edit's like Find's.
    ShowButton->Place({margin + width - showWidth, bottom + gap, showWidth, buttonHeight});
}
