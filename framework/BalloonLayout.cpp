#include "BalloonLayout.h"

#include <algorithm>

namespace {

constexpr int StemInset = 16; // from the window's side to the stem's near base corner
constexpr int StemWidth = 16;
constexpr int StemHeight = 16;

} // namespace

int BalloonWrapWidth(int titleWidth) {
    return std::max(titleWidth, BalloonMinContentWidth);
}

RECT BalloonContent(SIZE title, SIZE text) {
    return {0, 0, std::max<LONG>(BalloonWrapWidth(title.cx), text.cx), std::max(title.cy, text.cy)};
}

int HalfRoundedToEven(int length) {
    const int half = length / 2;
    if (length % 2 == 0) return half;
    return half % 2 == 0 ? half : half + 1;
}

TBalloonPlacement LayoutBalloon(const RECT &content, const TBalloonAnchor &anchor, int offsetX,
                                int offsetY, bool showAtBottom, const RECT &workArea) {
    TBalloonPlacement p{};
    const int width = content.right + BalloonExtraWidth;
    const int height = content.bottom + BalloonExtraHeight;

    p.Below = anchor.Top + offsetY - height < workArea.top ||
              (showAtBottom && height + anchor.Bottom - offsetY < workArea.bottom);

    int left, tipX, baseFrom;
    if (anchor.X < workArea.left + HalfRoundedToEven(workArea.right - workArea.left)) {
        left = anchor.X + offsetX - StemInset;
        const int moved = std::max<int>(0, workArea.left - left);
        left += moved;
        baseFrom = StemInset;
        tipX = StemInset - moved;
    } else {
        left = anchor.X + offsetX - width + StemInset;
        const int moved = std::max<int>(0, left + width - workArea.right);
        left -= moved;
        baseFrom = width - StemInset - StemWidth;
        tipX = width - StemInset + moved;
    }

    int top, tipY, baseY;
    if (p.Below) {
        top = anchor.Bottom - offsetY;
        tipY = 0;
        baseY = StemHeight;
        p.Body = {0, StemHeight, width, height};
    } else {
        top = anchor.Top + offsetY - height;
        tipY = height;
        baseY = height - StemHeight;
        p.Body = {0, 0, width, height - StemHeight + 1};
    }
    p.Bounds = {left, top, left + width, top + height};
    p.Stem[0] = {baseFrom, baseY};
    p.Stem[1] = {baseFrom + StemWidth, baseY};
    p.Stem[2] = {tipX, tipY};
    return p;
}
