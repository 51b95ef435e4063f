#include "TsListView.h"

#include "app/ServerEditDialog.h"
#include "classlib/Application.h"
#include "classlib/Graphics.h"
#include "classlib/DialogLayout.h"
#include "controls/ColumnFit.h"
#include "controls/DialogsEx.h"
#include "controls/ListViewEx.h"
#include "foundation/Localizer.h"

#include <commctrl.h>

#include <iterator>

namespace {

enum : int { ColHost, ColLocation, ColPing, ColProtocols };
// Posted to the frame: its columns are fitted again (FitColumnsLater).
constexpr UINT CM_FITCOLUMNS = WM_USER + 1;
// Pixels at 96 pixels per inch, as designed; FitColumns fits them to the list and its data.
constexpr int DesignedWidths[] = {150, 175, 85, 95};

int CompareHostNames(const std::wstring &a, const std::wstring &b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                          static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

} // namespace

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
               .OnGetSortFormat =
                   [](TObject *, int column, TSortFormat &format) {
                       if (column == ColPing) format = sfCustom;
                   },
               .OnSortCompare =
                   [this](TObject *, int column, TListItem *a, TListItem *b, int &result) {
                       if (column != ColPing) return;
                       const TTimeServer *sa = RowServer(a), *sb = RowServer(b);
                       result = ComparePingTimes(sa ? sa->GetPingTime() : PingTimeNotMeasured,
                                                 sb ? sb->GetPingTime() : PingTimeNotMeasured);
                   },
               .OnListViewReady = [this](TObject *) { Refresh(); }});
    ListViewEx1->SetColor(Color());
    ListViewEx1->OnCustomDraw = [this](TObject *sender, TLVCustomDrawEventArgs &args) {
        CustomDraw(sender, args);
    };
    ListViewEx1->OnDblClick = [this](TObject *) {
        if (OnDblClick) OnDblClick(this);
    };
    // A list that grows or shrinks with its dialog, or whose sort glyph moves to another
    // header, fits its columns again: once the window is done with what resized it (inserting a
    // column resizes it too, and a width set meanwhile is lost), and once for many resizes.
    ListViewEx1->OnResize = [this](TObject *) { FitColumnsLater(); };
    ListViewEx1->OnSortOrderChanged = [this](TObject *) { FitColumnsLater(); };
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    NewLocalizer1->OnLocalize = [this](TObject *) { LocalizeColumns(); };
    LocalizeColumns();
}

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
    if (ListViewEx1) ListViewEx1->SetColor(Color());
}

TFont &TTsListView::BoldFont() {
    // The bold font follows the list's font, made again only when that changed.
    if (HFONT font = ListViewEx1->Font().Handle(); font != FBoldFrom) {
        FBoldFont.Assign(ListViewEx1->Font());
        FBoldFont.SetStyle(fsBold);
        FBoldFrom = font;
    }
    return FBoldFont;
}

std::vector<int> TTsListView::ColumnWidths() const {
    std::vector<int> widths;
    const TListColumns &columns = ListViewEx1->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        widths.push_back(columns.Items(i)->Width());
    return widths;
}

void TTsListView::FitColumns() {
    TListColumns &columns = ListViewEx1->Columns();
    const int count = static_cast<int>(std::size(DesignedWidths));
    if (!ListViewEx1->HandleAllocated() || columns.Count() != count) return;
    // Widths the user set or the store gave are kept: only the design or our own last fit is
    // ours to change.
    const int ppi = Screen->PixelsPerInch();
    std::vector<int> designed, scaled;
    for (int width : DesignedWidths) {
        designed.push_back(width);
        scaled.push_back(MulDiv(width, ppi, 96));
    }
    const std::vector<int> shown = ColumnWidths();
    if (shown != designed && shown != scaled && shown != ListViewEx1->FittedWidths()) return;
    const std::vector<TColumnNeeds> needs = ColumnNeeds();
    const HWND list = ListViewEx1->Handle();
    RECT client;
    GetClientRect(list, &client);
    // Rows added later may bring a vertical scroll bar: its room is kept free.
    int available = client.right;
    if (!(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL))
        available -= GetSystemMetrics(SM_CXVSCROLL);
    const std::vector<int> fitted = FitColumnsToNeeds(needs, available);
    for (int i = 0; i < count; ++i)
        if (fitted[static_cast<size_t>(i)] != shown[static_cast<size_t>(i)])
            columns.Items(i)->SetWidth(fitted[static_cast<size_t>(i)]);
    ListViewEx1->SetFittedWidths(ColumnWidths());
}

