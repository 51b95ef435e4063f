// The server list view: rows filtered and sorted by response time, rows that stay safe while a
// dialog above the list frees the servers they came from, adding, editing and deleting
// servers through the editor, and the designed columns fitted to a narrower list, its data
// first.
#include "DialogScript.h"

#include "app/AdjustResultsDialog.h"
#include "app/ServerEditDialog.h"
#include "app/TsListView.h"
#include "classlib/Edits.h"
#include "classlib/Graphics.h"
#include "controls/DialogsEx.h"
#include "support/GuiObjects.h"
#include "support/PostedMessages.h"
#include "support/PretendResolution.h"
#include "timesync/OrvCfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <memory>

namespace {

struct TServerFacts {
    const wchar_t *Host;
    bool Sntp, DayTime;
    int Ping;
};

void AddServers(TTimeServers &servers, std::initializer_list<TServerFacts> list) {
    for (const TServerFacts &facts : list) {
        TTimeServer *server = servers.Add();
        server->SetHost(facts.Host);
        server->SetLocation(std::wstring(L"Location of ") + facts.Host);
        server->SetSupportSNTP(facts.Sntp);
        server->SetSupportDayTime(facts.DayTime);
        server->SetPingTime(facts.Ping);
    }
}

// A form with the list filling it, showing Servers.
class TListForm : public TForm {
public:
    explicit TListForm(TDrawScheme scheme = dsWithRed, bool multiSelect = false) : TForm(nullptr) {
        SetName(L"ListForm");
        SetClientWidth(500);
        SetClientHeight(200);
        View = new TTsListView(this, {.Parent = this,
                                      .Name = L"TsListView1",
                                      .Align = alClient,
                                      .CustomDrawScheme = scheme,
                                      .MultiSelect = multiSelect});
        View->ListViewEx1->SetAutoStore(false);
        View->SetServers(&Servers);
    }
    void ShowNow() {
        // Top right: away from the centred editor, so that the rows' pixels can be read.
        SetBounds(GetSystemMetrics(SM_CXSCREEN) - Width(), 0, Width(), Height());
        FinishLoad();
        Show();
        Application->ProcessMessages(); // the list gets ready and fills itself (posted)
    }
    std::vector<std::wstring> Hosts() const {
        std::vector<std::wstring> hosts;
        for (int i = 0; i < View->Count(); ++i)
            hosts.push_back(View->HostAt(i));
        return hosts;
    }
    std::wstring Cell(int row, int column) const {
        return View->ListViewEx1->Items()[row]->CellText(column);
    }
    // Pixels of the row at Index drawn in pure red, from the window as it was painted now.
    int RedPixels(int index) {
        HWND list = View->ListViewEx1->Handle();
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const RECT r = View->ListViewEx1->Items()[index]->DisplayRect(LVIR_LABEL);
        HDC dc = GetDC(list);
        int red = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                if (GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80) ++red;
            }
        ReleaseDC(list, dc);
        return red;
    }
    TTimeServers Servers;
    TTsListView *View;
};

class TsListView : public testing::Test {
protected:
    TTestSettingsKey Settings{L"App"};
    TOrvCfg Cfg; // SNTP in use
};

} // namespace

