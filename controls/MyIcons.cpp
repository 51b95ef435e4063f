/*
 * Keeps every image of an icon or cursor as a list of shared, read-only TMyIconImage objects,
 * filled from ICO/CUR streams, resource groups, image lists or a single handle. Each image makes
 * its HICON from its stored bytes on first use. TMyIcon picks the current image, explicitly or by
 * the requested size, and caches one resized copy in FSizedHandle. Every change of index, size or
 * images drops that copy. Loaders clear first and install the new images only once all of them
 * have been read, then notify once. At static start-up the class registers itself with TPicture.
 */
#include "MyIcons.h"

#include "classlib/Handles.h"
#include "classlib/Icon.h"
#include "classlib/ImageList.h"

#include <cstring>

namespace {

[[noreturn]] void InvalidIcon() {
    throw EMyIconError(L"Invalid icon");
}

// Little-endian: bytes 0x10, 0x00 give 16.
uint16_t Get16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Cursor handles go to DestroyCursor and icon handles to DestroyIcon, so every caller passes the
// kind the handle was made with.
void DestroyIconOrCursor(HICON handle, bool cursor) {
    if (cursor)
        DestroyCursor(handle);
    else
        DestroyIcon(handle);
}

// Pictures can be stored with this class; no file dialog offers it (no extension).
struct TRegistration {
    // The empty extension and description keep the format out of file dialogs while still letting
    // stored pictures name this class.
    TRegistration() { TPicture::RegisterFileFormat(L"", L"", TGraphicClass::Of<TMyIcon>()); }
    ~TRegistration() { TPicture::UnregisterGraphicClass(TMyIcon::StaticClassInfo()); }
} Registration;

} // namespace

// An image as stored in a file or resource; header from the image after any hot spot.
TMyIconImagePtr TMyIcon::ImageFromData(std::vector<uint8_t> data, TMyIconImageKind kind) {
    auto image = std::make_shared<TMyIconImage>();
    // A cursor's bytes start with its hot spot words, so the bitmap header is read after them.
    size_t skip = kind == ikCursor ? IconHotSpotSize : 0;
    // Too-short data throws before the header is touched.
    if (data.size() < skip + sizeof(BITMAPINFOHEADER)) InvalidIcon();
    if (!ReadIconImageHeader(data.data() + skip, data.size() - skip, image->FHeader)) InvalidIcon();
    if (kind == ikCursor) {
        image->FHotSpotX = Get16(data.data());
        image->FHotSpotY = Get16(data.data() + 2);
    }
    image->FKind = kind;
    // The bytes are moved in last, after everything read from them.
    image->FData = std::move(data);
    return image;
}

TMyIconImage::~TMyIconImage() {
    // The shared system icon is never owned, so it is never destroyed.
    if (FHandle && FOwnsHandle) DestroyIconOrCursor(FHandle, FKind == ikCursor);
}

HICON TMyIconImage::Handle() {
    if (FHandle) return FHandle;
    // An image whose kind was never set, with no data, stands for the system application icon.
    if (FKind == ikNone) {
        // The system's own icon: shared, never destroyed.
        FHandle = LoadIconW(nullptr, IDI_APPLICATION);
        FOwnsHandle = false;
        return FHandle;
    }
    if ((FKind != ikIcon && FKind != ikCursor) || FData.empty()) InvalidIcon();
    // The kind decides icon versus cursor. For a cursor the data must still begin with the hot
    // spot, which is why Data keeps it.
    FHandle = CreateIconFromResourceEx(FData.data(), static_cast<DWORD>(FData.size()),
                                       FKind == ikIcon, 0x30000, 0, 0, LR_DEFAULTCOLOR);
    if (!FHandle) InvalidIcon();
    FOwnsHandle = true;
    return FHandle;
}

const TClassInfo &TMyIcon::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMyIcon>(L"TMyIcon", TGraphic::StaticClassInfo()).Build();
    return info;
}

