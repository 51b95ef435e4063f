// The main window over a background picture of each common format, made here with the system's
// encoders, each format in another drawing style: one line per picture, see Screenshots.h.
#include "Screenshots.h"

#include "app/OrvForm.h"
#include "classlib/Application.h"
#include "foundation/AppIni.h"
#include "support/PictureFiles.h"
#include "support/TestUtils.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeServers.h"

namespace {

// The picture, the settings that show it and the window; freed in the opposite order.
class TPictureWindowHolder : public TComponent {
public:
    TPictureWindowHolder(TPictureFileKind kind, const wchar_t *extension, SIZE size,
                         TWallpaperDrawStyle style)
        : TComponent(nullptr) {
        Application->SetTitle(L"Orvix");
        // A program that ran before: no help window on its first start.
        AppIni->WriteBool(L"Config", L"IntroShown", true);
        TTimeServers &master = MasterTimeServers();
        if (master.Count() == 0) {
            TTimeServer *server = master.Add();
            server->SetHost(L"time1.example.net");
            server->SetSupportSNTP(true);
        }
        Cfg->Sync.ActiveSntpServers.Clear();
        Cfg->Sync.ActiveSntpServers.Add()->Assign(master.GetItem(0));
        Cfg->ShowTrayIcon = false;
        const std::wstring file = Dir.File(std::wstring(L"background.") + extension);
        WriteQuarterPicture(file, kind, UINT(size.cx), UINT(size.cy));
        TOrvAppearanceCfg &appearance = Cfg->Appearance;
        appearance.UsePictureBackground = true;
        appearance.BackgroundImageFileName = file;
        appearance.PictureDrawStyle = style;
        Form = new TOrvForm(nullptr);
        Form->FinishLoad();
        Form->Show();
    }
    ~TPictureWindowHolder() override {
        delete Form;
        Cfg.reset();
    }

private:
    TTempDir Dir;
    std::unique_ptr<TOrvCfg> Cfg = std::make_unique<TOrvCfg>();
    TOrvForm *Form;
};

std::unique_ptr<TComponent> PictureWindow(TPictureFileKind kind, const wchar_t *extension,
                                          SIZE size, TWallpaperDrawStyle style) {
    return std::make_unique<TPictureWindowHolder>(kind, extension, size, style);
}

// A wide JPEG shrunk to the window's width between bands of the fill colour.
const TWindowShot Jpeg(L"main-window-picture-jpeg-centred", [] {
    return PictureWindow(TPictureFileKind::Jpeg, L"jpg", {1024, 192}, wdCenter);
});
const TWindowShot Png(L"main-window-picture-png-stretched", [] {
    return PictureWindow(TPictureFileKind::Png, L"png", {64, 64}, wdStretch);
});
const TWindowShot Gif(L"main-window-picture-gif-tiled", [] {
    return PictureWindow(TPictureFileKind::Gif, L"gif", {96, 96}, wdTile);
});
const TWindowShot Tiff(L"main-window-picture-tiff-tiled", [] {
    return PictureWindow(TPictureFileKind::Tiff, L"tif", {160, 120}, wdTile);
});

} // namespace
