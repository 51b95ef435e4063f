// The program's image list: titled pictures from which the system image list is rebuilt, so
// that actions, tray icons and option pages pick images by name, icons keep their full colour
// depth and disabled images are drawn greyed.
#pragma once

#include "classlib/Collection.h"
#include "classlib/ImageList.h"
#include "classlib/Picture.h"

#include <memory>
#include <optional>
#include <string>

enum TDrawMethod { dmCrop, dmStretch, dmCenter };
const TEnumInfo &DrawMethodEnumInfo();

class TNewImageList;

// One picture of a TNewImageList: its title and how it is brought to the list's size.
// Changing the picture (also inside it) or the draw method rebuilds the list; the title does
// not.
class TImageListItem : public TCollectionItem {
    DECLARE_CLASS_INFO
public:
    explicit TImageListItem(TCollection *collection);
    ~TImageListItem() override;

    TPicture &Picture() { return FPicture; }
    const TPicture &Picture() const { return FPicture; }
    void SetPicture(const TPicture *value) { FPicture.Assign(value); }
    TDrawMethod DrawMethod() const { return FDrawMethod; }
    void SetDrawMethod(TDrawMethod value);
    const std::wstring &Title() const { return FTitle; }
    void SetTitle(const std::wstring &value) { FTitle = value; }

    // From an item: picture, draw method and title.
    void Assign(const TPersistent *source) override;

private:
    TPicture FPicture;
    TDrawMethod FDrawMethod = dmCenter;
    std::wstring FTitle;
};

// The items of a TNewImageList, which owns them; every update rebuilds that list.
class TImageListItems : public TCollection {
    DECLARE_CLASS_INFO
public:
    explicit TImageListItems(TNewImageList *owner);
    TImageListItem *Add() { return static_cast<TImageListItem *>(TCollection::Add()); }
    TImageListItem *Items(int index) const {
        return static_cast<TImageListItem *>(TCollection::Items(index));
    }

protected:
    void Update(TCollectionItem *item) override;

private:
    TNewImageList *FList;
};

// An image list whose images are the pictures of its items, one image per item in order (an
// item without a picture keeps its place with a blank image). The system list is rebuilt after
// loading, after every update of the items and after every change of the list itself (its
// size, for example); listeners hear of each rebuild once. A list made while its form is being
// built has its size designed at 96 pixels per inch, as the form's controls: it is scaled with
// the form when loading ends.
class TNewImageList : public TImageList {
    DECLARE_CLASS_INFO
public:
    explicit TNewImageList(TComponent *owner);
    ~TNewImageList() override;

    TImageListItems &Images() { return *FImages; }
    const TImageListItems &Images() const { return *FImages; }
    // Copies the items.
    void SetImages(const TImageListItems *value) { FImages->Assign(value); }
    // From another TNewImageList: its size and copies of its items; otherwise as any list.
    void Assign(const TPersistent *source) override;
    // The items' pictures brought to the new size as the list brings them to its own (an icon
    // by its image of that size).
    std::unique_ptr<TCustomImageList> CreateSized(int width, int height) override;

protected:
    void Loaded() override;
    void Change() override;
    void DoDraw(int index, TCanvas &canvas, int x, int y, UINT style, bool enabled) override;
    // An icon's own image of the size asked, where the list holds a copy at its size only.
    void DoDrawSized(int index, TCanvas &canvas, const RECT &rect, bool enabled) override;

private:
    friend class TImageListItems;
    friend int AddImageFromList(TNewImageList *, const std::wstring &, TCustomImageList *, int);
    friend int AssignImageFromList(TNewImageList *, int, const std::wstring &, int,
                                   TCustomImageList *);
    // Holds off rebuilding for a scope (the nesting counter).
    class THold {
    public:
        explicit THold(TNewImageList *list) : FList(list) { ++FList->FRebuilding; }
        ~THold() { --FList->FRebuilding; }
        THold(const THold &) = delete;
        THold &operator=(const THold &) = delete;

    private:
        TNewImageList *FList;
    };
    void Rebuild();
    // The image of an item (none: a blank one).
    void AddItemImage(TImageListItem *item);

    std::unique_ptr<TImageListItems> FImages;
    int FRebuilding = 0;
    bool FScaledWithForm = false;
};

// The index of the first item whose title equals title, ignoring case in the user's locale;
// -1 when none (or no list).
int GetImageIndexByTitle(const TNewImageList *imageList, const std::wstring &title);
// Appends an item that copies image sourceIndex of source and carries title; its index, or -1
// when sourceIndex is outside source (items of a TNewImageList, else images) or the copy fails.
int AddImageFromList(TNewImageList *imageList, const std::wstring &title, TCustomImageList *source,
                     int sourceIndex);
// Makes item itemIndex a copy of source's image (the whole item from a TNewImageList, else a
// TMyIcon of the image's icon), then sets its title; itemIndex, or -1 when either index is out
// of range. Both functions rebuild the list once when done.
int AssignImageFromList(TNewImageList *imageList, int itemIndex, const std::wstring &title,
                        int sourceIndex, TCustomImageList *source);

// Whether disabled 32-bit icons are drawn greyed with their alpha (common controls 6) instead
// of embossed. Under Wine the common controls report version 5.81 even when version 6 is
// loaded, so tests set the answer with the override (none: ask the system again).
bool GreyedDrawingAvailable();
void SetGreyedDrawingOverride(std::optional<bool> value);
