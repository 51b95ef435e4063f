/*
 * Tests the text format that writes a collection as an object with one Data property, and the file
 * routines built on that format. TProbeItem carries one property of each kind with class-info
 * defaults. TProbes wraps a TCollection of them with helpers that list hosts and IDs for
 * comparison. The text tests check which properties are written, how strings are quoted and split,
 * what the reader tolerates, that a failed read leaves the collection as it was, and that doubles
 * survive bit for bit. The fixture tests save and load through a temporary folder and check the
 * backup and copy files a save leaves.
 */
#include "foundation/CollectionFile.h"
#include "foundation/FileUtils.h"

#include "support/TestUtils.h"

#include <gmock/gmock.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

enum TProbeMode { pmAuto, pmManual, pmOff };
// Serves both the Mode enum and, read as a set, Options; the names follow the enumerator order.
const TEnumInfo ProbeModeInfo{{L"pmAuto", L"pmManual", L"pmOff"}, 0};

// An item with one property of every kind the files carry.
class TProbeItem : public TCollectionItem {
    DECLARE_CLASS_INFO
public:
    using TCollectionItem::TCollectionItem;
    std::wstring Host;
    std::wstring Location = L"Somewhere";
    bool SupportSntp = true;
    bool SupportDayTime = true;
    int Port = 123;
    double Ratio = 0;
    int Mode = pmAuto;
    unsigned Options = 0;
};

// Every default here matches the field initializer, so a freshly added item writes nothing but the
// properties changed from it.
const TClassInfo &TProbeItem::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TProbeItem>(L"TProbeItem", TCollectionItem::StaticClassInfo())
            .String(L"Host", &TProbeItem::Host, &TProbeItem::Host)
            .String(L"Location", &TProbeItem::Location, &TProbeItem::Location, L"Somewhere")
            .Bool(L"SupportSntp", &TProbeItem::SupportSntp, &TProbeItem::SupportSntp, true)
            .Bool(L"SupportDayTime", &TProbeItem::SupportDayTime, &TProbeItem::SupportDayTime, true)
            .Integer(L"Port", &TProbeItem::Port, &TProbeItem::Port, 123)
            .Float(L"Ratio", &TProbeItem::Ratio, &TProbeItem::Ratio, 0.0)
            .Enum(L"Mode", ProbeModeInfo, &TProbeItem::Mode, &TProbeItem::Mode, pmAuto)
            .Set(L"Options", ProbeModeInfo, &TProbeItem::Options, &TProbeItem::Options, 0u)
            .Build();
    return info;
}

struct TProbes : TCollection {
    TProbes() : TCollection(ItemFactory<TProbeItem>()) {}
    // Sets only Host; every other property keeps its default.
    TProbeItem &Add(const std::wstring &host) {
        auto *item = static_cast<TProbeItem *>(TCollection::Add());
        item->Host = host;
        return *item;
    }
    TProbeItem &At(int i) const { return *static_cast<TProbeItem *>(Items(i)); }
    std::vector<std::wstring> Hosts() const {
        std::vector<std::wstring> hosts;
        for (int i = 0; i < Count(); ++i)
            hosts.push_back(At(i).Host);
        return hosts;
    }
    // IDs let tests check that a failed read neither replaced items nor used up IDs.
    std::vector<int> IDs() const {
        std::vector<int> ids;
        for (int i = 0; i < Count(); ++i)
            ids.push_back(At(i).ID());
        return ids;
    }
};

// Writes one item and reads it into a fresh collection. Any count other than one yields a marker,
// so a lost item shows up as a mismatch instead of an out-of-range access.
std::wstring RoundTrip(const std::wstring &host) {
    TProbes source, target;
    source.Add(host);
    ReadCollectionStream(WriteCollectionStream(source, L"Data"), target);
    return target.Count() == 1 ? target.At(0).Host : L"<lost>";
}

} // namespace

