/*
 * Keeps one listener for the whole process and a nesting count for each thread, so that only the
 * outermost picture drawn on a thread is reported to the listener. A note that reached Tell
 * decrements the count in Leave when its scope ends.
 */
#include "ImageDrawWatch.h"

#include "classlib/Canvas.h"

namespace ImageDrawWatch {
TImageDrawnListener Listener = nullptr;
} // namespace ImageDrawWatch

namespace {

// The pictures being drawn on this thread: only the outermost is told.
thread_local int Depth = 0;

} // namespace

TImageDrawnListener SetImageDrawnListener(TImageDrawnListener listener) {
    TImageDrawnListener before = ImageDrawWatch::Listener;
    ImageDrawWatch::Listener = listener;
    return before;
}

void TImageDrawnNote::Tell(HDC dc, const RECT &rect, const TGraphic *graphic,
                           const TCustomImageList *images) {
    FCounted = true;
    // Depth rises for every note that reached Tell, whether it reports or not, so its Leave always
    // balances the count. Only a note that enters at depth 0 is reported.
    if (Depth++ > 0) return;
    TImageDrawn drawn;
    drawn.Dc = dc;
    drawn.Rect = rect;
    drawn.Graphic = graphic;
    drawn.Images = images;
    if (ImageDrawWatch::Listener) ImageDrawWatch::Listener(drawn);
}

void TImageDrawnNote::Tell(TCanvas &canvas, const RECT &rect, const TGraphic *graphic,
                           const TCustomImageList *images) {
    Tell(canvas.Handle(), rect, graphic, images);
}

void TImageDrawnNote::Leave() {
    --Depth;
}
