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

SIZE CheckBoxSizeAt(int pixelsPerInch) {
    const SIZE system = SystemCheckBoxSize();
    const int designed = MulDiv(13, pixelsPerInch, 96);
    return {std::max<LONG>(system.cx, designed), std::max<LONG>(system.cy, designed)};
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
    for (UINT state : states) {
        TBitmap picture(width, height);
        TCanvas &canvas = picture.Canvas();
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(all);
        RECT r = frame;
        DrawFrameControl(canvas.Handle(), &r, DFC_BUTTON, state);
        // A flat look: the outer edge vanishes, the inner one becomes a thin shadow line.
        canvas.FrameRect(frame);
        canvas.Brush().SetColor(clBtnShadow);
        RECT inner = frame;
        InflateRect(&inner, -1, -1);
        canvas.FrameRect(inner);
        list->AddMasked(&picture, clWhite);
    }
    return list;
}
