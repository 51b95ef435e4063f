/*
 * Loads, saves and streams pictures, choosing the graphic class at run time. A process-wide table
 * maps file extensions and class names to TGraphic classes and is searched from its latest entry
 * back. TPicture owns at most one graphic and clones what it is given. It relays the graphic's
 * change events through its own OnChange and unhooks a graphic before letting it go. The streamed
 * form is a one-byte name length, the class name's bytes, then the graphic's own data.
 */
#include "Picture.h"

#include "classlib/Bitmap.h"
#include "classlib/Icon.h"
#include "classlib/WicImage.h"

#include <algorithm>

namespace {

std::vector<TFileFormat> &Formats() {
    // Registrations are appended after these entries, so they win over them for the same extension
    // in FindExtension.
    static std::vector<TFileFormat> formats = {
        {L"bmp", L"Bitmaps", TGraphicClass::Of<TBitmap>()},
        {L"ico", L"Icons", TGraphicClass::Of<TIcon>()},
        // The common compressed formats, through the system's decoders.
        {L"jpg", L"JPEG pictures", TGraphicClass::Of<TWicImage>()},
        {L"jpeg", L"JPEG pictures", TGraphicClass::Of<TWicImage>()},
        {L"jpe", L"JPEG pictures", TGraphicClass::Of<TWicImage>()},
        {L"png", L"PNG pictures", TGraphicClass::Of<TWicImage>()},
        {L"gif", L"GIF pictures", TGraphicClass::Of<TWicImage>()},
        {L"tif", L"TIFF pictures", TGraphicClass::Of<TWicImage>()},
        {L"tiff", L"TIFF pictures", TGraphicClass::Of<TWicImage>()},
    };
    return formats;
}

std::wstring ExtensionOf(const std::wstring &fileName) {
    // Separators are searched along with the dot, so a dot in a folder name is not taken:
    // "C:\\a.b\\file" has no extension, while "Photo.JPG" gives "jpg".
    size_t dot = fileName.find_last_of(L".\\/:");
    if (dot == std::wstring::npos || fileName[dot] != L'.') return L"";
    return LowerCase(fileName.substr(dot + 1));
}

} // namespace

const TClassInfo &TGraphic::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TGraphic>(L"TGraphic", TPersistent::StaticClassInfo()).Build();
    return info;
}

void TGraphic::SetTransparent(bool value) {
    if (value != FTransparent) {
        FTransparent = value;
        Changed();
    }
}

void TGraphic::LoadFromFile(const std::wstring &fileName) {
    TFileStream stream(fileName, fmOpenRead);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::wstring &fileName) {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

void TGraphic::LoadFromClipboardFormat(UINT, HANDLE) {
    throw EInvalidGraphicOperation(L"Clipboard format not supported");
}

void TGraphic::SaveToClipboardFormat(UINT &, HANDLE &) {
    throw EInvalidGraphicOperation(L"Clipboard format not supported");
}

std::unique_ptr<TGraphic> TGraphic::Clone() const {
    // NewInstance gives an object of the same dynamic class, which Assign then fills.
    std::unique_ptr<TGraphic> copy = NewInstance();
    copy->Assign(this);
    return copy;
}

void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

const TClassInfo &TPicture::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TPicture>(L"TPicture", TPersistent::StaticClassInfo()).Build();
    return info;
}

TPicture::~TPicture() {
    // The graphic's OnChange captures this picture, so it is unhooked before the graphic is freed
    // with the picture.
    if (FGraphic) FGraphic->OnChange = nullptr;
}

void TPicture::SetGraphic(const TGraphic *value) {
    // A borrowed graphic is cloned, so the picture owns its own copy.
    SetGraphic(value ? value->Clone() : nullptr);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> value) {
    // Distinct unique_ptrs cannot own the same object, so this returns only when both are null,
    // and then without firing Changed.
    if (value == FGraphic) return;
    // The old graphic is unhooked before the move below frees it.
    if (FGraphic) FGraphic->OnChange = nullptr;
    FGraphic = std::move(value);
    if (FGraphic) FGraphic->OnChange = [this](TObject *) { Changed(); };
    Changed();
}

