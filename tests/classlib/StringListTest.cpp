/*
 * Checks the string list through its public methods: splitting text at line breaks and joining it
 * again, sorted lookup that ignores case under each duplicate policy, update brackets that fold
 * change events into one, and copying lines with their objects. Each test builds its own lists,
 * and LinesOf gives the lines in order so whole contents compare in one expectation.
 */
#include "classlib/StringList.h"
#include "support/ListContents.h"

#include <gtest/gtest.h>

namespace {
// Counts each event; both methods take the sender, so the list can call them as TNotifyEvent
// targets.
struct TChangeCounter {
    int Changes = 0, Changings = 0;
    void Changed(TObject *) { ++Changes; }
    void Changing(TObject *) { ++Changings; }
};
} // namespace

TEST(StringList, TextSplitsAtEveryLineBreakKind) {
    struct Case {
        const wchar_t *text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"", {}},
        {L"a", {L"a"}},
        {L"a\r\nb\r\n", {L"a", L"b"}},
        {L"a\rb\nc", {L"a", L"b", L"c"}},
        {L"\r\n\r\nx", {L"", L"", L"x"}},
        {L"a\n\rb", {L"a", L"", L"b"}},
    };
    TStringList list;
    // A trailing break adds no empty line. A lone CR or LF each ends a line. CR LF counts once. LF
    // then CR is two breaks with an empty line between them.
    for (const auto &c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines) << c.text;
    }
    // Joining writes CR LF after every line, the last one included.
    list.SetText(L"a\nb");
    EXPECT_EQ(list.Text(), L"a\r\nb\r\n");
}

TEST(StringList, SortedListsFindAndHandleDuplicates) {
    TStringList list;
    list.SetSorted(true);
    // The last string differs from the first only in case, and the default duplicate setting drops
    // it, so three lines remain.
    for (const wchar_t *s : {L"pool.ntp.org", L"Alpha", L"time.nist.gov", L"alpha"})
        list.Add(s);
    EXPECT_EQ(LinesOf(list),
              (std::vector<std::wstring>{L"Alpha", L"pool.ntp.org", L"time.nist.gov"}));
    int index = -1;
    EXPECT_TRUE(list.Find(L"POOL.NTP.ORG", index));
    EXPECT_EQ(index, 1);
    // A failed Find still sets index to where the string would be inserted: "m" sorts after
    // "Alpha" and before the second line, so 1.
    EXPECT_FALSE(list.Find(L"m", index));
    EXPECT_EQ(index, 1); // where it would go
    EXPECT_EQ(list.IndexOf(L"TIME.nist.gov"), 2);
    EXPECT_THROW(list.Insert(0, L"x"), EStringListError);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add(L"ALPHA"), EStringListError);
    list.SetDuplicates(dupAccept);
    list.Add(L"ALPHA");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_THROW(list.Get(4), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
}

TEST(StringList, UpdateBracketAnnouncesOneChange) {
    TStringList list;
    TChangeCounter counter;
    list.OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
    list.OnChanging = TNotifyEvent(&counter, &TChangeCounter::Changing);
    list.Add(L"a");
    EXPECT_EQ(counter.Changes, 1);
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add(L"b");
    list.Delete(0);
    // Brackets nest: only the outermost EndUpdate reports, once for both changes made inside it.
    list.EndUpdate();
    EXPECT_EQ(counter.Changes, 1);
    list.EndUpdate();
    EXPECT_EQ(counter.Changes, 2);
    // OnChanging fired once for the first Add and once for the bracket, not once for each change
    // inside it.
    EXPECT_EQ(counter.Changings, 2);
    list.BeginUpdate();
    list.EndUpdate(); // nothing changed
    EXPECT_EQ(counter.Changes, 2);
}

TEST(StringList, AssignCopiesLinesAndObjects) {
    TObject o;
    TStringList src, dst;
    src.AddObject(L"x", &o);
    src.Add(L"y");
    dst.Add(L"old");
    // Assign replaces dst's own line rather than appending to it, and copies each line's object
    // pointer.
    dst.Assign(&src);
    EXPECT_TRUE(dst.Equals(src));
    EXPECT_EQ(dst.Objects(0), &o);
    EXPECT_EQ(dst.IndexOfObject(&o), 0);
    TPersistent other;
    EXPECT_THROW(dst.Assign(&other), EConvertError);
}
