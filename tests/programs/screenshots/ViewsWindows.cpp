// Windows of the lists, trees and bars: a help-like window with a tool bar, a contents tree
// and a server list on either side of a splitter, and a status bar.
#include "Screenshots.h"

#include "classlib/Application.h"
#include "controls/ListViewEx.h"
#include "controls/SplitterPopup.h"
#include "controls/StatusBarEx.h"
#include "controls/ToolBarEx.h"
#include "controls/TreeViewEx.h"
#include "foundation/Localizer.h"

namespace {

class TViewsForm : public TForm {
public:
    explicit TViewsForm(TComponent *owner) : TForm(owner) {
        SetName(L"ViewsForm");
        SetCaption(L"Lists, trees and bars");
        SetPosition(poScreenCenter);
        SetClientWidth(640);
        SetClientHeight(300);
        (new TNewLocalizer(this))->SetName(L"Localizer");

        auto *tools = new TToolBarEx(this, {.Parent = this,
                                            .Buttons = {{.Caption = L"Back"},
                                                        {.Caption = L"Forward"},
                                                        {.Style = tbsDivider},
                                                        {.Style = tbsCheck, .Caption = L"Pin"},
                                                        {.Style = tbsSeparator},
                                                        {.Caption = L"Synchronize"}},
                                            .ShowCaptions = true,
                                            .List = true});
        tools->Buttons(1)->SetEnabled(false);
        tools->Buttons(3)->SetDown(true);

        new TStatusBarEx(this, {.Parent = this,
                                .Panels = {{L" Servers that answered the last query", 420},
                                           {L"4 servers", 120},
                                           {L"", 60}}});

        auto *tree =
            new TTreeViewEx(this, {.Parent = this, .Bounds = {0, 0, 190, 0}, .Align = alLeft});
        tree->Constraints().SetMinWidth(100);
        TTreeNode *servers = tree->Items().AddChild(nullptr, L"Time servers");
        for (const wchar_t *group : {L"National laboratories", L"Cloud providers"})
            tree->Items().AddChild(servers, group);
        TTreeNode *options = tree->Items().AddChild(nullptr, L"Options");
        tree->Items().AddChild(options, L"Synchronization")->SetBold(true);
        tree->Items().AddChild(options, L"Сеть и прокси");
        servers->SetExpanded(true);
        options->SetExpanded(true);

        auto *splitter = new TSplitterPopup(this, {.Parent = this, .ResizeControl = tree});
        auto *list = new TListViewEx(
            this,
            {.Parent = this,
             .Name = L"Servers",
             .Align = alClient,
             .Columns = {{L"Server", 130}, {L"Delay, ms", 80}, {L"Place", 110}, {L"Stratum", 60}},
             .RowSelect = true,
             .AutoStore = false,
             .CheckBoxesEx = true,
             .AllowGrayed = true,
             .GridStyle = gsBoth,
             .OnGetSortFormat = [](TObject *, int column, TSortFormat &format) {
                 if (column == 1 || column == 3) format = sfNumericInteger;
             }});
        splitter->SetNeighborControl(list);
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
            item->SetStateIndex(row.State);
        }
        list->SetSortColumn(1);
        list->SelectItemIndex(1);
    }
};

const TWindowShot Views(L"views", [] { return ShownForm<TViewsForm>(); });

} // namespace