TEST_F(TsListView, RowsShowFilterAndSortByResponseTime) {
    TListForm form;
    AddServers(form.Servers, {{L"slow.test", true, false, 120},
                              {L"silent.test", true, false, PingTimeTimedOut},
                              {L"fast.test", true, true, 35},
                              {L"new.test", true, false, PingTimeNotMeasured},
                              {L"daytime.test", false, true, 10}});
    // A run in the background finds its rows before the window was ever made.
    form.View->Refresh();
    EXPECT_FALSE(form.View->HandleAllocated());
    EXPECT_EQ(form.View->Count(), 5);
    EXPECT_TRUE(form.View->SelectHost(L"SLOW.test"));
    int doubleClicks = 0;
    form.View->OnDblClick = [&](TObject *sender) { doubleClicks += sender == form.View; };
    form.ShowNow();
    // Measured ones fastest first, then time-outs, then the never measured.
    EXPECT_EQ(form.Hosts(), (std::vector<std::wstring>{L"daytime.test", L"fast.test", L"slow.test",
                                                       L"silent.test", L"new.test"}));
    EXPECT_EQ(form.Cell(1, 0), L"fast.test");
    EXPECT_EQ(form.Cell(1, 1), L"Location of fast.test");
    EXPECT_EQ(form.Cell(1, 2), L"35");
    EXPECT_EQ(form.Cell(1, 3), L"SNTP, DayTime");
    EXPECT_EQ(form.Cell(3, 2), L"(timeout)");
    EXPECT_EQ(form.Cell(4, 2), L"");
    const RECT row = form.View->ListViewEx1->Items()[0]->DisplayRect(LVIR_LABEL);
    const LPARAM at = MAKELPARAM(row.left + 2, (row.top + row.bottom) / 2);
    for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        PostAndHandle(form.View->ListViewEx1->Handle(), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                      at);
    EXPECT_EQ(doubleClicks, 1); // the frame's own event

    // Compatible only, SNTP in use: the DayTime-only server goes, and comes back at once.
    form.View->SetShowCompatible(true);
    EXPECT_EQ(form.View->Count(), 4);
    EXPECT_FALSE(form.View->SelectHost(L"daytime.test"));
    form.View->SetShowCompatible(false);
    EXPECT_EQ(form.View->Count(), 5);

    // Hosts of the exclusion list, in any letter case, get no row.
    TTimeServers excluded;
    AddServers(excluded, {{L"SLOW.Test", true, false, 0}});
    form.View->SetExcluded(&excluded);
    form.View->Refresh();
    EXPECT_EQ(form.Hosts(), (std::vector<std::wstring>{L"daytime.test", L"fast.test",
                                                       L"silent.test", L"new.test"}));

    // A new response time moves the row when all rows are rewritten.
    form.Servers.FindByHost(L"new.test")->SetPingTime(1);
    form.View->RefreshAllRows();
    EXPECT_EQ(form.View->HostAt(0), L"new.test");
    EXPECT_EQ(form.Cell(0, 2), L"1");

    // Copies of the shown servers, in row order, for a test run to own.
    const std::unique_ptr<TTimeServers> copies = form.View->AllServers();
    ASSERT_EQ(copies->Count(), 4);
    EXPECT_EQ(copies->GetItem(1)->Host(), L"daytime.test");
    EXPECT_NE(copies->GetItem(1), form.Servers.FindByHost(L"daytime.test"));

    form.View->RemoveServerRow(form.Servers.FindByHost(L"fast.test"));
    EXPECT_EQ(form.View->Count(), 3);
    EXPECT_EQ(form.Servers.Count(), 4);
    EXPECT_EQ(form.Servers.FindByHost(L"fast.test"), nullptr);
}