std::vector<TColumnNeeds> TTsListView::ColumnNeeds() {
    const TListColumns &columns = ListViewEx1->Columns();
    const int count = columns.Count();
    const HWND list = ListViewEx1->Handle();
    // A cell's text needs a character's width on either side; a header's what its cell puts
    // beside it (margins, in the sort column the glyph).
    const int padding = 2 * TDialogUnits(*ListViewEx1).BaseX();
    std::vector<TColumnNeeds> needs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TListColumn *column = columns.Items(i);
        needs[i].Header = TextExtent(ListViewEx1->Font().Handle(), column->Caption()).cx +
                          ListViewEx1->HeaderCaptionRoom(i);
        if (i < static_cast<int>(std::size(DesignedWidths)))
            needs[i].Designed = ListViewEx1->ScaleDesigned(DesignedWidths[i]);
    }
    // The host names are what the list is of: they show whole before any header.
    if (count > ColHost) needs[ColHost].Key = true;
    const TListItems &items = ListViewEx1->Items();
    for (int row = 0; row < items.Count(); ++row) {
        const TListItem *item = items[row];
        const TTimeServer *server = RowServer(item);
        const bool bold = ServerRowLook(FCustomDrawScheme, server != nullptr,
                                        server && SupportsProtocol(*server, SntpInUse()))
                              .Bold;
        const HFONT font = bold ? BoldFont().Handle() : ListViewEx1->Font().Handle();
        for (int i = 0; i < count; ++i) {
            const std::wstring &text = i == 0 ? item->Caption() : item->SubItem(i - 1);
            needs[i].Data =
                std::max(needs[i].Data, static_cast<int>(TextExtent(font, text).cx) + padding);
        }
    }
    // The first column's cells start after the row's image.
    if (items.Count() > 0 && count > 0) {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0}, label{LVIR_LABEL, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label));
        needs[0].Data += std::max<int>(label.left - bounds.left, 0);
    }
    return needs;
}

SIZE TTsListView::CaptionNeeds(int width) {
    // The host names and every header whole, beside the room of a vertical scroll bar: a
    // narrower list widens its form, as a caption does.
    if (!ListViewEx1->HandleAllocated()) return {0, 0};
    RECT client;
    GetClientRect(ListViewEx1->Handle(), &client);
    // The frame's edges and the list's border, without a scroll bar it shows now.
    const bool scrollBar = GetWindowLongW(ListViewEx1->Handle(), GWL_STYLE) & WS_VSCROLL;
    const int edges = Width() - client.right - (scrollBar ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int need = LeastColumnsWidth(ColumnNeeds()) + GetSystemMetrics(SM_CXVSCROLL) + edges;
    return need > width ? SIZE{need, 0} : SIZE{0, 0};
}

void TTsListView::FitColumnsLater() {
    if (FFitPending || !HandleAllocated()) return;
    FFitPending = PostMessageW(Handle(), CM_FITCOLUMNS, 0, 0);
}

LRESULT TTsListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != CM_FITCOLUMNS) return TFrame::WndProc(msg, wp, lp);
    FFitPending = false;
    FitColumns();
    return 0;
}

void TTsListView::LocalizeColumns() {
    const auto captions = ServerListColumnCaptions();
    for (int i = 0; i < static_cast<int>(captions.size()); ++i)
        ListViewEx1->SetColumnCaption(i, captions[static_cast<size_t>(i)]);
    FitColumns();
}

void TTsListView::SetServers(TTimeServers *servers) {
    FServers = servers;
}

void TTsListView::SetExcluded(TTimeServers *servers) {
    FExcluded = servers;
}

void TTsListView::SetShowCompatible(bool value) {
    if (value == FShowCompatible) return;
    FShowCompatible = value;
    Refresh();
}

void TTsListView::SetCustomDrawScheme(TDrawScheme value) {
    FCustomDrawScheme = value;
    ListViewEx1->Invalidate();
}

bool TTsListView::MultiSelect() const {
    return ListViewEx1->MultiSelect();
}

void TTsListView::SetMultiSelect(bool value) {
    ListViewEx1->SetMultiSelect(value);
}

TTimeServer *TTsListView::RowServer(const TListItem *item) const {
    return item ? static_cast<TTimeServer *>(item->Data()) : nullptr;
}

TTimeServer *TTsListView::LiveServer(const TListItem *item) const {
    const TTimeServer *row = RowServer(item);
    return row && FServers ? FServers->FindByHost(row->Host()) : nullptr;
}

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
    ListViewEx1->Items().Delete(item->Index());
    delete row;
}

void TTsListView::ClearRows() {
    ListViewEx1->Items().Clear();
    FRowServers.Clear();
}

