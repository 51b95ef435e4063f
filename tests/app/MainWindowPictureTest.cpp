// The main window's background picture, switched on through the appearance settings and applied
// as the options dialog applies them: each common format in each drawing style, read back from
// the pixels the window shows; files that cannot be read leave the plain window without a word;
// a camera-sized photo shows without holding its size in memory.
#include "SyncDialogFixture.h"
#include "support/PictureFiles.h"
#include "support/ProcessMemory.h"
#include "support/SettingsKey.h"
#include "support/TestUtils.h"

#include "app/OrvForm.h"
#include "classlib/Application.h"
#include "classlib/Streams.h"
#include "controls/GroupBoxEx.h"
#include "foundation/AppIni.h"
#include "framework/ProgramActions.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Far from every quarter colour, so a fill shown where the picture belongs is caught.
const COLORREF FillColor = RGB(250, 250, 250);

// A point of the client area that no control covers, and the colour the window shows there.
struct TSample {
    POINT At;
    COLORREF Color;
};

// Scaling and JPEG's blocks blend the colours near an edge of the picture or of a quarter:
// points this close to one are not judged.
constexpr int EdgeMargin = 6;

// The colour the drawing style puts at a point of an area, for a quarters picture; none where
// the point lies near an edge.
std::optional<COLORREF> ExpectedAt(TWallpaperDrawStyle style, SIZE picture, SIZE area, POINT p) {
    SIZE size = picture;
    POINT origin{0, 0};
    if (style == wdStretch) {
        size = area;
    } else if (style == wdCenter) {
        // Shrunk to fit when larger, keeping the proportions; centred.
        if (size.cx > area.cx || size.cy > area.cy) {
            const double scale =
                std::min(double(area.cx) / picture.cx, double(area.cy) / picture.cy);
            size = {LONG(picture.cx * scale), LONG(picture.cy * scale)};
        }
        origin = {(area.cx - size.cx) / 2, (area.cy - size.cy) / 2};
    }
    POINT local{p.x - origin.x, p.y - origin.y};
    if (style == wdTile) local = {p.x % size.cx, p.y % size.cy};
    auto nearEdge = [](LONG value, LONG edge) { return std::abs(value - edge) < EdgeMargin; };
    if (nearEdge(local.x, 0) || nearEdge(local.x, size.cx) || nearEdge(local.y, 0) ||
        nearEdge(local.y, size.cy) || nearEdge(local.x, size.cx / 2) ||
        nearEdge(local.y, size.cy / 2))
        return std::nullopt;
    if (local.x < 0 || local.y < 0 || local.x >= size.cx || local.y >= size.cy) return FillColor;
    return QuarterColors[(local.y >= size.cy / 2 ? 2 : 0) + (local.x >= size.cx / 2 ? 1 : 0)];
}

void SetMaster(const wchar_t *host) {
    TTimeServers &master = MasterTimeServers();
    master.Clear();
    TTimeServer *server = master.Add();
    server->SetHost(host);
    server->SetSupportSNTP(true);
}

class MainWindowPicture : public testing::Test {
protected:
    void SetUp() override {
        AppIni->SetAppKey(Key.Key());
        // Other test programs make main windows at the same time: their system-wide keys would
        // clash, and a taken key is reported in a box.
        for (const wchar_t *key : {L"AppOpen.Enabled", L"SyncNow.Enabled"})
            AppIni->WriteBool(L"KeyboardShortcuts", key, false);
        AppIni->WriteBool(L"Config", L"IntroShown", true);
        SetMaster(L"a.example");
        Cfg = std::make_unique<TOrvCfg>();
        Cfg->Sync.ActiveSntpServers.Clear();
        Cfg->Sync.ActiveSntpServers.Add()->SetHost(L"a.example");
        Cfg->ShowTrayIcon = false;
        Form = std::make_unique<TOrvForm>(nullptr);
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
        Plain = Samples();
    }
    void TearDown() override {
        Form.reset();
        Cfg.reset();
        MasterTimeServers().Clear();
    }

