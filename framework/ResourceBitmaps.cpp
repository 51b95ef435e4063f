/*
 * Keeps a process-wide cache of bitmap resources: LoadResourceBitmap searches it linearly by name,
 * ignoring case, and on a miss loads the resource and appends it.
 */
#include "ResourceBitmaps.h"

#include "classlib/Bitmap.h"
#include "classlib/SysUtils.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

struct TCachedBitmap {
    std::wstring Name; // as the first caller spelled it
    std::unique_ptr<TBitmap> Bitmap;
};

// Each bitmap lives on the heap, so pointers already handed out stay valid when the vector grows.
std::vector<TCachedBitmap> &Cache() {
    static std::vector<TCachedBitmap> cache;
    return cache;
}

} // namespace

TBitmap *LoadResourceBitmap(const std::wstring &name) {
    auto &cache = Cache();
    for (const TCachedBitmap &entry : cache)
        if (SameText(entry.Name, name)) return entry.Bitmap.get();
    auto handle = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // A failed load adds no entry, so a later call tries again.
    if (!handle) return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetHandle(handle);
    cache.push_back({name, std::move(bitmap)});
    return cache.back().Bitmap.get();
}