TMyIcon::TMyIcon() {
    SetTransparent(true);
}

TMyIcon::~TMyIcon() {
    // Images are freed by their shared pointers when the last icon using them lets go; only the
    // resized copy belongs to this icon alone.
    DropSizedHandle();
}

void TMyIcon::DropSizedHandle() {
    // The kind is remembered from when the copy was made, because the current image may have
    // changed since.
    if (FSizedHandle) DestroyIconOrCursor(FSizedHandle, FSizedIsCursor);
    FSizedHandle = nullptr;
}

// Sends no change notification, so the loaders can clear and then notify once when done; Clear
// adds the notification.
void TMyIcon::ClearImages() {
    DropSizedHandle();
    FImages.clear();
    FCurrentIndex = -1;
    FResourceName.clear();
    FIsCursorFlag = false;
}

void TMyIcon::Clear() {
    ClearImages();
    Changed();
}

void TMyIcon::SetCurrentIndex(int value) {
    // Any value that is not a valid index, -1 included, means the image is chosen automatically.
    if (value == FCurrentIndex) return;
    FCurrentIndex = value;
    DropSizedHandle();
    Changed();
}

int TMyIcon::CurrentImageIndex() const {
    if (FImages.empty()) return -1;
    if (FCurrentIndex >= 0 && FCurrentIndex < ImageCount()) return FCurrentIndex;
    // Example: three images with CurrentIndex 5 pick the best fit for the requested size; a single
    // image is always index 0.
    if (FImages.size() > 1) return FindBestImage(0, 0, false);
    return 0;
}

TMyIconImage *TMyIcon::CurrentImage() const {
    int index = CurrentImageIndex();
    return index < 0 ? nullptr : FImages[static_cast<size_t>(index)].get();
}

bool TMyIcon::IsCursor() const {
    // The first image's kind decides. The stored flag counts only when there is no image or it has
    // no kind of its own.
    if (FImages.empty() || FImages[0]->Kind() == ikNone) return FIsCursorFlag;
    return FImages[0]->Kind() == ikCursor;
}

int TMyIcon::Width() const {
    TMyIconImage *image = CurrentImage();
    return image ? image->Width() : 0;
}

int TMyIcon::Height() const {
    TMyIconImage *image = CurrentImage();
    return image ? image->Height() : 0;
}

void TMyIcon::SetWidth(int value) {
    if (value == FRequestedWidth) return;
    FRequestedWidth = value;
    DropSizedHandle();
    Changed();
}

void TMyIcon::SetHeight(int value) {
    if (value == FRequestedHeight) return;
    FRequestedHeight = value;
    DropSizedHandle();
    Changed();
}

bool TMyIcon::Empty() const {
    TMyIconImage *image = CurrentImage();
    // An image with neither a handle nor bytes has nothing to show.
    return !image || (!image->HandleAllocated() && image->Data().empty());
}

void TMyIcon::LoadFromStream(TStream &stream) {
    ClearImages();
    // Entry offsets count from the directory's start, not from the stream's beginning.
    const int64_t start = stream.Position();
    uint16_t type = 0;
    std::vector<TIconDirEntry> entries;
    // Every entry's size and offset are checked against the stream before any image is read.
    if (!ReadIconDirectory(stream, type, entries)) InvalidIcon();
    // Zero entries leave the icon cleared without Changed.
    if (entries.empty()) return;
    const auto kind = static_cast<TMyIconImageKind>(type);
    std::vector<TMyIconImagePtr> images;
    for (const TIconDirEntry &e : entries) {
        size_t skip = kind == ikCursor ? IconHotSpotSize : 0;
        std::vector<uint8_t> data(skip + e.Size);
        // The entry's Planes and BitCount fields hold the hot spot, low byte first. For example,
        // Planes 5 gives data[0]=5, data[1]=0.
        if (kind == ikCursor) {
            // A file keeps the hot spot in the entry; in memory it leads the image.
            data[0] = static_cast<uint8_t>(e.Planes);
            data[1] = static_cast<uint8_t>(e.Planes >> 8);
            data[2] = static_cast<uint8_t>(e.BitCount);
            data[3] = static_cast<uint8_t>(e.BitCount >> 8);
        }
        // Each image is sought by its own offset, so images may lie in any order in the file.
        stream.SetPosition(start + e.Offset);
        stream.ReadBuffer(data.data() + skip, e.Size);
        images.push_back(ImageFromData(std::move(data), kind));
    }
    // A throw inside the loop leaves FImages empty, since it was cleared first and only filled
    // here.
    FImages = std::move(images);
    FIsCursorFlag = type != IconTypeIcon;
    Changed();
}

