// Windows of the lists, trees and bars: a help-like window with a tool bar, a contents tree
// and a server list on either side of a splitter, and a status bar.
#include "Screenshots.h"

#include "classlib/Application.h"
#include "controls/ListViewEx.h"
#include "controls/SplitterPopup.h"
#include "controls/StatusBarEx.h"
#include "controls/ToolBarEx.h"
#include "controls/TreeViewEx.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"

namespace {

// The texts that code sets (the form's localizer reaches none of them), per language from the
// [Screenshots] section.
const wchar_t *const BackText = L"Screenshots.ViewsBack=Back";
const wchar_t *const ForwardText = L"Screenshots.ViewsForward=Forward";
const wchar_t *const PinText = L"Screenshots.ViewsPin=Pin";
const wchar_t *const SynchronizeText = L"Screenshots.ViewsSynchronize=Synchronize";
const wchar_t *const StatusText = L"Screenshots.ViewsStatus=Servers that answered the last query";
const wchar_t *const CountText = L"Screenshots.ViewsCount=4 servers";
const wchar_t *const TimeServersText = L"Screenshots.ViewsTimeServers=Time servers";
const wchar_t *const LaboratoriesText = L"Screenshots.ViewsLaboratories=National laboratories";
const wchar_t *const CloudText = L"Screenshots.ViewsCloud=Cloud providers";
const wchar_t *const OptionsText = L"Screenshots.ViewsOptions=Options";
const wchar_t *const SynchronizationText = L"Screenshots.ViewsSynchronization=Synchronization";
const wchar_t *const NetworkText = L"Screenshots.ViewsNetwork=Network and proxy";
const wchar_t *const ServerColumn = L"Screenshots.ViewsServer=Server";
const wchar_t *const DelayColumn = L"Screenshots.ViewsDelay=Delay, ms";
const wchar_t *const PlaceColumn = L"Screenshots.ViewsPlace=Place";
const wchar_t *const StratumColumn = L"Screenshots.ViewsStratum=Stratum";

// Runs during static initialization, so each key and its English default after the '=' is known to
// the language unit before Run builds any form.
const bool Registered = [] {
    RegisterLanguageConstants({BackText, ForwardText, PinText, SynchronizeText, StatusText,
                               CountText, TimeServersText, LaboratoriesText, CloudText, OptionsText,
                               SynchronizationText, NetworkText, ServerColumn, DelayColumn,
                               PlaceColumn, StratumColumn});
    return true;
}();

// Takes the whole key=default constant, the form in which it was registered.
std::wstring T(const wchar_t *constant) {
    return GetLocalizedText(constant);
}

class TViewsForm : public TForm {
public:
    // ShownForm passes no owner; the form's children are owned by the form itself.
    explicit TViewsForm(TComponent *owner) : TForm(owner) {
        SetName(L"ViewsForm");
        SetCaption(L"Lists, trees and bars");
        SetPosition(poScreenCenter);
        SetClientWidth(640);
        SetClientHeight(300);
        (new TNewLocalizer(this))->SetName(L"Localizer");

        // Buttons are indexed in creation order, counting the divider and the separator. So index
        // 1 is Forward and index 3 is the tbsCheck Pin. Adding a button before them shifts both
        // indices used below.
        auto *tools = new TToolBarEx(this, {.Parent = this,
                                            .Buttons = {{.Caption = T(BackText)},
                                                        {.Caption = T(ForwardText)},
                                                        {.Style = tbsDivider},
                                                        {.Style = tbsCheck, .Caption = T(PinText)},
                                                        {.Style = tbsSeparator},
                                                        {.Caption = T(SynchronizeText)}},
                                            .ShowCaptions = true,
                                            .List = true});
        tools->Buttons(1)->SetEnabled(false);
        // A down tbsCheck button is drawn pressed.
        tools->Buttons(3)->SetDown(true);

        // The panels are 420, 120 and 60 wide, 600 of the 640-pixel client width. The space before
        // the first text is added outside T, so every language gets the same indent.
        new TStatusBarEx(this,
                         {.Parent = this,
                          .Panels = {{L" " + T(StatusText), 420}, {T(CountText), 120}, {L"", 60}}});

        // With alLeft only the width of 190 matters. Constraints then keep the width at no less
        // than 100.
        auto *tree =
            new TTreeViewEx(this, {.Parent = this, .Bounds = {0, 0, 190, 0}, .Align = alLeft});
        tree->Constraints().SetMinWidth(100);
        // A null parent makes a top-level node. Time servers gets the two groups as its children,
        // Options gets the other two.
        TTreeNode *servers = tree->Items().AddChild(nullptr, T(TimeServersText));
        for (const wchar_t *group : {LaboratoriesText, CloudText})
            tree->Items().AddChild(servers, T(group));
        TTreeNode *options = tree->Items().AddChild(nullptr, T(OptionsText));
        tree->Items().AddChild(options, T(SynchronizationText))->SetBold(true);
        tree->Items().AddChild(options, T(NetworkText));
        // Both top nodes are expanded after their children exist, so the picture shows all six
        // nodes.
        servers->SetExpanded(true);
        options->SetExpanded(true);

        // The splitter resizes the tree. Its neighbor, the list, exists only after the next
        // statement, so it is set after that.
        auto *splitter = new TSplitterPopup(this, {.Parent = this, .ResizeControl = tree});
        // The four columns are 130, 80, 110 and 60 wide, 380 in all.
        auto *list = new TListViewEx(
            this, {.Parent = this,
                   .Name = L"Servers",
                   .Align = alClient,
                   .Columns = {{T(ServerColumn), 130},
                               {T(DelayColumn), 80},
                               {T(PlaceColumn), 110},
                               {T(StratumColumn), 60}},
                   .RowSelect = true,
                   .AutoStore = false,
                   .CheckBoxesEx = true,
                   .AllowGrayed = true,
                   .GridStyle = gsBoth,
                   // As the program's server lists: headers and names whole, the rest shared.
                   .ColumnFit = true,
                   .KeyColumn = 0,
                   .OnGetSortFormat = [](TObject *, int column, TSortFormat &format) {
                       // Delay and Stratum, columns 1 and 3, sort as integers, so 64 comes before
                       // 112. As text, "112" would sort before "64".
                       if (column == 1 || column == 3) format = sfNumericInteger;
                   }});
        splitter->SetNeighborControl(list);
        // Each row gives the caption, three sub-items in column order, and a state image index.
        struct {
            const wchar_t *Name, *Delay, *Place, *Stratum;
            int State;
        } rows[] = {
            {L"time.nist.gov", L"112", L"Boulder", L"1", 2},
            {L"ptbtime1.ptb.de", L"38", L"Braunschweig", L"1", 2},
            {L"ntp1.vniiftri.ru", L"64", L"Менделеево", L"1", 4},
            {L"time.google.com", L"21", L"Mountain View", L"1", 1},
        };
        for (auto &row : rows) {
            TListItem *item = list->Items().Add();
            item->SetCaption(row.Name);
            item->AddSubItem(row.Delay);
            item->AddSubItem(row.Place);
            item->AddSubItem(row.Stratum);
            // The rows use state indices 2, 2, 4 and 1.
            item->SetStateIndex(row.State);
        }
        // Rows are ordered by Delay, using the numeric format set above.
        list->SetSortColumn(1);
        list->SelectItemIndex(1);
    }
};

// Registers the window as "views", pictured as views.png; ShownForm builds it, calls FinishLoad
// and shows it.
const TWindowShot Views(L"views", [] { return ShownForm<TViewsForm>(); });

} // namespace
