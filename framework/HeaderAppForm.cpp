/*
 * Builds an application form with a dialog frame and a white header panel that shows the
 * application icon, the title with the product version, and a brief description, underlined by a
 * lowered two-pixel bar. The caption label is refreshed in UpdateCaption after the base update.
 * The icon is loaded in FormCreate and again whenever the display-change monitor fires, each time
 * at the image control's size.
 */
#include "HeaderAppForm.h"

#include "classlib/ExtCtrls.h"
#include "classlib/Icon.h"
#include "controls/MyPanel.h"
#include "foundation/DisplayChangeNotifier.h"
#include "foundation/VerInfo.h"

#include <memory>

const TClassInfo &THeaderAppForm::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<THeaderAppForm>(L"THeaderAppForm", TCommonAppForm::StaticClassInfo())
            .Build();
    return info;
}

THeaderAppForm::THeaderAppForm(TComponent *owner) : TCommonAppForm(owner) {
    SetName(L"HeaderAppForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Font().SetName(L"Tahoma");
    Font().SetSize(8, 96);
    SetClientWidth(420);
    SetClientHeight(200);

    Panel1 = new TMyPanel(this);
    Panel1->SetName(L"Panel1");
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetAlign(alTop);
    // A fixed 57-pixel header that holds the 32-pixel icon at 12 and the two labels beside it.
    Panel1->SetHeight(57);
    Panel1->SetColor(clWindow);
    Panel1->SetParent(this);
    AppImage =
        new TImage(this, {.Parent = Panel1, .Bounds = {12, 12, 32, 32}, .Name = L"AppImage"});
    AppLabel = new TLabel(
        this,
        {.Parent = Panel1, .Bounds = {56, 8, 0, 0}, .Name = L"AppLabel", .Transparent = true});
    AppLabel->Font().SetName(L"Arial");
    AppLabel->Font().SetHeight(-19);
    AppLabel->Font().SetStyle(fsBold);
    AppInfoLabel = new TLabel(this, {.Parent = Panel1,
                                     .Bounds = {57, 33, 0, 0},
                                     .Caption = L"Brief description",
                                     .Name = L"AppInfoLabel",
                                     .Transparent = true});
    Bevel1 = new TPanel(this, {.Parent = Panel1,
                               .Bounds = {0, 0, 0, 2},
                               .Name = L"Bevel1",
                               .Align = alBottom,
                               .BevelOuter = bvLowered});
    MyDisplayChangeMonitor1 = new TMyDisplayChangeMonitor(this);
    MyDisplayChangeMonitor1->SetName(L"MyDisplayChangeMonitor1");
    // A display change can alter the icon size the system picks, so the icon is loaded again.
    MyDisplayChangeMonitor1->OnDisplayChange = [this](TObject *) { LoadAppIcon(); };
}

void THeaderAppForm::CreateParams(TCreateParams &params) {
    TCommonAppForm::CreateParams(params);
    // A dialog frame that can still be minimized (to the tray) and maximized.
    params.Style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
}

void THeaderAppForm::UpdateCaption() {
    TCommonAppForm::UpdateCaption();
    // The version is appended to the application title each time the caption updates.
    AppLabel->SetCaption(Application->Title() + L" " + GetAppProductVersion());
}

void THeaderAppForm::FormCreate() {
    TCommonAppForm::FormCreate();
    LoadAppIcon();
}

void THeaderAppForm::LoadAppIcon() {
    // The MAINICON resource of the executable is requested at the image's current width and
    // height; when loading fails, the previous picture stays.
    const HICON icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                      AppImage->Width(), AppImage->Height(), LR_DEFAULTCOLOR));
    if (!icon) return;
    auto picture = std::make_unique<TIcon>();
    picture->SetHandle(icon);
    AppImage->Picture().SetGraphic(std::move(picture));
}
