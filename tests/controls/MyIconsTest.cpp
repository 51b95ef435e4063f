// Icons with all their images: files read and written byte for byte, damaged files refused
// before anything large is reserved, the best image for a size, resources and handles.
#include "support/AllocationWatch.h"
#include "support/IconSamples.h"
#include "support/ResourceModule.h"

#include "classlib/Handles.h"
#include "classlib/Icon.h"
#include "classlib/ImageList.h"
#include "controls/MyIcons.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Clear comes first so that no bytes from an earlier, longer fill remain past the new end. The
// rewind is needed because WriteBuffer leaves the position at the end, where a reader would find
// nothing.
void Fill(TMemoryStream &s, const std::string &bytes) {
    s.Clear();
    s.WriteBuffer(bytes.data(), bytes.size());
    s.SetPosition(0);
}

// Saves into a fresh stream and copies exactly Size bytes, so a test can compare the output with
// the loaded file using == and catch any byte that differs.
std::string BytesOf(TMyIcon &icon) {
    TMemoryStream out;
    icon.SaveToStream(out);
    return std::string(out.Memory(), out.Memory() + out.Size());
}

// The stream only lives for this call, and Fill has already set its position to 0, so
// LoadFromStream reads the bytes from their start.
void Load(TMyIcon &icon, const std::string &bytes) {
    TMemoryStream s;
    Fill(s, bytes);
    icon.LoadFromStream(s);
}

// Runs f and gives the message of the EMyIconError it raises ("" when none).
template <class F> std::wstring IconErrorOf(F f) {
    // Only EMyIconError is caught here. Any other exception escapes the lambda and fails the test,
    // so it cannot pass as an empty message.
    try {
        f();
    } catch (const EMyIconError &e) {
        return e.Message();
    }
    // Reached when f returns normally, so a check against L"Invalid icon" fails whenever the load
    // did not throw.
    return L"";
}

