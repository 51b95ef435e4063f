// Pictures in the common compressed formats (JPEG, PNG, GIF, TIFF), read through the system's
// imaging decoders into a bitmap.
#pragma once

#include "classlib/Bitmap.h"

// A bitmap read from any file the system's decoders know (its first frame). A picture larger
// than the largest size asked for is decoded scaled down to fit it, keeping its proportions, so
// a camera photo holds no more memory than the screen does. Written back as ".bmp" data.
class TWicImage : public TBitmap {
    DECLARE_CLASS_INFO
public:
    // Anything the decoders refuse raises EInvalidGraphic "Picture image is not valid".
    void LoadFromStream(TStream &stream) override;
    std::unique_ptr<TGraphic> NewInstance() const override;

    // The largest size a picture is kept at; by default the whole desktop's.
    static SIZE MaxSize();
    static void SetMaxSize(SIZE value);
};
