#include "ScaledBitmaps.h"

#include "classlib/Bitmap.h"
#include "classlib/SysUtils.h"

#include <iterator>

namespace {

// The resolutions the program's bitmaps come at, smallest first.
constexpr int Resolutions[] = {96, 120, 144, 192};

} // namespace

std::vector<std::wstring> ScaledBitmapNames(const std::wstring &name, int pixelsPerInch) {
    std::vector<std::wstring> names;
    for (auto it = std::rbegin(Resolutions); it != std::rend(Resolutions); ++it)
        if (*it == 96)
            names.push_back(name);
        else if (*it <= pixelsPerInch)
            names.push_back(name + L"_" + IntToStr(*it));
    return names;
}

std::unique_ptr<TBitmap> LoadScaledBitmap(HMODULE module, const std::wstring &name,
                                          int pixelsPerInch) {
    for (const std::wstring &candidate : ScaledBitmapNames(name, pixelsPerInch)) {
        // A size the module lacks is no fault: the next smaller one is shown.
        if (!FindResourceW(module, candidate.c_str(), RT_BITMAP)) continue;
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->LoadFromResourceName(module, candidate);
        return bitmap;
    }
    return nullptr;
}
