// A picture drawn as the background of an area: centred, tiled or stretched.
#pragma once

#include "classlib/Picture.h"
#include "foundation/WallpaperDrawStyle.h"

// The picture's size inside the area: as it is when it fits, otherwise shrunk keeping its
// proportions until it fits (negative sizes count as 0).
SIZE FitPictureSize(SIZE picture, SIZE area);

// Draws nothing without a picture, for a picture narrower or lower than one pixel, or for an
// empty rectangle. Centred pictures are fitted (FitPictureSize); tiles start at the top-left
// corner and cover the rectangle. Nothing is drawn outside the rectangle.
void DrawWallpaper(TCanvas &canvas, const RECT &rect, TGraphic *graphic, TWallpaperDrawStyle style);
