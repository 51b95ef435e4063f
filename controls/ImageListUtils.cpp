/*
 * Keeps a collection of titled pictures and rebuilds the system image list from it, one image per
 * item in item order. Updates of the collection reach Rebuild through TImageListItems::Update.
 * THold raises FRebuilding, so a batch of changes (assigning, scaling, adding from another list,
 * drawing with a temporary setting) rebuilds once afterwards or not at all. Rebuild runs between
 * BeginUpdate and EndUpdate, so listeners hear of it once. Enabled images are drawn from the
 * item's own picture. Disabled 32-bit icons are greyed with ILS_SATURATE where available; other
 * disabled images are embossed.
 */
#include "ImageListUtils.h"

#include "classlib/Bitmap.h"
#include "classlib/Icon.h"
#include "classlib/ImageDrawWatch.h"
#include "classlib/SystemProc.h"
#include "controls/FormPlacement.h"
#include "controls/MyIcons.h"

#include <shlwapi.h>

namespace {

// Empty means GreyedDrawingAvailable asks the common controls; a value replaces that answer.
std::optional<bool> GreyedOverride;

bool CommonControls6() {
    // Asked once per process: the lambda runs on the first call and the static keeps its answer. A
    // comctl32 without DllGetVersion counts as older than 6.
    static const bool result = [] {
        const TSystemProc<HRESULT CALLBACK(DLLVERSIONINFO *)> getVersion(L"comctl32.dll",
                                                                         "DllGetVersion");
        DLLVERSIONINFO info{};
        info.cbSize = sizeof(info);
        return getVersion && SUCCEEDED(getVersion(&info)) && info.dwMajorVersion >= 6;
    }();
    return result;
}

int SourceCount(TCustomImageList *source) {
    // A TNewImageList counts its items, not its system images, because CopyInto copies from those
    // items.
    if (auto *list = dynamic_cast<TNewImageList *>(source)) return list->Images().Count();
    return source->Count();
}

// Makes item a copy of source's image without announcing it; false when copying fails.
bool CopyInto(TImageListItem *item, int sourceIndex, TCustomImageList *source) {
    // From a TNewImageList the whole item is copied, so the picture keeps its original form rather
    // than the list's copy at its size.
    if (auto *list = dynamic_cast<TNewImageList *>(source)) {
        item->Assign(list->Images().Items(sourceIndex));
        return true;
    }
    // Any other list gives its image as an icon handle, which is released into the new TMyIcon.
    TIconHandle icon = source->GetIcon(sourceIndex, ILD_NORMAL);
    if (!icon) return false;
    auto picture = std::make_unique<TMyIcon>();
    picture->SetFromHandle(icon.Release());
    item->Picture().SetGraphic(std::move(picture));
    return true;
}

} // namespace

const TEnumInfo &DrawMethodEnumInfo() {
    // Names for streaming the draw method, in the enum's order.
    static const TEnumInfo info{{L"dmCrop", L"dmStretch", L"dmCenter"}};
    return info;
}

bool GreyedDrawingAvailable() {
    return GreyedOverride ? *GreyedOverride : CommonControls6();
}

void SetGreyedDrawingOverride(std::optional<bool> value) {
    GreyedOverride = value;
}

const TClassInfo &TImageListItem::StaticClassInfo() {
    // Picture streams as an object whose setter copies into FPicture. DrawMethod's default,
    // dmCenter, matches the field's initial value.
    static const TClassInfo info =
        TClassInfoBuilder<TImageListItem>(L"TImageListItem", TCollectionItem::StaticClassInfo())
            .Object(
                L"Picture",
                [](const TImageListItem &i) { return const_cast<TPicture *>(&i.FPicture); },
                [](TImageListItem &i, TObject *v) { i.SetPicture(dynamic_cast<TPicture *>(v)); })
            .Enum(L"DrawMethod", DrawMethodEnumInfo(), &TImageListItem::DrawMethod,
                  &TImageListItem::SetDrawMethod, dmCenter)
            .String(L"Title", &TImageListItem::Title, &TImageListItem::SetTitle)
            .Build();
    return info;
}