void TMyIcon::SaveToStream(TStream &stream) {
    const bool cursor = IsCursor();
    std::vector<std::vector<uint8_t>> datas;
    std::vector<TIconDirEntry> entries;
    // The first image starts after the header and all entries. For example, with two images of
    // 1000 and 500 bytes, the second starts 1000 bytes after the first.
    uint32_t offset = static_cast<uint32_t>(IconHeaderSize + FImages.size() * IconEntrySize);
    for (const TMyIconImagePtr &image : FImages) {
        std::vector<uint8_t> data;
        if (!image->Data().empty()) {
            // A file never carries the hot spot in the image data.
            size_t skip = image->Kind() == ikCursor ? IconHotSpotSize : 0;
            data.assign(image->Data().begin() + static_cast<ptrdiff_t>(skip), image->Data().end());
        } else {
            // An image taken from a handle has no stored bytes, so they are rebuilt from the
            // handle.
            data = IconImageFromHandle(image->Handle());
        }
        // The entry describes the bytes written, also when they were rebuilt from a handle.
        BITMAPINFOHEADER header{};
        if (!ReadIconImageHeader(data.data(), data.size(), header)) InvalidIcon();
        TIconDirEntry e;
        // The byte cast turns a width or height of 256 into 0, which the icon file format reads as
        // 256.
        e.Width = static_cast<uint8_t>(IconImageWidth(header));
        e.Height = static_cast<uint8_t>(IconImageHeight(header));
        e.ColorCount = IconColorCount(IconImageBits(header));
        // Mirrors LoadFromStream: a cursor entry carries the hot spot where an icon keeps planes
        // and bit count.
        if (image->Kind() == ikCursor) {
            e.Planes = static_cast<uint16_t>(image->HotSpotX());
            e.BitCount = static_cast<uint16_t>(image->HotSpotY());
        } else {
            e.Planes = header.biPlanes;
            e.BitCount = header.biBitCount;
        }
        e.Size = static_cast<uint32_t>(data.size());
        e.Offset = offset;
        offset += e.Size;
        entries.push_back(e);
        datas.push_back(std::move(data));
    }
    // The directory goes out before any image, in the same order that the offsets were computed.
    WriteIconDirectory(stream, cursor ? IconTypeCursor : IconTypeIcon, entries);
    for (const auto &data : datas)
        stream.WriteBuffer(data.data(), data.size());
}

