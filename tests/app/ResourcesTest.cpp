// The resources that orvix and every GUI test program carry: each named picture is there and
// loads at the sizes its users ask for, and the manifest brings the common controls of
// version 6 and DPI awareness. tarnovel carries its own icon and the manifest.
#include "classlib/Handles.h"
#include "support/TestUtils.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct TIconCase {
    const wchar_t *Name;
    std::vector<int> Sizes;
};

// Every picture at 100, 125, 150 and 200 % of its design size: a small image (16) and a large
// one (32: options pages, the tip, window icons), the program's also at 256 for the shell.
const std::vector<int> Small = {16, 20, 24, 32};
const std::vector<int> Large = {16, 20, 24, 32, 40, 48, 64};
const std::vector<int> Program = {16, 20, 24, 32, 40, 48, 64, 256};

const TIconCase ProgramIcons[] = {
    {L"MAINICON", Program},  {L"TRAYICONPROCESS", Large},
    {L"SYNC", Large},        {L"WEB", Small},
    {L"TEST", Small},        {L"ADD", Small},
    {L"EDIT", Small},        {L"DELETE", Small},
    {L"ADDTOACTIVE", Small}, {L"REMOVEFROMACTIVE", Small},
    {L"SETTIME", Small},     {L"Z_HELPVIEW_ICON", Large},
    {L"PRINT", Small},       {L"HELPCLOSED", Small},
    {L"HELPOPEN", Small},    {L"TOPIC", Small},
    {L"HOMEPAGE", Small},    {L"BACK", Small},
    {L"FORWARD", Small},     {L"MAIL", Small},
    {L"SEARCH", Small},      {L"OPTIONS", Large},
    {L"APPHELP", Small},     {L"ABOUT", Small},
    {L"LANG", Large},        {L"KEYS", Large},
    {L"SHELL", Large},       {L"TIP", Large},
};

struct TGroupEntry {
    int Width, Height, BitCount;
};

// The images an icon group lists. Entries are 14 bytes with no padding, so they are read
// byte by byte rather than through a struct.
std::vector<TGroupEntry> ReadIconGroup(HMODULE module, const wchar_t *name) {
    std::vector<TGroupEntry> entries;
    HRSRC info = FindResourceW(module, name, RT_GROUP_ICON);
    if (!info) return entries;
    const auto *p = static_cast<const BYTE *>(LockResource(LoadResource(module, info)));
    const DWORD size = SizeofResource(module, info);
    if (!p || size < 6) return entries;
    const int count = p[4] | (p[5] << 8);
    for (int i = 0; i < count && 6 + (i + 1) * 14 <= static_cast<int>(size); ++i) {
        const BYTE *e = p + 6 + i * 14;
        entries.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, e[6] | (e[7] << 8)});
    }
    return entries;
}

struct TIconInfo {
    ICONINFO Info{};
    explicit TIconInfo(HICON icon) {
        if (!GetIconInfo(icon, &Info)) Info = {};
    }
    ~TIconInfo() {
        if (Info.hbmColor) DeleteObject(Info.hbmColor);
        if (Info.hbmMask) DeleteObject(Info.hbmMask);
    }
    TIconInfo(const TIconInfo &) = delete;
    TIconInfo &operator=(const TIconInfo &) = delete;
    int Width() const {
        BITMAP bm{};
        return Info.hbmColor && GetObjectW(Info.hbmColor, sizeof(bm), &bm) ? bm.bmWidth : 0;
    }
};

TEST(ProgramResources, EveryIconHasItsSizesIn32BitsAndLoadsAtThem) {
    const HMODULE self = GetModuleHandleW(nullptr);
    for (const TIconCase &c : ProgramIcons) {
        SCOPED_TRACE(testing::Message() << std::string(c.Name, c.Name + wcslen(c.Name)));
        const std::vector<TGroupEntry> entries = ReadIconGroup(self, c.Name);
        std::vector<int> sizes;
        for (const TGroupEntry &e : entries) {
            sizes.push_back(e.Width);
            EXPECT_EQ(e.Height, e.Width);
            EXPECT_EQ(e.BitCount, 32);
        }
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, c.Sizes);
        // Each scale's size loads as it is, not brought from another.
        for (int size : c.Sizes) {
            if (size == 256) continue;
            HICON icon = static_cast<HICON>(LoadImageW(self, c.Name, IMAGE_ICON, size, size, 0));
            ASSERT_NE(icon, nullptr) << size;
            {
                TIconInfo info(icon);
                EXPECT_TRUE(info.Info.fIcon);
                EXPECT_EQ(info.Width(), size);
            }
            DestroyIcon(icon);
        }
    }
}

struct TCursorCase {
    const wchar_t *Name;
    DWORD HotX, HotY;
};

TEST(ProgramResources, CursorsLoadWithTheirHotSpots) {
    const TCursorCase cursors[] = {
        {L"SOMECURSORS_HAND", 5, 0},
        {L"SOMECURSORS_OLEDRAG", 0, 0},
        {L"SOMECURSORS_OLEDRAGCOPY", 0, 0},
        {L"SOMECURSORS_OLEDRAGLINK", 0, 0},
    };
    for (const TCursorCase &c : cursors) {
        SCOPED_TRACE(testing::Message() << std::string(c.Name, c.Name + wcslen(c.Name)));
        // Shared cursors of the module: the system frees them.
        HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), c.Name);
        ASSERT_NE(cursor, nullptr);
        TIconInfo info(cursor);
        EXPECT_FALSE(info.Info.fIcon);
        EXPECT_EQ(info.Info.xHotspot, c.HotX);
        EXPECT_EQ(info.Info.yHotspot, c.HotY);
    }
}