    // As the program does once the options are accepted: the settings, then ApplyOptions.
    void ApplyPicture(const std::wstring &file, TWallpaperDrawStyle style, bool use = true) {
        TOrvAppearanceCfg &appearance = Cfg->Appearance;
        appearance.UsePictureBackground = use;
        appearance.BackgroundImageFileName = file;
        appearance.PictureDrawStyle = style;
        appearance.FillColor = int(FillColor);
        Form->AppOptions->OnApplyOptions(Form->AppOptions);
        Application->ProcessMessages();
    }

    // The client area as painted now, every third pixel where the window's own background
    // shows: no control covers it, or only the group box, which lets the picture through
    // inside its frame (its title and frame lines left out).
    std::vector<TSample> Samples() {
        HWND window = Form->Handle();
        RedrawWindow(window, nullptr, nullptr,
                     RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT client, group;
        GetClientRect(window, &client);
        GetWindowRect(Form->GroupBox1->Handle(), &group);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&group), 2);
        InflateRect(&group, -4, -4);
        group.top += 14;
        std::vector<TSample> samples;
        HDC dc = GetDC(window);
        for (LONG y = 0; y < client.bottom; y += 3)
            for (LONG x = 0; x < client.right; x += 3) {
                const HWND at = DeepestWindowAt(window, {x, y});
                if (at == window || (at == Form->GroupBox1->Handle() && PtInRect(&group, {x, y})))
                    samples.push_back({{x, y}, GetPixel(dc, x, y) & 0xFFFFFF});
            }
        ReleaseDC(window, dc);
        return samples;
    }
    static HWND DeepestWindowAt(HWND window, POINT p) {
        for (;;) {
            const HWND child = ChildWindowFromPointEx(window, p, CWP_SKIPINVISIBLE);
            if (!child || child == window) return window;
            MapWindowPoints(window, child, &p, 1);
            window = child;
        }
    }

    SIZE ClientSize() const { return {Form->ClientWidth(), Form->ClientHeight()}; }

    // Every judged point shows the style's colour; the first faults are named.
    void ExpectPicture(TWallpaperDrawStyle style, SIZE picture, const std::string &what) {
        const std::vector<TSample> samples = Samples();
        int judged = 0, wrong = 0;
        bool seenQuarter[4]{};
        std::ostringstream faults;
        for (const TSample &s : samples) {
            const std::optional<COLORREF> expected = ExpectedAt(style, picture, ClientSize(), s.At);
            if (!expected) continue;
            ++judged;
            for (int q = 0; q < 4; ++q)
                seenQuarter[q] = seenQuarter[q] || *expected == QuarterColors[q];
            if (ColorNear(s.Color, *expected)) continue;
            if (++wrong <= 5)
                faults << " (" << s.At.x << "," << s.At.y << ") is " << std::hex << s.Color
                       << " not " << *expected << std::dec;
        }
        EXPECT_TRUE(Form->PictureShown()) << what;
        EXPECT_GT(judged, 100) << what;
        EXPECT_EQ(wrong, 0) << what << " of " << judged << ":" << faults.str();
        // The points judged show each quarter (the window is not one colour by chance).
        for (int q = 0; q < 4; ++q)
            EXPECT_TRUE(seenQuarter[q]) << what << " never shows quarter " << q;
    }

    // The window shows what it showed before any picture.
    void ExpectPlain(const std::string &what) {
        EXPECT_FALSE(Form->PictureShown()) << what;
        const std::vector<TSample> now = Samples();
        ASSERT_EQ(now.size(), Plain.size()) << what;
        int differ = 0;
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i].Color != Plain[i].Color) ++differ;
        EXPECT_EQ(differ, 0) << what;
    }

    TTestSettingsKey Key{L"MainWindowPicture"};
    TTempDir Dir;
    std::unique_ptr<TOrvCfg> Cfg;
    std::unique_ptr<TOrvForm> Form;
    std::vector<TSample> Plain;
};