TEST(MyIconFile, IcoAndCurRoundTripByteForByte) {
    struct {
        const char *Name;
        std::string File;
        bool Cursor;
    } cases[] = {{"ico", ThreeImageIco(), false}, {"cur", TwoImageCur(), true}};
    for (auto &c : cases) {
        TMyIcon icon;
        Load(icon, c.File);
        EXPECT_EQ(icon.IsCursor(), c.Cursor) << c.Name;
        EXPECT_EQ(BytesOf(icon), c.File) << c.Name;
    }
    // Hot spots are kept per image. The test expects (3, 5) for the first image and (7, 9) for the
    // second, and also expects the second image to have a handle.
    TMyIcon cursor;
    Load(cursor, TwoImageCur());
    ASSERT_EQ(cursor.ImageCount(), 2);
    EXPECT_EQ(cursor.GetImage(0).HotSpotX(), 3);
    EXPECT_EQ(cursor.GetImage(0).HotSpotY(), 5);
    EXPECT_EQ(cursor.GetImage(1).HotSpotX(), 7);
    EXPECT_EQ(cursor.GetImage(1).HotSpotY(), 9);
    EXPECT_NE(cursor.GetImage(1).Handle(), nullptr);

    TMyIcon icon;
    Load(icon, ThreeImageIco());
    ASSERT_EQ(icon.ImageCount(), 3);
    struct {
        int Width, Height, Bits;
    } sizes[] = {{48, 48, 32}, {32, 32, 8}, {16, 16, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(icon.GetImage(i).Width(), sizes[i].Width);
        EXPECT_EQ(icon.GetImage(i).Height(), sizes[i].Height);
        EXPECT_EQ(icon.GetImage(i).BitCount(), sizes[i].Bits);
        EXPECT_NE(icon.GetImage(i).Handle(), nullptr) << i;
    }
}

// The icon and cursor files of the programs' pictures, as stored in the source tree.
std::vector<std::wstring> ProgramPictureFiles() {
    std::vector<std::wstring> files;
    for (const char *folder : {"app/res", "framework/res", "controls/res", "service/res"}) {
        for (const wchar_t *mask : {L"\\*.ico", L"\\*.cur"}) {
            std::wstring dir = SourcePath(folder);
            WIN32_FIND_DATAW found;
            TFindHandle find(FindFirstFileW((dir + mask).c_str(), &found));
            // When nothing matches, find is not valid and the loop body never runs. Otherwise the
            // first match is pushed before FindNextFileW is called, and the loop stops when that
            // call returns FALSE.
            for (bool more = find.Valid(); more; more = FindNextFileW(find.Get(), &found))
                files.push_back(dir + L"\\" + found.cFileName);
        }
    }
    return files;
}

TEST(MyIconFile, ProgramPicturesRoundTripByteForByte) {
    std::vector<std::wstring> files = ProgramPictureFiles();
    // Without this floor, a wrong source path would yield no files, and the loop below would check
    // nothing and still pass.
    EXPECT_GE(files.size(), 30u);
    for (const std::wstring &file : files) {
        std::string bytes = ReadFileBytes(file);
        TMyIcon icon;
        Load(icon, bytes);
        EXPECT_EQ(BytesOf(icon), bytes) << WideToUtf8(file);
        // Each file must also produce a usable handle, not merely bytes that can be written back.
        EXPECT_NE(icon.Handle(), nullptr) << WideToUtf8(file);
    }
}

// Every prefix of both samples is tried, from an empty stream up to one byte short. Each prefix
// must fail, reserve no more than the whole file's size, and leave no partly read images behind.
TEST(MyIconFile, EveryTruncationIsInvalidWithoutALargeBuffer) {
    for (const std::string &file : {ThreeImageIco(), TwoImageCur()}) {
        for (size_t length = 0; length < file.size(); ++length) {
            TMyIcon icon;
            TAllocationWatch watch;
            EXPECT_EQ(IconErrorOf([&] { Load(icon, file.substr(0, length)); }), L"Invalid icon")
                << length;
            EXPECT_LE(watch.Largest(), file.size()) << length;
            EXPECT_EQ(icon.ImageCount(), 0);
        }
    }
}

TEST(MyIconFile, DamagedDirectoriesAreInvalid) {
    const std::string good = ThreeImageIco();
    // Each case starts from a fresh copy of the good file. wide selects a 32-bit write rather than
    // a 16-bit one at byte offset at.
    auto damaged = [&](size_t at, uint32_t value, bool wide) {
        std::string bytes = good;
        wide ? Put32(bytes, at, value) : Put16(bytes, at, value);
        return bytes;
    };
    struct {
        const char *Name;
        std::string File;
    } cases[] = {
        {"entry claims 4 GB", damaged(6 + 8, 0xFFFFFFFF, true)},
        {"offset near 4 GB", damaged(6 + 12, 0xFFFFFFF0, true)},
        {"offset past the end", damaged(6 + 16 + 12, static_cast<uint32_t>(good.size()), true)},
        {"image shorter than a header", damaged(6 + 32 + 8, 39, true)},
        {"more entries than the file holds", damaged(4, 1000, false)},
        {"type 3", damaged(2, 3, false)},
    };
    // The directory is the 6-byte header plus 16-byte entries, with each entry's size at +8 and
    // its offset at +12. So 6 + 32 + 8 is the third entry's size, set to 39, one byte short of a
    // 40-byte BITMAPINFOHEADER.
    for (auto &c : cases) {
        TMyIcon icon;
        TAllocationWatch watch;
        EXPECT_EQ(IconErrorOf([&] { Load(icon, c.File); }), L"Invalid icon") << c.Name;
        // A damaged size or offset must be refused before any buffer of that size is reserved, so
        // no allocation may reach 64 KB.
        EXPECT_LT(watch.Largest(), size_t(64 * 1024)) << c.Name;
    }
}

TEST(MyIconFile, HostileHeightAndPngImages) {
    // A header height of INT_MIN: half of its size, not a negative number.
    std::string file = SampleIconFile(1, {{16, 16, 4, RGB(255, 0, 0)}});
    // In a one-image file the image data starts at 6 + 16 = 22, and the height field of its bitmap
    // header lies 8 bytes further on. Read unsigned, 0x80000000 is 2147483648, and half of that is
    // 1073741824.
    Put32(file, 22 + 8, static_cast<uint32_t>(INT_MIN));
    TMyIcon icon;
    Load(icon, file);
    EXPECT_EQ(icon.GetImage(0).Height(), 1073741824);

    // A PNG image (256 pixels: 0 in the entry) is sized from its own header and written back
    // unchanged.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                      std::string("\0\0\x01\0\0\0\x01\0\x08\x06\0\0\0", 13) + std::string(40, 'x');
    // The second image's pixel bytes sit at the end of the file, so cutting them off leaves room
    // for the PNG at that place.
    std::string withPng = SampleIconFile(1, {{16, 16, 4, RGB(255, 0, 0)}, {16, 16, 4, 0}});
    withPng.resize(withPng.size() - SampleImageData({16, 16, 4, 0}).size());
    const size_t entry = 6 + 16;
    // Bytes 0 to 2 of the second entry hold width, height and colour count. A width and height of
    // 0 stand for 256, which the PNG's IHDR confirms: both are 0x100 big-endian.
    withPng[entry] = withPng[entry + 1] = withPng[entry + 2] = 0;
    Put16(withPng, entry + 6, 32);
    Put32(withPng, entry + 8, static_cast<uint32_t>(png.size()));
    // The offset is the current length, which is exactly where the PNG is appended on the next
    // line.
    Put32(withPng, entry + 12, static_cast<uint32_t>(withPng.size()));
    withPng += png;
    TMyIcon big;
    Load(big, withPng);
    EXPECT_EQ(big.GetImage(1).Width(), 256);
    EXPECT_EQ(big.GetImage(1).Height(), 256);
    EXPECT_EQ(BytesOf(big), withPng);

    // A PNG whose header is not readable is refused, not read as a bitmap header.
    std::string broken = withPng;
    // Offset 12 into the PNG is the chunk type (8 signature bytes, then a 4-byte length). With
    // "JUNK" there, IHDR cannot be found.
    broken.replace(broken.size() - png.size() + 12, 4, "JUNK");
    EXPECT_EQ(IconErrorOf([&] { Load(icon, broken); }), L"Invalid icon");
}

// The data is reserved 0, type 1 and a count of 0: a valid header with no images. Loaded over a
// three-image icon, it must clear the images without throwing and without firing OnChange, which
// is set only after the first load.
TEST(MyIconFile, EmptyFileLeavesTheIconClearedSilently) {
    TMyIcon icon;
    Load(icon, ThreeImageIco());
    int changes = 0;
    icon.OnChange = [&](TObject *) { ++changes; };
    Load(icon, std::string("\0\0\1\0\0\0", 6));
    EXPECT_EQ(icon.ImageCount(), 0);
    EXPECT_TRUE(icon.Empty());
    EXPECT_EQ(changes, 0);
}

// A resource group for the images of a file: 14-byte entries naming the ids firstId, +1, ...
// The images themselves are added as separate resources (cursor images with the hot spot).
std::string AddGroup(TResourceModule &module, LPCWSTR name, const std::string &file,
                     uint16_t firstId) {
    // Byte 2 of the file header is the type, and 2 marks a cursor.
    const bool cursor = file[2] == 2;
    const size_t count = static_cast<uint8_t>(file[4]);
    std::string group = file.substr(0, 6);
    for (size_t i = 0; i < count; ++i) {
        const char *e = file.data() + 6 + 16 * i;
        auto get16 = [](const char *p) { return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8)); };
        uint32_t size, offset;
        memcpy(&size, e + 8, 4);
        memcpy(&offset, e + 12, 4);
        // Each image's bytes are taken using the entry's own size (+8) and offset (+12).
        std::string image = file.substr(offset, size);
        std::string entry(14, '\0');
        if (cursor) {
            // Hot spot X, Y in front; planes and bit count from the image's header.
            image = file.substr(6 + 16 * i + 4, 4) + image;
            Put16(entry, 0, uint8_t(e[0]));
            // The height is written as twice the file entry's height. Bytes 12 and 14 of the
            // bitmap header, found after the 4 hot-spot bytes, are its planes and bit count.
            Put16(entry, 2, uint8_t(e[1]) * 2);
            Put16(entry, 4, get16(image.data() + 4 + 12));
            Put16(entry, 6, get16(image.data() + 4 + 14));
        } else {
            // For an icon, the file entry's first 8 bytes (width, height, colours, reserved,
            // planes, bit count) are the same as in a group entry.
            entry.replace(0, 8, e, 8);
        }
        Put32(entry, 8, static_cast<uint32_t>(image.size()));
        // This completes the 14-byte entry: 8 bytes as above, a 4-byte size at 8 (for cursors
        // including the hot spot) and a 2-byte id at 12.
        Put16(entry, 12, static_cast<uint32_t>(firstId + i));
        group += entry;
        // Each image is a separate resource with the id firstId + i. The group written below
        // refers to the images only by these ids.
        module.Add(cursor ? RT_CURSOR : RT_ICON, MAKEINTRESOURCEW(firstId + i), image);
    }
    module.Add(cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, name, group);
    return group;
}

