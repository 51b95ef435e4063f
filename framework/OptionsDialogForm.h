// The options dialog window: a list of categories (an icon with its title each) beside the page
// of the chosen category, OK, Cancel and Help. Its options dialog component (OptionsDialog.h)
// makes it; it makes the page frames when they are first needed and drives them through their
// hooks (OptionsPage.h).
#pragma once

#include "classlib/Forms.h"

#include <string>
#include <vector>

class TAppIniFormFont;
class TAppIniFormPos;
class TButton;
class TContextHelpEx;
class TListBox;
class TNewLocalizer;
class TOptionsDialog2;
class TOptionsPage2;
class TOptionsPageFrame;
class TPageControl;
class TStatusBarEx;
class TTabSheet;
struct TDrawItemEventArgs;
struct TKeyEventArgs;

class TOptionsDlgNew3 : public TForm {
    DECLARE_CLASS_INFO
public:
    // Made by the dialog component, owned by the application.
    TOptionsDlgNew3(TComponent *owner, TOptionsDialog2 *dialog);
    ~TOptionsDlgNew3() override;

    TListBox *ListBox1;
    TPageControl *PageControl1;
    TButton *btnOk;
    TButton *btnCancel;
    TButton *btnHelp;
    TStatusBarEx *StatusBar1;
    TAppIniFormFont *AppIniFormFont1;
    TContextHelpEx *ContextHelpEx1;
    TNewLocalizer *NewLocalizer1;
    TAppIniFormPos *AppIniFormPos1;

    TOptionsDialog2 *Dialog() const { return FDialog; }
    // The pages shown (one sheet each, in the same order) and their frames (nullptr while not
    // made).
    int PageCount() const { return static_cast<int>(FEntries.size()); }
    TOptionsPage2 *PageEntry(int index) const { return FEntries.at(static_cast<size_t>(index)); }
    TOptionsPageFrame *PageFrame(int index) const;
    // The frames made so far, in the order they were made.
    const std::vector<TOptionsPageFrame *> &Frames() const { return FFrames; }
    int ActivePageIndex() const;
    TOptionsPageFrame *ActiveFrame() const;
    // Makes a page the shown one, as a choice in the list does.
    void ChangePage(int index);

    // The dialog has its own taskbar button and no owner window; a change makes its window
    // again.
    bool OwnTaskbarButton() const { return FOwnTaskbarButton; }
    void SetOwnTaskbarButton(bool value);
    // The page the next showing starts on instead of the stored one (empty: the stored one).
    void SetStartPageOverride(const std::wstring &title, const std::wstring &frameClass);
    // The hint of the page list as built last.
    std::wstring ListHint() const;
    // Opens the help of the shown page.
    void ShowPageHelp();
    // The base of the list's hint (in the program's language); set at each translation.
    const std::wstring &BaseListHint() const { return FBaseHint; }
    // A page's title or image changed.
    void PagesChanged();

protected:
    void CreateParams(TCreateParams &params) override;
    HWND OwnerWindow() override;
    void DoShow() override;
    void DoHide() override;

private:
    friend class TOptionsDialog2;
    void FormCreate();
    void BuildPages();
    TOptionsPageFrame *CreatePageFrame(int index, bool init);
    void InitFrame(TOptionsPageFrame *frame);
    void ActivatePage(int index);
    void PageChanged();
    void UpdateListHint();
    void ReleaseInactiveSheets();
    void DrawListItem(const TDrawItemEventArgs &args);
    void FormKeyDown(TKeyEventArgs &args);
    void FormCloseQuery(bool &canClose);
    // A title that a translation makes longer than the list widens it, and the form with it;
    // a second call with the same titles changes nothing.
    void FitListToTitles();
    void FormShow();
    void FormHide();
    void FormClose(TCloseAction &action);
    void BeforeRestore();
    void ButtonClick(TObject *sender);
    void Localized();
    void SetMinClientSize(int width, int height);

    TOptionsDialog2 *FDialog;
    bool FOwnTaskbarButton = false;
    std::vector<TOptionsPage2 *> FEntries;
    std::vector<TTabSheet *> FSheets;
    std::vector<TOptionsPageFrame *> FFrames;
    std::vector<TOptionsPageFrame *> FInitialized;
    std::wstring FBaseHint;
    std::wstring FStartTitle, FStartClass;
    // The form's client size around the page area, measured when the pages are built.
    int FExtraWidth = 0, FExtraHeight = 0;
    // The least client size so far, in pixels of the form's resolution.
    int FMinClientWidth = 0, FMinClientHeight = 0;
    int FLastItemWidth = 0;
    // What the titles added to the list's designed width.
    int FListGrowth = 0;
    bool FShown = false;
};
