/*
 * Items join and leave a collection through their own constructors and destructors, which call
 * InsertItem and RemoveItem. Each such change calls Changed, which runs Update only while no
 * update bracket is open. TCollectionReplacement holds a bracket while new items are appended
 * behind the old ones, then frees one of the two groups.
 */
#include "Collection.h"

#include <algorithm>
#include <iterator>

const TClassInfo &TCollectionItem::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCollectionItem>(L"TCollectionItem", TPersistent::StaticClassInfo())
            .Build();
    return info;
}

TCollectionItem::TCollectionItem(TCollection *collection) {
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection *collection) {
    // Leaving sets FCollection to null first; joining then appends the item and gives it a fresh
    // ID, so a moved item does not keep its ID.
    if (collection == FCollection) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (collection) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    auto &items = FCollection->FItems;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
    int current = Index();
    if (current < 0 || index == current) return;
    auto &items = FCollection->FItems;
    // Clamped so that an out-of-range target goes to an end: in a list of 4, index 9 becomes 3 and
    // -2 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    Changed(true);
}

TPersistent *TCollectionItem::GetOwner() const {
    return FCollection;
}

std::wstring TCollectionItem::GetNamePath() const {
    if (!FCollection) return ClassName();
    return FCollection->GetNamePath() + L"[" + IntToStr(Index()) + L"]";
}

void TCollectionItem::Changed(bool allItems) {
    if (FCollection) FCollection->Changed(allItems ? nullptr : this);
}

const TClassInfo &TCollection::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCollection>(L"TCollection", TPersistent::StaticClassInfo()).Build();
    return info;
}

TCollection::TCollection(TCollectionItemFactory factory, TPersistent *owner)
    : FFactory(std::move(factory)), FOwner(owner) {}

TCollection::~TCollection() {
    FUpdateCount = 1; // no updates while the derived parts are gone
    while (!FItems.empty())
        delete FItems.back();
}

TCollectionItem *TCollection::Add() {
    TCollectionItem *item = FFactory(this);
    // A factory that passes the collection to the item's constructor has already appended it;
    // otherwise the item is appended here.
    if (item->FCollection != this) item->SetCollection(this);
    return item;
}

TCollectionItem *TCollection::Insert(int index) {
    TCollectionItem *item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) {
    delete Items(index);
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    // Each removal falls inside the bracket; EndUpdate then runs Update once, also when a
    // destructor throws.
    try {
        while (!FItems.empty())
            delete FItems.back();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem *TCollection::Items(int index) const {
    if (index < 0 || index >= Count())
        throw Exception(Format(L"List index out of bounds (%d)", index));
    return FItems[static_cast<size_t>(index)];
}

TCollectionItem *TCollection::FindItemID(int id) const {
    for (TCollectionItem *item : FItems)
        if (item->FID == id) return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed(nullptr);
}

void TCollection::Assign(const TPersistent *source) {
    auto *src = dynamic_cast<const TCollection *>(source);
    if (!src) {
        TPersistent::Assign(source);
        return;
    }
    // Without this check Clear would empty the source before it is copied.
    if (src == this) return;
    // The outer bracket keeps Clear's own EndUpdate from running Update, so a single Update
    // follows the whole copy.
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem *item : src->FItems)
            Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Update(TCollectionItem *) {}

void TCollection::InsertItem(TCollectionItem *item) {
    FItems.push_back(item);
    item->FCollection = this;
    // Apart from a discarded TCollectionReplacement, IDs are not reused: with IDs 0 to 2 given out
    // and all three items deleted, the next item still gets 3.
    item->FID = FNextID++;
    Changed(nullptr);
}

// Items mostly go from the end (Clear, a failed load), so the search starts there.
void TCollection::RemoveItem(TCollectionItem *item) {
    auto it = std::find(FItems.rbegin(), FItems.rend(), item);
    if (it != FItems.rend()) FItems.erase(std::next(it).base());
    item->FCollection = nullptr;
    Changed(nullptr);
}

void TCollection::FreeLeadingItems(int count) {
    count = std::clamp(count, 0, Count());
    std::vector<TCollectionItem *> leaving(FItems.begin(), FItems.begin() + count);
    FItems.erase(FItems.begin(), FItems.begin() + count);
    for (TCollectionItem *item : leaving) {
        // Cleared before delete so that the item's destructor finds no collection and skips
        // RemoveItem, with its search and Changed, for each item.
        item->FCollection = nullptr;
        delete item;
    }
    if (count > 0) Changed(nullptr);
}

void TCollection::Changed(TCollectionItem *item) {
    if (FUpdateCount == 0) Update(item);
}

TCollectionReplacement::TCollectionReplacement(TCollection &collection)
    : FCollection(collection), FOldCount(collection.Count()), FNextID(collection.FNextID) {
    // The bracket is held for the object's whole life, so the removals and additions in between
    // call no Update.
    FCollection.BeginUpdate();
}

TCollectionReplacement::~TCollectionReplacement() {
    if (FDone) return;
    Discard();
    // Restoring the counter gives the next item the ID it would have had without the discarded
    // ones.
    FCollection.FNextID = FNextID;
    --FCollection.FUpdateCount; // nothing changed: no update
}

TCollectionItem *TCollectionReplacement::Add() {
    return FCollection.Add();
}

void TCollectionReplacement::Discard() {
    while (FCollection.Count() > FOldCount)
        delete FCollection.FItems.back();
}

void TCollectionReplacement::Commit() {
    if (FDone) return;
    FDone = true;
    // The old items are the first FOldCount, since new ones were only appended behind them.
    FCollection.FreeLeadingItems(FOldCount);
    FCollection.EndUpdate();
}