TBitmap *TPicture::Bitmap() {
    // A graphic of another type is replaced by an empty bitmap, and OnChange fires for that.
    if (!dynamic_cast<TBitmap *>(FGraphic.get())) SetGraphic(std::make_unique<TBitmap>());
    return static_cast<TBitmap *>(FGraphic.get());
}

TIcon *TPicture::Icon() {
    if (!dynamic_cast<TIcon *>(FGraphic.get())) SetGraphic(std::make_unique<TIcon>());
    return static_cast<TIcon *>(FGraphic.get());
}

void TPicture::LoadFromFile(const std::wstring &fileName) {
    std::wstring ext = ExtensionOf(fileName);
    const TGraphicClass *cls = ext.empty() ? nullptr : FindExtension(ext);
    if (!cls) throw EInvalidGraphic(Format(L"Unknown picture file extension (.%ls)", ext.c_str()));
    // The new graphic is loaded before SetGraphic, so a failing load leaves the current graphic in
    // place.
    std::unique_ptr<TGraphic> graphic = cls->Create();
    graphic->LoadFromFile(fileName);
    SetGraphic(std::move(graphic));
}

void TPicture::SaveToFile(const std::wstring &fileName) {
    if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::ReadData(TStream &stream) {
    auto length = stream.ReadValue<uint8_t>();
    std::string name(length, '\0');
    stream.ReadBuffer(name.data(), name.size());
    // A zero length means no graphic, and no graphic data follows.
    if (name.empty()) {
        SetGraphic(nullptr);
        return;
    }
    // The name's bytes are widened one by one, the reverse of WriteData's narrowing.
    std::wstring wide(name.begin(), name.end());
    const TGraphicClass *cls = FindClassName(wide);
    if (!cls) throw EInvalidGraphic(Format(L"Unknown picture format (%ls)", wide.c_str()));
    std::unique_ptr<TGraphic> graphic = cls->Create();
    graphic->LoadFromStream(stream);
    SetGraphic(std::move(graphic));
}

void TPicture::WriteData(TStream &stream) {
    std::string name;
    if (FGraphic)
        for (wchar_t c : FGraphic->ClassName())
            name += static_cast<char>(c);
    stream.WriteValue(static_cast<uint8_t>(name.size()));
    stream.WriteBuffer(name.data(), name.size());
    if (FGraphic) FGraphic->SaveToStream(stream);
}

void TPicture::Assign(const TPersistent *source) {
    if (!source) {
        SetGraphic(nullptr);
    } else if (auto *picture = dynamic_cast<const TPicture *>(source)) {
        // Assigning a picture to itself does nothing; otherwise its graphic is cloned.
        if (picture != this) SetGraphic(picture->Graphic());
    } else if (auto *graphic = dynamic_cast<const TGraphic *>(source)) {
        SetGraphic(graphic);
    } else {
        TPersistent::Assign(source);
    }
}

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::RegisterFileFormat(const std::wstring &extension, const std::wstring &description,
                                  const TGraphicClass &graphicClass) {
    Formats().push_back({LowerCase(extension), description, graphicClass});
}

void TPicture::UnregisterGraphicClass(const TClassInfo &info) {
    auto &formats = Formats();
    // Every format of the class is removed, not just the first.
    formats.erase(std::remove_if(formats.begin(), formats.end(),
                                 [&](const TFileFormat &f) { return f.Class.Info == &info; }),
                  formats.end());
}

const TGraphicClass *TPicture::FindExtension(const std::wstring &extension) {
    std::wstring ext = LowerCase(extension);
    auto &formats = Formats();
    // The latest registration of an extension wins.
    for (auto it = formats.rbegin(); it != formats.rend(); ++it)
        if (!ext.empty() && it->Extension == ext) return &it->Class;
    return nullptr;
}

const TGraphicClass *TPicture::FindClassName(const std::wstring &name) {
    auto &formats = Formats();
    for (auto it = formats.rbegin(); it != formats.rend(); ++it)
        if (SameText(it->Class.Name(), name)) return &it->Class;
    return nullptr;
}
