// Picture files made by the tests with the system's imaging encoders: four coloured quarters
// (red top left, green top right, blue bottom left, yellow bottom right), so a reader's
// orientation, colour order and scale all show in a few pixels.
#pragma once

#include <windows.h>

#include <string>

enum class TPictureFileKind { Jpeg, Png, Gif, Tiff };

struct TPictureFileCase {
    TPictureFileKind Kind;
    const wchar_t *Extension;
};
extern const TPictureFileCase PictureFileCases[4];

// The colour of each quarter, as RGB(): 0 top left, 1 top right, 2 bottom left, 3 bottom right.
extern const COLORREF QuarterColors[4];

// Writes the picture; false when the system has no encoder for the kind.
bool WriteQuarterPicture(const std::wstring &fileName, TPictureFileKind kind, UINT width,
                         UINT height);

// Near enough for lossy formats (JPEG): each channel within tolerance.
bool ColorNear(COLORREF actual, COLORREF expected, int tolerance = 40);
