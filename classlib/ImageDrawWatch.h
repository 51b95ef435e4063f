// A seam for tests that must know the size at which a picture is drawn (the picture run's scale
// check, tests/support/WindowScale.cpp): the class library's drawing paths tell a listener the
// place of each picture they draw, an image list's image, an icon or a bitmap brought to a
// rectangle, on whatever device context it goes (a window's, or a memory DC that is copied to
// one). Nobody listens in the programs: then a note is one test of a null pointer, and the
// drawing itself is the same whether anyone listens or not.
//
// The notes sit in TCanvas::StretchDraw (TCanvas::Draw too), TCustomImageList::Draw (DrawSized
// too) and where the program draws an icon at a size of its choosing without them. A picture
// drawn while another one is being drawn (an image list that draws its item through the canvas)
// is not told again: the outer note tells what the caller asked for.
#pragma once

#include <windows.h>

class TCanvas;
class TGraphic;
class TCustomImageList;

struct TImageDrawn {
    HDC Dc = nullptr;
    RECT Rect{}; // where it went, in the DC's coordinates
    // What was drawn, where the library knows it: a picture, or an image list's image.
    const TGraphic *Graphic = nullptr;
    const TCustomImageList *Images = nullptr;
};

using TImageDrawnListener = void (*)(const TImageDrawn &drawn);

// The listener (nullptr: none, as in the programs); the one before is returned.
TImageDrawnListener SetImageDrawnListener(TImageDrawnListener listener);

namespace ImageDrawWatch {
extern TImageDrawnListener Listener;
} // namespace ImageDrawWatch

// One picture about to be drawn, for the scope of its drawing.
class TImageDrawnNote {
public:
    TImageDrawnNote(HDC dc, const RECT &rect, const TGraphic *graphic = nullptr,
                    const TCustomImageList *images = nullptr) {
        if (ImageDrawWatch::Listener) Tell(dc, rect, graphic, images);
    }
    // The canvas's DC is asked for only while someone listens.
    TImageDrawnNote(TCanvas &canvas, const RECT &rect, const TGraphic *graphic,
                    const TCustomImageList *images) {
        if (ImageDrawWatch::Listener) Tell(canvas, rect, graphic, images);
    }
    ~TImageDrawnNote() {
        if (FCounted) Leave();
    }
    TImageDrawnNote(const TImageDrawnNote &) = delete;
    TImageDrawnNote &operator=(const TImageDrawnNote &) = delete;

private:
    void Tell(HDC dc, const RECT &rect, const TGraphic *graphic, const TCustomImageList *images);
    void Tell(TCanvas &canvas, const RECT &rect, const TGraphic *graphic,
              const TCustomImageList *images);
    void Leave();
    bool FCounted = false;
};