// Properties equal to their default are left out, so hostA writes only Host. The third item's
// empty Host is also the default, so it writes an empty item block. Location = '' is written
// because its default is 'Somewhere'. Options holds bits 0 and 2, the value 5, and is written by
// name as [pmAuto, pmOff].
TEST(CollectionText, OnlyNonDefaultPropertiesAreWritten) {
    TProbes list;
    list.Add(L"hostA");
    TProbeItem &b = list.Add(L"hostB");
    b.SupportDayTime = false;
    b.Location = L"";
    b.Port = 37;
    b.Ratio = 0.5;
    b.Mode = pmOff;
    b.Options = 1u << pmAuto | 1u << pmOff;
    list.Add(L""); // nothing to write: still an item
    EXPECT_EQ(WriteCollectionStream(list, L"Data"), L"object Data: TObjectFile\r\n"
                                                    L"  Data = <\r\n"
                                                    L"    item\r\n"
                                                    L"      Host = 'hostA'\r\n"
                                                    L"    end\r\n"
                                                    L"    item\r\n"
                                                    L"      Host = 'hostB'\r\n"
                                                    L"      Location = ''\r\n"
                                                    L"      SupportDayTime = False\r\n"
                                                    L"      Port = 37\r\n"
                                                    L"      Ratio = 0.5\r\n"
                                                    L"      Mode = pmOff\r\n"
                                                    L"      Options = [pmAuto, pmOff]\r\n"
                                                    L"    end\r\n"
                                                    L"    item\r\n"
                                                    L"    end>\r\n"
                                                    L"end\r\n");
    // An empty collection still writes the Data property, with an empty item list.
    TProbes empty;
    EXPECT_EQ(WriteCollectionStream(empty, L"List"),
              L"object List: TObjectFile\r\n  Data = <>\r\nend\r\n");

    // Reading back restores the omitted properties from their defaults, such as Location of item 0
    // and SupportSntp of item 1.
    TProbes back;
    ReadCollectionStream(WriteCollectionStream(list, L"Data"), back);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.At(0).Location, L"Somewhere");
    EXPECT_EQ(back.At(1).Location, L"");
    EXPECT_FALSE(back.At(1).SupportDayTime);
    EXPECT_TRUE(back.At(1).SupportSntp);
    EXPECT_EQ(back.At(1).Port, 37);
    EXPECT_EQ(back.At(1).Ratio, 0.5);
    EXPECT_EQ(back.At(1).Mode, pmOff);
    EXPECT_EQ(back.At(1).Options, 1u << pmAuto | 1u << pmOff);
}

TEST(CollectionText, StringsAreQuotedCodedAndCutIntoPieces) {
    // s64 fits in one piece. s65 is one character over, so it is cut into 64 b's and 'c', joined
    // with + on continuation lines.
    const std::wstring s64(64, L'a'), s65 = std::wstring(64, L'b') + L"c";
    struct {
        std::wstring host, written;
    } cases[] = {
        {L"it's", L"'it'#39's'"},
        {L"'", L"#39"},
        {L"tab\there", L"'tab'#9'here'"},
        {L"\r\n", L"#13#10"},
        {L"Z\u00FCrich", L"'Z\u00FCrich'"},
        {s64, L"'" + s64 + L"'"},
        {s65, L"\r\n        '" + std::wstring(64, L'b') + L"' +\r\n        'c'"},
    };
    // Printable runs stay inside quotes. An apostrophe or a control character leaves the quotes
    // and is written as # with its code, for example a tab as #9.
    for (auto &c : cases) {
        TProbes list;
        list.Add(c.host);
        std::wstring text = WriteCollectionStream(list, L"Data");
        EXPECT_NE(text.find(L"      Host = " + c.written + L"\r\n"), std::wstring::npos) << text;
        EXPECT_EQ(RoundTrip(c.host), c.host);
    }
    // Every third character of the 200 is an apostrophe, so the string mixes quoted runs and #39
    // codes and is longer than one 64-character piece.
    std::wstring longHost;
    for (int i = 0; i < 200; ++i)
        longHost += static_cast<wchar_t>(i % 3 == 0 ? L'\'' : L'a' + i % 26);
    EXPECT_EQ(RoundTrip(longHost), longHost);
}

// The reader accepts doubled apostrophes inside quotes, pieces joined with +, lowercase false, and
// any whitespace between tokens, even a lone CR.
TEST(CollectionText, ReaderAcceptsDoubledQuotesAndLayoutFreedom) {
    TProbes list;
    ReadCollectionStream(L"object X: TObjectFile\n Data = <item Host = 'it''s' + #33 "
                         L"SupportSntp = false end\r item end> end",
                         list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0).Host, L"it's!");
    EXPECT_FALSE(list.At(0).SupportSntp);

    // A property that older files carried is skipped once registered.
    const std::wstring old =
        L"object Data: TObjectFile Data = <item PingTime = 5 Host = 'h' end> end";
    // An unknown property fails the read until RegisterIgnoredProperty names it for this class.
    // After that it is skipped, and the rest of the item loads.
    EXPECT_THROW(ReadCollectionStream(old, list), EParserError);
    RegisterIgnoredProperty(TProbeItem::StaticClassInfo(), L"PingTime");
    ReadCollectionStream(old, list);
    EXPECT_EQ(list.Hosts(), (std::vector<std::wstring>{L"h"}));
}