void TMyIcon::LoadFromResource(HMODULE module, LPCWSTR nameOrId, bool isIcon) {
    ClearImages();
    // The group lists the ids of the single icon or cursor resources, which are then found one by
    // one.
    TResourceStream group(module, nameOrId, isIcon ? RT_GROUP_ICON : RT_GROUP_CURSOR);
    uint16_t type = 0;
    std::vector<uint16_t> ids;
    // The entries must lie inside the group before any of them is read.
    if (!ReadIconGroup(group.Memory(), static_cast<size_t>(group.Size()), type, ids) ||
        type != (isIcon ? IconTypeIcon : IconTypeCursor))
        InvalidIcon();
    // An empty group leaves the icon cleared without Changed.
    if (ids.empty()) return;
    const auto kind = isIcon ? ikIcon : ikCursor;
    std::vector<TMyIconImagePtr> images;
    for (uint16_t id : ids) {
        HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), isIcon ? RT_ICON : RT_CURSOR);
        HGLOBAL global = info ? LoadResource(module, info) : nullptr;
        const auto *bytes = global ? static_cast<const uint8_t *>(LockResource(global)) : nullptr;
        // A missing or unloadable image throws with FImages still empty.
        if (!bytes) InvalidIcon();
        // Resource images keep a cursor's hot spot in front, as the icon holds them.
        std::vector<uint8_t> data(bytes, bytes + SizeofResource(module, info));
        images.push_back(ImageFromData(std::move(data), kind));
    }
    FImages = std::move(images);
    // An integer id is kept as decimal text, so MAKEINTRESOURCEW(101) gives "101".
    FResourceName = IS_INTRESOURCE(nameOrId)
                        ? IntToStr(static_cast<long long>(reinterpret_cast<ULONG_PTR>(nameOrId)))
                        : std::wstring(nameOrId);
    FIsCursorFlag = type != IconTypeIcon;
    Changed();
}

void TMyIcon::AssignFromImageList(TCustomImageList *imageList, int index) {
    ClearImages();
    TIconHandle icon = imageList ? imageList->GetIcon(index) : TIconHandle();
    if (icon) {
        // Release hands the handle over, so SetFromHandle alone destroys it from here on.
        SetFromHandle(icon.Release());
        return;
    }
    // No list, or no icon at that index, still notifies for the cleared icon.
    Changed();
}

void TMyIcon::SetFromHandle(HICON icon) {
    // The handle is ours from here on, on every path: one that cannot be read is destroyed,
    // since the caller gave it up.
    TIconHandle owned(icon);
    ICONINFO ii{};
    if (!icon || !GetIconInfo(icon, &ii)) InvalidIcon();
    TBitmapHandle color(ii.hbmColor), mask(ii.hbmMask);
    BITMAP maskInfo{}, colorInfo{};
    GetObjectW(mask.Get(), sizeof(maskInfo), &maskInfo);
    if (color) GetObjectW(color.Get(), sizeof(colorInfo), &colorInfo);
    auto image = std::make_shared<TMyIconImage>();
    image->FHandle = owned.Release();
    image->FKind = ii.fIcon ? ikIcon : ikCursor;
    if (!ii.fIcon) {
        image->FHotSpotX = static_cast<int>(ii.xHotspot);
        image->FHotSpotY = static_cast<int>(ii.yHotspot);
    }
    BITMAPINFOHEADER &h = image->FHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = maskInfo.bmWidth;
    // Makes the header match stored images. For a colour 32x32 icon the colour height is doubled
    // to 64; a monochrome icon's mask bitmap already holds both halves at 32x64.
    h.biHeight = color ? colorInfo.bmHeight * 2 : maskInfo.bmHeight;
    h.biPlanes = color ? colorInfo.bmPlanes : 1;
    h.biBitCount = color ? colorInfo.bmBitsPixel : 1;
    // The current image is replaced, not changed: other icons may share it.
    if (FImages.empty()) {
        FImages.push_back(image);
        FCurrentIndex = 0;
    } else {
        FImages[static_cast<size_t>(CurrentImageIndex())] = image;
    }
    DropSizedHandle();
    Changed();
}

