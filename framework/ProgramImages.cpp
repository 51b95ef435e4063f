#include "ProgramImages.h"

#include "classlib/SysUtils.h"
#include "controls/ImageListUtils.h"
#include "controls/MyIcons.h"

#include <cwctype>
#include <memory>

void AddResourceIcons(TNewImageList &list, std::initializer_list<const wchar_t *> names) {
    // A list made while its owner is being built is built when that build ends (Loaded):
    // built now as well, it would be built twice.
    if (!(list.ComponentState() & csLoading) && IsLoading(list.Owner())) list.BeginLoading();
    list.Images().BeginUpdate();
    try {
        for (const wchar_t *name : names) {
            TImageListItem *item = list.Images().Add();
            std::wstring title = name;
            for (wchar_t &c : title)
                c = static_cast<wchar_t>(std::towlower(c));
            item->SetTitle(title);
            auto icon = std::make_unique<TMyIcon>();
            try {
                icon->LoadFromResource(GetModuleHandleW(nullptr), name, true);
                item->Picture().SetGraphic(std::move(icon));
            } catch (const Exception &) {
                // no such icon: the item stays blank
            }
        }
    } catch (...) {
        list.Images().EndUpdate();
        throw;
    }
    list.Images().EndUpdate();
}