// A dialog above the list (the editor here) frees the servers the rows came from and puts
// others in their place: the list behind it repaints and sorts from its own copies, and
// answers no server for hosts the collection no longer has.
TEST_F(TsListView, RowsStaySafeWhileADialogAboveFreesTheirServers) {
    TListForm form;
    AddServers(form.Servers, {{L"daytime.test", false, true, 10}, {L"sntp.test", true, false, 20}});
    form.ShowNow();
    ASSERT_EQ(form.View->HostAt(0), L"daytime.test");
    ASSERT_TRUE(form.View->SelectHost(L"sntp.test"));
    ASSERT_EQ(form.View->GetSelectedServer(), form.Servers.GetItem(1));
    ASSERT_GT(form.RedPixels(0), 0); // it lacks SNTP
    ASSERT_EQ(form.RedPixels(1), 0);

    int redBehind = 0;
    const TTimeServer *selected = form.Servers.GetItem(1);
    size_t live = 99;
    TDialogScript script({[] { return VisibleForm<TServerEditDialog>() != nullptr; },
                          [&] {
                              delete form.Servers.FindByHost(L"daytime.test");
                              form.Servers.Clear();
                              AddServers(form.Servers, {{L"other1.test", true, true, 5},
                                                        {L"other2.test", true, false, 6}});
                              redBehind = form.RedPixels(0);
                              form.View->Resort();
                              selected = form.View->GetSelectedServer();
                              live = form.View->AllData().size();
                              ClickButton(VisibleForm<TServerEditDialog>(), L"Button2");
                              return true;
                          }});
    EXPECT_FALSE(form.View->AddServer());
    EXPECT_TRUE(script.Finished()) << script.Reached();
    EXPECT_GT(redBehind, 0);
    EXPECT_EQ(selected, nullptr);
    EXPECT_EQ(live, 0u);
    EXPECT_EQ(form.View->Count(), 2);
    EXPECT_FALSE(form.View->EditSelected()); // its server is gone: no editor opens
    form.View->Refresh();
    EXPECT_EQ(form.Hosts(), (std::vector<std::wstring>{L"other1.test", L"other2.test"}));
}

