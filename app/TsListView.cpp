/*
 * A frame around a TListViewEx that lists servers. Each row's item data is a copy held in
 * FRowServers, never a server of the collection. ShowServer is the one path that filters a server,
 * creates or rewrites its row, or deletes a row the filters now hide. Operations reach the
 * collection's servers only through LiveServer, by host. Add and edit run the server editor, then
 * check CanChange again and find the server anew by host. Drawing picks each row's colour and a
 * cached bold font from RowLook.
 */
#include "TsListView.h"

#include "app/ServerEditDialog.h"
#include "controls/DialogsEx.h"
#include "controls/ListViewEx.h"
#include "foundation/Localizer.h"

#include <commctrl.h>

namespace {

// Column 0 is the item caption, so a column's sub-item index is its value minus one.
enum : int { ColHost, ColLocation, ColPing, ColProtocols };
// Pixels at 96 pixels per inch, as designed; the list fits them to its width and its data.
constexpr int DesignedWidths[] = {150, 175, 85, 95};

// CompareStringW returns 1, 2 or 3 for less, equal or greater, and 0 on failure. Subtracting
// CSTR_EQUAL maps these to -1, 0 and 1, and a failure to -2, which counts as not equal. Case is
// ignored, so "Pool.X" matches "pool.x".
int CompareHostNames(const std::wstring &a, const std::wstring &b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                          static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

} // namespace

// Registers the two published bool properties with their getters, setters and default false.
const TClassInfo &TTsListView::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TTsListView>(L"TTsListView", TFrame::StaticClassInfo())
            .Bool(L"ShowCompatible", &TTsListView::ShowCompatible, &TTsListView::SetShowCompatible,
                  false)
            .Bool(L"MultiSelect", &TTsListView::MultiSelect, &TTsListView::SetMultiSelect, false)
            .Build();
    return info;
}

TTsListView::TTsListView(TComponent *owner) : TFrame(owner) {
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    ListViewEx1 = new TListViewEx(
        this, {.Parent = this,
               .Name = L"ListViewEx1",
               .Align = alClient,
               .Columns = {{L"Host", DesignedWidths[ColHost]},
                           {L"Location", DesignedWidths[ColLocation]},
                           {L"Time (ms)", DesignedWidths[ColPing]},
                           {L"Protocols", DesignedWidths[ColProtocols]}},
               .ReadOnly = true,
               .RowSelect = true,
               .FullDrag = true,
               .HideSelection = false,
               .SortColumn = ColPing,
               // The host names are what the list is of: they show whole before other cells.
               .ColumnFit = true,
               .KeyColumn = ColHost,
               .OnGetSortFormat =
                   [](TObject *, int column, TSortFormat &format) {
                       // Only the response time column sorts through OnSortCompare; the other
                       // columns keep the list's own sorting.
                       if (column == ColPing) format = sfCustom;
                   },
               .OnSortCompare =
                   [this](TObject *, int column, TListItem *a, TListItem *b, int &result) {
                       // Reads the row's copy, so sorting works even when the collection has
                       // dropped that server; a row without data sorts as not measured.
                       if (column != ColPing) return;
                       const TTimeServer *sa = RowServer(a), *sb = RowServer(b);
                       result = ComparePingTimes(sa ? sa->GetPingTime() : PingTimeNotMeasured,
                                                 sb ? sb->GetPingTime() : PingTimeNotMeasured);
                   },
               .OnListViewReady = [this](TObject *) { Refresh(); }});
    // ColorChanged skips the list while ListViewEx1 is still null, which is the case when SetColor
    // runs above, so the colour is copied here.
    ListViewEx1->SetColor(Color());
    ListViewEx1->OnCustomDraw = [this](TObject *sender, TLVCustomDrawEventArgs &args) {
        CustomDraw(sender, args);
    };
    ListViewEx1->OnDblClick = [this](TObject *) {
        if (OnDblClick) OnDblClick(this);
    };
    // The columns are fitted to the texts as drawn.
    ListViewEx1->OnGetRowFont = [this](TObject *, const TListItem *item, HFONT &font) {
        // Bold rows are measured with the bold font, so fitted widths match the drawn text.
        if (RowLook(item).Bold) font = BoldFont().Handle();
    };
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    NewLocalizer1->OnLocalize = [this](TObject *) { LocalizeColumns(); };
    // Sets the captions now; the localizer event sets them again on each change of language.
    LocalizeColumns();
}

