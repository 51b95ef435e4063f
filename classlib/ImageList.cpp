/*
 * Wraps a system image list in a component. The list is made on first use from the width, height,
 * mask and colour depth, and is made again, empty, when any of those change. Every change is
 * announced to the linked TChangeLink objects and then to OnChange; inside BeginUpdate/EndUpdate
 * brackets the announcement is held until the outermost bracket ends. Draw records the picture for
 * ImageDrawWatch and then calls DoDraw, which embosses disabled images from an icon.
 * ImageListWithMargin builds a list of wider transparent images: it draws each source image over
 * black and over white to recover its colour and alpha. TScaledImages chooses the list a control
 * hands to its window.
 */
#include "ImageList.h"

#include "classlib/ImageDrawWatch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// clNone and clDefault map to the image list's special CLR_ values; every other colour is resolved
// to plain RGB.
COLORREF ListColor(TColor color) {
    if (color == clNone) return CLR_NONE;
    if (color == clDefault) return CLR_DEFAULT;
    return ColorToRGB(color);
}

// cdDeviceDependent, and any value not listed, falls through to ILC_COLORDDB.
UINT DepthFlag(TColorDepth depth) {
    switch (depth) {
    case cd4Bit:
        return ILC_COLOR4;
    case cd8Bit:
        return ILC_COLOR8;
    case cd16Bit:
        return ILC_COLOR16;
    case cd24Bit:
        return ILC_COLOR24;
    case cd32Bit:
        return ILC_COLOR32;
    default:
        return ILC_COLORDDB;
    }
}