TEST_F(TsListView, AddEditAndDeleteGoThroughTheEditorAndTheQuestion) {
    TListForm form(dsWithRed, true);
    AddServers(
        form.Servers,
        {{L"a.test", true, false, 10}, {L"b.test", true, false, 20}, {L"c.test", true, false, 30}});
    form.ShowNow();

    std::wstring shownHost, shownLocation;
    {
        TDialogScript script({[&] {
            auto *dialog = VisibleForm<TServerEditDialog>();
            if (!dialog) return false;
            shownHost = dialog->HostEdit->Text();
            shownLocation = dialog->LocationEdit->Text();
            dialog->HostEdit->SetText(L"new.test");
            ClickButton(dialog, L"OKBtn");
            return true;
        }});
        EXPECT_TRUE(form.View->AddServer());
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(shownHost, NewServerHost);
    EXPECT_EQ(shownLocation, L"Country, State, City, Location");
    ASSERT_EQ(form.Servers.Count(), 4);
    EXPECT_EQ(form.Servers.GetItem(3)->Host(), L"new.test");
    EXPECT_TRUE(form.Servers.GetItem(3)->SupportDayTime());
    EXPECT_EQ(form.View->GetSelectedServer(), form.Servers.GetItem(3));

    // Edit: the host changes, the row follows it.
    ASSERT_TRUE(form.View->SelectHost(L"b.test"));
    {
        TDialogScript script({[&] {
            auto *dialog = VisibleForm<TServerEditDialog>();
            if (!dialog) return false;
            dialog->HostEdit->SetText(L"b2.test");
            ClickButton(dialog, L"OKBtn");
            return true;
        }});
        EXPECT_TRUE(form.View->EditSelected());
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(form.Servers.GetItem(1)->Host(), L"b2.test");
    EXPECT_EQ(form.View->Count(), 4);
    EXPECT_EQ(form.View->GetSelectedServer(), form.Servers.GetItem(1));
    EXPECT_FALSE(form.View->SelectHost(L"b.test"));

    // Delete two: the question gives their count.
    form.View->SetSelectedIndex(-1);
    form.View->SelectHost(L"a.test");
    for (int i = 0; i < form.View->Count(); ++i)
        if (form.View->HostAt(i) == L"c.test")
            form.View->ListViewEx1->Items()[i]->SetSelected(true);
    std::wstring question;
    {
        TDialogScript script({[&] {
            TMyMessageForm *box = ShownMessage();
            if (!box) return false;
            question = MessageText(box);
            ClickButton(box, L"Yes");
            return true;
        }});
        EXPECT_TRUE(form.View->DeleteSelected());
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(question, L"Do you really want to delete 2 servers from the list?");
    EXPECT_EQ(form.Hosts(), (std::vector<std::wstring>{L"b2.test", L"new.test"}));
    EXPECT_EQ(form.Servers.Count(), 2);
    EXPECT_TRUE(form.View->HasSelection());

    // While a run uses the collection nothing opens and nothing changes.
    form.View->SelectHost(L"b2.test");
    form.Servers.BeginUse();
    bool opened = false;
    {
        TDialogScript watch({[&] {
                                if (TCustomForm *f = ShownMessage()) opened = true, f->Close();
                                if (TCustomForm *f = VisibleForm<TServerEditDialog>())
                                    opened = true, f->Close();
                                return false;
                            }},
                            300);
        EXPECT_FALSE(form.View->CanAdd() || form.View->CanEdit() || form.View->CanDelete());
        EXPECT_FALSE(form.View->AddServer());
        EXPECT_FALSE(form.View->EditSelected());
        EXPECT_FALSE(form.View->DeleteSelected());
        Application->ProcessMessages(); // what they posted
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(form.Servers.Count(), 2);
    form.Servers.EndUse();
}

// Each window many times over, shown, painted and freed.
TEST_F(TsListView, ManyServerWindowsLeaveNoObjectBehind) {
    const std::function<void()> windows[] = {
        [] {
            TListForm form(dsWithBold);
            AddServers(form.Servers, {{L"a.test", true, false, 10}, {L"b.test", false, true, 20}});
            form.ShowNow();
            RedrawWindow(form.View->ListViewEx1->Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        },
        [] {
            TServerEditDialog dialog(nullptr);
            dialog.FinishLoad();
            dialog.Show();
            Application->ProcessMessages();
        },
        [] {
            TAdjustResultsDialog dialog(nullptr);
            dialog.FinishLoad();
            dialog.Show();
            dialog.RefreshTimes();
            Application->ProcessMessages();
        }};
    for (const auto &once : windows) {
        SCOPED_TRACE(&once - windows);
        // Window classes and caches of the first ones stay for the run.
        once();
        once();
        const TGuiObjectCounts before = GuiObjectCounts();
        constexpr int rounds = 20;
        for (int i = 0; i < rounds; ++i)
            once();
        Application->ProcessMessages();
        ExpectNoGuiObjectLeft(before, GuiObjectCounts(), rounds);
    }
}

// A list narrower than the designed columns fits them: no horizontal scroll bar hides the last
// one, and the room of a vertical one stays free. A wider list is filled; widths set otherwise
// (the user's, the store's) stay.
TEST_F(TsListView, DesignedColumnsFitANarrowerListAndOtherWidthsStay) {
    auto widths = [](TListForm &form) {
        std::vector<int> list;
        TListColumns &columns = form.View->ListViewEx1->Columns();
        for (int i = 0; i < columns.Count(); ++i)
            list.push_back(columns.Items(i)->Width());
        return list;
    };
    const std::vector<int> designed = {150, 175, 85, 95};
    for (const int width : {360, 500, 800}) {
        TListForm form;
        form.SetClientWidth(width);
        AddServers(form.Servers, {{L"a.test", true, false, 20}});
        form.ShowNow();
        const HWND list = form.View->ListViewEx1->Handle();
        RECT client;
        GetClientRect(list, &client);
        const std::vector<int> shown = widths(form);
        int total = 0;
        for (int w : shown)
            total += w;
        EXPECT_LE(total, client.right - GetSystemMetrics(SM_CXVSCROLL)) << width;
        EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) << width;
        if (width == 800) {
            // Wider than designed: shared as designed, the room of a scroll bar left free.
            EXPECT_EQ(total, client.right - GetSystemMetrics(SM_CXVSCROLL));
            for (size_t i = 0; i < shown.size(); ++i)
                EXPECT_GT(shown[i], designed[i]) << "column " << i;
        }
    }
    TListForm form;
    form.SetClientWidth(360);
    form.View->ListViewEx1->Columns().Items(1)->SetWidth(300);
    form.ShowNow();
    EXPECT_EQ(widths(form), (std::vector<int>{150, 300, 85, 95}));
}

// A header grown in translation takes only the room its neighbours' data leaves: the host names
// show whole in a list too narrow for the designed columns.
TEST_F(TsListView, AWideHeaderLeavesTheHostNamesWhole) {
    TListForm form;
    form.SetClientWidth(440);
    AddServers(form.Servers, {{L"time1.example.net", true, false, 35}});
    form.View->ListViewEx1->SetColumnCaption(1, L"[Location of the time server lorem ipsum]");
    form.ShowNow();
    TListItem *row = form.View->ListViewEx1->Items()[0];
    const RECT label = row->DisplayRect(LVIR_LABEL);
    const int text = TextExtent(form.View->ListViewEx1->Font().Handle(), L"time1.example.net").cx;
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i)
        shown.push_back(form.View->ListViewEx1->Columns().Items(i)->Width());
    EXPECT_GE(label.right - label.left, text + 12)
        << "label " << label.left << ".." << label.right << ", text " << text << ", widths "
        << shown[0] << " " << shown[1] << " " << shown[2] << " " << shown[3];
}

namespace {

// The ink of one header cell as the header shows it now: from the left of its first dark (text)
// pixel to the right of its last, and the width of what is drawn in the sort glyph's grey.
struct THeaderInk {
    int TextWidth = 0, GlyphWidth = 0;
};

THeaderInk HeaderCellInk(HWND header, int left, int right) {
    RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT client;
    GetClientRect(header, &client);
    HDC dc = GetDC(header);
    int textLeft = right, textRight = left, glyphLeft = right, glyphRight = left;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = left; x < right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (r < 100 && g < 100 && b < 100) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x + 1);
            }
            // The glyph's bluish grey (110, 118, 128) and its smoothed edges at half of it or
            // more: blue 9 to 18 above red, where the text's grey edges have none.
            if (r < 180 && b - r >= 9 && b - r <= 18 && std::abs(2 * g - r - b) <= 6) {
                glyphLeft = std::min(glyphLeft, x);
                glyphRight = std::max(glyphRight, x + 1);
            }
        }
    ReleaseDC(header, dc);
    return {std::max(textRight - textLeft, 0), std::max(glyphRight - glyphLeft, 0)};
}

} // namespace

