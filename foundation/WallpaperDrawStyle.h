// How a picture covers the background of an area; shared by the settings that store it and the
// drawing code that follows it.
#pragma once

enum TWallpaperDrawStyle { wdCenter, wdTile, wdStretch };
