// Pictures: the graphic base that every picture format derives from, the registry of formats,
// and the picture that holds a graphic of any registered format.
#pragma once

#include "classlib/Canvas.h"
#include "classlib/Component.h"
#include "classlib/Streams.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TIcon;

// A picture of one format: size, drawing, streams and files, change notification.
class TGraphic : public TPersistent {
    DECLARE_CLASS_INFO
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
    virtual bool Empty() const = 0;
    // Drawn with its transparent parts left out (icons always are).
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);

    // Draws the picture brought to rect; callers use TCanvas::Draw and StretchDraw.
    virtual void Draw(TCanvas &canvas, const RECT &rect) = 0;

    // The format's own file, read from and written at the stream's position.
    virtual void LoadFromStream(TStream &stream) = 0;
    virtual void SaveToStream(TStream &stream) = 0;
    void LoadFromFile(const std::wstring &fileName);
    void SaveToFile(const std::wstring &fileName);
    // Clipboard transfer of the format; the default refuses it (EInvalidGraphicOperation).
    virtual void LoadFromClipboardFormat(UINT format, HANDLE data);
    virtual void SaveToClipboardFormat(UINT &format, HANDLE &data);

    // An empty graphic of the same class, and a copy of this one.
    virtual std::unique_ptr<TGraphic> NewInstance() const = 0;
    std::unique_ptr<TGraphic> Clone() const;

    // After every change of the picture (size, contents, transparency).
    std::function<void(TObject *sender)> OnChange;

protected:
    virtual void Changed();

private:
    bool FTransparent = false;
};

// A graphic class as the registry knows it: its class table (for the name) and a maker.
struct TGraphicClass {
    const TClassInfo *Info = nullptr;
    std::unique_ptr<TGraphic> (*Create)() = nullptr;

    template <class T> static TGraphicClass Of() {
        return {&T::StaticClassInfo(),
                []() -> std::unique_ptr<TGraphic> { return std::make_unique<T>(); }};
    }
    const std::wstring &Name() const { return Info->Name(); }
};

// One registered format; an empty extension registers a class that only picture data names.
struct TFileFormat {
    std::wstring Extension; // lower case, without the dot
    std::wstring Description;
    TGraphicClass Class;
};

// Holds one graphic of any registered class, owns it and passes its changes on. Bitmaps
// (".bmp"), icons (".ico") and the system decoders' JPEG, PNG, GIF and TIFF files are
// registered from the start; a program registers more with RegisterFileFormat.
class TPicture : public TPersistent {
    DECLARE_CLASS_INFO
public:
    TPicture() = default;
    ~TPicture() override;

    TGraphic *Graphic() const { return FGraphic.get(); }
    // Holds a copy of value (none: no graphic).
    void SetGraphic(const TGraphic *value);
    // Takes value over.
    void SetGraphic(std::unique_ptr<TGraphic> value);
    // The graphic as a bitmap or icon; a graphic of another class is replaced by an empty one.
    TBitmap *Bitmap();
    TIcon *Icon();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // By the file's extension; EInvalidGraphic "Unknown picture file extension (.ext)".
    void LoadFromFile(const std::wstring &fileName);
    // The graphic's own format; nothing without a graphic.
    void SaveToFile(const std::wstring &fileName);

    // Picture data as stored with other settings: the class name (one length byte and ASCII
    // letters; length 0 for none), then the graphic's stream. EInvalidGraphic "Unknown picture
    // format (NAME)" for a class that is not registered.
    void ReadData(TStream &stream);
    void WriteData(TStream &stream);

    // From a picture or graphic: a copy of its graphic; none clears.
    void Assign(const TPersistent *source) override;

    std::function<void(TObject *sender)> OnChange;

    static void RegisterFileFormat(const std::wstring &extension, const std::wstring &description,
                                   const TGraphicClass &graphicClass);
    // Removes every entry of the class.
    static void UnregisterGraphicClass(const TClassInfo &info);
    static const TGraphicClass *FindExtension(const std::wstring &extension);
    static const TGraphicClass *FindClassName(const std::wstring &name);

protected:
    void Changed();

private:
    std::unique_ptr<TGraphic> FGraphic;
};
