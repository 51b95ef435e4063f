// The plain icon picture: one icon handle, made from an icon file at a chosen size.
#pragma once

#include "classlib/IconFile.h"
#include "classlib/Picture.h"

#include <vector>

// An icon read from an ".ico" file (kept as read, so it is written back unchanged) or taken
// over as a handle. The handle is made from the file's image that the system picks for the
// set size (0: the system's icon size). Always drawn transparently.
class TIcon : public TGraphic {
    DECLARE_CLASS_INFO
public:
    TIcon();
    ~TIcon() override;

    int Width() const override;
    int Height() const override;
    // The size the handle is made at; a handle made before is dropped.
    void SetWidth(int value) override { SetSize(value, FRequestedHeight); }
    void SetHeight(int value) override { SetSize(FRequestedWidth, value); }
    void SetSize(int width, int height);
    bool Empty() const override { return !FHandle && FEntries.empty(); }

    // The icon, made on first use; EInvalidGraphic "Icon image is not valid" when the system
    // cannot make it from the file; none for an empty icon.
    HICON Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Takes the icon over (none: empty); the file read before is dropped.
    void SetHandle(HICON value);
    // Gives the handle up to the caller (made first when needed); the icon is empty afterwards.
    HICON ReleaseHandle();

    void Draw(TCanvas &canvas, const RECT &rect) override;
    // Icon files only; anything else raises EInvalidGraphic "Icon image is not valid".
    void LoadFromStream(TStream &stream) override;
    // The file as read, or one image made from the handle; nothing when empty.
    void SaveToStream(TStream &stream) override;

    void Assign(const TPersistent *source) override;
    std::unique_ptr<TGraphic> NewInstance() const override;

private:
    int ChosenImage() const;
    void DropHandle();

    std::vector<uint8_t> FData; // the file from its header to the end of its last image
    std::vector<TIconDirEntry> FEntries;
    std::vector<BITMAPINFOHEADER> FHeaders;
    HICON FHandle = nullptr;
    int FHandleWidth = 0;
    int FHandleHeight = 0;
    int FRequestedWidth = 0;
    int FRequestedHeight = 0;
};
