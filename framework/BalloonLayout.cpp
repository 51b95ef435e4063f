/*
 * Computes a balloon's geometry in order: metrics scaled from 96 pixels per inch, the content's
 * size, the window's place with its body and stem, and finally where the icon, title and text
 * paint inside that body.
 */
#include "BalloonLayout.h"

#include <algorithm>

TBalloonMetrics BalloonMetrics(int pixelsPerInch) {
    // MulDiv rounds to the nearest: at 144 pixels per inch 22 becomes 33 and 5 becomes 8, from
    // 7.5.
    const auto px = [pixelsPerInch](int designed) { return MulDiv(designed, pixelsPerInch, 96); };
    return {.MinContentWidth = px(120),
            .SideMargin = px(22),
            .TopMargin = px(5),
            .BottomMargin = px(8),
            .TextTop = px(18),
            .IconLeft = px(10),
            .IconSize = px(16),
            .TitleLeft = px(34),
            .StemInset = px(16),
            .StemWidth = px(16),
            .StemHeight = px(16),
            .Corner = px(16)};
}

int BalloonWrapWidth(int titleWidth, const TBalloonMetrics &metrics) {
    return std::max(titleWidth, metrics.MinContentWidth);
}

RECT BalloonContent(SIZE title, SIZE text, const TBalloonMetrics &metrics) {
    // The text may come out wider than the wrap width, for instance with one long unbreakable
    // word, so the wider measure wins.
    return {0, 0, std::max<LONG>(BalloonWrapWidth(title.cx, metrics), text.cx),
            std::max(title.cy, text.cy)};
}

int HalfRoundedToEven(int length) {
    const int half = length / 2;
    if (length % 2 == 0) return half;
    // For example 1921 halves to 960, which stays, while 1923 halves to 961, which is odd and
    // becomes 962.
    return half % 2 == 0 ? half : half + 1;
}

TBalloonPlacement LayoutBalloon(const RECT &content, const TBalloonAnchor &anchor, int offsetX,
                                int offsetY, bool showAtBottom, const RECT &workArea,
                                const TBalloonMetrics &metrics) {
    TBalloonPlacement p{};
    const int width = content.right + metrics.ExtraWidth();
    const int height = content.bottom + metrics.ExtraHeight();
    const int stemInset = metrics.StemInset, stemWidth = metrics.StemWidth;
    const int stemHeight = metrics.StemHeight;

    // Above would cross the work area's top, so the balloon goes below: an anchor top at 30 with a
    // height of 80 gives -50 against a top of 0.
    p.Below = anchor.Top + offsetY - height < workArea.top ||
              (showAtBottom && height + anchor.Bottom - offsetY < workArea.bottom);

    int left, tipX, baseFrom;
    if (anchor.X < workArea.left + HalfRoundedToEven(workArea.right - workArea.left)) {
        // For an anchor in the left half, the stem base starts StemInset from the left side.
        // Pushed right by moved, the tip moves left by as much: with a left edge of 0, an anchor
        // at 5 and an inset of 16, left becomes 0 and tipX 5, which is still the anchor.
        left = anchor.X + offsetX - stemInset;
        const int moved = std::max<int>(0, workArea.left - left);
        left += moved;
        baseFrom = stemInset;
        tipX = stemInset - moved;
    } else {
        // The right half mirrors this, with the stem base ending StemInset from the right side and
        // the tip moving right as the window moves left.
        left = anchor.X + offsetX - width + stemInset;
        const int moved = std::max<int>(0, left + width - workArea.right);
        left -= moved;
        baseFrom = width - stemInset - stemWidth;
        tipX = width - stemInset + moved;
    }

    int top, tipY, baseY;
    if (p.Below) {
        top = anchor.Bottom - offsetY;
        tipY = 0;
        baseY = stemHeight;
        p.Body = {0, stemHeight, width, height};
    } else {
        top = anchor.Top + offsetY - height;
        tipY = height;
        baseY = height - stemHeight;
        // The body ends at its bottom edge, so the extra pixel makes it reach down to the stem's
        // base row at height - stemHeight.
        p.Body = {0, 0, width, height - stemHeight + 1};
    }
    p.Bounds = {left, top, left + width, top + height};
    p.Stem[0] = {baseFrom, baseY};
    p.Stem[1] = {baseFrom + stemWidth, baseY};
    p.Stem[2] = {tipX, tipY};
    return p;
}

TBalloonPaintRects BalloonPaintRects(const RECT &content, SIZE title, SIZE text,
                                     const TBalloonPlacement &placement,
                                     const TBalloonMetrics &metrics) {
    // The painting follows the body, so a balloon below has all its content shifted down by the
    // stem's height.
    const int top = placement.Body.top + metrics.TopMargin;
    const int left = placement.Body.left;
    const int width = content.right - content.left;
    TBalloonPaintRects r{};
    r.Icon = {left + metrics.IconLeft, top, left + metrics.IconLeft + metrics.IconSize,
              top + metrics.IconSize};
    r.Title = {left + metrics.TitleLeft, top, left + metrics.TitleLeft + width, top + title.cy};
    const int textTop = top + metrics.TextTop;
    r.Text = {left + metrics.SideMargin, textTop, left + metrics.SideMargin + width,
              textTop + text.cy};
    return r;
}
