// Windows of classlib/: a form with a menu bar (popup menus are not pictured: under Xvfb they
// come out black).
#include "Screenshots.h"

#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "foundation/Localizer.h"

namespace {

class TMenuBarForm : public TForm {
public:
    explicit TMenuBarForm(TComponent *owner) : TForm(owner) {
        SetName(L"MenuBarForm");
        SetCaption(L"Menu bar");
        SetPosition(poScreenCenter);
        SetClientWidth(420);
        SetClientHeight(120);
        (new TNewLocalizer(this))->SetName(L"Localizer");
        auto *bar = new TMainMenu(this);
        TMenuItem *file = Add(bar->Items(), L"mnuFile", L"&File");
        Add(file, L"mnuOpen", L"&Open...")->SetShortCut(ShortCut('O', ssCtrl));
        Add(file, L"", L"-");
        Add(file, L"mnuExit", L"E&xit");
        TMenuItem *clock = Add(bar->Items(), L"mnuClock", L"&Clock");
        Add(clock, L"mnuSynchronize", L"&Synchronize now")->SetShortCut(ShortCut(VK_F5, 0));
        Add(bar->Items(), L"mnuOptions", L"&Options");
        TMenuItem *help = Add(bar->Items(), L"mnuHelp", L"&Help");
        Add(help, L"mnuAbout", L"&About");
        SetMenu(bar);
    }

private:
    TMenuItem *Add(TMenuItem *parent, const wchar_t *name, const wchar_t *caption) {
        auto *item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    }
};

const TWindowShot MenuBar(L"menu-bar", [] { return ShownForm<TMenuBarForm>(); });

} // namespace
