// Lists of text lines, each line with an optional object that the list does not own.
#pragma once

#include "classlib/Component.h"
#include "classlib/MethodList.h"

#include <string>
#include <vector>

// Wrong index, or an operation a sorted list forbids.
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

// The interface of every list of lines. A control that shows lines (a combo box, a memo)
// implements the storage primitives over its window; TStringList keeps them in memory.
class TStrings : public TPersistent {
    DECLARE_CLASS_INFO
public:
    virtual int Count() const = 0;
    virtual std::wstring Get(int index) const = 0;
    virtual TObject *GetObject(int index) const = 0;
    virtual void Put(int index, const std::wstring &s) = 0;
    virtual void PutObject(int index, TObject *object) = 0;
    virtual void Insert(int index, const std::wstring &s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    virtual void InsertObject(int index, const std::wstring &s, TObject *object);
    virtual int Add(const std::wstring &s); // the new line's index
    int AddObject(const std::wstring &s, TObject *object);
    void AddStrings(const TStrings &strings);
    // First line equal to s (ignoring case unless the list says otherwise), -1 when none.
    virtual int IndexOf(const std::wstring &s) const;
    int IndexOfObject(const TObject *object) const;

    std::wstring Strings(int index) const { return Get(index); }
    TObject *Objects(int index) const { return GetObject(index); }

    // Every line followed by CR LF; setting splits at CR LF, CR or LF.
    std::wstring Text() const;
    void SetText(const std::wstring &text);

    // Changes inside a bracket are announced once, when the outermost bracket ends.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Copies the lines and objects of another TStrings.
    void Assign(const TPersistent *source) override;
    bool Equals(const TStrings &other) const; // same lines, case-sensitive

protected:
    // <0, 0, >0 as in a comparison; the default ignores case in the user's locale.
    virtual int CompareStrings(const std::wstring &a, const std::wstring &b) const;
    virtual void SetUpdateState(bool /*updating*/) {}

private:
    int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Lines in memory, optionally kept sorted. OnChanging and OnChange fire around each change, or
// once around a whole update bracket in which something changed.
class TStringList : public TStrings {
    DECLARE_CLASS_INFO
public:
    int Count() const override { return static_cast<int>(FItems.size()); }
    std::wstring Get(int index) const override;
    TObject *GetObject(int index) const override;
    void Put(int index, const std::wstring &s) override;
    void PutObject(int index, TObject *object) override;
    void Insert(int index, const std::wstring &s) override;
    void InsertObject(int index, const std::wstring &s, TObject *object) override;
    void Delete(int index) override;
    void Clear() override;
    // In a sorted list the line goes to its place; a duplicate follows Duplicates (the index of
    // the existing line for dupIgnore).
    int Add(const std::wstring &s) override;
    int IndexOf(const std::wstring &s) const override;

    // Binary search of a sorted list: true when found; index is the line or where it would go.
    bool Find(const std::wstring &s, int &index) const;
    void Sort();
    void Exchange(int a, int b);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);

    TNotifyHandler OnChange;
    TNotifyHandler OnChanging;

protected:
    int CompareStrings(const std::wstring &a, const std::wstring &b) const override;
    void SetUpdateState(bool updating) override;
    virtual void Changing();
    virtual void Changed();

private:
    struct Item {
        std::wstring Text;
        TObject *Object = nullptr;
    };
    void Check(int index, bool allowEnd = false) const;
    void InsertItem(int index, const std::wstring &s, TObject *object);

    std::vector<Item> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FChangedInUpdate = false;
};