// Every header shows its caption whole, the time's with the sort glyph of the list's scale
// beside it, and the columns share the rest of the list: at 96 and at a pretended 192 pixels per
// inch, in English and with captions grown in translation.
TEST_F(TsListView, HeadersShowWholeWithTheGlyphOfTheirScaleAndTheColumnsFillTheList) {
    const std::vector<std::wstring> english = {L"Host", L"Location", L"Time (ms)", L"Protocols"};
    const std::vector<std::wstring> grown = {L"[Hóśt шш]", L"[Ĺóćáťíóń шшш]", L"[Ťíḿé (ḿś) шшш]",
                                             L"[Ṕŕóťóćóĺś шшшш]"};
    struct {
        int PixelsPerInch;
        const std::vector<std::wstring> &Captions;
    } cases[] = {{96, english}, {192, english}, {96, grown}, {192, grown}};
    for (const auto &c : cases) {
        const TPretendResolution resolution(c.PixelsPerInch);
        TListForm form;
        // Short data: the headers decide, and all of them fit.
        AddServers(form.Servers, {{L"a.test", true, false, 35}});
        for (int i = 0; i < 4; ++i)
            form.View->ListViewEx1->SetColumnCaption(i, c.Captions[static_cast<size_t>(i)]);
        form.ShowNow();
        // Placed before it was scaled: the whole header on the screen, to be read.
        form.SetBounds(0, 0, form.Width(), form.Height());
        Application->ProcessMessages();
        TListViewEx &list = *form.View->ListViewEx1;
        ASSERT_EQ(list.SortColumn(), 2);
        const HWND header = list.HeaderHandle();
        RECT client;
        GetClientRect(list.Handle(), &client);
        int left = 0;
        for (int i = 0; i < 4; ++i) {
            const int width = list.Columns().Items(i)->Width();
            const std::wstring &caption = c.Captions[static_cast<size_t>(i)];
            const int text = TextExtent(list.Font().Handle(), caption).cx;
            const THeaderInk ink = HeaderCellInk(header, left, left + width);
            const std::string name = std::to_string(c.PixelsPerInch) + " DPI, column " +
                                     std::to_string(i) + ", width " + std::to_string(width);
            // A caption cut to "Tim..." has far less ink than its text measures.
            EXPECT_GE(ink.TextWidth, text - MulDiv(4, c.PixelsPerInch, 96)) << name;
            if (i == list.SortColumn()) {
                const int glyph = MulDiv(9, c.PixelsPerInch, 96);
                EXPECT_GE(ink.GlyphWidth, glyph - 2) << name;
                EXPECT_LE(ink.GlyphWidth, glyph) << name;
            }
            left += width;
        }
        EXPECT_EQ(left, client.right - GetSystemMetrics(SM_CXVSCROLL))
            << c.PixelsPerInch << " DPI: the columns fill the list";
    }
}