void TMyIcon::Assign(const TPersistent *source) {
    if (!source) {
        Clear();
        return;
    }
    if (auto *icon = dynamic_cast<const TMyIcon *>(source)) {
        if (icon == this) return;
        // The copy is sized for this icon's old settings. The source's copy is not taken; a new
        // one is made on demand.
        DropSizedHandle();
        FImages = icon->FImages;
        FResourceName = icon->FResourceName;
        FCurrentIndex = icon->FCurrentIndex;
        FRequestedWidth = icon->FRequestedWidth;
        FRequestedHeight = icon->FRequestedHeight;
        FIsCursorFlag = icon->FIsCursorFlag;
        Changed();
        return;
    }
    if (auto *plain = dynamic_cast<const TIcon *>(source)) {
        TMemoryStream file;
        const_cast<TIcon *>(plain)->SaveToStream(file);
        file.SetPosition(0);
        // A TIcon that writes nothing clears this icon instead of failing to read.
        if (file.Size() == 0) {
            Clear();
            return;
        }
        LoadFromStream(file);
        return;
    }
    TGraphic::Assign(source);
}

int TMyIcon::FindBestImage(int width, int height, bool /*limitToDisplayDepth*/) const {
    if (FImages.empty()) return -1;
    // Zero falls back to the requested size. If both are still zero, LookupIconImage receives
    // zeros.
    if (width == 0) width = FRequestedWidth;
    if (height == 0) height = FRequestedHeight;
    std::vector<TIconImageInfo> infos;
    for (const TMyIconImagePtr &image : FImages)
        infos.push_back({image->Width(), image->Height(), image->Header().biPlanes,
                         image->Header().biBitCount, static_cast<uint32_t>(image->Data().size())});
    // Icon versus cursor is passed on, so cursor images are judged as cursors.
    return LookupIconImage(infos, !IsCursor(), width, height);
}

HICON TMyIcon::Handle() {
    if (FSizedHandle) return FSizedHandle;
    if (Empty()) return nullptr;
    TMyIconImage *image = CurrentImage();
    HICON handle = image->Handle();
    int width = FRequestedWidth ? FRequestedWidth : image->Width();
    int height = FRequestedHeight ? FRequestedHeight : image->Height();
    // Only a requested size that differs is copied. For example, requested 16x0 on a 32x32 image
    // gives width 16 and height 32, so a 16x32 copy is cached.
    if ((FRequestedWidth || FRequestedHeight) &&
        (width != image->Width() || height != image->Height())) {
        bool cursor = image->Kind() == ikCursor;
        FSizedHandle = static_cast<HICON>(
            CopyImage(handle, cursor ? IMAGE_CURSOR : IMAGE_ICON, width, height, 0));
        FSizedIsCursor = cursor;
        // A failed copy caches nothing and falls back to the unsized handle, so the next call
        // tries again.
        if (FSizedHandle) return FSizedHandle;
    }
    return handle;
}

void TMyIcon::Draw(TCanvas &canvas, const RECT &rect) {
    if (Empty()) return;
    HICON handle = Handle();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC dc = canvas.Handle();
    // Width and Height here are the current image's, not the requested size. A new copy is made
    // for each such draw and destroyed right after; if the copy fails, nothing is drawn.
    if (width != Width() || height != Height()) {
        bool cursor = CurrentImage()->Kind() == ikCursor;
        HICON copy = static_cast<HICON>(
            CopyImage(handle, cursor ? IMAGE_CURSOR : IMAGE_ICON, width, height, 0));
        if (!copy) return;
        DrawIconEx(dc, rect.left, rect.top, copy, 0, 0, 0, nullptr, DI_NORMAL);
        DestroyIconOrCursor(copy, cursor);
        return;
    }
    DrawIconEx(dc, rect.left, rect.top, handle, 0, 0, 0, nullptr, DI_NORMAL);
}

void TMyIcon::LoadFromClipboardFormat(UINT, HANDLE) {
    throw EMyIconError(L"Clipboard not supported");
}

void TMyIcon::SaveToClipboardFormat(UINT &, HANDLE &) {
    throw EMyIconError(L"Clipboard not supported");
}

std::unique_ptr<TGraphic> TMyIcon::NewInstance() const {
    // A fresh, empty icon of the same class, with no images or settings.
    return std::make_unique<TMyIcon>();
}
