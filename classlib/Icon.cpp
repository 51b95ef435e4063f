/*
 * A TIcon holds either the bytes of an icon file, with its parsed directory and image headers, or
 * an icon handle taken over from elsewhere. Handle() makes the handle lazily from the image that
 * LookupIconImage picks for the requested size. DropHandle throws a made handle away when the size
 * or the data changes, and the next Handle() makes it again. Width and Height come from the handle
 * when there is one, else from the chosen image's header.
 */
#include "Icon.h"

#include "classlib/Handles.h"

#include <algorithm>

namespace {

[[noreturn]] void InvalidIcon() {
    throw EInvalidGraphic(L"Icon image is not valid");
}

// Measures by the mask. Without a colour bitmap the mask holds both halves, so a 32 x 32
// monochrome icon has a 32 x 64 mask and gives 32 x 32. The result is 0 x 0 when the handle has no
// icon information.
SIZE IconSize(HICON icon) {
    SIZE size{0, 0};
    ICONINFO ii{};
    if (!GetIconInfo(icon, &ii)) return size;
    TBitmapHandle color(ii.hbmColor), mask(ii.hbmMask);
    BITMAP bm{};
    if (GetObjectW(mask.Get(), sizeof(bm), &bm)) {
        size.cx = bm.bmWidth;
        size.cy = color ? bm.bmHeight : bm.bmHeight / 2;
    }
    return size;
}

} // namespace

const TClassInfo &TIcon::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TIcon>(L"TIcon", TGraphic::StaticClassInfo()).Build();
    return info;
}

TIcon::TIcon() {
    SetTransparent(true);
}

TIcon::~TIcon() {
    if (FHandle) DestroyIcon(FHandle);
}

int TIcon::ChosenImage() const {
    std::vector<TIconImageInfo> infos;
    for (size_t i = 0; i < FEntries.size(); ++i)
        infos.push_back({IconImageWidth(FHeaders[i]), IconImageHeight(FHeaders[i]),
                         FHeaders[i].biPlanes, FHeaders[i].biBitCount, FEntries[i].Size});
    return LookupIconImage(infos, true, FRequestedWidth, FRequestedHeight);
}

int TIcon::Width() const {
    if (FHandle) return FHandleWidth;
    int i = ChosenImage();
    return i < 0 ? 0 : IconImageWidth(FHeaders[size_t(i)]);
}

int TIcon::Height() const {
    if (FHandle) return FHandleHeight;
    int i = ChosenImage();
    return i < 0 ? 0 : IconImageHeight(FHeaders[size_t(i)]);
}

void TIcon::DropHandle() {
    if (FHandle) DestroyIcon(FHandle);
    FHandle = nullptr;
    FHandleWidth = FHandleHeight = 0;
}

void TIcon::SetSize(int width, int height) {
    if (width == FRequestedWidth && height == FRequestedHeight) return;
    FRequestedWidth = width;
    FRequestedHeight = height;
    // A handle taken over has no file to be made again from: it stays.
    if (!FEntries.empty()) DropHandle();
    Changed();
}

HICON TIcon::Handle() {
    if (!FHandle && !FEntries.empty()) {
        int i = ChosenImage();
        const TIconDirEntry &e = FEntries[size_t(i)];
        // The image is made at its own size (0, 0), since it was already chosen for the requested
        // size. ChosenImage cannot give -1 here, because the entries are not empty.
        FHandle = CreateIconFromResourceEx(FData.data() + e.Offset, e.Size, TRUE, 0x30000, 0, 0,
                                           LR_DEFAULTCOLOR);
        if (!FHandle) InvalidIcon();
        SIZE size = IconSize(FHandle);
        FHandleWidth = size.cx;
        FHandleHeight = size.cy;
    }
    return FHandle;
}

void TIcon::SetHandle(HICON value) {
    if (value == FHandle) return;
    DropHandle();
    FData.clear();
    FEntries.clear();
    FHeaders.clear();
    // From here the icon owns value: DropHandle and the destructor destroy it.
    FHandle = value;
    if (value) {
        SIZE size = IconSize(value);
        FHandleWidth = size.cx;
        FHandleHeight = size.cy;
    }
    Changed();
}

