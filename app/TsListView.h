// The list of time servers that every window showing servers uses: one row per server of a
// collection it does not own (host, location, response time, protocols), sorted by response
// time, coloured by whether a server supports the protocol in use, with adding, editing and
// deleting through the server editor.
//
// Rows never point at the collection's servers: each row holds the view's own copy of what it
// shows, and every operation finds the collection's server by the row's host when it runs. A
// dialog above the list may therefore free or replace servers at any time; the list keeps
// painting its copies, and a row whose host the collection no longer has answers no server.
// After changing the collection the owner calls Refresh or RefreshServer.
//
//     TsListView1 = new TTsListView(this, {.Parent = this, .Bounds = ..., .Name = L"TsListView1",
//                                          .ShowCompatible = true});
//     TsListView1->SetServers(&RunServers);
//     TsListView1->Refresh();
//     TsListView1->SelectServer(server);       // by host
//
// Made while its form is built, the frame is finished by the form's FinishLoad; made later,
// call FinishLoad on it.
#pragma once

#include "app/ServerListRules.h"
#include "classlib/Forms.h"
#include "controls/ListViewEx.h"

#include <memory>
#include <vector>

class TNewLocalizer;
struct TTsListViewArgs;

class TTsListView : public TFrame {
    DECLARE_CLASS_INFO
public:
    explicit TTsListView(TComponent *owner);
    TTsListView(TComponent *owner, const TTsListViewArgs &args);
    ~TTsListView() override;

    // The collection shown (not owned; nothing is refreshed by this alone).
    TTimeServers *Servers() const { return FServers; }
    void SetServers(TTimeServers *servers);
    // Servers whose host is found here get no row (not owned; none: no exclusion).
    TTimeServers *Excluded() const { return FExcluded; }
    void SetExcluded(TTimeServers *servers);

    // Only servers that support the protocol in use get a row; changing it refreshes.
    bool ShowCompatible() const { return FShowCompatible; }
    void SetShowCompatible(bool value);
    TDrawScheme CustomDrawScheme() const { return FCustomDrawScheme; }
    void SetCustomDrawScheme(TDrawScheme value);
    bool MultiSelect() const;
    void SetMultiSelect(bool value);

    // Every row built again from the collection. The rows live apart from the window, so this
    // works before the window exists (a run in the background counts and selects them too);
    // the window shows them when it is made, and rebuilds them once then.
    void Refresh();
    // The row of the server's host rewritten, or added; with MakeVisible the list is sorted
    // and the row selected and shown. A server the filters now hide loses its row.
    void RefreshServer(const TTimeServer *server, bool makeVisible);
    // Every row rewritten from the collection (response times, locations), then sorted.
    void RefreshAllRows();
    // Selects the one row of the server's host and shows it; false when there is none.
    bool SelectServer(const TTimeServer *server);
    bool SelectHost(const std::wstring &host);
    // Deletes the row of the server's host and frees the server (it leaves its collection).
    void RemoveServerRow(TTimeServer *server);
    void Resort();

    int Count() const;
    // The host of the row at Index (empty outside the rows).
    std::wstring HostAt(int index) const;
    bool HasSelection() const;
    // The collection's server of the first selected row; none when nothing is selected or the
    // collection no longer has that host. Valid until the collection changes.
    TTimeServer *GetSelectedServer() const;
    int GetSelectedIndex() const;
    // Past the last row: the last one; negative: no selection.
    void SetSelectedIndex(int index);
    // The collection's servers of the selected rows or of all rows, in row order; rows whose
    // host the collection no longer has are left out.
    std::vector<TTimeServer *> SelectedData() const;
    std::vector<TTimeServer *> AllData() const;
    // Copies of those servers in a new collection that the caller owns (for test runs).
    std::unique_ptr<TTimeServers> SelectedServers() const;
    std::unique_ptr<TTimeServers> AllServers() const;

    // A run uses the collection (its in-use counter): it may not be changed meanwhile.
    bool IsCollectionInUse() const;
    bool CanAdd() const;
    bool CanDelete() const;
    bool CanEdit() const;
    // A new server through the editor, added to the collection when accepted.
    bool AddServer();
    // The selected servers deleted from the collection after the user confirmed.
    bool DeleteSelected();
    // The one selected server through the editor.
    bool EditSelected();

    TCustomImageList *GetImages() const;
    void SetImages(TCustomImageList *images);
    // The image of every row (-1: none).
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    // Focuses the list inside the frame.
    void SetFocus();

    TListViewEx *ListViewEx1 = nullptr;
    TNewLocalizer *NewLocalizer1 = nullptr;

protected:
    void Loaded() override;
    void ColorChanged() override;

private:
    // How a row is drawn: its colour and whether in bold.
    TServerRowLook RowLook(const TListItem *item) const;
    // The list's font in bold, for the rows drawn bold.
    TFont &BoldFont();
    // The row (none: a new one) shows Server, unless a filter hides it, which deletes the row.
    void ShowServer(TListItem *item, const TTimeServer *server, bool makeVisible,
                    bool clearSelection);
    TListItem *RowOfHost(const std::wstring &host) const;
    TTimeServer *RowServer(const TListItem *item) const;
    TTimeServer *LiveServer(const TListItem *item) const;
    void DeleteRow(TListItem *item);
    void ClearRows();
    void LocalizeColumns();
    void CustomDraw(TObject *sender, TLVCustomDrawEventArgs &args);
    bool CanChange() const { return FServers && !FServers->IsInUse(); }

    TTimeServers *FServers = nullptr;
    TTimeServers *FExcluded = nullptr;
    // The rows' own copies (each row's data), freed with their rows.
    TTimeServers FRowServers;
    int FImageIndex = -1;
    bool FShowCompatible = false;
    TDrawScheme FCustomDrawScheme = dsWithRed;
    TFont FBoldFont;
    HFONT FBoldFrom = nullptr;
};

struct TTsListViewArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool ShowCompatible = false;
    TDrawScheme CustomDrawScheme = dsWithRed;
    bool MultiSelect = false;
    TCustomImageList *Images = nullptr;
    int ImageIndex = -1;
    TNotifyHandler OnDblClick{};
};
