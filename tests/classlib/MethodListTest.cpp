#include "classlib/MethodList.h"
#include "classlib/ObjectLists.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TListener {
    std::wstring Name;
    std::wstring *Log = nullptr;
    TMethodList *List = nullptr;
    TListener *Victim = nullptr; // removed by this listener when called
    bool RemoveSelf = false;

    void Handle(TObject *) {
        *Log += Name;
        if (RemoveSelf) List->Remove(TNotifyEvent(this, &TListener::Handle));
        if (Victim) List->Remove(TNotifyEvent(Victim, &TListener::Handle));
    }
    void Other(TObject *) { *Log += L"?"; }
};

struct TCounted : TObject {
    static inline int Freed = 0;
    ~TCounted() override { ++Freed; }
};

} // namespace

TEST(MethodList, EqualityIsObjectAndMember) {
    TListener a, b;
    TNotifyEvent ha(&a, &TListener::Handle);
    EXPECT_TRUE(ha == TNotifyEvent(&a, &TListener::Handle));
    EXPECT_FALSE(ha == TNotifyEvent(&b, &TListener::Handle));
    EXPECT_FALSE(ha == TNotifyEvent(&a, &TListener::Other));
    EXPECT_FALSE(static_cast<bool>(TNotifyEvent()));

    TMethodList list;
    EXPECT_EQ(list.Add(ha), 0);
    EXPECT_EQ(list.Add(TNotifyEvent(&b, &TListener::Handle)), 1);
    EXPECT_EQ(list.Add(ha), 2);
    EXPECT_EQ(list.IndexOf(TNotifyEvent(&b, &TListener::Other)), -1);
    EXPECT_TRUE(list.Remove(ha));
    EXPECT_EQ(list.IndexOf(ha), 1); // the second copy remains, order kept
    EXPECT_TRUE(list.Remove(ha));
    EXPECT_FALSE(list.Remove(ha));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.GetMethod(0) == TNotifyEvent(&b, &TListener::Handle));
}

TEST(MethodList, CallSurvivesListenersLeavingDuringTheCall) {
    std::wstring log;
    TMethodList list;
    TListener a{L"a", &log, &list}, b{L"b", &log, &list}, c{L"c", &log, &list},
        d{L"d", &log, &list};
    a.RemoveSelf = true; // leaves while called: b must not be skipped
    b.Victim = &c;       // removes a later listener: c must not be called
    for (TListener *l : {&a, &b, &c, &d})
        list.Add(TNotifyEvent(l, &TListener::Handle));
    list.Call(nullptr);
    EXPECT_EQ(log, L"abd");
    log.clear();
    list.Call(nullptr);
    EXPECT_EQ(log, L"bd");
}

// An empty method put into a single-handler event (a std::function) by mistake is no handler
// there: calling the event must not jump to nothing.
TEST(MethodList, EmptyMethodInAnEventDoesNothing) {
    TNotifyHandler event = TNotifyEvent();
    ASSERT_TRUE(static_cast<bool>(event));
    event(nullptr);
    std::function<bool(TObject *)> query = TMethod<bool(TObject *)>();
    EXPECT_FALSE(query(nullptr));
}

TEST(ObjectLists, FreeEveryObjectAndTheList) {
    TCounted::Freed = 0;
    auto *list = new std::vector<TCounted *>{new TCounted, new TCounted};
    FreeListAndObjects(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(TCounted::Freed, 2);
    FreeListAndObjects(list); // unset: nothing happens

    TStrings *strings = new TStringList;
    strings->AddObject(L"x", new TCounted);
    strings->Add(L"no object");
    strings->AddObject(L"y", new TCounted);
    FreeStringsAndObjects(strings);
    EXPECT_EQ(strings, nullptr);
    EXPECT_EQ(TCounted::Freed, 4);
}