// The pixels of a bitmap as 0x00RRGGBB, top row first.
std::vector<COLORREF> ReadPixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, height, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows != height) pixels.clear();
    return pixels;
}

struct TBitmapCase {
    const wchar_t *Name;
    int Width, Height;
};

TEST(ProgramResources, BitmapsLoadAsSectionsOfTheirSizes) {
    const TBitmapCase bitmaps[] = {
        {L"LOGO", 350, 109},       {L"SPLASH_BACKGROUND", 18, 284}, {L"BMP_ASCENDING", 9, 9},
        {L"BMP_DESCENDING", 9, 9}, {L"DROPDOWN_GLYPH", 5, 3},
    };
    for (const TBitmapCase &c : bitmaps) {
        SCOPED_TRACE(testing::Message() << std::string(c.Name, c.Name + wcslen(c.Name)));
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), c.Name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr);
        BITMAP bm{};
        ASSERT_NE(GetObjectW(bitmap, sizeof(bm), &bm), 0);
        EXPECT_EQ(bm.bmWidth, c.Width);
        EXPECT_EQ(bm.bmHeight, c.Height);
        DeleteObject(bitmap);
    }
}

// The sort glyphs are drawn transparently with the colour of their bottom-left pixel: that
// pixel must be background, and the triangle must use another colour.
TEST(ProgramResources, GlyphsKeepTheirBackgroundWhereTheirUsersExpectIt) {
    for (const wchar_t *name : {L"BMP_ASCENDING", L"BMP_DESCENDING"}) {
        SCOPED_TRACE(testing::Message() << std::string(name, name + wcslen(name)));
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr);
        const std::vector<COLORREF> px = ReadPixels(bitmap, 9, 9);
        DeleteObject(bitmap);
        ASSERT_EQ(px.size(), 81u);
        const COLORREF transparent = px[8 * 9];
        const auto drawn =
            std::count_if(px.begin(), px.end(), [&](COLORREF c) { return c != transparent; });
        EXPECT_GE(drawn, 12);
        // The triangle's point is in the middle column: on top going up, below going down.
        const bool up = std::wstring(name) == L"BMP_ASCENDING";
        EXPECT_NE(px[(up ? 2 : 6) * 9 + 4], transparent);
        EXPECT_EQ(px[(up ? 2 : 6) * 9 + 3], transparent);
    }
    HBITMAP glyph = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), L"DROPDOWN_GLYPH",
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(glyph, nullptr);
    const std::vector<COLORREF> px = ReadPixels(glyph, 5, 3);
    DeleteObject(glyph);
    ASSERT_EQ(px.size(), 15u);
    // A black triangle pointing down on light grey.
    EXPECT_EQ(px[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(px[2 * 5 + 2] & 0xFFFFFF, 0u);
    EXPECT_EQ(px[2 * 5 + 0] & 0xFFFFFF, 0xC0C0C0u);
}

std::string ManifestOf(HMODULE module) {
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    if (!info) return {};
    const char *p = static_cast<const char *>(LockResource(LoadResource(module, info)));
    return p ? std::string(p, SizeofResource(module, info)) : std::string();
}

TEST(ProgramManifest, AsksForCommonControls6DpiAwarenessAndTheInvokersRights) {
    const std::string manifest = ManifestOf(GetModuleHandleW(nullptr));
    ASSERT_FALSE(manifest.empty());
    for (const char *part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             "level=\"asInvoker\"", ">true</dpiAware>"})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST(ProgramManifest, TakesEffect) {
    // The version 6 DLL lives in the side-by-side store; DllGetVersion cannot tell (Wine says
    // 5.81 with either), but the path of the loaded DLL can.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    wchar_t path[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(comctl, path, static_cast<DWORD>(std::size(path))), 0u);
    std::wstring lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(), towlower);
    EXPECT_NE(lower.find(L"common-controls"), std::wstring::npos);
    EXPECT_NE(lower.find(L"_6.0."), std::wstring::npos);
    // Wine reports DPI awareness with or without the manifest; Windows only with it.
    EXPECT_TRUE(IsProcessDPIAware());
}

TEST(ServiceResources, TarnovelCarriesItsIconAndTheManifest) {
    TModuleHandle service(
        LoadLibraryExW(BuildPath("service/tarnovel.exe").c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(service);
    std::vector<int> sizes;
    for (const TGroupEntry &e : ReadIconGroup(service.Get(), L"MAINICON"))
        sizes.push_back(e.Width);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, Program);
    EXPECT_NE(ManifestOf(service.Get()).find("level=\"asInvoker\""), std::string::npos);
    // The service has no windows: none of the desktop program's pictures.
    EXPECT_EQ(FindResourceW(service.Get(), L"TRAYICONPROCESS", RT_GROUP_ICON), nullptr);
}

} // namespace
