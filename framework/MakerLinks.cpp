#include "MakerLinks.h"

#include "classlib/Menus.h"
#include "controls/URLLabel.h"
#include "controls/WebLinks.h"
#include "foundation/LanguageConsts.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/VerInfo.h"
#include "framework/HelpLinks.h"

const wchar_t *const MakerSiteHint = L"Click to open the Pelmora Software web-site.";

namespace {

// "%s" stands for the years of the copyright.
const wchar_t *const NoticeTemplate = L"Maker.Notice=Copyright \u00A9 %s Pelmora Software";

// Runs at static initialisation, so the template is registered before any text is looked up.
const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({NoticeTemplate});
    return true;
}();

// The handler finds the label only at click time through PopupComponent, so one menu serves any
// number of labels; popped over anything that is not a TURLLabel, the items do nothing.
TMenuItem *NewItem(TPopupMenu *menu, const wchar_t *name, const wchar_t *caption,
                   void (TURLLabel::*command)()) {
    auto *item = new TMenuItem(menu->Owner());
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = [menu, command](TObject *) {
        if (auto *label = dynamic_cast<TURLLabel *>(menu->PopupComponent())) (label->*command)();
    };
    menu->Items()->Add(item);
    return item;
}

} // namespace

std::wstring MakerNotice() {
    return SubstituteS(GetLocalizedText(NoticeTemplate), GetAppYearRange());
}

std::wstring MakerSiteLink(const std::wstring &site) {
    std::wstring address;
    // ClassifyHelpLink fills address; only the hlaOpenWeb result returns it, and every other
    // classification gives an empty string.
    return ClassifyHelpLink(site, address) == hlaOpenWeb ? address : std::wstring();
}

void LinkToMakerSite(TURLLabel *label) {
    label->SetURL(MakerSiteLink(ProductWebSite()));
    if (!label->URL().empty()) return;
    // Nothing to open: the label stops looking like a link under the mouse.
    label->SetHint(L"");
    label->SetShowHover(false);
    label->SetCursor(crDefault);
}

TPopupMenu *NewLinkMenu(TComponent *owner) {
    auto *menu = new TPopupMenu(owner);
    menu->SetName(L"PopupMenu1");
    NewItem(menu, L"mnuOpen", L"Open...", &TURLLabel::OpenURL)->SetDefault(true);
    NewItem(menu, L"mnuCopyURL", L"Copy URL", &TURLLabel::CopyURL);
    return menu;
}