// Joins the collection only once its members exist: joining rebuilds the list, which reads
// every item.
TImageListItem::TImageListItem(TCollection *collection) : TCollectionItem(nullptr) {
    // A change inside the picture marks the item changed, which leads to the list's rebuild. The
    // destructor clears this so that tearing the picture down cannot call into a half-destroyed
    // item.
    FPicture.OnChange = [this](TObject *) { Changed(false); };
    SetCollection(collection);
}

TImageListItem::~TImageListItem() {
    FPicture.OnChange = nullptr;
}

void TImageListItem::SetDrawMethod(TDrawMethod value) {
    // An unchanged value causes no rebuild.
    if (value == FDrawMethod) return;
    FDrawMethod = value;
    Changed(false);
}

void TImageListItem::Assign(const TPersistent *source) {
    auto *item = dynamic_cast<const TImageListItem *>(source);
    if (!item) {
        TCollectionItem::Assign(source);
        return;
    }
    // FDrawMethod is set directly, so SetDrawMethod's own change notice is skipped; only the
    // picture's assignment can report a change.
    FTitle = item->FTitle;
    FDrawMethod = item->FDrawMethod;
    FPicture.Assign(&item->FPicture);
}

const TClassInfo &TImageListItems::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TImageListItems>(L"TImageListItems", TCollection::StaticClassInfo())
            .Build();
    return info;
}

TImageListItems::TImageListItems(TNewImageList *owner)
    : TCollection(TCollection::ItemFactory<TImageListItem>(), owner), FList(owner) {}

void TImageListItems::Update(TCollectionItem *) {
    // Any change of any item rebuilds the whole list. Rebuild returns at once while held or
    // loading.
    FList->Rebuild();
}

const TClassInfo &TNewImageList::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TNewImageList>(L"TNewImageList", TImageList::StaticClassInfo())
            .Object(
                L"Images", [](const TNewImageList &l) { return l.FImages.get(); },
                [](TNewImageList &l, TObject *v) {
                    l.SetImages(dynamic_cast<TImageListItems *>(v));
                })
            .Build();
    return info;
}

TNewImageList::TNewImageList(TComponent *owner)
    : TImageList(owner), FImages(std::make_unique<TImageListItems>(this)) {}

TNewImageList::~TNewImageList() {
    // The items go first, quietly: nothing is rebuilt while the list is taken apart.
    ++FRebuilding;
    FImages.reset();
}

void TNewImageList::Assign(const TPersistent *source) {
    auto *list = dynamic_cast<const TNewImageList *>(source);
    if (!list) {
        TImageList::Assign(source);
        return;
    }
    // Assigning to itself would clear the very items it is about to copy.
    if (list == this) return;
    {
        // Inside the hold, resizing and copying the items call Change or Update, which do not
        // rebuild while FRebuilding is raised. The Rebuild after the block builds once.
        THold hold(this);
        FImages->Clear();
        SetSize(list->Width(), list->Height());
        SetPixelsPerInch(list->PixelsPerInch());
        FImages->Assign(list->FImages.get());
    }
    Rebuild();
}

std::unique_ptr<TCustomImageList> TNewImageList::CreateSized(int width, int height) {
    // The copy gets the same items, so each picture is brought to the new size from its original,
    // not by stretching this list's images.
    auto copy = std::make_unique<TNewImageList>(nullptr);
    {
        THold hold(copy.get());
        copy->SetSize(width, height);
        copy->FImages->Assign(FImages.get());
    }
    copy->Rebuild();
    return copy;
}

