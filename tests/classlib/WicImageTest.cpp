// Pictures of the common compressed formats read through the system's decoders.
#include "support/PictureFiles.h"
#include "support/ProcessMemory.h"
#include "support/TestUtils.h"

#include "classlib/Streams.h"
#include "classlib/WicImage.h"

#include <gtest/gtest.h>

namespace {

// Restores the default largest size after a test that lowers it.
struct TMaxSizeScope {
    // Tied to the scope's lifetime, so the limit is restored even when an ASSERT leaves the test
    // early.
    explicit TMaxSizeScope(SIZE value) { TWicImage::SetMaxSize(value); }
    ~TMaxSizeScope() { TWicImage::SetMaxSize({0, 0}); }
};

// The quarter colours at the middle of each quarter of the bitmap.
void ExpectQuarters(TBitmap &bitmap, const std::wstring &what) {
    // For a 64×48 bitmap the points are (16,12), (48,12), (16,36) and (48,36), each deep inside
    // its quarter. ColorNear is used rather than equality, so lossy formats can differ slightly
    // there.
    const int w = bitmap.Width(), h = bitmap.Height();
    const POINT at[4] = {
        {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    HDC dc = bitmap.Canvas().Handle();
    for (int q = 0; q < 4; ++q) {
        const COLORREF c = GetPixel(dc, at[q].x, at[q].y);
        EXPECT_TRUE(ColorNear(c, QuarterColors[q]))
            << std::string(what.begin(), what.end()) << " quarter " << q << " is " << std::hex << c;
    }
}

// Empty bytes create the file and write nothing, which leaves an empty file.
void WriteBytes(const std::wstring &fileName, const std::string &bytes) {
    TFileStream file(fileName, fmCreate);
    if (!bytes.empty()) file.WriteBuffer(bytes.data(), bytes.size());
}

TEST(WicImage, EveryCommonFormatLoadsThroughThePictureByExtension) {
    TTempDir dir;
    // Each format is written at 64×48 and loaded through TPicture, which picks the graphic by the
    // file's extension. The dynamic_cast checks that the graphic chosen is a TWicImage.
    for (const auto &c : PictureFileCases) {
        const std::wstring file = dir.File(std::wstring(L"quarters.") + c.Extension);
        ASSERT_TRUE(WriteQuarterPicture(file, c.Kind, 64, 48)) << "no encoder for " << int(c.Kind);
        TPicture picture;
        picture.LoadFromFile(file);
        auto *image = dynamic_cast<TWicImage *>(picture.Graphic());
        ASSERT_NE(image, nullptr) << int(c.Kind);
        EXPECT_EQ(image->Width(), 64);
        EXPECT_EQ(image->Height(), 48);
        ExpectQuarters(*image, c.Extension);
    }
}

// The limit is set after the file is written, so only the load is scaled.
TEST(WicImage, ALargePictureIsKeptScaledToTheLargestSizeWithItsProportions) {
    TTempDir dir;
    const std::wstring file = dir.File(L"wide.png");
    ASSERT_TRUE(WriteQuarterPicture(file, TPictureFileKind::Png, 400, 100));
    TMaxSizeScope limit({100, 80});
    TPicture picture;
    picture.LoadFromFile(file);
    // 400×100 into 100×80: the factor is the smaller of 100/400 and 80/100, which is 0.25. That
    // gives 100×25, keeping the 4:1 proportions.
    EXPECT_EQ(picture.Width(), 100);
    EXPECT_EQ(picture.Height(), 25);
    ExpectQuarters(*static_cast<TWicImage *>(picture.Graphic()), L"scaled");
}

TEST(WicImage, DamagedOrEmptyFilesAreRefusedAndLeaveNoPicture) {
    TTempDir dir;
    const std::wstring good = dir.File(L"good.jpg");
    ASSERT_TRUE(WriteQuarterPicture(good, TPictureFileKind::Jpeg, 32, 32));
    TMemoryStream jpeg;
    jpeg.LoadFromFile(good);
    const std::string bytes(jpeg.Memory(), jpeg.Memory() + jpeg.Size());
    struct {
        const wchar_t *Name;
        std::string Bytes;
    } const cases[] = {
        {L"empty.jpg", ""},
        {L"header-only.jpg", bytes.substr(0, 20)},
        {L"garbage.jpg", bytes.substr(0, 3) + std::string(600, '\x55')},
        {L"not-a-picture.png", "plain text, not a picture"},
    };
    // The cases are an empty file, the good JPEG's first 20 bytes, its first three bytes followed
    // by 600 filler bytes, and text under a .png name. Each load must throw EInvalidGraphic and
    // leave the picture empty. The byte count in the message tells the cases apart.
    for (const auto &c : cases) {
        const std::wstring file = dir.File(c.Name);
        WriteBytes(file, c.Bytes);
        TPicture picture;
        EXPECT_THROW(picture.LoadFromFile(file), EInvalidGraphic) << int(c.Bytes.size());
        EXPECT_EQ(picture.Width(), 0);
    }
}

// A full 8000×6000 bitmap at 4 bytes a pixel would take 192,000,000 bytes, about 183 MB. Staying
// under 50 MB of growth shows the picture is decoded at no more than the largest size.
TEST(WicImage, ACameraSizedJpegHoldsOnlyTheScreensWorthOfMemory) {
    TTempDir dir;
    const std::wstring file = dir.File(L"camera.jpg");
    ASSERT_TRUE(WriteQuarterPicture(file, TPictureFileKind::Jpeg, 8000, 6000));
    const TProcessMemory before = ProcessMemory();
    TPicture picture;
    picture.LoadFromFile(file);
    // No limit is set here, so MaxSize gives the default one.
    const SIZE screen = TWicImage::MaxSize();
    EXPECT_LE(picture.Width(), screen.cx);
    EXPECT_LE(picture.Height(), screen.cy);
    EXPECT_GT(picture.Width(), 0);
    ExpectQuarters(*static_cast<TWicImage *>(picture.Graphic()), L"camera");
    const TProcessMemory after = ProcessMemory();
    const double mb = 1024.0 * 1024.0;
    EXPECT_LT((double(after.PrivateBytes) - double(before.PrivateBytes)) / mb, 50.0);
    EXPECT_LT((double(after.WorkingSet) - double(before.WorkingSet)) / mb, 50.0);
}

} // namespace