void TTsListView::Refresh() {
    TListItems &items = ListViewEx1->Items();
    items.BeginUpdate();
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
    FitColumns();
}

void TTsListView::ShowServer(TListItem *item, const TTimeServer *server, bool makeVisible,
                             bool clearSelection) {
    if (FilterServerRow(*server, FShowCompatible, SntpInUse(), FExcluded) !=
        TServerRowFilter::Shown) {
        if (item) DeleteRow(item);
        return;
    }
    TTimeServer *row;
    if (!item) {
        row = static_cast<TTimeServer *>(FRowServers.Add());
        item = ListViewEx1->Items().Add();
        item->SetData(row);
    } else {
        row = RowServer(item);
    }
    row->Assign(server);
    item->SetCaption(row->Host());
    item->SetSubItem(ColLocation - 1, row->Location());
    item->SetSubItem(ColPing - 1, row->GetPingTimeText());
    item->SetSubItem(ColProtocols - 1, row->GetProtocolsText());
    item->SetImageIndex(FImageIndex);
    if (clearSelection) ListViewEx1->ClearSelection();
    if (makeVisible) {
        ListViewEx1->Sort(false);
        ListViewEx1->SelectItem(item);
    }
}

void TTsListView::RefreshServer(const TTimeServer *server, bool makeVisible) {
    if (!server) return;
    ShowServer(RowOfHost(server->Host()), server, makeVisible, false);
    FitColumns();
}

void TTsListView::RefreshAllRows() {
    if (!FServers) {
        Refresh();
        return;
    }
    for (int i = 0; i < FServers->Count(); ++i)
        if (TTimeServer *server = FServers->GetItem(i); TListItem *item = RowOfHost(server->Host()))
            ShowServer(item, server, false, false);
    ListViewEx1->Sort(true);
    FitColumns();
}

bool TTsListView::SelectServer(const TTimeServer *server) {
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
    return !IsCollectionInUse() && ListViewEx1->SelCount() == 1;
}

bool TTsListView::AddServer() {
    if (!CanChange()) return false;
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
    ShowServer(nullptr, added, true, true);
    return true;
}

bool TTsListView::DeleteSelected() {
    if (!CanChange() || !HasSelection()) return false;
    const std::vector<TListItem *> selected = ListViewEx1->GetSelectedItems();
    if (!AskYesNoOnce(ConfirmDeleteServersText(static_cast<int>(selected.size()),
                                               RowServer(selected.front())->Host()),
                      L""))
        return false;
    if (!CanChange()) return false;
    // The question ran messages: take the selection again, by host.
    const int index = GetSelectedIndex();
    std::vector<std::wstring> hosts;
    for (TListItem *item : ListViewEx1->GetSelectedItems())
        hosts.push_back(RowServer(item)->Host());
    for (const std::wstring &host : hosts) {
        if (TListItem *item = RowOfHost(host)) DeleteRow(item);
        delete FServers->FindByHost(host);
    }
    ListViewEx1->SelectItemIndex(index);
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
    ShowServer(RowOfHost(host), server, true, false);
    return true;
}

TCustomImageList *TTsListView::GetImages() const {
    return ListViewEx1->SmallImages();
}

void TTsListView::SetImages(TCustomImageList *images) {
    ListViewEx1->SetSmallImages(images);
}

void TTsListView::SetImageIndex(int index) {
    FImageIndex = index;
    TListItems &items = ListViewEx1->Items();
    for (int i = 0; i < items.Count(); ++i)
        items[i]->SetImageIndex(index);
}

void TTsListView::SetFocus() {
    if (ListViewEx1->HandleAllocated() && IsWindowVisible(ListViewEx1->Handle()))
        ListViewEx1->SetFocus();
}

void TTsListView::CustomDraw(TObject *, TLVCustomDrawEventArgs &args) {
    NMLVCUSTOMDRAW &draw = *args.Info;
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        BoldFont();
        args.Result |= CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT: {
        // Drawn from the row's own copy: the collection's server may be gone.
        const TTimeServer *row =
            RowServer(ListViewEx1->Items().Item(static_cast<int>(draw.nmcd.dwItemSpec)));
        const TServerRowLook look = ServerRowLook(FCustomDrawScheme, row != nullptr,
                                                  row && SupportsProtocol(*row, SntpInUse()));
        TFont &font = look.Bold ? BoldFont() : ListViewEx1->Font();
        SelectObject(draw.nmcd.hdc, font.Handle());
        draw.clrText = ColorToRGB(look.Color);
        args.Result |= CDRF_NEWFONT;
        break;
    }
    default:
        break;
    }
}