void TNewImageList::Loaded() {
    TImageList::Loaded();
    // Made with its form, the list was designed at 96 pixels per inch as the form was: it takes
    // the form's scale once, and its pictures give their images for the new size.
    int m = 1, d = 1;
    // GetFormDesignScale gives the form's scale as m / d. Without one, or once scaled already,
    // only the ordinary rebuild after loading happens. Example: 16 x 16 on a form scaled 144 / 96
    // becomes MulDiv(16, 144, 96) = 24, so 24 x 24.
    if (FScaledWithForm || !GetFormDesignScale(this, m, d)) {
        Rebuild();
        return;
    }
    // Set before scaling, so a later Loaded cannot multiply the size a second time.
    FScaledWithForm = true;
    // One build at the new size, and one notice of it.
    BeginUpdate();
    try {
        {
            THold hold(this);
            SetSize(MulDiv(Width(), m, d), MulDiv(Height(), m, d));
            // Its controls are at the form's scale too: they show it as it is.
            SetPixelsPerInch(MulDiv(PixelsPerInch(), m, d));
        }
        Rebuild();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TNewImageList::Change() {
    // A change of the list itself (its size, say) rebuilds it; the rebuild then announces
    // the result once.
    if (FRebuilding == 0 && UpdateCount() == 0 && !(ComponentState() & csLoading) && FImages &&
        FImages->Count() > 0) {
        Rebuild();
        return;
    }
    TImageList::Change();
}

void TNewImageList::Rebuild() {
    // Skipped while held or loading; Loaded calls it once loading ends.
    if (FRebuilding > 0 || (ComponentState() & csLoading)) return;
    THold hold(this);
    BeginUpdate();
    try {
        // Index -1 removes every image, so the list is refilled from the items in order.
        ImageList_Remove(Handle(), -1);
        for (int i = 0; i < FImages->Count(); ++i) {
            // The count before adding shows whether a failing add already left an image behind.
            int count = Count();
            try {
                AddItemImage(FImages->Items(i));
            } catch (const Exception &) {
                // A picture the system cannot draw (damaged icon data, say) still keeps its
                // place, so that the images after it keep their indexes; the item keeps it.
                if (Count() == count) AddItemImage(nullptr);
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    TImageList::Change(); // marks the update; EndUpdate tells the listeners once
    EndUpdate();
}

void TNewImageList::AddItemImage(TImageListItem *item) {
    const int width = Width(), height = Height();
    TGraphic *graphic = item ? item->Picture().Graphic() : nullptr;
    // A blank image still takes the item's index, so the indexes of later items stay the same.
    if (!graphic || graphic->Empty()) {
        // Keeps the item's place: later items keep their indexes.
        TBitmap blank(width, height);
        AddMasked(&blank, blank.TransparentColor());
        return;
    }
    if (auto *icon = dynamic_cast<TMyIcon *>(graphic)) {
        // The icon's image that FindBestImage picks for the list's size is added as an icon,
        // keeping its own mask and colour depth.
        icon->SetCurrentIndex(icon->FindBestImage(width, height));
        AddIcon(icon->Handle());
        return;
    }
    const int w = graphic->Width(), h = graphic->Height();
    if (auto *plain = dynamic_cast<TIcon *>(graphic)) {
        RECT place{0, 0, w, h};
        if (item->DrawMethod() == dmStretch) {
            place = {0, 0, width, height};
        } else if (item->DrawMethod() == dmCenter) {
            // Halves rounded down, also when the icon is larger than the list.
            int x = (width - w) >= 0 ? (width - w) / 2 : -((w - width + 1) / 2);
            int y = (height - h) >= 0 ? (height - h) / 2 : -((h - height + 1) / 2);
            place = {x, y, x + w, y + h};
        }
        // Colour rows on black (what the list's mask lets through adds to the background) and
        // the mask on white (transparent outside the icon).
        TBitmap image(width, height), mask;
        image.Canvas().Brush().SetColor(clBlack);
        image.Canvas().FillRect({0, 0, width, height});
        // A mask of one bit per pixel takes the icon's AND mask drawn with DI_MASK, where set bits
        // mean transparent.
        mask.SetPixelFormat(pf1bit);
        mask.SetSize(width, height);
        HICON handle = plain->Handle();
        DrawIconEx(image.Canvas().Handle(), place.left, place.top, handle, place.right - place.left,
                   place.bottom - place.top, 0, nullptr, DI_IMAGE);
        DrawIconEx(mask.Canvas().Handle(), place.left, place.top, handle, place.right - place.left,
                   place.bottom - place.top, 0, nullptr, DI_MASK);
        Add(&image, &mask);
        return;
    }
    // Bitmaps keep their transparent colour; other graphics take the corner pixel of what they
    // drew.
    auto *source = dynamic_cast<TBitmap *>(graphic);
    TBitmap image(width, height);
    // Filling with the key colour makes any area the bitmap does not cover transparent, for
    // example around a smaller bitmap drawn with dmCenter.
    if (source) {
        TColor key = source->TransparentColor();
        image.SetTransparentColor(key);
        image.Canvas().Brush().SetColor(key);
        image.Canvas().FillRect({0, 0, width, height});
    }
    switch (item->DrawMethod()) {
    case dmCrop:
        image.Canvas().Draw(0, 0, graphic);
        break;
    case dmStretch:
        image.Canvas().StretchDraw({0, 0, width, height}, graphic);
        break;
    case dmCenter:
        // Plain division here: a 21-pixel bitmap in a 16-pixel list starts at -2, because it
        // truncates toward zero, unlike the icon branch.
        image.Canvas().Draw((width - w) / 2, (height - h) / 2, graphic);
        break;
    }
    AddMasked(&image, image.TransparentColor());
}

void TNewImageList::DoDraw(int index, TCanvas &canvas, int x, int y, UINT style, bool enabled) {
    // Only indexes held by both the items and the system list are drawn from the picture; the rest
    // go to the base drawing.
    if (index >= FImages->Count() || index >= Count()) {
        TImageList::DoDraw(index, canvas, x, y, style, enabled);
        return;
    }
    TGraphic *graphic = FImages->Items(index)->Picture().Graphic();
    auto *icon = dynamic_cast<TMyIcon *>(graphic);
    HDC dc = canvas.Handle();
    if (enabled) {
        // Masks, blends and overlays need the system list's own drawing, so these styles bypass
        // the picture.
        const UINT special = ILD_MASK | ILD_IMAGE | ILD_BLEND25 | ILD_BLEND50 | ILD_OVERLAYMASK;
        if (style & special) {
            ImageList_DrawEx(Handle(), index, dc, x, y, 0, 0, BkColorRef(), BlendColorRef(), style);
            return;
        }
        if (!graphic || graphic->Empty()) return;
        // Transparent when the style asks for it or the list has no background colour.
        bool transparent = (style & ILD_TRANSPARENT) || BkColor() == clNone;
        // The picture's own drawing, without a rebuild for the moment its setting differs.
        THold hold(this);
        bool was = graphic->Transparent();
        if (was != transparent) graphic->SetTransparent(transparent);
        // Drawn from the picture itself, stretched to the list's size.
        canvas.StretchDraw({x, y, x + Width(), y + Height()}, graphic);
        if (was != transparent) graphic->SetTransparent(was);
        return;
    }
    // Greyed with alpha only for a 32-bit icon image, with greyed drawing available and a device
    // of at least 32 bits per pixel.
    if (icon && !icon->Empty() && icon->GetImage(icon->CurrentImageIndex()).BitCount() == 32 &&
        GreyedDrawingAvailable() &&
        GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) >= 32) {
        IMAGELISTDRAWPARAMS params{};
        params.cbSize = sizeof(params);
        params.himl = Handle();
        params.i = index;
        params.hdcDst = dc;
        params.x = x;
        params.y = y;
        params.rgbBk = CLR_NONE;
        params.rgbFg = CLR_DEFAULT;
        params.fStyle = style | ILD_TRANSPARENT;
        params.fState = ILS_SATURATE;
        ImageList_DrawIndirect(&params);
        return;
    }
    // Embossed at the list's size: the icon's own handle when it has that size, else the
    // list's copy of the image.
    TIconHandle fromList;
    HICON handle = icon && !icon->Empty() && icon->Width() == Width() && icon->Height() == Height()
                       ? icon->Handle()
                       : nullptr;
    // GetIcon's handle is owned by fromList until the method returns.
    if (!handle) {
        fromList = GetIcon(index);
        handle = fromList.Get();
    }
    if (handle) DrawEmbossed(canvas, x, y, handle);
}

void TNewImageList::DoDrawSized(int index, TCanvas &canvas, const RECT &rect, bool enabled) {
    // Only a TMyIcon with images can offer an image of another size. Anything else, or an index
    // outside the items or the list, is drawn by the base class.
    TGraphic *graphic = index < FImages->Count() && index < Count()
                            ? FImages->Items(index)->Picture().Graphic()
                            : nullptr;
    auto *icon = dynamic_cast<TMyIcon *>(graphic);
    if (!icon || icon->Empty()) {
        TImageList::DoDrawSized(index, canvas, rect, enabled);
        return;
    }
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The icon's image that FindBestImage picks for the rect's size; without a handle the base
    // drawing takes over.
    TMyIconImage &image = icon->GetImage(icon->FindBestImage(width, height));
    HICON handle = image.Handle();
    if (!handle) {
        TImageList::DoDrawSized(index, canvas, rect, enabled);
        return;
    }
    HDC dc = canvas.Handle();
    // The icon's own image at the size asked, whichever way it is drawn below.
    const TImageDrawnNote note(dc, rect, nullptr, this);
    if (enabled) {
        // DrawIconEx scales the chosen image to the rect when its size differs.
        DrawIconEx(dc, rect.left, rect.top, handle, width, height, 0, nullptr, DI_NORMAL);
        return;
    }
    // Greyed as DoDraw greys, through a list of the size asked that holds this one image.
    if (image.BitCount() == 32 && GreyedDrawingAvailable() &&
        GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) >= 32) {
        // A one-image list of the asked size, destroyed on return. ImageList_ReplaceIcon with
        // index -1 appends the icon and returns its index, 0 for the first.
        TUniqueHandle<TImageListHandleTraits> sized(
            ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0));
        if (sized && ImageList_ReplaceIcon(sized.Get(), -1, handle) == 0) {
            IMAGELISTDRAWPARAMS params{};
            params.cbSize = sizeof(params);
            params.himl = sized.Get();
            params.i = 0;
            params.hdcDst = dc;
            params.x = rect.left;
            params.y = rect.top;
            params.rgbBk = CLR_NONE;
            params.rgbFg = CLR_DEFAULT;
            params.fStyle = ILD_TRANSPARENT;
            params.fState = ILS_SATURATE;
            ImageList_DrawIndirect(&params);
            return;
        }
    }
    // Used when greyed drawing is impossible or the temporary list failed: DSS_DISABLED draws the
    // icon embossed.
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(handle), 0, rect.left, rect.top,
               width, height, DST_ICON | DSS_DISABLED);
}

int GetImageIndexByTitle(const TNewImageList *imageList, const std::wstring &title) {
    if (!imageList) return -1;
    const TImageListItems &items = imageList->Images();
    for (int i = 0; i < items.Count(); ++i) {
        const std::wstring &t = items.Items(i)->Title();
        // Explicit lengths compare the whole strings; when titles repeat, the first one found
        // wins.
        if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, t.c_str(),
                           static_cast<int>(t.size()), title.c_str(),
                           static_cast<int>(title.size())) == CSTR_EQUAL)
            return i;
    }
    return -1;
}

