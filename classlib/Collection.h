// Collections: owned lists of items of one class, each with published properties and an ID that
// stays with it while the list is reordered.
#pragma once

#include "classlib/Component.h"

#include <functional>
#include <vector>

class TCollection;

// A stored collection with more items than this is taken as damaged.
constexpr int MaxCollectionItems = 100000;

// One item of a collection. Creating it with a collection appends it there; freeing it takes
// it out. Derived items publish their properties and implement Assign.
class TCollectionItem : public TPersistent {
    DECLARE_CLASS_INFO
public:
    explicit TCollectionItem(TCollection *collection);
    ~TCollectionItem() override;

    TCollection *Collection() const { return FCollection; }
    // Moves the item to another collection (appended; none = stands alone).
    void SetCollection(TCollection *collection);
    int ID() const { return FID; }
    int Index() const; // -1 without collection
    void SetIndex(int index);

    TPersistent *GetOwner() const override;
    std::wstring GetNamePath() const override;

protected:
    // Tells the collection that this item (or, with allItems, every item) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection *FCollection = nullptr;
    int FID = 0;
};

using TCollectionItemFactory = std::function<TCollectionItem *(TCollection *)>;

// Items made by one factory, in list order. Update runs after a change unless inside an update
// bracket, whose end runs it once for the whole collection.
class TCollection : public TPersistent {
    DECLARE_CLASS_INFO
public:
    explicit TCollection(TCollectionItemFactory factory, TPersistent *owner = nullptr);
    ~TCollection() override;

    template <class T> static TCollectionItemFactory ItemFactory() {
        return [](TCollection *c) -> TCollectionItem * { return new T(c); };
    }

    TCollectionItem *Add();
    TCollectionItem *Insert(int index);
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem *Items(int index) const;
    TCollectionItem *FindItemID(int id) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Copies the items of another collection: clears, then adds one item per source item and
    // assigns it.
    void Assign(const TPersistent *source) override;
    TPersistent *GetOwner() const override { return FOwner; }

protected:
    // item: the item that changed; none: the collection as a whole (items added, removed,
    // moved).
    virtual void Update(TCollectionItem *item);

private:
    friend class TCollectionItem;
    friend class TCollectionReplacement;
    void InsertItem(TCollectionItem *item);
    void RemoveItem(TCollectionItem *item);
    // Frees the first count items in one pass; they have left the collection when their
    // destructors run.
    void FreeLeadingItems(int count);
    void Changed(TCollectionItem *item);

    TCollectionItemFactory FFactory;
    TPersistent *FOwner;
    std::vector<TCollectionItem *> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

// Replaces the items of a collection as one step. New items stand behind the old ones until
// Commit frees the old ones; without Commit the new ones are freed again and the collection is
// exactly as it was, the ID of its next item included, and is not told of any update. Holds an
// update bracket of the collection while it lives.
class TCollectionReplacement {
public:
    explicit TCollectionReplacement(TCollection &collection);
    ~TCollectionReplacement();
    TCollectionReplacement(const TCollectionReplacement &) = delete;
    TCollectionReplacement &operator=(const TCollectionReplacement &) = delete;

    TCollectionItem *Add();
    void Discard(); // frees the new items added so far
    void Commit();  // the new items become the only ones

private:
    TCollection &FCollection;
    int FOldCount;
    int FNextID;
    bool FDone = false;
};
