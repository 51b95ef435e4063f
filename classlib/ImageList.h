// Image lists: a system image list owned by a component, its drawing (enabled or disabled), and
// the change notification that menus, buttons and tool bars join.
#pragma once

#include "classlib/Bitmap.h"
#include "classlib/Component.h"
#include "classlib/Handles.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <vector>

class TCustomImageList;

// An image could not be added to or taken from the list.
class EImageListError : public Exception {
public:
    using Exception::Exception;
};

// A listener's membership in the change notification of one image list. The listener (a menu
// item, a button, a tool bar) owns the link as a member and points it at the list it draws
// from:
//     FImagesLink.OnChange = [this](TObject *) { Invalidate(); };
//     FImagesLink.SetImages(list); // joins list, leaves the list before; none leaves
// OnChange runs after every change of the list (images added, removed or rebuilt, size,
// colours), once per update bracket, with the list as sender. Destroying the link leaves the
// list; destroying the list first makes the link's Images none without calling OnChange, so a
// link never dangles. A component that keeps the list in a property still takes a free
// notification (TComponent::FreeNotification) to clear that property.
class TChangeLink {
public:
    TChangeLink() = default;
    ~TChangeLink();
    TChangeLink(const TChangeLink &) = delete;
    TChangeLink &operator=(const TChangeLink &) = delete;

    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);
    std::function<void(TObject *sender)> OnChange;

private:
    friend class TCustomImageList;
    TCustomImageList *FImages = nullptr;
};

// An image list the program made itself (ImageList_Create), destroyed once.
struct TImageListHandleTraits {
    using handle_type = HIMAGELIST;
    static HIMAGELIST Invalid() noexcept { return nullptr; }
    static bool IsValid(HIMAGELIST h) noexcept { return h != nullptr; }
    static void Close(HIMAGELIST h) noexcept { ImageList_Destroy(h); }
};

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };
enum TColorDepth { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };

// A system image list that the component owns (made on first use, destroyed with it). Width,
// Height, Masked and ColorDepth decide how it is made; changing them empties it. Its size is in
// pixels at PixelsPerInch (96, as a form is designed, unless the list was scaled with its
// form): a control at another scale asks for its images at its own (SizeAt, DrawSized).
class TCustomImageList : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TCustomImageList(TComponent *owner);
    ~TCustomImageList() override;

    HIMAGELIST Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetWidth(int value) { SetSize(value, FHeight); }
    void SetHeight(int value) { SetSize(FWidth, value); }
    void SetSize(int width, int height);
    // The pixels per inch the size is in, and the size at another resolution.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value > 0 ? value : 96; }
    SIZE SizeAt(int pixelsPerInch) const {
        return {MulDiv(FWidth, pixelsPerInch, FPixelsPerInch),
                MulDiv(FHeight, pixelsPerInch, FPixelsPerInch)};
    }
    // clNone: drawn transparently; clDefault: the list's own background colour.
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor value);
    // Colour mixed into focused and selected images.
    TColor BlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor value);
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle value);
    TImageType ImageType() const { return FImageType; }
    void SetImageType(TImageType value);
    bool Masked() const { return FMasked; }
    void SetMasked(bool value);
    TColorDepth ColorDepth() const { return FColorDepth; }
    void SetColorDepth(TColorDepth value);

    int Count();
    // Each adds copies; the sources stay as they are. The new index; EImageListError when the
    // list refuses the image.
    int Add(TBitmap *image, TBitmap *mask);
    int AddMasked(TBitmap *image, TColor maskColor);
    int AddIcon(HICON icon);
    void Delete(int index);
    void Clear();
    // A new icon of the image (none for an index outside the list).
    TIconHandle GetIcon(int index, UINT style = ILD_NORMAL);

    // Draws with DrawingStyle and ImageType, or with ILD_* flags; disabled images look greyed
    // or embossed.
    void Draw(TCanvas &canvas, int x, int y, int index, bool enabled = true);
    void Draw(TCanvas &canvas, int x, int y, int index, UINT style, bool enabled);
    // Draws the image into Rect, a size other than the list's (a scaled control's): a list that
    // holds its pictures in more sizes draws the one that fits; this one has its images in one
    // size only and draws them at it, centred in Rect.
    void DrawSized(TCanvas &canvas, const RECT &rect, int index, bool enabled = true);
    // A copy of the list at another size, for the window of a scaled control, from a list that
    // holds its pictures in more sizes; none from this one, whose images have one size only. The
    // copy does not follow later changes: its user makes it anew when this list tells of one.
    virtual std::unique_ptr<TCustomImageList> CreateSized(int width, int height);

    // Changes inside a bracket are announced once, when the outermost bracket ends.
    void BeginUpdate();
    void EndUpdate();

    // From another image list: its size, settings and copies of its images.
    void Assign(const TPersistent *source) override;

    // After the listeners' links, for the list's own user.
    std::function<void(TObject *sender)> OnChange;

protected:
    // The drawing of one image; derived lists draw their own way.
    virtual void DoDraw(int index, TCanvas &canvas, int x, int y, UINT style, bool enabled);
    virtual void DoDrawSized(int index, TCanvas &canvas, const RECT &rect, bool enabled);
    // Announces a change to the links and OnChange (deferred inside an update bracket).
    virtual void Change();
    int UpdateCount() const { return FUpdateCount; }
    // The colours as the system image list functions take them.
    COLORREF BkColorRef() const;
    COLORREF BlendColorRef() const;
    // Embossed, as the system draws disabled icons.
    void DrawEmbossed(TCanvas &canvas, int x, int y, HICON icon);

private:
    void Recreate();
    void Link(TChangeLink *link);
    void Unlink(TChangeLink *link);
    friend class TChangeLink;

    HIMAGELIST FHandle = nullptr;
    int FWidth = 16;
    int FHeight = 16;
    int FPixelsPerInch = 96;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    bool FMasked = true;
    TColorDepth FColorDepth = cd32Bit;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
    std::vector<TChangeLink *> FLinks;
};

// The image list that forms put on themselves.
class TImageList : public TCustomImageList {
    DECLARE_CLASS_INFO
public:
    using TCustomImageList::TCustomImageList;
};

// A copy of the system image list Source whose images each have Margin transparent pixels more
// on their right, drawn as Source draws them (alpha, mask and background colour kept). A list
// view leaves a gap of its own between a row's image and its text that does not grow with the
// list's scale: a scaled list gets the rest of its gap this way. None when the system refuses
// a step (no list, no memory).
TUniqueHandle<TImageListHandleTraits> ImageListWithMargin(HIMAGELIST source, int margin);

// The list that a control gives its window: a copy of its image list at the control's scale
// where the list is at another and can make one (CreateSized), else the list itself. The
// control makes it anew (Update) whenever the list or the scale changes.
class TScaledImages {
public:
    // The list for a control at PixelsPerInch; none without a source.
    HIMAGELIST Update(TCustomImageList *source, int pixelsPerInch);
    // The list given last (the source, or the copy).
    TCustomImageList *Shown() const { return FShown; }

private:
    std::unique_ptr<TCustomImageList> FCopy;
    // The copy given before, kept until the window has the new one.
    std::unique_ptr<TCustomImageList> FRetired;
    TCustomImageList *FShown = nullptr;
};