// After each failed read, the items and their IDs must be exactly as before.
TEST(CollectionText, BadTextLeavesTheCollectionUntouched) {
    TProbes source;
    source.Add(L"one").Port = 1;
    source.Add(L"two").Mode = pmManual;
    const std::wstring good = WriteCollectionStream(source, L"Data");

    TProbes list;
    list.Add(L"keep1");
    list.Add(L"keep2");
    const std::vector<int> ids = list.IDs();
    auto expectUntouched = [&](const std::wstring &text) {
        EXPECT_THROW(ReadCollectionStream(text, list), EParserError) << text;
        EXPECT_EQ(list.Hosts(), (std::vector<std::wstring>{L"keep1", L"keep2"}));
        EXPECT_EQ(list.IDs(), ids);
    };
    // cut stops two short of the full length, because a prefix ending in "end" or "end\r" is still
    // complete text and would load.
    for (size_t cut = 0; cut + 2 < good.size(); ++cut)
        expectUntouched(good.substr(0, cut)); // every truncation
    // One item more than MaxCollectionItems, since i runs from 0 up to MaxCollectionItems
    // inclusive.
    std::wstring tooMany = L"object Data: TObjectFile Data = <";
    for (int i = 0; i <= MaxCollectionItems; ++i)
        tooMany += L"item end ";
    tooMany += L"> end";
    // Each entry breaks one rule: a wrong class name, an unknown property, a Port too big for an
    // int, an unknown enum name, a string for an integer, an unknown set element, a dangling +, a
    // character code out of range, a nested object, text after the final end, and a Data that is
    // not a list.
    const std::wstring bad[] = {
        L"object Data: TOther Data = <> end",
        L"object Data: TObjectFile Data = <item Missing = 1 end> end",
        L"object Data: TObjectFile Data = <item Host = 'a' end item Port = 99999999999 end> end",
        L"object Data: TObjectFile Data = <item Mode = pmNone end> end",
        L"object Data: TObjectFile Data = <item Port = 'x' end> end",
        L"object Data: TObjectFile Data = <item Options = [pmAuto, Other] end> end",
        L"object Data: TObjectFile Data = <item Host = 'a' + end> end",
        L"object Data: TObjectFile Data = <item Host = #99999 end> end",
        L"object Data: TObjectFile Data = <item object A: B end end> end",
        L"object Data: TObjectFile Data = <> end trailing",
        L"object Data: TObjectFile Data = 5 end",
        tooMany,
        // Data twice: the first one is good, the second one is not.
        L"object Data: TObjectFile Data = <item Host = 'a' end> Data = <item Missing = 1 end> end",
        L"object Data: TObjectFile Data = <> Data = 5 end",
        L"object Data: TObjectFile Data = <> Data = <item Port = 'x' end> end",
        L"object Data: TObjectFile Data = <> Data = <item Host = 'a' end> end trailing",
    };
    for (const auto &text : bad)
        expectUntouched(text);
    EXPECT_EQ(list.Add(L"keep3").ID(), ids.back() + 1); // failed loads used up no IDs

    ReadCollectionStream(good, list); // and the good text replaces the items
    EXPECT_EQ(list.Hosts(), (std::vector<std::wstring>{L"one", L"two"}));
    // Of two good Data properties the last one counts.
    ReadCollectionStream(L"object Data: TObjectFile Data = <item Host = 'a' end> "
                         L"Data = <item Host = 'b' end item Host = 'c' end> end",
                         list);
    EXPECT_EQ(list.Hosts(), (std::vector<std::wstring>{L"b", L"c"}));
}

// Each double must parse back to identical bits. memcmp makes -0.0 and 0.0 count as different. The
// fixed values cover subnormals, the extremes, classic rounding cases and large integers near the
// limit of exact representation. The rest are random 64-bit patterns from a fixed seed, so a
// failure repeats.
TEST(CollectionText, DoublesLoadBackBitForBit) {
    const double denormMin = std::numeric_limits<double>::denorm_min();
    std::vector<double> values = {denormMin,
                                  -denormMin,
                                  3 * denormMin,
                                  std::nextafter(DBL_MIN, 0.0), // the largest subnormal
                                  DBL_MIN,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  -0.0,
                                  0.1,
                                  1.0 / 3,
                                  0.30000000000000004,
                                  1e16,
                                  123456789012345678.0,
                                  9007199254740993.0,
                                  5e-324 * 12345};
    std::mt19937_64 random(24);
    while (values.size() < 3000) {
        const unsigned long long bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Random bit patterns that form NaN or an infinity are skipped, and only finite values are
        // tested.
        if (std::isfinite(v)) values.push_back(v);
    }
    TProbes source, back;
    for (double v : values)
        source.Add(L"").Ratio = v;
    const std::wstring text = WriteCollectionStream(source, L"Data");
    ReadCollectionStream(text, back);
    ASSERT_EQ(back.Count(), source.Count());
    for (int i = 0; i < source.Count(); ++i) {
        const double written = source.At(i).Ratio, read = back.At(i).Ratio;
        EXPECT_EQ(std::memcmp(&written, &read, sizeof written), 0)
            << Format(L"%.17g read back as %.17g", written, read);
    }
}

