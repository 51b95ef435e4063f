/*
 * Keeps lines of text, each with an object pointer the list does not own, and fires change events
 * around every edit. TStrings builds adding, searching, text splitting, copying and update
 * brackets on the storage primitives a subclass supplies. TStringList supplies them over a vector
 * of text/object pairs and can keep that vector sorted. Each of its edits runs Changing, the edit,
 * then Changed; inside a BeginUpdate/EndUpdate bracket the events are held and fired once when the
 * outermost bracket ends. A sorted list refuses positional edits and places added lines through
 * Find.
 */
#include "StringList.h"
#include "ObjectLists.h"

#include <algorithm>

const TClassInfo &TStrings::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TStrings>(L"TStrings", TPersistent::StaticClassInfo()).Build();
    return info;
}

// Two primitive calls, so a list that announces each change announces this insert twice unless the
// caller brackets it.
void TStrings::InsertObject(int index, const std::wstring &s, TObject *object) {
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const std::wstring &s) {
    // The append position is taken before inserting, so it is the new line's index.
    int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const std::wstring &s, TObject *object) {
    int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings &strings) {
    // The bracket makes the whole copy one change; the catch ends it on failure so the update
    // count stays balanced.
    BeginUpdate();
    try {
        for (int i = 0; i < strings.Count(); ++i)
            AddObject(strings.Get(i), strings.GetObject(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Goes through CompareStrings, so the case rule is whichever the list uses; a linear scan that
// returns the first match.
int TStrings::IndexOf(const std::wstring &s) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

// Matches by pointer identity, so a nullptr argument finds the first line without an object.
int TStrings::IndexOfObject(const TObject *object) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

// The last line also gets CR LF, so {"a","b"} gives "a\r\nb\r\n" and an empty list gives an empty
// string.
std::wstring TStrings::Text() const {
    std::wstring text;
    for (int i = 0; i < Count(); ++i) {
        text += Get(i);
        text += L"\r\n";
    }
    return text;
}

// Splitting "a\r\nb\rc\n" gives "a", "b", "c": the loop ends once start reaches the end, so a
// trailing break adds no empty line and Text() round-trips.
void TStrings::SetText(const std::wstring &text) {
    BeginUpdate();
    try {
        Clear();
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of(L"\r\n", start);
            if (end == std::wstring::npos) {
                Add(text.substr(start));
                break;
            }
            Add(text.substr(start, end - start));
            start = end + 1;
            // CR followed by LF is one break; a lone CR or LF, as in "a\n\nb", still ends a line
            // each, giving "a", "", "b".
            if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::BeginUpdate() {
    // Only the outermost BeginUpdate tells the subclass that an update starts.
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored rather than driving the count below
    // zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(const TPersistent *source) {
    if (auto *src = dynamic_cast<const TStrings *>(source)) {
        // Clearing this list first would empty the source before it is copied.
        if (src == this) return;
        BeginUpdate();
        try {
            Clear();
            AddStrings(*src);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

bool TStrings::Equals(const TStrings &other) const {
    // Compares with operator!=, so it is case-sensitive whatever the list's setting, and objects
    // are not compared.
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

int TStrings::CompareStrings(const std::wstring &a, const std::wstring &b) const {
    // CompareStringW returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN (1, 2, 3);
    // subtracting CSTR_EQUAL maps them to -1, 0 and 1.
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                          static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

const TClassInfo &TStringList::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TStringList>(L"TStringList", TStrings::StaticClassInfo()).Build();
    return info;
}

void TStringList::Check(int index, bool allowEnd) const {
    // With Count 3, indexes 0 to 2 pass; 3 passes only with allowEnd, for inserting at the end; -1
    // and 4 throw.
    if (index < 0 || index > Count() || (index == Count() && !allowEnd))
        throw EStringListError(Format(L"List index out of bounds (%d)", index));
}

std::wstring TStringList::Get(int index) const {
    Check(index);
    return FItems[static_cast<size_t>(index)].Text;
}

TObject *TStringList::GetObject(int index) const {
    Check(index);
    return FItems[static_cast<size_t>(index)].Object;
}

void TStringList::Put(int index, const std::wstring &s) {
    // A new text could break the sort order, so sorted lists refuse it; PutObject stays allowed
    // because objects do not affect order.
    if (FSorted) throw EStringListError(L"Operation not allowed on sorted list");
    Check(index);
    Changing();
    FItems[static_cast<size_t>(index)].Text = s;
    Changed();
}

void TStringList::PutObject(int index, TObject *object) {
    Check(index);
    Changing();
    FItems[static_cast<size_t>(index)].Object = object;
    Changed();
}

void TStringList::InsertItem(int index, const std::wstring &s, TObject *object) {
    // Does no bounds check: InsertObject checks first, and Add passes Count or a Find position,
    // which are always in 0..Count.
    Changing();
    FItems.insert(FItems.begin() + index, Item{s, object});
    Changed();
}

void TStringList::Insert(int index, const std::wstring &s) {
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const std::wstring &s, TObject *object) {
    if (FSorted) throw EStringListError(L"Operation not allowed on sorted list");
    Check(index, true);
    InsertItem(index, s, object);
}

void TStringList::Delete(int index) {
    Check(index);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list changes nothing, so it fires no events.
    if (FItems.empty()) return;
    Changing();
    FItems.clear();
    Changed();
}

int TStringList::Add(const std::wstring &s) {
    if (!FSorted) {
        int index = Count();
        InsertItem(index, s, nullptr);
        return index;
    }
    int index;
    if (Find(s, index)) {
        // dupIgnore returns the existing line's index without inserting or firing events;
        // dupAccept falls through and inserts at Find's position.
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError)
            throw EStringListError(L"String list does not allow duplicates");
    }
    InsertItem(index, s, nullptr);
    return index;
}

int TStringList::IndexOf(const std::wstring &s) const {
    if (!FSorted) return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

// Assumes the lines are in CompareStrings order; it does not check Sorted.
bool TStringList::Find(const std::wstring &s, int &index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = CompareStrings(FItems[static_cast<size_t>(mid)].Text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Without dupAccept, lo = mid with hi = mid - 1 ends the loop at this match. With
                // dupAccept the search goes on left, so in ["a","b","b"] searching "b" stops at
                // index 1, the first equal line, and Add inserts before it.
                if (FDuplicates != dupAccept) lo = mid;
            }
        }
    }
    // When not found, lo is the insertion point: in ["a","c"] searching "b", lo becomes 1.
    index = lo;
    return found;
}

void TStringList::Sort() {
    Changing();
    // Whole items move, so objects stay with their lines; stable_sort keeps equal lines in their
    // current order.
    std::stable_sort(FItems.begin(), FItems.end(), [this](const Item &a, const Item &b) {
        return CompareStrings(a.Text, b.Text) < 0;
    });
    Changed();
}

void TStringList::Exchange(int a, int b) {
    if (FSorted) throw EStringListError(L"Operation not allowed on sorted list");
    Check(a);
    Check(b);
    Changing();
    std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
    Changed();
}

void TStringList::SetSorted(bool value) {
    if (FSorted == value) return;
    // Sorting happens before the flag is set; turning sorting off keeps the current order.
    if (value) Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
    if (FCaseSensitive == value) return;
    // The flag changes before sorting so Sort compares with the new rule, since order can differ
    // between the two rules.
    FCaseSensitive = value;
    if (FSorted) Sort();
}

int TStringList::CompareStrings(const std::wstring &a, const std::wstring &b) const {
    if (!FCaseSensitive) return TStrings::CompareStrings(a, b);
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

void TStringList::SetUpdateState(bool updating) {
    if (updating) {
        FChangedInUpdate = false;
        return;
    }
    // EndUpdate has already brought the count to zero, so this Changed call reaches OnChange
    // instead of being held.
    if (FChangedInUpdate) {
        FChangedInUpdate = false;
        Changed();
    }
}

void TStringList::Changing() {
    if (UpdateCount() > 0) {
        // Only the first change in a bracket fires OnChanging; the flag makes SetUpdateState fire
        // OnChange once at the end.
        if (!FChangedInUpdate && OnChanging) OnChanging(this);
        FChangedInUpdate = true;
        return;
    }
    if (OnChanging) OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void FreeStringsObjects(TStrings &strings) {
    strings.BeginUpdate();
    for (int i = strings.Count() - 1; i >= 0; --i) {
        TObject *o = strings.GetObject(i);
        // The slot is cleared before the object is deleted; the bracket holds the change events
        // this fires.
        strings.PutObject(i, nullptr);
        delete o;
    }
    strings.Clear();
    strings.EndUpdate();
}

void FreeStringsAndObjects(TStrings *&strings) {
    // A null list is ignored, and the caller's pointer is set to nullptr so it is not left
    // pointing at the deleted list.
    if (!strings) return;
    FreeStringsObjects(*strings);
    delete strings;
    strings = nullptr;
}
