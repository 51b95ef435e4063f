// The active server lists: which of the known time servers a synchronization asks. The frame on
// the options page shows the active list of the protocol in use; its Customize command opens
// the dialog that moves servers between the active list and the master list of all known
// servers, edits the master list and tests response times.
//
// Changes to the active list count only when the dialog is accepted (Cancel puts back a copy
// taken when it opened); changes to the master list are saved to "TimeSync.dat" when the
// dialog closes, whatever the answer. Both lists views keep copies of what their rows show, so
// the frame behind the dialog paints safely while the dialog frees active servers.
#pragma once

#include "framework/ClockGenForm.h"

#include <string>
#include <vector>

class TMyAction;
class TActionList;
class TAppIniFormPos;
class TButton;
class TLabel;
class TMyActionBitBtn;
class TMyPopupMenu;
class TNewImageList;
class TStatusBarEx;
class TTimeServer;
class TTimeServers;
class TTsListView;

// Appends copies of Chosen to Active in their order, leaving out every host Active has already
// (letter case aside), also one added just before; answers the copies added.
std::vector<TTimeServer *> AddServersToActive(TTimeServers &active,
                                              const std::vector<TTimeServer *> &chosen);

class TCustomizeActiveTimeServerListDialog : public TClockGenPageControlDialog {
public:
    explicit TCustomizeActiveTimeServerListDialog(TComponent *owner);

    // The active list shown and edited in place (not owned); the available list shows the
    // master list without the active hosts. Set before the dialog is shown.
    void SetLists(TTimeServers *active, TTimeServers *master);

    // Moves the selected available servers to the active list (hosts it has already are
    // refused), and the selected active servers back.
    void AddToActiveExecute();
    void RemoveFromActiveExecute();
    void UpdateCounts();

    // A server was added to, edited in or deleted from the master list.
    bool MasterChanged = false;

    TLabel *Label1, *lbActiveCount, *Label2, *lbAvailableCount;
    TTsListView *ActiveServersView, *AvailableServersView;
    TNewImageList *ImageList1;
    TActionList *ActionList1;
    TMyAction *AddToActive, *RemoveFromActive, *PingActiveSel, *PingActiveAll, *Sync;
    TMyAction *PingAvailSel, *PingAvailAll, *AddServer, *RemoveServer, *EditServer;
    TMyActionBitBtn *btnAddToActive, *btnRemoveFromActive, *btnSync, *btnPingActiveAll;
    TMyActionBitBtn *btnAddServer, *btnRemoveServer, *btnEditServer, *btnPingAvailAll;
    TMyPopupMenu *PopupMenu1, *PopupMenu2;
    TButton *btnOk, *btnCancel;
    TStatusBarEx *StatusBarEx1;
    TAppIniFormPos *AppIniFormPos1;

private:
    void FormShow();
    void BuildActions();
    void BuildMenus();
    void Arrange();
    // After a new size: the halves' heights; the buttons keep their lines.
    void ArrangeHeights();
    void PlaceCounts();
    void TestServers(TTsListView *view, bool selected);
    TTimeServers *FActive = nullptr;
    TTimeServers *FMaster = nullptr;
};

// The dialog over the active list of the protocol in use and the master list; true when it was
// accepted. The master list is saved when it changed (a failure to save reaches the caller);
// the active list comes back from its copy unless accepted; both active lists then follow the
// master list by host.
bool CustomizeActiveServers();

// The active list of the protocol in use, on the options page.
class TTimeServersFrameNew : public TFrame {
public:
    explicit TTimeServersFrameNew(TComponent *owner);

    // The rows' image, then ShowActiveServers.
    void Init();
    // The list shows the active list of the protocol in use.
    void ShowActiveServers();
    bool HasServers() const;
    // The customize dialog, then the list again.
    void Customize();
    // Tests the response times of the servers shown; the list follows when any changed.
    void TestServers();

    TTsListView *TsListView1;
    TNewImageList *Images;
};