HICON TIcon::ReleaseHandle() {
    HICON handle = Handle();
    // Cleared without DestroyIcon, because the handle now belongs to the caller.
    FHandle = nullptr;
    FHandleWidth = FHandleHeight = 0;
    FData.clear();
    FEntries.clear();
    FHeaders.clear();
    Changed();
    return handle;
}

void TIcon::Draw(TCanvas &canvas, const RECT &rect) {
    HICON icon = Handle();
    if (!icon) return;
    DrawIconEx(canvas.Handle(), rect.left, rect.top, icon, rect.right - rect.left,
               rect.bottom - rect.top, 0, nullptr, DI_NORMAL);
}

void TIcon::LoadFromStream(TStream &stream) {
    const int64_t start = stream.Position();
    uint16_t type = 0;
    std::vector<TIconDirEntry> entries;
    if (!ReadIconDirectory(stream, type, entries) || type != IconTypeIcon) InvalidIcon();
    // The directory check bounds every image by the stream's size.
    uint64_t end = IconHeaderSize + entries.size() * IconEntrySize;
    for (const TIconDirEntry &e : entries)
        end = std::max<uint64_t>(end, uint64_t(e.Offset) + e.Size);
    std::vector<uint8_t> data(static_cast<size_t>(end));
    stream.SetPosition(start);
    stream.ReadBuffer(data.data(), data.size());
    std::vector<BITMAPINFOHEADER> headers(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (!ReadIconImageHeader(data.data() + entries[i].Offset, entries[i].Size, headers[i]))
            InvalidIcon();
    // Nothing is replaced until the data and every image header have been read, so an exception
    // leaves the icon as it was.
    DropHandle();
    FData = std::move(data);
    FEntries = std::move(entries);
    FHeaders = std::move(headers);
    Changed();
}

void TIcon::SaveToStream(TStream &stream) {
    if (!FData.empty()) {
        stream.WriteBuffer(FData.data(), FData.size());
        return;
    }
    if (!FHandle) return;
    std::vector<uint8_t> image = IconImageFromHandle(FHandle);
    BITMAPINFOHEADER header{};
    if (!ReadIconImageHeader(image.data(), image.size(), header)) InvalidIcon();
    TIconDirEntry entry;
    // The cast keeps the low byte, so a 256-pixel image is written as 0. The single image starts
    // at offset 22, right after the header and its one entry.
    entry.Width = static_cast<uint8_t>(IconImageWidth(header));
    entry.Height = static_cast<uint8_t>(IconImageHeight(header));
    entry.ColorCount = IconColorCount(IconImageBits(header));
    entry.Planes = header.biPlanes;
    entry.BitCount = header.biBitCount;
    entry.Size = static_cast<uint32_t>(image.size());
    entry.Offset = IconHeaderSize + IconEntrySize;
    WriteIconDirectory(stream, IconTypeIcon, {entry});
    stream.WriteBuffer(image.data(), image.size());
}

void TIcon::Assign(const TPersistent *source) {
    if (!source) {
        SetHandle(nullptr);
        return;
    }
    auto *icon = dynamic_cast<const TIcon *>(source);
    if (!icon) {
        TGraphic::Assign(source);
        return;
    }
    if (icon == this) return;
    DropHandle();
    FData = icon->FData;
    FEntries = icon->FEntries;
    FHeaders = icon->FHeaders;
    FRequestedWidth = icon->FRequestedWidth;
    FRequestedHeight = icon->FRequestedHeight;
    // A handle taken over is copied with CopyIcon, so each icon destroys its own. A handle made
    // from file data is not copied; Handle() makes it again.
    if (FEntries.empty() && icon->FHandle) {
        FHandle = CopyIcon(icon->FHandle);
        FHandleWidth = icon->FHandleWidth;
        FHandleHeight = icon->FHandleHeight;
    }
    Changed();
}

std::unique_ptr<TGraphic> TIcon::NewInstance() const {
    return std::make_unique<TIcon>();
}
