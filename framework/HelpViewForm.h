// The help form in its two shapes: the popup (a small borderless box at the point where help was
// asked for, with a short text and a line that invites F1; it goes on the next click, key or
// change of focus) and the help window (contents tree, keyword search, back and forward, print,
// copy and links, one topic of the program's help at a time). There is at most one help form;
// every help request (ShowHelpTopic) discards it and builds a new one.
//
// HelpViewForm.cpp holds what both shapes share, HelpViewPopup.cpp the popup, HelpViewWindow.cpp
// the window's parts, and HelpViewNavigation.cpp its contents, history and search.
#pragma once

#include "classlib/Forms.h"
#include "framework/HelpHistory.h"
#include "framework/HelpRequest.h"

#include <string>
#include <vector>

class TAction;
class TActionList;
class TAppIniFormFont;
class TButton;
class TEdit;
class THintHelpView;
class TLabel;
class TListBox;
class TMainMenu;
class TMyLinkedAction;
class TNewImageList;
class TNewLocalizer;
class TPageControl;
class TPanel;
class TProgressDialog;
class TSplitterPopup;
class TStatusBarEx;
class TTabSheet;
class TToolBarEx;
class TTreeNode;
class TTreeViewEx;

// Language constants of the help form.
extern const wchar_t *const HelpCaptionText;   // "HelpViewForm.HelpCaption=%s Help"
extern const wchar_t *const NoTopicsFoundText; // "HelpViewForm.NoTopicsFound=..."
extern const wchar_t *const F1TipText;         // "HelpViewForm.F1Tip=..."

// The settings of the help window: section and value names.
extern const wchar_t *const HelpSettingsSection; // "AppHelp"

class THelpViewForm : public TForm {
public:
    // OwnTaskbarButton: the window has its own taskbar button and no owner (a help window).
    // CreatedTopMost: it is created top-most (a help window that is not modal comes up over
    // the others).
    explicit THelpViewForm(TComponent *owner, bool ownTaskbarButton = false,
                           bool createdTopMost = false);
    ~THelpViewForm() override;

    // Shows Reference: the window on a topic (Point is NoHelpPoint, or Reference is a topic
    // reference), or a popup with the text of Reference at Point. Context is the topic that F1
    // in the popup opens ("!App" when empty). ShowNow shows the form at once.
    void OpenReference(const std::wstring &reference, POINT point, const std::wstring &context,
                       bool showNow);
    // Shows topic Name ("App" when there is no such topic) unless it is shown already (Force
    // shows it again); ScrollPos (-1: none) is the character to scroll to the first visible
    // line. SelectInTree selects and expands the topic's node.
    void NavigateTo(const std::wstring &name, bool selectInTree, bool force, int scrollPos);
    // The search of the Search page (the Find action): the topics holding every word of the
    // keyword edit.
    void FindTopics();
    // Shows the chosen search result with its words highlighted (the ShowFound action).
    void ShowFoundTopic();
    // One topic back or forward in the history, at the line first visible when it was left.
    void GoBackInHistory();
    void GoForwardInHistory();
    // Keeps the form on its monitor's work area (the popup: above the point when it does not
    // fit below it).
    void FitToMonitor();

    bool HelpWindowMode() const { return FHelpWindowMode; }
    // The request asked for the window or named a topic.
    bool HelpRequestIsWindow() const { return FHelpRequestIsWindow; }
    void SetHelpRequestIsWindow(bool value) { FHelpRequestIsWindow = value; }
    const std::wstring &Reference() const { return FReference; }
    void SetReference(const std::wstring &value) { FReference = value; }
    const std::wstring &TopicName() const { return FTopicName; }
    const std::wstring &ContextReference() const { return FContextReference; }
    // The popup's anchor: the point of the request, then the popup's top centre.
    POINT Anchor() const { return FAnchor; }
    const THelpHistory &History() const { return FHistory; }
    const std::vector<std::wstring> &SearchWords() const { return FSearchWords; }
    // The topic index of each line of the search results.
    const std::vector<int> &FoundTopics() const { return FFoundTopics; }
    bool Searching() const { return FSearching; }