// FShowCompatible is set directly rather than through SetShowCompatible, so no Refresh runs here;
// the parent is set last, after every other argument.
TTsListView::TTsListView(TComponent *owner, const TTsListViewArgs &args) : TTsListView(owner) {
    ApplyControlArgs(*this, args);
    FShowCompatible = args.ShowCompatible;
    FCustomDrawScheme = args.CustomDrawScheme;
    ListViewEx1->SetMultiSelect(args.MultiSelect);
    SetImages(args.Images);
    FImageIndex = args.ImageIndex;
    OnDblClick = args.OnDblClick;
    if (args.Parent) SetParent(args.Parent);
}

TTsListView::~TTsListView() {
    // The rows go before their copies.
    ListViewEx1->Items().Clear();
}

void TTsListView::Loaded() {
    TFrame::Loaded();
    ListViewEx1->SetColor(Color());
}

void TTsListView::ColorChanged() {
    TFrame::ColorChanged();
    // The guard covers colour changes made before ListViewEx1 is created in the constructor.
    if (ListViewEx1) ListViewEx1->SetColor(Color());
}

TServerRowLook TTsListView::RowLook(const TListItem *item) const {
    // Drawn from the row's own copy: the collection's server may be gone.
    const TTimeServer *row = RowServer(item);
    // A row without data gets the look for no server; support is judged from the row's copy
    // against the protocol in use.
    return ServerRowLook(FCustomDrawScheme, row != nullptr,
                         row && SupportsProtocol(*row, SntpInUse()));
}

TFont &TTsListView::BoldFont() {
    // The bold font follows the list's font, made again only when that changed.
    if (HFONT font = ListViewEx1->Font().Handle(); font != FBoldFrom) {
        // FBoldFrom starts null, so the first call with a real font handle builds the font.
        FBoldFont.Assign(ListViewEx1->Font());
        FBoldFont.SetStyle(fsBold);
        FBoldFrom = font;
    }
    return FBoldFont;
}

void TTsListView::LocalizeColumns() {
    // Only as many columns as there are captions are renamed; the columns are then fitted, since
    // the caption widths changed.
    const auto captions = ServerListColumnCaptions();
    for (int i = 0; i < static_cast<int>(captions.size()); ++i)
        ListViewEx1->SetColumnCaption(i, captions[static_cast<size_t>(i)]);
    ListViewEx1->FitColumns();
}

void TTsListView::SetServers(TTimeServers *servers) {
    // Nothing is rebuilt here; the owner calls Refresh.
    FServers = servers;
}

void TTsListView::SetExcluded(TTimeServers *servers) {
    FExcluded = servers;
}

void TTsListView::SetShowCompatible(bool value) {
    // An unchanged value returns without a rebuild.
    if (value == FShowCompatible) return;
    FShowCompatible = value;
    Refresh();
}

void TTsListView::SetCustomDrawScheme(TDrawScheme value) {
    FCustomDrawScheme = value;
    // The scheme only affects drawing, so a repaint is enough and the rows stay.
    ListViewEx1->Invalidate();
}

bool TTsListView::MultiSelect() const {
    return ListViewEx1->MultiSelect();
}

void TTsListView::SetMultiSelect(bool value) {
    ListViewEx1->SetMultiSelect(value);
}

