// OBM_CHECKBOXES is declared only with OEMRESOURCE.
#define OEMRESOURCE
#include "CheckStateImages.h"

#include "classlib/Handles.h"

#include <algorithm>

SIZE SystemCheckBoxSize() {
    TBitmapHandle boxes(LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES)));
    BITMAP info{};
    if (!boxes || !GetObjectW(boxes.Get(), sizeof(info), &info)) return {13, 13};
    return {info.bmWidth / 4, info.bmHeight / 3};
}

namespace {

// The width of the edge the system drew around a plain box: from its left side, along its
// middle row, to the first pixel of its inside. Larger boxes get thicker edges.
int EdgeWidth(TCanvas &canvas, const RECT &box) {
    const int y = (box.top + box.bottom) / 2;
    const COLORREF inside = canvas.Pixel((box.left + box.right) / 2, y);
    int x = box.left;
    while (x < box.right && canvas.Pixel(x, y) != inside)
        ++x;
    return x - box.left;
}

} // namespace

SIZE CheckBoxSizeAt(int pixelsPerInch) {
    const SIZE system = SystemCheckBoxSize();
    const int side = std::max<int>(std::min(system.cx, system.cy), MulDiv(13, pixelsPerInch, 96));
    return {side, side};
}

std::unique_ptr<TImageList> CreateCheckStateImages(int width, int height, SIZE box) {
    if (width == -1) width = box.cx;
    if (height == -1) height = box.cy;
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetSize(width, height);
    const RECT all{0, 0, width, height};
    const int left = (width - box.cx) / 2, top = (height - box.cy) / 2;
    const RECT frame{left, top, left + box.cx, top + box.cy};
    // Grayed boxes are also drawn inactive: some systems draw an unchecked three-state box
    // exactly like a plain one.
    const UINT states[] = {DFCS_BUTTONCHECK, DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED,
                           DFCS_BUTTON3STATE | DFCS_INACTIVE,
                           DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE};
    int edge = 0;
    for (UINT state : states) {
        TBitmap picture(width, height);
        TCanvas &canvas = picture.Canvas();
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(all);
        RECT r = frame;
        DrawFrameControl(canvas.Handle(), &r, DFC_BUTTON, state);
        if (state == states[0])
            edge = std::clamp(EdgeWidth(canvas, frame), 2, std::max<int>(2, box.cx / 4));
        // A flat look: the outer half of the edge vanishes, the inner half becomes a shadow
        // line.
        RECT ring = frame;
        for (int i = 0; i < edge; ++i) {
            canvas.Brush().SetColor(i < edge / 2 ? clWhite : clBtnShadow);
            canvas.FrameRect(ring);
            InflateRect(&ring, -1, -1);
        }
        list->AddMasked(&picture, clWhite);
    }
    return list;
}
