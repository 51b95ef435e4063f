/*
 * Tests a collection of items, each carrying a Host string, whose IDs are handed out once and stay
 * with their item while it moves or others go. TItems counts the Update calls the collection
 * makes, so the tests can tell how many a bulk copy or a committed replacement costs. A
 * TCollectionReplacement builds a new set of items aside and puts it in place only on Commit.
 */
#include "classlib/Collection.h"

#include <gtest/gtest.h>

namespace {

class TItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    std::wstring Host;
    // Copies Host from another TItem and reports the change through Changed(false); any other
    // source goes to the base class.
    void Assign(const TPersistent *source) override {
        if (auto *s = dynamic_cast<const TItem *>(source)) {
            Host = s->Host;
            Changed(false);
            return;
        }
        TCollectionItem::Assign(source);
    }
};

class TItems : public TCollection {
public:
    TItems() : TCollection(ItemFactory<TItem>()) {}
    TItem *Item(int i) const { return static_cast<TItem *>(Items(i)); }
    TItem *AddHost(const wchar_t *host) {
        auto *item = static_cast<TItem *>(Add());
        item->Host = host;
        return item;
    }
    int Updates = 0;

protected:
    void Update(TCollectionItem *) override { ++Updates; }
};

std::wstring Hosts(const TItems &c) {
    std::wstring s;
    for (int i = 0; i < c.Count(); ++i)
        s += c.Item(i)->Host + L";";
    return s;
}

} // namespace

TEST(Collection, IdsStayWithItemsAndAreNotReused) {
    TItems c;
    c.AddHost(L"a");
    c.AddHost(L"b");
    c.AddHost(L"c");
    c.Delete(1);
    // a, b and c got IDs 0, 1 and 2; d gets 3, not the freed 1.
    TItem *d = c.AddHost(L"d");
    EXPECT_EQ(d->ID(), 3);
    d->SetIndex(0);
    EXPECT_EQ(Hosts(c), L"d;a;c;");
    EXPECT_EQ(static_cast<TItem *>(c.FindItemID(2))->Host, L"c");
    EXPECT_EQ(c.FindItemID(1), nullptr);
    EXPECT_EQ(c.Item(2)->Index(), 2);
    c.Insert(1);
    EXPECT_EQ(Hosts(c), L"d;;a;c;");
    // After Insert the collection holds four items, so index 4 is out of range.
    EXPECT_THROW(c.Items(4), Exception);
}

TEST(Collection, AssignAndMoveItems) {
    TItems a, b;
    a.AddHost(L"x");
    a.AddHost(L"y");
    b.AddHost(L"old");
    b.Updates = 0;
    b.Assign(&a);
    EXPECT_EQ(Hosts(b), L"x;y;");
    EXPECT_EQ(b.Updates, 1); // one update for the whole copy

    // SetCollection appends the item to a and takes it out of b.
    b.Item(0)->SetCollection(&a); // moves "x" over to a
    EXPECT_EQ(Hosts(a), L"x;y;x;");
    EXPECT_EQ(Hosts(b), L"y;");
    delete a.Item(0); // an item leaves its collection when freed
    EXPECT_EQ(Hosts(a), L"y;x;");
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    TPersistent other;
    EXPECT_THROW(a.Assign(&other), EConvertError);
}

TEST(Collection, ReplacementTakesEffectOnlyWhenCommitted) {
    TItems c;
    c.AddHost(L"a");
    c.AddHost(L"b");
    c.Updates = 0;
    {
        TCollectionReplacement replacement(c);
        static_cast<TItem *>(replacement.Add())->Host = L"x";
        replacement.Discard();
        static_cast<TItem *>(replacement.Add())->Host = L"y";
    } // never committed
    EXPECT_EQ(Hosts(c), L"a;b;");
    EXPECT_EQ(c.Updates, 0);
    // a and b hold IDs 0 and 1; the discarded x and uncommitted y took none, so c gets 2 and the
    // committed item below gets 3.
    EXPECT_EQ(c.AddHost(L"c")->ID(), 2); // no ID was used up
    c.Updates = 0;
    {
        TCollectionReplacement replacement(c);
        static_cast<TItem *>(replacement.Add())->Host = L"new";
        replacement.Commit();
        EXPECT_EQ(c.Updates, 1);
    }
    EXPECT_EQ(Hosts(c), L"new;");
    EXPECT_EQ(c.Item(0)->ID(), 3);
    EXPECT_EQ(c.Item(0)->Index(), 0);
    EXPECT_EQ(c.Updates, 1);
    {
        TCollectionReplacement replacement(c);
        replacement.Commit(); // nothing added: the collection empties
    }
    EXPECT_EQ(c.Count(), 0);
}