int AddImageFromList(TNewImageList *imageList, const std::wstring &title, TCustomImageList *source,
                     int sourceIndex) {
    // The range is checked with SourceCount, so for a TNewImageList source sourceIndex counts its
    // items.
    if (!imageList || !source || sourceIndex < 0 || sourceIndex >= SourceCount(source)) return -1;
    int index = -1;
    {
        // The hold keeps adding, copying and titling from rebuilding one by one; it ends before
        // the single Rebuild below.
        TNewImageList::THold hold(imageList);
        // The item exists in the collection before the copy, and is deleted again when the copy
        // fails or throws.
        TImageListItem *item = imageList->Images().Add();
        try {
            if (CopyInto(item, sourceIndex, source)) {
                item->SetTitle(title);
                index = item->Index();
            } else {
                delete item;
            }
        } catch (...) {
            delete item;
            throw;
        }
    }
    // Rebuilt even when the copy failed and -1 is returned.
    imageList->Rebuild();
    return index;
}

int AssignImageFromList(TNewImageList *imageList, int itemIndex, const std::wstring &title,
                        int sourceIndex, TCustomImageList *source) {
    if (!imageList || !source || itemIndex < 0 || itemIndex >= imageList->Images().Count() ||
        sourceIndex < 0 || sourceIndex >= SourceCount(source))
        return -1;
    bool copied;
    {
        TNewImageList::THold hold(imageList);
        TImageListItem *item = imageList->Images().Items(itemIndex);
        // A failed copy leaves the item untouched, since CopyInto returns false before changing
        // it.
        copied = CopyInto(item, sourceIndex, source);
        if (copied) item->SetTitle(title);
    }
    imageList->Rebuild();
    // Rebuilt in either case; -1 reports a failed copy.
    return copied ? itemIndex : -1;
}