// A copy of a bitmap's pixels for the system list, which may change what it is given.
TBitmapHandle CopyOf(TBitmap *bitmap) {
    // A null or empty bitmap yields an empty handle rather than a copy.
    if (!bitmap || bitmap->Empty()) return TBitmapHandle();
    return TBitmapHandle(
        static_cast<HBITMAP>(CopyImage(bitmap->Handle(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

// A 32-bit top-down bitmap of the system's and its pixels (none when it refuses).
struct TPixels32 {
    TBitmapHandle Bitmap;
    uint32_t *Bits = nullptr;
};

// A negative biHeight makes the DIB top-down, so row y starts at Bits + y * width. Bits stays null
// when CreateDIBSection fails, and every caller tests it.
TPixels32 NewPixels32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    TPixels32 pixels;
    pixels.Bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (pixels.Bitmap) pixels.Bits = static_cast<uint32_t *>(bits);
    return pixels;
}

// Image Index of List drawn as the list draws it over a background of Fill.
bool DrawOver(HIMAGELIST list, int index, HDC dc, const TPixels32 &pixels, int width, int height,
              uint32_t fill) {
    // Every pixel is set to the opaque background first. The product is taken in size_t so that a
    // large width times height does not overflow int.
    std::fill(pixels.Bits, pixels.Bits + size_t(width) * size_t(height), fill);
    const HGDIOBJ old = SelectObject(dc, pixels.Bitmap.Get());
    const bool drawn =
        ImageList_DrawEx(list, index, dc, 0, 0, width, height, CLR_NONE, CLR_NONE, ILD_NORMAL);
    SelectObject(dc, old);
    // GdiFlush makes GDI finish writing before the caller reads Bits directly.
    GdiFlush();
    return drawn;
}

} // namespace

TUniqueHandle<TImageListHandleTraits> ImageListWithMargin(HIMAGELIST source, int margin) {
    int width = 0, height = 0;
    // A null source, a negative margin, or an icon size that cannot be read or is not positive all
    // give an empty handle.
    if (!source || margin < 0 || !ImageList_GetIconSize(source, &width, &height) || width <= 0 ||
        height <= 0)
        return {};
    // Each new image is wider by the margin: a 16-pixel list with margin 4 gives 20-pixel images.
    const int count = ImageList_GetImageCount(source), wide = width + margin;
    TUniqueHandle<TImageListHandleTraits> copy(
        ImageList_Create(wide, height, ILC_COLOR32 | ILC_MASK, count, 1));
    const TPixels32 onBlack = NewPixels32(width, height), onWhite = NewPixels32(width, height);
    TMemoryDC dc(CreateCompatibleDC(nullptr));
    // All four resources are tested together after they are made, and a failure of any one of them
    // gives an empty handle.
    if (!copy || !onBlack.Bits || !onWhite.Bits || !dc) return {};
    ImageList_SetBkColor(copy.Get(), ImageList_GetBkColor(source));
    // A monochrome bitmap's rows are padded to 16 bits; a set bit is transparent.
    const size_t maskStride = size_t(wide + 15) / 16 * 2;
    std::vector<uint8_t> mask(maskStride * size_t(height));
    for (int i = 0; i < count; ++i) {
        // Drawn over black, a pixel is its colour times its alpha; over white, that and the
        // white it lets through: the difference gives the alpha back.
        if (!DrawOver(source, i, dc.Get(), onBlack, width, height, 0xFF000000) ||
            !DrawOver(source, i, dc.Get(), onWhite, width, height, 0xFFFFFFFF))
            return {};
        const TPixels32 image = NewPixels32(wide, height);
        if (!image.Bits) return {};
        std::memset(image.Bits, 0, size_t(wide) * size_t(height) * 4);
        // Every mask bit starts set, meaning transparent. Each pixel that turns out to have some
        // alpha clears its own bit, so the margin columns stay transparent.
        std::fill(mask.begin(), mask.end(), uint8_t{0xFF});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t black = onBlack.Bits[size_t(y) * size_t(width) + size_t(x)];
                const uint32_t white = onWhite.Bits[size_t(y) * size_t(width) + size_t(x)];
                // For example, red at alpha 128 reads (128,0,0) over black and (255,127,127) over
                // white. The three differences are 127 each, so through is 381, and alpha is 255 -
                // 381 / 3 = 128.
                int through = 0;
                for (int shift : {0, 8, 16})
                    through +=
                        std::max(0, int((white >> shift) & 0xFF) - int((black >> shift) & 0xFF));
                const int alpha = 255 - through / 3;
                // Pixels that are fully see-through stay zero and remain masked.
                if (alpha <= 0) continue;
                uint32_t pixel = uint32_t(alpha) << 24;
                for (int shift : {0, 8, 16}) {
                    const int premultiplied = int((black >> shift) & 0xFF);
                    // This undoes the premultiplication with rounding. In the example above, (128
                    // * 255 + 64) / 128 = 255, and min caps any rounding above 255.
                    pixel |= uint32_t(std::min(255, (premultiplied * 255 + alpha / 2) / alpha))
                             << shift;
                }
                image.Bits[size_t(y) * size_t(wide) + size_t(x)] = pixel;
                // Mask bits run most significant first inside each byte: x = 9 clears bit 0x40 of
                // byte 1 in its row.
                mask[size_t(y) * maskStride + size_t(x) / 8] &= uint8_t(~(0x80u >> (x % 8)));
            }
        TBitmapHandle maskBitmap(CreateBitmap(wide, height, 1, 1, mask.data()));
        if (!maskBitmap) return {};
        // fIcon is TRUE and the hotspot is 0,0. The monochrome mask and the 32-bit colour bitmap
        // together make one icon of the new width.
        ICONINFO parts{TRUE, 0, 0, maskBitmap.Get(), image.Bitmap.Get()};
        TIconHandle icon(CreateIconIndirect(&parts));
        // Added at the list's own size: nothing is stretched.
        if (!icon || ImageList_AddIcon(copy.Get(), icon.Get()) < 0) return {};
    }
    // On success the copy holds one wider image for each source image, in the same order.
    return copy;
}

TChangeLink::~TChangeLink() {
    // Leaving the list here means that a destroyed link is never called by the list again.
    SetImages(nullptr);
}

void TChangeLink::SetImages(TCustomImageList *value) {
    // Setting the same list again does nothing, so this path never links a link to one list twice.
    if (value == FImages) return;
    if (FImages) FImages->Unlink(this);
    FImages = value;
    if (FImages) FImages->Link(this);
}

const TClassInfo &TCustomImageList::StaticClassInfo() {
    // The defaults registered here match the fields' initial values: clNone, clNone, 16, true and
    // 16.
    static const TClassInfo info =
        TClassInfoBuilder<TCustomImageList>(L"TCustomImageList", TComponent::StaticClassInfo())
            .Integer(L"BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor, clNone)
            .Integer(L"BlendColor", &TCustomImageList::BlendColor, &TCustomImageList::SetBlendColor,
                     clNone)
            .Integer(L"Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, 16)
            .Bool(L"Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked, true)
            .Integer(L"Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, 16)
            .Build();
    return info;
}

const TClassInfo &TImageList::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TImageList>(L"TImageList", TCustomImageList::StaticClassInfo()).Build();
    return info;
}

TCustomImageList::TCustomImageList(TComponent *owner) : TComponent(owner) {}

TCustomImageList::~TCustomImageList() {
    // Links are cut without calling their OnChange, so no listener is told about a list that is
    // being destroyed.
    for (TChangeLink *link : FLinks)
        link->FImages = nullptr;
    FLinks.clear();
    if (FHandle) ImageList_Destroy(FHandle);
}

void TCustomImageList::Link(TChangeLink *link) {
    FLinks.push_back(link);
}

void TCustomImageList::Unlink(TChangeLink *link) {
    // Removes every occurrence of the link, not only the first.
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}

HIMAGELIST TCustomImageList::Handle() {
    // The list starts with no images and grows by 4. Failure throws EImageListError, and the
    // background colour is applied to the new list at once.
    if (!FHandle) {
        UINT flags = DepthFlag(FColorDepth) | (FMasked ? ILC_MASK : 0);
        FHandle = ImageList_Create(FWidth, FHeight, flags, 0, 4);
        if (!FHandle) throw EImageListError(L"Cannot make the image list");
        ImageList_SetBkColor(FHandle, BkColorRef());
    }
    return FHandle;
}

void TCustomImageList::Recreate() {
    // The old images are lost. The next Handle call makes an empty list with the current settings,
    // and listeners are told now.
    if (FHandle) ImageList_Destroy(FHandle);
    FHandle = nullptr;
    Change();
}

void TCustomImageList::SetSize(int width, int height) {
    // Setting the same size keeps the images; any other size empties the list through Recreate.
    if (width == FWidth && height == FHeight) return;
    FWidth = width;
    FHeight = height;
    Recreate();
}

void TCustomImageList::SetBkColor(TColor value) {
    if (value == FBkColor) return;
    FBkColor = value;
    // The background colour is pushed into an existing list; it does not need a new one.
    if (FHandle) ImageList_SetBkColor(FHandle, BkColorRef());
    Change();
}

void TCustomImageList::SetBlendColor(TColor value) {
    if (value == FBlendColor) return;
    // The blend colour is read only when drawing (BlendColorRef in DoDraw), so no handle needs
    // updating.
    FBlendColor = value;
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle value) {
    if (value == FDrawingStyle) return;
    FDrawingStyle = value;
    Change();
}

void TCustomImageList::SetImageType(TImageType value) {
    if (value == FImageType) return;
    FImageType = value;
    Change();
}

void TCustomImageList::SetMasked(bool value) {
    if (value == FMasked) return;
    FMasked = value;
    Recreate();
}

void TCustomImageList::SetColorDepth(TColorDepth value) {
    if (value == FColorDepth) return;
    FColorDepth = value;
    Recreate();
}

COLORREF TCustomImageList::BkColorRef() const {
    return ListColor(FBkColor);
}

COLORREF TCustomImageList::BlendColorRef() const {
    return ListColor(FBlendColor);
}

int TCustomImageList::Count() {
    // Counting never creates the list: a list without a handle has 0 images.
    return FHandle ? ImageList_GetImageCount(FHandle) : 0;
}

int TCustomImageList::Add(TBitmap *image, TBitmap *mask) {
    TBitmapHandle imageCopy = CopyOf(image), maskCopy = CopyOf(mask);
    // Handle may create the list, and throw, before the copies are added.
    int index = ImageList_Add(Handle(), imageCopy.Get(), maskCopy.Get());
    if (index < 0) throw EImageListError(L"Cannot add the image to the list");
    Change();
    return index;
}

int TCustomImageList::AddMasked(TBitmap *image, TColor maskColor) {
    TBitmapHandle copy = CopyOf(image);
    // Pixels of maskColor become transparent in the added image.
    int index = ImageList_AddMasked(Handle(), copy.Get(), ColorToRGB(maskColor));
    if (index < 0) throw EImageListError(L"Cannot add the image to the list");
    Change();
    return index;
}

int TCustomImageList::AddIcon(HICON icon) {
    int index = ImageList_AddIcon(Handle(), icon);
    if (index < 0) throw EImageListError(L"Cannot add the image to the list");
    Change();
    return index;
}

void TCustomImageList::Delete(int index) {
    // An index outside the list, or a list without a handle, is ignored without any change
    // notification.
    if (!FHandle || index < 0 || index >= Count()) return;
    ImageList_Remove(FHandle, index);
    Change();
}

void TCustomImageList::Clear() {
    // Index -1 removes every image. Listeners are told even when no handle existed.
    if (FHandle) ImageList_Remove(FHandle, -1);
    Change();
}

TIconHandle TCustomImageList::GetIcon(int index, UINT style) {
    // The icon is new and belongs to the returned handle; an index outside the list gives an empty
    // handle.
    if (!FHandle || index < 0 || index >= Count()) return TIconHandle();
    return TIconHandle(ImageList_GetIcon(FHandle, index, style));
}

void TCustomImageList::Draw(TCanvas &canvas, int x, int y, int index, bool enabled) {
    // The table is indexed in TDrawingStyle's order: dsFocus, dsSelected, dsNormal, dsTransparent.
    static const UINT styles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
    UINT style = styles[FDrawingStyle] | (FImageType == itMask ? ILD_MASK : 0);
    Draw(canvas, x, y, index, style, enabled);
}

void TCustomImageList::Draw(TCanvas &canvas, int x, int y, int index, UINT style, bool enabled) {
    if (index < 0) return;
    // The note covers the list's own size at x,y and lives until DoDraw returns, so any picture
    // drawn inside DoDraw is not reported again.
    const TImageDrawnNote note(canvas, {x, y, x + FWidth, y + FHeight}, nullptr, this);
    DoDraw(index, canvas, x, y, style, enabled);
}

void TCustomImageList::DrawSized(TCanvas &canvas, const RECT &rect, int index, bool enabled) {
    if (index < 0) return;
    // An exact fit is drawn as usual. Any other size goes to DoDrawSized, which here centres the
    // image: a 32x32 rect and a 16x16 list give an offset of 8. A 12-wide rect gives -2, so the
    // image overhangs the rect.
    if (rect.right - rect.left == FWidth && rect.bottom - rect.top == FHeight)
        Draw(canvas, rect.left, rect.top, index, enabled);
    else
        DoDrawSized(index, canvas, rect, enabled);
}

void TCustomImageList::DoDrawSized(int index, TCanvas &canvas, const RECT &rect, bool enabled) {
    Draw(canvas, rect.left + (rect.right - rect.left - FWidth) / 2,
         rect.top + (rect.bottom - rect.top - FHeight) / 2, index, enabled);
}

std::unique_ptr<TCustomImageList> TCustomImageList::CreateSized(int, int) {
    // The base list cannot make a resized copy; TScaledImages then shows the source itself.
    return nullptr;
}

HIMAGELIST TScaledImages::Update(TCustomImageList *source, int pixelsPerInch) {
    // The previous copy moves to FRetired and lives until the next Update, because the window may
    // still hold its handle.
    FRetired = std::move(FCopy);
    FShown = source;
    if (source && pixelsPerInch != source->PixelsPerInch()) {
        // For example, a source at 96 and a control at 144 give 16 * 144 / 96 = 24, so the copy is
        // asked for at 24x24.
        const SIZE size = source->SizeAt(pixelsPerInch);
        FCopy = source->CreateSized(size.cx, size.cy);
        if (FCopy) {
            FCopy->SetPixelsPerInch(pixelsPerInch);
            FShown = FCopy.get();
        }
    }
    // Handle may create the source's list here.
    return FShown ? FShown->Handle() : nullptr;
}

void TCustomImageList::DoDraw(int index, TCanvas &canvas, int x, int y, UINT style, bool enabled) {
    // A list without a handle, or an index past its end, draws nothing.
    if (!FHandle || index >= Count()) return;
    if (enabled) {
        // A width and height of 0 make the image list draw at its own size.
        ImageList_DrawEx(FHandle, index, canvas.Handle(), x, y, 0, 0, BkColorRef(), BlendColorRef(),
                         style);
        return;
    }
    // A disabled image is drawn from a fresh icon, embossed by DrawStateW at the list's size.
    TIconHandle icon = GetIcon(index);
    if (icon) DrawEmbossed(canvas, x, y, icon.Get());
}

void TCustomImageList::DrawEmbossed(TCanvas &canvas, int x, int y, HICON icon) {
    DrawStateW(canvas.Handle(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, FWidth,
               FHeight, DST_ICON | DSS_DISABLED);
}

void TCustomImageList::BeginUpdate() {
    ++FUpdateCount;
}

void TCustomImageList::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored. Only the outermost EndUpdate, and
    // only after a change inside the bracket, announces once.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        Change();
    }
}

void TCustomImageList::Change() {
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    // A listener may leave (or destroy its link) while the others are told.
    std::vector<TChangeLink *> links = FLinks;
    for (TChangeLink *link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end() && link->OnChange)
            link->OnChange(this);
    if (OnChange) OnChange(this);
}

void TCustomImageList::Assign(const TPersistent *source) {
    // Anything that is not an image list goes to TComponent::Assign.
    auto *list = dynamic_cast<const TCustomImageList *>(source);
    if (!list) {
        TComponent::Assign(source);
        return;
    }
    if (list == this) return;
    if (FHandle) ImageList_Destroy(FHandle);
    // The images are duplicated into a new system list. Links, OnChange and the update count are
    // left as they were.
    FHandle = list->FHandle ? ImageList_Duplicate(list->FHandle) : nullptr;
    FWidth = list->FWidth;
    FHeight = list->FHeight;
    FPixelsPerInch = list->FPixelsPerInch;
    FBkColor = list->FBkColor;
    FBlendColor = list->FBlendColor;
    FDrawingStyle = list->FDrawingStyle;
    FImageType = list->FImageType;
    FMasked = list->FMasked;
    FColorDepth = list->FColorDepth;
    Change();
}