TEST(MyIconResource, GroupEntriesMustLieInsideTheGroup) {
    // Two full entries in memory; the size says how much of it is the group.
    std::string group(6 + 2 * 14, '\0');
    Put16(group, 2, 1);
    Put16(group, 4, 2);
    Put16(group, 6 + 12, 101);
    Put16(group, 6 + 14 + 12, 102);
    std::string cursorType = group, noImages = group;
    Put16(cursorType, 2, 2);
    Put16(noImages, 4, 0);
    struct {
        const std::string &Bytes;
        size_t Size;
        bool Ok;
        std::vector<uint16_t> Ids;
    } cases[] = {
        {group, group.size(), true, {101, 102}},
        {group, group.size() - 1, false, {}}, // the last entry is cut
        {group, 6 + 14, false, {}},           // room for one of two
        {group, 5, false, {}},
        {cursorType, group.size(), true, {101, 102}},
        {noImages, 6, true, {}},
    };
    // The failing sizes must also leave ids empty, so a refused group returns no partial list. The
    // cursor type and an empty group of 6 bytes are both accepted by ReadIconGroup itself.
    for (auto &c : cases) {
        uint16_t type = 0;
        std::vector<uint16_t> ids;
        EXPECT_EQ(
            ReadIconGroup(reinterpret_cast<const uint8_t *>(c.Bytes.data()), c.Size, type, ids),
            c.Ok)
            << c.Size;
        EXPECT_EQ(ids, c.Ids) << c.Size;
    }
}

