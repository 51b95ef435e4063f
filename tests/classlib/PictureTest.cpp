// Streams, bitmaps, the canvas, the picture registry and the clipboard's text.
#include "support/AllocationWatch.h"
#include "support/ResourceModule.h"

#include "classlib/Bitmap.h"
#include "classlib/Clipboard.h"
#include "classlib/Icon.h"
#include "support/GuiObjects.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

namespace {

// Copies the whole contents from the start, whatever the current position, so tests can compare
// exact bytes including zero gaps.
std::string BytesOf(TMemoryStream &s) {
    return std::string(s.Memory(), s.Memory() + s.Size());
}

// Clearing first and rewinding after means the next read sees exactly these bytes, starting at
// byte 0.
void Fill(TMemoryStream &s, const std::string &bytes) {
    s.Clear();
    s.WriteBuffer(bytes.data(), bytes.size());
    s.SetPosition(0);
}

TEST(Streams, MemoryStreamReadsWritesAndRefusesShortReads) {
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    EXPECT_EQ(s.Position(), 6);
    s.Seek(-2, soEnd);
    char two[2];
    s.ReadBuffer(two, 2);
    EXPECT_EQ(std::string(two, 2), "ef");
    // After the last two bytes the position is at the end: Read returns 0, ReadBuffer throws for
    // even one byte, and seeking before the start throws.
    EXPECT_EQ(s.Read(two, 2), 0u);
    EXPECT_THROW(s.ReadBuffer(two, 1), EReadError);
    EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
    // Writing past the end fills the gap with zeros; cutting pulls the position back.
    s.SetPosition(8);
    s.WriteBuffer("x", 1);
    // Bytes 6 and 7 were never written, so the size becomes 9: six letters, two zero bytes, then
    // x.
    EXPECT_EQ(BytesOf(s), std::string("abcdef\0\0x", 9));
    s.SetSize(3);
    // The position was 9, past the new size of 3, so it drops to 3.
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(BytesOf(s), "abc");
}

TEST(Streams, FilesAndCopies) {
    TTempDir dir;
    std::wstring name = dir.File(L"data.bin");
    {
        // The file stream lives in its own block so that it is closed before LoadFromFile opens
        // the same name.
        TFileStream file(name, fmCreate);
        TMemoryStream source;
        Fill(source, std::string(100000, 'q') + "end");
        // With the source at position 50, a count of 0 still copies all 100003 bytes, not the
        // 99953 left after the position.
        source.SetPosition(50);
        EXPECT_EQ(file.CopyFrom(source, 0), 100003); // 0: all of it, from the start
    }
    TMemoryStream back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.Size(), 100003);
    EXPECT_EQ(BytesOf(back).substr(100000), "end");
    // Reaching FAIL means the constructor did not throw; the message must quote the full path of
    // the missing file.
    try {
        TFileStream missing(dir.File(L"none.bin"), fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError &e) {
        EXPECT_NE(e.Message().find(L"Cannot open file \"" + dir.File(L"none.bin") + L"\""),
                  std::wstring::npos);
    }
}

// A small bitmap with four coloured quarters.
void PaintQuarters(TBitmap &b) {
    const int w = b.Width(), h = b.Height();
    const TColor colors[] = {clRed, clBlue, clWhite, clBlack};
    for (int i = 0; i < 4; ++i) {
        b.Canvas().Brush().SetColor(colors[i]);
        // Quarter i lies at column i%2 and row i/2, giving red top-left, blue top-right, white
        // bottom-left and black bottom-right. For 10x6, i=3 gives x=5, y=3 and the rect
        // {5,3,10,6}.
        int x = (i % 2) * w / 2, y = (i / 2) * h / 2;
        b.Canvas().FillRect({x, y, x + w / 2, y + h / 2});
    }
}

TEST(Bitmap, BmpFilesRoundTripInEveryFormat) {
    // Pixels read back are compared with the source bitmap's own pixels, not the painted colours,
    // so the check does not depend on how each format stores colour.
    for (TPixelFormat format : {pf1bit, pf24bit, pf32bit}) {
        TBitmap b;
        b.SetPixelFormat(format);
        b.SetSize(10, 6);
        PaintQuarters(b);
        TMemoryStream file;
        b.SaveToStream(file);
        file.SetPosition(0);
        TBitmap read;
        read.LoadFromStream(file);
        EXPECT_EQ(read.Width(), 10);
        EXPECT_EQ(read.Height(), 6);
        EXPECT_EQ(read.PixelFormat(), format);
        // Each point lies one pixel inside one quarter of the 10x6 bitmap, away from the borders
        // between quarters.
        for (POINT p : {POINT{1, 1}, POINT{8, 1}, POINT{1, 4}, POINT{8, 4}})
            EXPECT_EQ(read.Canvas().Pixel(p.x, p.y), b.Canvas().Pixel(p.x, p.y))
                << format << p.x << p.y;
    }
}

TEST(Bitmap, DamagedFilesAreRefusedBeforeTheirClaimedSize) {
    TBitmap good(8, 8);
    PaintQuarters(good);
    TMemoryStream saved;
    good.SaveToStream(saved);
    const std::string file = BytesOf(saved);
    auto patched = [&](size_t at, int32_t value) {
        std::string bytes = file;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    // The offsets follow the BMP layout: a 14-byte file header with the pixel offset at byte 10,
    // then an info header with width at +4, height at +8 and compression at +16. "BA" replaces the
    // "BM" signature.
    std::vector<std::string> damaged = {
        patched(14 + 4, INT_MAX), // width: pixels far beyond the file
        patched(14 + 8, INT_MIN), // height
        patched(10, 0x7FFFFFF0),  // pixel offset
        patched(14 + 16, 1),      // compressed (RLE)
        std::string("BA") + file.substr(2),
    };
    // Every cut of the file, from empty to one byte short, must also be refused.
    for (size_t length = 0; length < file.size(); ++length)
        damaged.push_back(file.substr(0, length));
    for (const std::string &bytes : damaged) {
        TMemoryStream s;
        Fill(s, bytes);
        TBitmap b;
        // The largest allocation during the load must stay below the size of the whole file, so a
        // header that claims more than the data present is refused before anything that large is
        // allocated.
        TAllocationWatch watch;
        try {
            b.LoadFromStream(s);
            ADD_FAILURE() << "read a damaged file of " << bytes.size() << " bytes";
        } catch (const EInvalidGraphic &e) {
            EXPECT_EQ(e.Message(), L"Bitmap image is not valid");
        } catch (const EReadError &) {
        }
        EXPECT_LT(watch.Largest(), file.size());
        // A failed load leaves the bitmap empty.
        EXPECT_TRUE(b.Empty());
    }
}

TEST(Bitmap, SizeTransparencyAndHandleOutOfTheCanvas) {
    TBitmap b(4, 4);
    b.Canvas().Brush().SetColor(clFuchsia);
    b.Canvas().FillRect({0, 0, 4, 4});
    b.Canvas().SetPixel(1, 1, clBlue);
    // Growing keeps the picture and fills the rest with the canvas's brush.
    b.Canvas().Brush().SetColor(clWhite);
    // Growing from 4x4 to 8x8 with a white brush keeps blue at (1,1) and paints the new area, such
    // as (6,6), white.
    b.SetSize(8, 8);
    EXPECT_EQ(b.Canvas().Pixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(b.Canvas().Pixel(6, 6), RGB(255, 255, 255));
    // The bottom-left pixel (0,7) lies in the new white area, so white is reported until a colour
    // is set explicitly.
    EXPECT_EQ(b.TransparentColor(), clWhite); // the bottom-left pixel
    b.SetTransparentColor(clFuchsia);
    EXPECT_EQ(b.TransparentColor(), clFuchsia);

    TBitmap target(8, 8);
    target.Canvas().Brush().SetColor(clLime);
    target.Canvas().FillRect({0, 0, 8, 8});
    // With transparency on, Draw skips the fuchsia pixels, so lime shows at (0,0) while blue and
    // white are copied.
    b.SetTransparent(true);
    target.Canvas().Draw(0, 0, &b);
    EXPECT_EQ(target.Canvas().Pixel(0, 0), RGB(0, 255, 0)); // fuchsia left out
    EXPECT_EQ(target.Canvas().Pixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(target.Canvas().Pixel(6, 6), RGB(255, 255, 255));

    // The handle is free of the canvas's DC: another DC can take it.
    HBITMAP handle = b.Handle();
    TMemoryDC dc(CreateCompatibleDC(nullptr));
    // SelectObject returns the previously selected object, or null on failure. Putting the old
    // object back leaves the bitmap out of this DC before it is destroyed.
    HGDIOBJ old = SelectObject(dc.Get(), handle);
    EXPECT_NE(old, nullptr);
    SelectObject(dc.Get(), old);
}

TEST(Bitmap, LoadsFromAResource) {
    TBitmap source(10, 6);
    PaintQuarters(source);
    TMemoryStream file;
    source.SaveToStream(file);
    TResourceModule module;
    // A bitmap resource is the file without its 14-byte file header.
    module.Add(RT_BITMAP, L"QUARTERS", BytesOf(file).substr(14));
    HMODULE data = module.Load();
    ASSERT_NE(data, nullptr);
    TBitmap b;
    b.LoadFromResourceName(data, L"QUARTERS");
    EXPECT_EQ(b.Width(), 10);
    EXPECT_EQ(b.Height(), 6);
    // (8,1) lies in the blue top-right quarter, which shows that the resource was read in the
    // right orientation.
    EXPECT_EQ(b.Canvas().Pixel(8, 1), RGB(0, 0, 255));
    // An unknown resource name throws EResNotFound.
    EXPECT_THROW(b.LoadFromResourceName(data, L"MISSING"), EResNotFound);
}

TEST(Canvas, FontPenAndBrushChangesLeakNothing) {
    TBitmap b(64, 32);
    TCanvas &canvas = b.Canvas();
    // Each change replaces a GDI object that the canvas's DC holds at that moment: it must be
    // out of the DC and really deleted (Wine would only defer deleting a selected object).
    struct {
        const char *Name;
        std::function<HGDIOBJ()> Handle;
        std::function<void(int)> Change;
    } cases[] = {
        {"font", [&] { return HGDIOBJ(canvas.Font().Handle()); },
         [&](int i) { canvas.Font().SetHeight(-10 - i % 5); }},
        {"pen", [&] { return HGDIOBJ(canvas.Pen().Handle()); },
         [&](int i) { canvas.Pen().SetColor(i % 2 ? clRed : clBlue); }},
        {"brush", [&] { return HGDIOBJ(canvas.Brush().Handle()); },
         [&](int i) { canvas.Brush().SetColor(i % 2 ? clWhite : clLime); }},
    };
    // GDI object counts taken before the loop; after all the changes, only the canvas's own
    // objects may remain.
    TGuiObjectCounts before = GuiObjectCounts();
    for (int i = 0; i < 20; ++i) {
        canvas.Brush().SetStyle(bsSolid);
        for (auto &c : cases) {
            // Drawing a rectangle and text puts the current pen, brush and font into use on the DC
            // just before each one is replaced.
            canvas.Rectangle({0, 0, 10, 10});
            canvas.TextOut(0, 0, L"Zeit");
            HGDIOBJ old = c.Handle();
            c.Change(i);
            // GetObjectType returns 0 for a handle that no longer names a GDI object, so the
            // replaced object was deleted.
            EXPECT_EQ(GetObjectType(old), 0u) << c.Name << " " << i;
        }
        // A clear brush lets TextRect draw without filling its background; the next round sets the
        // style back to solid.
        canvas.Brush().SetStyle(bsClear);
        canvas.TextRect({0, 0, 64, 32}, 1, 1, L"Time");
    }
    (void)b.Handle(); // frees the canvas's DC
    TGuiObjectCounts after = GuiObjectCounts();
    EXPECT_LE(after.Gdi, before.Gdi + 3); // the canvas's own font, pen and brush
}

TEST(Canvas, TextInTheFontsColour) {
    TBitmap b(60, 20);
    b.Canvas().Brush().SetColor(clWhite);
    b.Canvas().FillRect({0, 0, 60, 20});
    b.Canvas().Font().SetColor(clRed);
    b.Canvas().Font().SetHeight(-16);
    // With a clear brush only the glyphs are drawn, so every pure red pixel comes from the text.
    b.Canvas().Brush().SetStyle(bsClear);
    b.Canvas().TextOut(2, 2, L"WWW");
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            red += b.Canvas().Pixel(x, y) == RGB(255, 0, 0);
    // More than 20 exactly red pixels shows that the text is drawn in the font's colour.
    EXPECT_GT(red, 20);
    EXPECT_GT(b.Canvas().TextWidth(L"WWW"), b.Canvas().TextWidth(L"W"));
}

TEST(Picture, FilesOpenByTheirExtension) {
    TTempDir dir;
    TBitmap b(6, 6);
    PaintQuarters(b);
    b.SaveToFile(dir.File(L"q.BMP"));
    TPicture picture;
    int changes = 0;
    // The listener counts change notifications, so the test can check how many each step sends.
    picture.OnChange = [&](TObject *) { ++changes; };
    picture.LoadFromFile(dir.File(L"q.BMP"));
    ASSERT_NE(dynamic_cast<TBitmap *>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 6);
    // Loading a file sends exactly one notification.
    EXPECT_EQ(changes, 1);
    // A change inside the graphic reaches the picture's listener.
    picture.Bitmap()->Canvas().SetPixel(0, 0, clRed);
    EXPECT_EQ(changes, 2);
    try {
        // q.xyz was never written, so this message shows that the extension is refused before any
        // attempt to open the file.
        picture.LoadFromFile(dir.File(L"q.xyz"));
        FAIL();
    } catch (const EInvalidGraphic &e) {
        EXPECT_EQ(e.Message(), L"Unknown picture file extension (.xyz)");
    }
    // A copy is independent of its source.
    TPicture copy;
    copy.Assign(&picture);
    picture.Bitmap()->Canvas().SetPixel(1, 1, clBlue);
    // (1,1) was painted red in the source before the copy; the copy keeps red after the source
    // turns that pixel blue.
    EXPECT_EQ(copy.Bitmap()->Canvas().Pixel(1, 1), RGB(255, 0, 0));
}

TEST(Clipboard, UnicodeTextRoundTrips) {
    // The text mixes Latin, Cyrillic and symbols beyond ASCII, and it must come back unchanged and
    // be offered as CF_UNICODETEXT.
    const std::wstring text = L"Zeit \u2013 \u0412\u0440\u0435\u043C\u044F \u2713";
    Clipboard().SetAsText(text);
    EXPECT_TRUE(Clipboard().HasFormat(CF_UNICODETEXT));
    EXPECT_EQ(Clipboard().AsText(), text);
    Clipboard().Clear();
    // After Clear, reading the text gives an empty string rather than an error.
    EXPECT_EQ(Clipboard().AsText(), L"");
}

} // namespace
