// Icons with all their images: every size and colour depth of an icon or cursor file or
// resource group, the best fit for a requested size, and byte-exact icon and cursor files.
#pragma once

#include "classlib/IconFile.h"
#include "classlib/Picture.h"

#include <memory>
#include <string>
#include <vector>

class TCustomImageList;

// Every malformed icon file or resource: "Invalid icon".
class EMyIconError : public Exception {
public:
    using Exception::Exception;
};

enum TMyIconImageKind : uint16_t { ikNone = 0, ikIcon = 1, ikCursor = 2 };

// One image of an icon or cursor. Icons that were assigned from each other share their images
// (TMyIconImagePtr counts the references); an image is never changed once read, so sharing is
// safe: an icon that takes a new handle gets a new image.
class TMyIconImage {
public:
    TMyIconImage() = default;
    ~TMyIconImage();
    TMyIconImage(const TMyIconImage &) = delete;
    TMyIconImage &operator=(const TMyIconImage &) = delete;

    // The icon, made from Data on first use (kind none: the system's application icon);
    // EMyIconError "Invalid icon" when the system cannot make it.
    HICON Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // The image as stored: a cursor's begins with its hot spot (X, Y as 16-bit words). Empty
    // for an image taken from a handle.
    const std::vector<uint8_t> &Data() const { return FData; }
    TMyIconImageKind Kind() const { return FKind; }
    // The image's bitmap header; biHeight counts colour and mask rows.
    const BITMAPINFOHEADER &Header() const { return FHeader; }
    int HotSpotX() const { return FHotSpotX; }
    int HotSpotY() const { return FHotSpotY; }
    int Width() const { return IconImageWidth(FHeader); }
    int Height() const { return IconImageHeight(FHeader); }
    int BitCount() const { return IconImageBits(FHeader); }

private:
    friend class TMyIcon;
    HICON FHandle = nullptr;
    bool FOwnsHandle = true;
    std::vector<uint8_t> FData;
    TMyIconImageKind FKind = ikNone;
    BITMAPINFOHEADER FHeader{};
    int FHotSpotX = 0;
    int FHotSpotY = 0;
};
using TMyIconImagePtr = std::shared_ptr<TMyIconImage>;

// The picture of every icon the program stores or shows. Width and Height are those of the
// current image; writing them sets the requested size that handles and drawing are adapted to.
// Always drawn transparently.
class TMyIcon : public TGraphic {
    DECLARE_CLASS_INFO
public:
    TMyIcon();
    ~TMyIcon() override;

    // No images, automatic current image, no resource name, not a cursor, no cached handle.
    void Clear();
    int ImageCount() const { return static_cast<int>(FImages.size()); }
    TMyIconImage &GetImage(int index) const { return *FImages.at(static_cast<size_t>(index)); }
    // The resource group it was loaded from (an id in decimal); empty otherwise.
    const std::wstring &ResourceName() const { return FResourceName; }
    // The image used for drawing and sizes; -1 chooses it by the requested size.
    int CurrentIndex() const { return FCurrentIndex; }
    void SetCurrentIndex(int value);
    // The image that CurrentIndex stands for now; -1 without images.
    int CurrentImageIndex() const;
    int RequestedWidth() const { return FRequestedWidth; }
    int RequestedHeight() const { return FRequestedHeight; }
    bool IsCursor() const;

    int Width() const override;
    int Height() const override;
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    bool Empty() const override;

    // ICO and CUR files. Reading raises EMyIconError "Invalid icon" for anything malformed
    // before it reserves memory for an image; a file of 0 images leaves the icon cleared
    // without a change notification.
    void LoadFromStream(TStream &stream) override;
    void SaveToStream(TStream &stream) override;
    // An icon (isIcon) or cursor group resource with all its images; EResNotFound when the
    // module has no such group.
    void LoadFromResource(HMODULE module, LPCWSTR nameOrId, bool isIcon);
    // The image index of an image list as the only image (an index outside it: cleared).
    void AssignFromImageList(TCustomImageList *imageList, int index);
    // The current image (a new one when there is none) takes the handle over.
    void SetFromHandle(HICON icon);
    // From a TMyIcon: shares its images and copies its settings; from a TIcon: reads its file;
    // none clears.
    void Assign(const TPersistent *source) override;

    // The image the system picks for that size (0: the requested size; both 0: the system's
    // icon size); -1 without images. Every system this runs on takes images of any depth, so
    // limitToDisplayDepth changes nothing there.
    int FindBestImage(int width, int height, bool limitToDisplayDepth = false) const;
    // The current image's handle, or a cached copy at the requested size; none when empty.
    HICON Handle();
    // A copy made at the rectangle's size when it differs from the icon's, not a stretch.
    void Draw(TCanvas &canvas, const RECT &rect) override;

    // EMyIconError "Clipboard not supported".
    void LoadFromClipboardFormat(UINT format, HANDLE data) override;
    void SaveToClipboardFormat(UINT &format, HANDLE &data) override;
    std::unique_ptr<TGraphic> NewInstance() const override;

private:
    static TMyIconImagePtr ImageFromData(std::vector<uint8_t> data, TMyIconImageKind kind);
    void ClearImages();
    void DropSizedHandle();
    TMyIconImage *CurrentImage() const;

    std::vector<TMyIconImagePtr> FImages;
    std::wstring FResourceName;
    int FCurrentIndex = -1;
    int FRequestedWidth = 0;
    int FRequestedHeight = 0;
    bool FIsCursorFlag = false;
    HICON FSizedHandle = nullptr;
    bool FSizedIsCursor = false;
};