// A small picture shows its quarters over and over when tiled and spread over the window when
// stretched; a wide one centred is shrunk to the window's width between bands of the fill.
// Quarter sizes are multiples of 16, so JPEG's blocks blend no colours inside a quarter.
TEST_F(MainWindowPicture, EveryCommonFormatShowsInEveryDrawingStyle) {
    const SIZE small{64, 64}, wide{1024, 192};
    const struct {
        TWallpaperDrawStyle Style;
        SIZE Picture;
        const char *Name;
    } styles[] = {
        {wdTile, small, "tiled"}, {wdStretch, small, "stretched"}, {wdCenter, wide, "centred"}};
    for (const TPictureFileCase &format : PictureFileCases) {
        for (const auto &s : styles) {
            const std::wstring file =
                Dir.File(std::to_wstring(s.Picture.cx) + L"." + std::wstring(format.Extension));
            if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
                ASSERT_TRUE(
                    WriteQuarterPicture(file, format.Kind, UINT(s.Picture.cx), UINT(s.Picture.cy)));
            }
            ApplyPicture(file, s.Style);
            const std::wstring ext = format.Extension;
            ExpectPicture(s.Style, s.Picture, std::string(ext.begin(), ext.end()) + " " + s.Name);
        }
    }
    // Switched off, the window is plain again.
    ApplyPicture(Dir.File(L"64.png"), wdTile, false);
    ExpectPlain("switched off");
    // A window that grows (a translation, another font) shows the picture over all of it.
    ApplyPicture(Dir.File(L"64.png"), wdStretch);
    Form->SetClientWidth(Form->ClientWidth() + 120);
    Form->SetClientHeight(Form->ClientHeight() + 30);
    Application->ProcessMessages();
    ExpectPicture(wdStretch, {64, 64}, "stretched over a wider window");
}

// A damaged picture or an empty file leaves the plain window, also after a picture was shown,
// and shows no box.
TEST_F(MainWindowPicture, FilesThatCannotBeReadLeaveThePlainWindowWithoutAWord) {
    const std::wstring good = Dir.File(L"good.jpg");
    ASSERT_TRUE(WriteQuarterPicture(good, TPictureFileKind::Jpeg, 64, 64));
    TMemoryStream jpeg;
    jpeg.LoadFromFile(good);
    const std::string bytes(jpeg.Memory(), jpeg.Memory() + jpeg.Size());
    const struct {
        const wchar_t *Name;
        std::string Bytes;
    } files[] = {
        {L"empty.jpg", ""},
        {L"damaged.jpg", bytes.substr(0, 3) + std::string(2000, '\x55')},
        {L"cut.jpg", bytes.substr(0, bytes.size() / 3)},
    };
    TShownWindows shown;
    for (const auto &f : files) {
        const std::wstring file = Dir.File(f.Name);
        {
            TFileStream out(file, fmCreate);
            if (!f.Bytes.empty()) out.WriteBuffer(f.Bytes.data(), f.Bytes.size());
        }
        const std::string name(f.Name, f.Name + wcslen(f.Name));
        ApplyPicture(good, wdTile);
        ASSERT_TRUE(Form->PictureShown()) << name;
        ApplyPicture(file, wdTile);
        ExpectPlain(name);
        // Applying the same settings again tries again and still shows nothing.
        ApplyPicture(file, wdTile);
        ExpectPlain(name + " again");
    }
    EXPECT_TRUE(shown.Shown.empty()) << "a window was shown";
}

// A photo of a camera (48 megapixels) shows, and the window keeps it at the screen's size.
TEST_F(MainWindowPicture, ACameraSizedJpegShowsAndLeavesNoPhotoSizedMemoryBehind) {
    const std::wstring file = Dir.File(L"camera.jpg");
    ASSERT_TRUE(WriteQuarterPicture(file, TPictureFileKind::Jpeg, 8000, 6000));
    const TProcessMemory before = ProcessMemory();
    ApplyPicture(file, wdCenter);
    const TProcessMemory after = ProcessMemory();
    ExpectPicture(wdCenter, {8000, 6000}, "camera");
    const double mb = 1024.0 * 1024.0;
    EXPECT_LT((double(after.PrivateBytes) - double(before.PrivateBytes)) / mb, 50.0);
    EXPECT_LT((double(after.WorkingSet) - double(before.WorkingSet)) / mb, 50.0);
}

} // namespace