// A list too narrow for its host names and its headers asks for the width that shows them, and
// the layout rules widen its form for it as for a caption, also when the rows came after the
// form was laid out (an options sheet fills its list when it is first shown): then the names
// and every header show whole.
TEST_F(TsListView, AListTooNarrowForItsNamesAndHeadersWidensItsForm) {
    const std::wstring host = L"a-long-host-name.time-servers.example.net";
    const std::vector<std::wstring> captions = {L"[Hóśt шш]", L"[Ĺóćáťíóń шшш]", L"[Ťíḿé (ḿś) шшш]",
                                                L"[Ṕŕóťóćóĺś шшшш]"};
    for (const bool rowsFirst : {true, false}) {
        SCOPED_TRACE(rowsFirst ? "rows before the layout" : "rows after the layout");
        TListForm form;
        TListViewEx &list = *form.View->ListViewEx1;
        for (int i = 0; i < 4; ++i)
            list.SetColumnCaption(i, captions[static_cast<size_t>(i)]);
        if (rowsFirst) {
            AddServers(form.Servers, {{host.c_str(), true, false, 35}});
            form.View->Refresh();
        }
        form.ShowNow();
        const int laidOut = list.Width();
        if (!rowsFirst) {
            // The headers alone fit: what widens the form is the names.
            EXPECT_EQ(list.CaptionNeeds(laidOut).cx, 0);
            AddServers(form.Servers, {{host.c_str(), true, false, 35}});
            form.View->Refresh();
            Application->ProcessMessages(); // the form is laid out again, the columns fitted
            EXPECT_GT(list.Width(), laidOut);
        }
        EXPECT_EQ(list.CaptionNeeds(list.Width()).cx, 0);
        const RECT label = list.Items()[0]->DisplayRect(LVIR_LABEL);
        EXPECT_GE(label.right - label.left, TextExtent(list.Font().Handle(), host).cx);
        int left = 0;
        for (int i = 0; i < 4; ++i) {
            const int width = list.Columns().Items(i)->Width();
            const int text = TextExtent(list.Font().Handle(), captions[static_cast<size_t>(i)]).cx;
            EXPECT_GE(HeaderCellInk(list.HeaderHandle(), left, left + width).TextWidth, text - 4)
                << "column " << i;
            left += width;
        }
    }
}