    TToolBarEx *ToolBarEx1;
    TPageControl *TreePanel;
    TTabSheet *ContentsSheet;
    TTreeViewEx *TreeViewEx1;
    TTabSheet *SearchSheet;
    TLabel *KeywordsLabel;
    TEdit *SearchKeywordsEdit;
    TButton *FindButton;
    TLabel *SelectLabel;
    TListBox *ListBox1;
    TButton *ShowButton;
    TSplitterPopup *Splitter;
    TPanel *HintPanel;
    THintHelpView *HintHelpView1;
    TStatusBarEx *StatusBar;
    TMainMenu *MainMenu1;
    TActionList *ActionList1;
    TAction *GoBack, *GoForward, *Print, *Search, *Find, *ShowFound, *SendFeedback;
    TAction *VisitHomePageAction1;
    TMyLinkedAction *HelpCopy, *HelpSelectAll, *HelpOpenUrl, *HelpCopyUrl;
    TNewImageList *NewImageList1;
    TProgressDialog *ProgressDialog1;
    TAppIniFormFont *AppIniFormFont1;
    TNewLocalizer *NewLocalizer1;

protected:
    void CreateParams(TCreateParams &params) override;
    HWND OwnerWindow() override;
    void DoShow() override;
    void DoHide() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // F1 in the popup: the window takes its place once the popup's own message is done. (Not
    // WM_USER: that is DM_GETDEFID, which the dialog keys send to the form on every Enter.)
    static constexpr UINT WM_OPENHELPWINDOW = WM_APP + 1;

    void BuildImages();
    void BuildActions();
    void BuildMenu();
    void BuildToolBar();
    void BuildTree();
    void TreeMessage(TObject *sender, TMessage &message, bool &handled);
    void BuildSearchSheet();
    void LayoutSearchSheet();
    void SetWindowMode(bool windowMode);
    void PopupSizeChanged(const RECT &rect);
    void BuildContents();
    void AddTopicNodes(TTreeNode *parent, int topic);
    void UpdateNodeImage(TTreeNode *node);
    void TreeChanged(TTreeNode *node);
    void RememberScrollPos();
    void ShowHistoryEntry(const THelpHistoryEntry &entry);
    bool SearchTopics();
    void UpdateCaption();
    void LanguageChanged(TObject *sender);
    void ReadSettings();
    void WriteSettings();
    void FormKeyDown(TObject *sender, TKeyEventArgs &args);
    // A search, the form's message box or printing runs: the form must not be freed now.
    bool InNestedLoop() const;
    void ReleaseIfPending();
    void ClosePopup();
    int ImageOf(const wchar_t *title) const;

    bool FOwnTaskbarButton;
    bool FCreatedTopMost;
    bool FHelpWindowMode = true;
    bool FHelpRequestIsWindow = false;
    std::wstring FReference, FTopicName, FContextReference;
    POINT FAnchor{0, 0};
    // The stored place, size and tree width, in pixels of the screen (-1: none stored).
    int FLastX = -1, FLastY = -1, FLastW = -1, FLastH = -1, FTreeWidth = -1;
    THelpHistory FHistory;
    std::vector<std::wstring> FSearchWords;
    std::vector<int> FFoundTopics;
    bool FWindowLayout = true; // the layout now (the form is built as the window)
    bool FBuildingTree = false;
    bool FShowing = false; // the popup sizes itself to its text from its first showing on
    bool FMessageBoxOpen = false;
    bool FSearching = false;
    bool FReleasePending = false;
    HICON FIcon = nullptr, FSmallIcon = nullptr; // shared: never destroyed
    int FImageClosed = -1, FImageOpen = -1, FImageTopic = -1;
};

// The help form there is now, nullptr when none.
THelpViewForm *HelpViewForm();
// Answers one help request: the current help form is discarded (freed once its own messages
// are done, so a request from inside it is safe) and a new one shows the reference.
void ShowHelpViewForm(const THelpRequest &request);
// Makes the help form the answer to every help request (ShowHelpTopic). The unit does it when
// the program starts; a program that takes the handler over can put it back with this.
void InstallHelpViewForm();