TEST(MyIconResource, TheProgramsOwnGroupsWriteTheirSourceFiles) {
    struct {
        const wchar_t *Name;
        bool IsIcon;
        const char *File;
    } cases[] = {
        {L"MAINICON", true, "app/res/MainIcon.ico"},
        {L"HOMEPAGE", true, "framework/res/HomePage.ico"},
        {L"SOMECURSORS_HAND", false, "controls/res/Hand.cur"},
    };
    for (auto &c : cases) {
        TMyIcon icon;
        // GetModuleHandleW(nullptr) is the test executable, so these groups are the ones built
        // into it. IsIcon false selects a cursor group.
        icon.LoadFromResource(GetModuleHandleW(nullptr), c.Name, c.IsIcon);
        EXPECT_EQ(BytesOf(icon), ReadFileBytes(SourcePath(c.File))) << c.File;
        EXPECT_EQ(icon.IsCursor(), !c.IsIcon);
    }
    TMyIcon main;
    main.LoadFromResource(GetModuleHandleW(nullptr), L"MAINICON", true);
    // 16, 20, 24, 32, 40, 48, 64 and 256.
    ASSERT_EQ(main.ImageCount(), 8);
    // Index 0 is the first and smallest image, 16 pixels, so an exact match picks it.
    EXPECT_EQ(main.FindBestImage(16, 16), 0);
    EXPECT_EQ(main.GetImage(7).Width(), 256); // stored as PNG
    EXPECT_NE(main.GetImage(7).Handle(), nullptr);
}

