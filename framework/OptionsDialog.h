// The options dialog component: it sits on the main form with the list of option pages and
// the dialog's settings, and shows the dialog form (OptionsDialogForm.h), which it makes on
// first need.
#pragma once

#include "classlib/Collection.h"
#include "classlib/Forms.h"
#include "classlib/ImageList.h"

#include <functional>
#include <string>

class TOptionsDialog2;
class TOptionsDlgNew3;

// One page of the dialog: its title in the list, the registered name of its frame class and
// its image. Published: Title, FrameClass, Visible, ImageIndex, ImageTitle.
class TOptionsPage2 : public TCollectionItem {
    DECLARE_CLASS_INFO
public:
    explicit TOptionsPage2(TCollection *collection);

    const std::wstring &Title() const { return FTitle; }
    void SetTitle(const std::wstring &value);
    const std::wstring &FrameClass() const { return FFrameClass; }
    void SetFrameClass(const std::wstring &value) { FFrameClass = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    // With a TNewImageList the image of this title instead of ImageIndex.
    const std::wstring &ImageTitle() const { return FImageTitle; }
    void SetImageTitle(const std::wstring &value);

    // All five from another page.
    void Assign(const TPersistent *source) override;

private:
    std::wstring FTitle;
    std::wstring FFrameClass;
    bool FVisible = true;
    int FImageIndex = -1;
    std::wstring FImageTitle;
};

class TOptionsPages2 : public TCollection {
    DECLARE_CLASS_INFO
public:
    explicit TOptionsPages2(TOptionsDialog2 *owner);
    TOptionsPage2 *Add() { return static_cast<TOptionsPage2 *>(TCollection::Add()); }
    // A page of that title, frame class and image title, appended.
    TOptionsPage2 *Add(const std::wstring &title, const std::wstring &frameClass,
                       const std::wstring &imageTitle = L"");
    TOptionsPage2 *Items(int index) const {
        return static_cast<TOptionsPage2 *>(TCollection::Items(index));
    }

protected:
    // A changed title or image shows in the list of a shown dialog.
    void Update(TCollectionItem *item) override;

private:
    TOptionsDialog2 *FDialog;
};

// Which monitor the dialog is centred on.
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };

// After a showing: SaveCfg when it ended with OK (the pages were saved), else they were
// restored.
using TOptionsCloseEvent = std::function<void(TObject *Sender, bool SaveCfg)>;

class TOptionsDialog2 : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TOptionsDialog2(TComponent *owner);
    ~TOptionsDialog2() override;

    TOptionsPages2 &Pages() { return FPages; }
    // The icons of the page list (dropped when freed); without them the items stay blank.
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);
    // The form-position component's initial size (a share of the work area).
    int InitialSize() const { return FInitialSize; }
    void SetInitialSize(int value) { FInitialSize = value; }
    // The first client size in pixels at 96 pixels per inch (0: the form's own).
    int InitialWidth() const { return FInitialWidth; }
    void SetInitialWidth(int value) { FInitialWidth = value; }
    int InitialHeight() const { return FInitialHeight; }
    void SetInitialHeight(int value) { FInitialHeight = value; }
    // Replaces the dialog's caption when not empty.
    const std::wstring &Caption() const { return FCaption; }
    void SetCaption(const std::wstring &value) { FCaption = value; }
    bool ShowHelpButton() const { return FShowHelpButton; }
    void SetShowHelpButton(bool value) { FShowHelpButton = value; }
    // The form is made when the component is loaded (on the first idle with PreCreateOnIdle)
    // and only hidden between showings.
    bool PreCreateDialog() const { return FPreCreateDialog; }
    void SetPreCreateDialog(bool value) { FPreCreateDialog = value; }
    bool PreCreateOnIdle() const { return FPreCreateOnIdle; }
    void SetPreCreateOnIdle(bool value) { FPreCreateOnIdle = value; }
    // After each page change the windows of the pages not shown are destroyed.
    bool ForceReleaseTabs() const { return FForceReleaseTabs; }
    void SetForceReleaseTabs(bool value) { FForceReleaseTabs = value; }
    // The dialog has a taskbar button of its own and no owner window.
    bool ShowOnTaskbar() const { return FShowOnTaskbar; }
    void SetShowOnTaskbar(bool value) { FShowOnTaskbar = value; }
    // Every frame is made with the pages; every made frame is loaded at each showing.
    bool PreCreateAllFrames() const { return FPreCreateAllFrames; }
    void SetPreCreateAllFrames(bool value) { FPreCreateAllFrames = value; }
    bool PreInitAllFrames() const { return FPreInitAllFrames; }
    void SetPreInitAllFrames(bool value) { FPreInitAllFrames = value; }
    bool Modal() const { return FModal; }
    void SetModal(bool value) { FModal = value; }
    // The page a showing that is not modal starts on.
    const std::wstring &StartPageTitle() const { return FStartPageTitle; }
    void SetStartPageTitle(const std::wstring &value) { FStartPageTitle = value; }
    const std::wstring &StartPageFrameClass() const { return FStartPageFrameClass; }
    void SetStartPageFrameClass(const std::wstring &value) { FStartPageFrameClass = value; }
    TDefaultMonitor DefaultMonitor() const { return FDefaultMonitor; }
    void SetDefaultMonitor(TDefaultMonitor value) { FDefaultMonitor = value; }
    TPopupMode PopupMode() const { return FPopupMode; }
    void SetPopupMode(TPopupMode value) { FPopupMode = value; }

    // ExecuteEx with ShowOnTaskbar; true when the modal dialog ended with OK.
    bool Execute();
    // Shows the dialog: modal (true on OK) or not (false at once). While it is up a second call
    // only brings it to the front and gives false.
    bool ExecuteEx(bool ownTaskbarButton);
    // From a call of ExecuteEx until the form closes.
    bool Showing() const { return FShowing; }
    // The dialog form while there is one.
    TOptionsDlgNew3 *Form() const { return FForm; }

    TOptionsCloseEvent OnOptionsClose;
    // When the component is loaded, before a form is made in advance.
    TNotifyHandler OnInitPages;

protected:
    void Loaded() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TOptionsDlgNew3;
    friend class TOptionsPages2;
    void CreateForm();
    void FirstIdle(TObject *sender, bool &done);
    void FormClosed();

    TOptionsPages2 FPages;
    TCustomImageList *FImages = nullptr;
    TChangeLink FImagesLink;
    int FInitialSize = 0, FInitialWidth = 0, FInitialHeight = 0;
    std::wstring FCaption;
    bool FShowHelpButton = false;
    bool FPreCreateDialog = false, FPreCreateOnIdle = false;
    bool FForceReleaseTabs = false;
    bool FShowOnTaskbar = false;
    bool FPreCreateAllFrames = false, FPreInitAllFrames = false;
    bool FModal = true;
    std::wstring FStartPageTitle, FStartPageFrameClass;
    TDefaultMonitor FDefaultMonitor = dmActiveForm;
    TPopupMode FPopupMode = pmAuto;
    bool FShowing = false;
    bool FIdleHooked = false;
    TOptionsDlgNew3 *FForm = nullptr;
};