TTimeServer *TTsListView::RowServer(const TListItem *item) const {
    // The data is the row's copy in FRowServers.
    return item ? static_cast<TTimeServer *>(item->Data()) : nullptr;
}

TTimeServer *TTsListView::LiveServer(const TListItem *item) const {
    const TTimeServer *row = RowServer(item);
    // Null when there is no item, no data, no collection, or the collection has no server of that
    // host.
    return row && FServers ? FServers->FindByHost(row->Host()) : nullptr;
}

// A linear search by case-insensitive host that returns the first match; RefreshAllRows calls it
// once per server, so 1,000 servers and 1,000 rows cost up to a million comparisons.
TListItem *TTsListView::RowOfHost(const std::wstring &host) const {
    const TListItems &items = ListViewEx1->Items();
    for (int i = 0; i < items.Count(); ++i)
        if (const TTimeServer *row = RowServer(items[i]);
            row && CompareHostNames(row->Host(), host) == 0)
            return items[i];
    return nullptr;
}

void TTsListView::DeleteRow(TListItem *item) {
    TTimeServer *row = RowServer(item);
    // The item is removed before its copy is freed, so the list never holds data that points at a
    // freed copy.
    ListViewEx1->Items().Delete(item->Index());
    delete row;
}

void TTsListView::ClearRows() {
    // Items first, then the copies they point at, as in the destructor.
    ListViewEx1->Items().Clear();
    FRowServers.Clear();
}

void TTsListView::Refresh() {
    TListItems &items = ListViewEx1->Items();
    items.BeginUpdate();
    // The catch ends the update before rethrowing, so BeginUpdate and EndUpdate stay paired when
    // building fails.
    try {
        ClearRows();
        if (FServers)
            for (int i = 0; i < FServers->Count(); ++i)
                ShowServer(nullptr, FServers->GetItem(i), false, false);
        ListViewEx1->Sort(false);
    } catch (...) {
        items.EndUpdate();
        throw;
    }
    items.EndUpdate();
    ListViewEx1->FitColumns();
}

void TTsListView::ShowServer(TListItem *item, const TTimeServer *server, bool makeVisible,
                             bool clearSelection) {
    // The filter sees the compatibility setting, the protocol in use and the excluded collection;
    // a hidden server that had a row loses it.
    if (FilterServerRow(*server, FShowCompatible, SntpInUse(), FExcluded) !=
        TServerRowFilter::Shown) {
        if (item) DeleteRow(item);
        return;
    }
    TTimeServer *row;
    if (!item) {
        // A new copy goes into FRowServers and is attached as item data before any cell is filled.
        row = static_cast<TTimeServer *>(FRowServers.Add());
        item = ListViewEx1->Items().Add();
        item->SetData(row);
    } else {
        row = RowServer(item);
    }
    // The copy is refreshed from the collection's server first, and every cell is then written
    // from the copy.
    row->Assign(server);
    item->SetCaption(row->Host());
    item->SetSubItem(ColLocation - 1, row->Location());
    item->SetSubItem(ColPing - 1, row->GetPingTimeText());
    item->SetSubItem(ColProtocols - 1, row->GetProtocolsText());
    item->SetImageIndex(FImageIndex);
    if (clearSelection) ListViewEx1->ClearSelection();
    // Sorting before selecting puts the selected row at its sorted place.
    if (makeVisible) {
        ListViewEx1->Sort(false);
        ListViewEx1->SelectItem(item);
    }
}

void TTsListView::RefreshServer(const TTimeServer *server, bool makeVisible) {
    if (!server) return;
    // With no row of that host, a new row is created.
    ShowServer(RowOfHost(server->Host()), server, makeVisible, false);
    ListViewEx1->FitColumns();
}