TEST(MyIconResource, GroupsLoadWithAllImagesAndWriteTheSameFiles) {
    TResourceModule module;
    std::string iconGroup = AddGroup(module, L"SAMPLE", ThreeImageIco(), 101);
    AddGroup(module, MAKEINTRESOURCEW(7), TwoImageCur(), 201);
    // Damaged groups: more entries than the group holds, an image id that is missing, and a
    // cursor group header in an icon group.
    std::string longCount = iconGroup.substr(0, 6 + 14);
    Put16(longCount, 4, 5);
    module.Add(RT_GROUP_ICON, L"SHORT", longCount);
    // One entry whose image id, 999, was never added to the module.
    std::string missing = iconGroup.substr(0, 6 + 14);
    Put16(missing, 4, 1);
    Put16(missing, 6 + 12, 999);
    module.Add(RT_GROUP_ICON, L"MISSING", missing);
    // A full icon group stored as RT_GROUP_ICON, but with the cursor type 2 in its header.
    std::string wrongType = iconGroup;
    Put16(wrongType, 2, 2);
    module.Add(RT_GROUP_ICON, L"WRONGTYPE", wrongType);
    HMODULE data = module.Load();
    ASSERT_NE(data, nullptr);

    TMyIcon icon;
    icon.LoadFromResource(data, L"SAMPLE", true);
    EXPECT_EQ(icon.ImageCount(), 3);
    EXPECT_EQ(icon.ResourceName(), L"SAMPLE");
    EXPECT_EQ(BytesOf(icon), ThreeImageIco());
    EXPECT_EQ(icon.FindBestImage(16, 16), 2);

    TMyIcon cursor;
    cursor.LoadFromResource(data, MAKEINTRESOURCEW(7), false);
    // A group named by the integer id 7 reports its name as the text L"7".
    EXPECT_EQ(cursor.ResourceName(), L"7");
    EXPECT_TRUE(cursor.IsCursor());
    EXPECT_EQ(cursor.GetImage(1).HotSpotX(), 7);
    EXPECT_EQ(BytesOf(cursor), TwoImageCur());

    for (LPCWSTR name : {L"SHORT", L"MISSING", L"WRONGTYPE"}) {
        TAllocationWatch watch;
        EXPECT_EQ(IconErrorOf([&] { icon.LoadFromResource(data, name, true); }), L"Invalid icon")
            << name;
        EXPECT_LT(watch.Largest(), size_t(64 * 1024));
    }
    // A group that does not exist raises EResNotFound, not the EMyIconError used for damaged data.
    EXPECT_THROW(icon.LoadFromResource(data, L"NOSUCHGROUP", true), EResNotFound);
}

TEST(MyIcon, FindBestImagePicksBySize) {
    TMyIcon icon;
    Load(icon, ThreeImageIco());
    struct {
        int Width, Height, Expected;
    } cases[] = {{16, 16, 2}, {32, 32, 1}, {48, 48, 0}};
    for (auto &c : cases)
        EXPECT_EQ(icon.FindBestImage(c.Width, c.Height), c.Expected) << c.Width;
    // The requested size chooses the current image when none is set.
    icon.SetWidth(16);
    icon.SetHeight(16);
    EXPECT_EQ(icon.CurrentImageIndex(), 2);
    EXPECT_EQ(icon.Width(), 16);
    // A size no image has: the handle is a copy made at that size.
    icon.SetCurrentIndex(1);
    icon.SetWidth(20);
    icon.SetHeight(20);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon.Handle(), &ii));
    BITMAP mask{};
    GetObjectW(ii.hbmMask, sizeof(mask), &mask);
    // GetIconInfo hands back bitmaps that the caller must delete. hbmColor can be null for a
    // monochrome icon, hence the check.
    DeleteObject(ii.hbmMask);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    EXPECT_EQ(mask.bmWidth, 20);
    // Repeated calls return the same handle, so the scaled copy is kept rather than made again on
    // each call.
    EXPECT_EQ(icon.Handle(), icon.Handle()); // cached
    // With no images, -1 is returned.
    EXPECT_EQ(TMyIcon().FindBestImage(16, 16), -1);
}

TEST(MyIcon, AnIconFromAHandleWritesAValidFile) {
    TMyIcon source;
    Load(source, ThreeImageIco());
    TMyIcon fromHandle;
    fromHandle.SetFromHandle(CopyIcon(source.GetImage(2).Handle()));
    ASSERT_EQ(fromHandle.ImageCount(), 1);
    // The image taken from a handle has no stored file data, yet the save below must still produce
    // a file that reads back as 16x16.
    EXPECT_TRUE(fromHandle.GetImage(0).Data().empty());

    TMyIcon reread;
    Load(reread, BytesOf(fromHandle));
    ASSERT_EQ(reread.ImageCount(), 1);
    EXPECT_EQ(reread.GetImage(0).Width(), 16);
    EXPECT_EQ(reread.GetImage(0).Height(), 16);
    EXPECT_NE(reread.GetImage(0).Handle(), nullptr);

    // The plain icon reads it too, and a TMyIcon reads the plain icon's file back.
    TIcon plain;
    TMemoryStream file;
    Fill(file, BytesOf(fromHandle));
    plain.LoadFromStream(file);
    EXPECT_EQ(plain.Width(), 16);
    TMyIcon fromPlain;
    fromPlain.Assign(&plain);
    EXPECT_EQ(fromPlain.ImageCount(), 1);
}