namespace {

// Each test gets its own temporary folder. Files lists everything in it, so a test can check that
// a save left no stray files.
class CollectionFileTest : public testing::Test {
protected:
    std::vector<std::wstring> Files() {
        std::vector<std::wstring> names;
        FindFiles(Dir.Path(), L"*", names);
        return names;
    }
    TTempDir Dir;
    // File is built from Dir, so Dir must stay declared above it.
    std::wstring File = Dir.File(L"TimeSync.dat");
};

} // namespace

// With no earlier file, a save creates neither a backup nor a copy, and the bytes are the UTF-8
// form of the stream text.
TEST_F(CollectionFileTest, FirstSaveWritesOnlyTheFile) {
    TProbes list;
    list.Add(L"hostA");
    SaveCollectionToFile(File, list, L"Data");
    EXPECT_THAT(Files(), ElementsAre(L"TimeSync.dat"));
    EXPECT_EQ(ReadFileBytes(File), WideToUtf8(WriteCollectionStream(list, L"Data")));
}

// Saving over an existing file turns its previous contents into the backup and replaces an older
// backup. Loading replaces the collection's items instead of appending to them.
TEST_F(CollectionFileTest, LaterSavesKeepTheOldDataAsBackup) {
    TProbes list;
    list.Add(L"old");
    SaveCollectionToFile(File, list, L"Data");
    std::string oldBytes = ReadFileBytes(File);
    WriteFileBytes(Dir.File(L"~Backup of TimeSync.dat"), "older backup");
    list.At(0).Host = L"new";
    SaveCollectionToFile(File, list, L"Data");
    EXPECT_THAT(Files(), UnorderedElementsAre(L"TimeSync.dat", L"~Backup of TimeSync.dat"));
    EXPECT_EQ(ReadFileBytes(Dir.File(L"~Backup of TimeSync.dat")), oldBytes);

    TProbes loaded;
    loaded.Add(L"stale");
    LoadCollectionFromFile(File, loaded);
    EXPECT_EQ(loaded.Hosts(), (std::vector<std::wstring>{L"new"}));
}

TEST_F(CollectionFileTest, FailedReplaceKeepsOldFileAndTheCopy) {
    TProbes list;
    list.Add(L"old");
    SaveCollectionToFile(File, list, L"Data");
    const std::string oldBytes = ReadFileBytes(File);
    // Another program holds the file without allowing it to be replaced.
    HANDLE h = CreateFileW(File.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    // The handle grants only read sharing, so the save cannot replace the file while it is open.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    list.At(0).Host = L"new";
    // The save raises EOSError. The old file stays intact, and the new text goes to exactly one
    // dated copy named after the file.
    EXPECT_THROW(SaveCollectionToFile(File, list, L"Data"), EOSError);
    CloseHandle(h);
    EXPECT_EQ(ReadFileBytes(File), oldBytes);
    std::vector<std::wstring> copies;
    ASSERT_TRUE(FindFiles(Dir.Path(), L"~Copy of TimeSync made on *.dat", copies));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFileBytes(Dir.File(copies[0])), WideToUtf8(WriteCollectionStream(list, L"Data")));
}

// Loading a missing file keeps the items. A truncated file raises EParserError and keeps them too.
TEST_F(CollectionFileTest, LoadingMissingOrCorruptFilesChangesNothing) {
    TProbes list;
    list.Add(L"keep");
    LoadCollectionFromFile(File, list);
    EXPECT_EQ(list.Hosts(), (std::vector<std::wstring>{L"keep"}));
    WriteFileBytes(File, "object Data: TObjectFile\r\n  Data = <\r\n    item\r\n      Host = 'x");
    EXPECT_THROW(LoadCollectionFromFile(File, list), EParserError);
    EXPECT_EQ(list.Hosts(), (std::vector<std::wstring>{L"keep"}));
    // UTF-8 with a byte order mark, opened by another program for writing meanwhile.
    WriteFileBytes(File, "\xEF\xBB\xBFobject Data: TObjectFile Data = <item Host = "
                         "'Z\xC3\xBCrich' end> end");
    // The handle allows shared reading and writing. The load must still succeed while it is held,
    // and it must not take the byte order mark as part of the text.
    HANDLE h = CreateFileW(File.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    LoadCollectionFromFile(File, list);
    CloseHandle(h);
    EXPECT_EQ(list.Hosts(), (std::vector<std::wstring>{L"Z\u00FCrich"}));
}