void TTsListView::RefreshAllRows() {
    // With no collection, Refresh clears every row.
    if (!FServers) {
        Refresh();
        return;
    }
    // Only rows that already exist are rewritten; a server without a row gets none here, and a row
    // whose host the collection dropped keeps its old copy.
    for (int i = 0; i < FServers->Count(); ++i)
        if (TTimeServer *server = FServers->GetItem(i); TListItem *item = RowOfHost(server->Host()))
            ShowServer(item, server, false, false);
    ListViewEx1->Sort(true);
    ListViewEx1->FitColumns();
}

bool TTsListView::SelectServer(const TTimeServer *server) {
    // The match is by host, so a copy or any other object with the same host selects the row.
    return server && SelectHost(server->Host());
}

bool TTsListView::SelectHost(const std::wstring &host) {
    TListItem *item = RowOfHost(host);
    if (!item) return false;
    ListViewEx1->SelectItem(item);
    return true;
}

void TTsListView::RemoveServerRow(TTimeServer *server) {
    if (!server) return;
    if (TListItem *item = RowOfHost(server->Host())) DeleteRow(item);
    // The given server is freed here whatever the list holds, so the caller gives it up.
    delete server;
}

void TTsListView::Resort() {
    ListViewEx1->Sort(true);
}

int TTsListView::Count() const {
    return ListViewEx1->Items().Count();
}

std::wstring TTsListView::HostAt(int index) const {
    const TTimeServer *row = RowServer(ListViewEx1->Items().Item(index));
    // A row without data gives an empty host.
    return row ? row->Host() : std::wstring();
}

bool TTsListView::HasSelection() const {
    return ListViewEx1->HasSelection();
}

TTimeServer *TTsListView::GetSelectedServer() const {
    return LiveServer(ListViewEx1->Selected());
}

int TTsListView::GetSelectedIndex() const {
    return ListViewEx1->GetSelectedIndex();
}

void TTsListView::SetSelectedIndex(int index) {
    ListViewEx1->SelectItemIndex(index);
}

std::vector<TTimeServer *> TTsListView::SelectedData() const {
    std::vector<TTimeServer *> servers;
    for (TListItem *item : ListViewEx1->GetSelectedItems())
        if (TTimeServer *server = LiveServer(item)) servers.push_back(server);
    return servers;
}

std::vector<TTimeServer *> TTsListView::AllData() const {
    std::vector<TTimeServer *> servers;
    const TListItems &items = ListViewEx1->Items();
    for (int i = 0; i < items.Count(); ++i)
        if (TTimeServer *server = LiveServer(items[i])) servers.push_back(server);
    return servers;
}

namespace {

std::unique_ptr<TTimeServers> CopiesOf(const std::vector<TTimeServer *> &servers) {
    auto copies = std::make_unique<TTimeServers>();
    for (const TTimeServer *server : servers)
        copies->Add()->Assign(server);
    return copies;
}

} // namespace

std::unique_ptr<TTimeServers> TTsListView::SelectedServers() const {
    return CopiesOf(SelectedData());
}

std::unique_ptr<TTimeServers> TTsListView::AllServers() const {
    return CopiesOf(AllData());
}

bool TTsListView::IsCollectionInUse() const {
    return FServers && FServers->IsInUse();
}

bool TTsListView::CanAdd() const {
    return !IsCollectionInUse();
}

bool TTsListView::CanDelete() const {
    return !IsCollectionInUse() && HasSelection();
}

bool TTsListView::CanEdit() const {
    // Editing needs exactly one selected row.
    return !IsCollectionInUse() && ListViewEx1->SelCount() == 1;
}

bool TTsListView::AddServer() {
    if (!CanChange()) return false;
    // Until it is released, the new server belongs to the unique_ptr, which frees it on each early
    // return.
    auto server = std::make_unique<TTimeServer>(nullptr);
    server->SetHost(NewServerHost);
    server->SetLocation(NewServerLocation());
    server->SetSupportSNTP(true);
    server->SetSupportDayTime(true);
    if (!EditTimeServer(server.get(), FShowCompatible, SntpInUse(), FServers)) return false;
    // The collection may have gone in use or away while the editor was open.
    if (!CanChange()) return false;
    TTimeServer *added = server.release();
    FServers->AddServer(added);
    // A new row is made and selected alone; if the filters hide the server, it gets no row.
    ShowServer(nullptr, added, true, true);
    ListViewEx1->FitColumns();
    return true;
}