// The icon owns the handle it is given: it is destroyed with the icon. A handle that cannot
// be read is refused and leaves the icon as it was.
TEST(MyIcon, TheHandleItTakesIsItsOwn) {
    TMyIcon source;
    Load(source, ThreeImageIco());
    HICON given = CopyIcon(source.GetImage(2).Handle());
    {
        TMyIcon owner;
        owner.SetFromHandle(given);
        // The icon hands back the very handle it was given rather than a copy.
        EXPECT_EQ(owner.Handle(), given);
    }
    ICONINFO ii{};
    // After the owner's block ends, GetIconInfo fails on the handle, because the icon destroyed
    // it.
    EXPECT_FALSE(GetIconInfo(given, &ii)) << "destroyed with its icon";

    // The destroyed handle cannot be read any more.
    EXPECT_THROW(source.SetFromHandle(given), EMyIconError);
    EXPECT_THROW(source.SetFromHandle(nullptr), EMyIconError);
    EXPECT_EQ(source.ImageCount(), 3);
    EXPECT_EQ(BytesOf(source), ThreeImageIco());
}

TEST(MyIcon, AssignSharesImagesAndANewHandleDoesNotTouchTheOther) {
    TMyIcon a, b;
    Load(a, ThreeImageIco());
    b.Assign(&a);
    // After Assign, both icons point to the same image objects.
    EXPECT_EQ(&b.GetImage(1), &a.GetImage(1));
    b.SetCurrentIndex(1);
    // The new handle replaces b's current image, index 1. The checks below show that a's shared
    // image keeps its 32 pixels and a's file is unchanged.
    b.SetFromHandle(CopyIcon(a.GetImage(2).Handle()));
    EXPECT_EQ(b.GetImage(1).Width(), 16);
    EXPECT_EQ(a.GetImage(1).Width(), 32);
    EXPECT_EQ(BytesOf(a), ThreeImageIco());
}

TEST(MyIcon, TakesAnImageOfAnImageList) {
    TMyIcon source;
    Load(source, ThreeImageIco());
    TImageList list(nullptr);
    list.AddIcon(source.GetImage(2).Handle());
    TMyIcon icon;
    icon.AssignFromImageList(&list, 0);
    ASSERT_EQ(icon.ImageCount(), 1);
    EXPECT_EQ(icon.Width(), 16);
    // Index 5 is beyond the list's only image. The icon is left empty, and no exception is thrown.
    icon.AssignFromImageList(&list, 5);
    EXPECT_TRUE(icon.Empty());
}

TEST(MyIcon, DrawsACopyAtTheRectanglesSize) {
    TMyIcon icon;
    Load(icon, ThreeImageIco());
    icon.SetCurrentIndex(2); // 16x16, red below and right of the transparent quarter
    TBitmap target(32, 32);
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect({0, 0, 32, 32});
    target.Canvas().StretchDraw({0, 0, 32, 32}, &icon);
    // Stretched to 32, the transparent quarter covers the top left 16x16, so (2, 2) stays white
    // while (30, 30) is red.
    EXPECT_EQ(target.Canvas().Pixel(30, 30), RGB(255, 0, 0));
    EXPECT_EQ(target.Canvas().Pixel(2, 2), RGB(255, 255, 255));
    target.Canvas().FillRect({0, 0, 32, 32});
    target.Canvas().Draw(0, 0, &icon);
    EXPECT_EQ(target.Canvas().Pixel(14, 14), RGB(255, 0, 0));
    // At natural size the icon covers only 0 to 15, so (14, 14) is red and (30, 30) keeps the
    // white fill.
    EXPECT_EQ(target.Canvas().Pixel(30, 30), RGB(255, 255, 255));
}

TEST(MyIcon, PictureDataNamesTheClassAndHoldsTheFile) {
    TPicture picture;
    auto icon = std::make_unique<TMyIcon>();
    Load(*icon, ThreeImageIco());
    picture.SetGraphic(std::move(icon));
    TMemoryStream data;
    picture.WriteData(data);
    // The data opens with the class name, prefixed by its length: 7 for "TMyIcon". ReadData relies
    // on that name to create a TMyIcon, whose file must then match the sample exactly.
    EXPECT_EQ(std::string(data.Memory(), data.Memory() + 8), "\x07TMyIcon");
    data.SetPosition(0);
    TPicture copy;
    copy.ReadData(data);
    auto *read = dynamic_cast<TMyIcon *>(copy.Graphic());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(BytesOf(*read), ThreeImageIco());
}

} // namespace