bool TTsListView::DeleteSelected() {
    if (!CanChange() || !HasSelection()) return false;
    const std::vector<TListItem *> selected = ListViewEx1->GetSelectedItems();
    // The question names the count and the host of the first selected row.
    if (!AskYesNoOnce(ConfirmDeleteServersText(static_cast<int>(selected.size()),
                                               RowServer(selected.front())->Host()),
                      L""))
        return false;
    if (!CanChange()) return false;
    // The question ran messages: take the selection again, by host.
    const int index = GetSelectedIndex();
    std::vector<std::wstring> hosts;
    // Hosts are gathered before any row is deleted, because deleting rows frees their items and
    // copies.
    for (TListItem *item : ListViewEx1->GetSelectedItems())
        hosts.push_back(RowServer(item)->Host());
    for (const std::wstring &host : hosts) {
        if (TListItem *item = RowOfHost(host)) DeleteRow(item);
        // A host the collection no longer has gives null, and deleting null does nothing.
        delete FServers->FindByHost(host);
    }
    ListViewEx1->SelectItemIndex(index);
    ListViewEx1->FitColumns();
    return !hosts.empty();
}

bool TTsListView::EditSelected() {
    if (!CanEdit() || !FServers) return false;
    TTimeServer *entry = GetSelectedServer();
    if (!entry) return false;
    // The editor works on a copy: the list's server may go while it is open.
    const std::wstring host = entry->Host();
    TTimeServer copy(nullptr);
    copy.Assign(entry);
    if (!EditTimeServer(&copy, FShowCompatible, SntpInUse(), FServers, entry)) return false;
    if (!CanChange()) return false;
    TTimeServer *server = FServers->FindByHost(host);
    if (!server) return false;
    server->Assign(&copy);
    // The row is found by the old host, whose copy is still unchanged, so a renamed server keeps
    // its row.
    ShowServer(RowOfHost(host), server, true, false);
    ListViewEx1->FitColumns();
    return true;
}

TCustomImageList *TTsListView::GetImages() const {
    return ListViewEx1->SmallImages();
}

void TTsListView::SetImages(TCustomImageList *images) {
    ListViewEx1->SetSmallImages(images);
}

void TTsListView::SetImageIndex(int index) {
    // New rows take the index from FImageIndex in ShowServer; existing rows are updated below.
    FImageIndex = index;
    TListItems &items = ListViewEx1->Items();
    for (int i = 0; i < items.Count(); ++i)
        items[i]->SetImageIndex(index);
}

void TTsListView::SetFocus() {
    // Nothing happens while the list has no window or is hidden.
    if (ListViewEx1->HandleAllocated() && IsWindowVisible(ListViewEx1->Handle()))
        ListViewEx1->SetFocus();
}

void TTsListView::CustomDraw(TObject *, TLVCustomDrawEventArgs &args) {
    NMLVCUSTOMDRAW &draw = *args.Info;
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        BoldFont();
        // Item notifications are requested so that each row can get its own font and colour; the
        // bold font is brought up to date before any row draws.
        args.Result |= CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT: {
        const TServerRowLook look =
            RowLook(ListViewEx1->Items().Item(static_cast<int>(draw.nmcd.dwItemSpec)));
        TFont &font = look.Bold ? BoldFont() : ListViewEx1->Font();
        SelectObject(draw.nmcd.hdc, font.Handle());
        draw.clrText = ColorToRGB(look.Color);
        // CDRF_NEWFONT tells the control that a different font was selected into the device
        // context.
        args.Result |= CDRF_NEWFONT;
        break;
    }
    default:
        break;
    }
}
