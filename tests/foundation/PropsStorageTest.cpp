/*
 * Exercises TPropsStorage, which writes the published properties of an object into sections of a
 * TMemStore and reads them back. Tests usually keep one store and swap AObject between a saved
 * object and a loaded one, so StoreProperties and LoadProperties see the same keys. Values are
 * compared as the text that PropertyText produces. Sub-objects use dotted keys in the same
 * section, while string lists and collections get sections named after the property. Component
 * references are stored as owner and name.
 */
#include "CfgSample.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

namespace {

// Keeps a store and a storage together. The constructor binds the store to the storage, then sets
// the target object and the section, which defaults to Options, the section the tests below read.
struct TStorageFixture {
    TMemStore Store;
    TPropsStorage Storage;
    explicit TStorageFixture(TObject &object, const wchar_t *section = L"Options") {
        Store.Bind(Storage);
        Storage.AObject = &object;
        Storage.Section = section;
    }
};

// Builds a throwaway storage only to format one property of s as text, so tests compare values the
// same way the storage writes them. The result of Find is dereferenced without a check, so prop
// must name a published property.
std::wstring TextOf(TSample &s, const wchar_t *prop) {
    TPropsStorage storage;
    storage.AObject = &s;
    return storage.PropertyText(*s.ClassInfo().Find(prop));
}

} // namespace

TEST(PropsStorage, EveryKindStoresItsTextOnlyWhenItDiffersFromTheDefault) {
    // Each row changes one property of a default TSample and gives the text expected in the store,
    // or none when the value equals its default. The Secret rows show that storing also depends on
    // KeepSecret.
    struct Case {
        const wchar_t *prop;
        std::function<void(TSample &)> change;
        std::optional<std::wstring> stored; // none: no value in the store
    } cases[] = {
        {L"Port", [](TSample &s) { s.Port = 13; }, std::nullopt},
        {L"Port", [](TSample &s) { s.Port = 0; }, L"0"},
        {L"Flag", [](TSample &s) { s.Flag = false; }, L"False"},
        {L"CreateLog", [](TSample &s) { s.CreateLog = true; }, L"True"},
        {L"Unit", [](TSample &s) { s.Unit = durMinutes; }, L"durMinutes"},
        {L"Options", [](TSample &s) { s.Options = 1u << oA | 1u << oC; }, L"[oA,oC]"},
        {L"Options", [](TSample &s) { s.Options = 0; }, L"[]"},
        {L"Ratio", [](TSample &s) { s.Ratio = 1.5; }, L"1.5"},
        {L"Ratio", [](TSample &s) { s.Ratio = -1e-7; }, L"-1E-7"},
        {L"Ratio", [](TSample &s) { s.Ratio = 1.0 / 3; }, L"0.333333333333333"},
        {L"Ratio", [](TSample &s) { s.Ratio = 0; }, std::nullopt},
        // Values that differ from a non-empty, non-zero default survive as empty or zero.
        {L"Offset", [](TSample &s) { s.Offset = 0; }, L"0"},
        {L"Offset", [](TSample &s) { s.Offset = 1.5; }, std::nullopt},
        {L"AllowedIPs", [](TSample &s) { s.AllowedIPs.clear(); }, L""},
        {L"AllowedIPs", [](TSample &s) { s.AllowedIPs = L"127.0.0.1"; }, L"127.0.0.1"},
        {L"AllowedIPs", [](TSample &) {}, std::nullopt},
        {L"Name", [](TSample &s) { s.Name = L" padded "; }, L" padded "},
        {L"Name", [](TSample &s) { s.Name.clear(); }, std::nullopt},
        {L"Sep", [](TSample &s) { s.Sep = L' '; }, L" "},
        {L"Big", [](TSample &s) { s.Big = -9000000000LL; }, L"-9000000000"},
        {L"Big", [](TSample &s) { s.Big = 0; }, std::nullopt},
        {L"ReadOnly", [](TSample &s) { s.ReadOnly = 4; }, L"4"},
        {L"Secret", [](TSample &s) { s.Secret = L"x"; }, L"x"},
        {L"Secret", [](TSample &s) { s.Secret = L"x", s.KeepSecret = false; }, std::nullopt},
    };
    for (const auto &c : cases) {
        TSample saved;
        c.change(saved);
        TStorageFixture f(saved);
        // Seeding a stale value checks that a property equal to its default removes the old key
        // instead of leaving it in place.
        f.Store.Sections[L"Options"][c.prop] = L"stale";
        f.Storage.StoreProperties();
        EXPECT_EQ(f.Store.Get(L"Options", c.prop), c.stored) << c.prop;

        // Loading what was stored gives the saved value back, except where nothing is loaded.
        TSample loaded;
        // The loaded object starts with values that differ from both the defaults and the saved
        // values, so a load that skipped an empty or zero text would show up as a mismatch.
        loaded.Offset = 7, loaded.AllowedIPs = L"other", loaded.Sep = L'x';
        f.Storage.AObject = &loaded;
        f.Storage.LoadProperties();
        // ReadOnly is stored but has no setter, so its loaded value stays at the default and is
        // not compared.
        if (c.stored && std::wstring(c.prop) != L"ReadOnly") {
            EXPECT_EQ(TextOf(loaded, c.prop), TextOf(saved, c.prop)) << c.prop;
        }
    }
}

TEST(PropsStorage, LoadParsesStoredTextsByKind) {
    struct Case {
        const wchar_t *prop, *stored, *expected; // expected text of the property
    } cases[] = {
        {L"Port", L" 42 ", L"42"},
        {L"Port", L"abc", L"0"}, // integers fall back to 0
        {L"Port", L"2147483648", L"0"},
        {L"Flag", L"FALSE", L"False"},
        {L"Flag", L"1", L"True"}, // not a name: unchanged
        {L"Unit", L"durseconds", L"durSeconds"},
        {L"Unit", L"durDays", L"durHours"},
        {L"Options", L"[ oC , oB ]", L"[oB,oC]"},
        {L"Options", L"oB bogus", L"[oB]"},
        {L"Options", L"[]", L"[]"},
        {L"Ratio", L" 2.25 ", L"2.25"},
        {L"Ratio", L"2,25", L"0"},
        {L"Ratio", L"1.5E-6", L"1.5E-6"},
        {L"Name", L"", L""},
        {L"AllowedIPs", L"", L""},
        {L"Sep", L";", L";"},
        {L"Sep", L"", L","},
        {L"Big", L"-9000000000", L"-9000000000"},
        {L"ReadOnly", L"9", L"1"}, // no setter: never loaded
    };
    // Each text is loaded through LoadProperty alone. Integers that do not parse or that overflow
    // int become 0. Boolean and enumeration names match without regard to case, and any other text
    // leaves the value unchanged. Set members come back sorted, with unknown names dropped. 2,25
    // gives 0 for a float. An empty text still clears AllowedIPs, but it leaves the Sep character
    // at its default.
    for (const auto &c : cases) {
        TSample s;
        TStorageFixture f(s);
        f.Store.Sections[L"Options"][c.prop] = c.stored;
        f.Storage.LoadProperty(*s.ClassInfo().Find(c.prop));
        EXPECT_EQ(TextOf(s, c.prop), c.expected) << c.prop << L" " << c.stored;
    }
    // A missing value leaves every property as it is.
    TSample s;
    s.Port = 99, s.Name = L"kept";
    TStorageFixture f(s);
    // The store holds nothing for this object, so no key is found, and both the hand-set values
    // and the AllowedIPs default survive.
    f.Storage.LoadProperties();
    EXPECT_EQ(s.Port, 99);
    EXPECT_EQ(s.Name, L"kept");
    EXPECT_EQ(s.AllowedIPs, L"127.0.0.1, 10.*.*.*, 192.168.*.*");
}

TEST(PropsStorage, FloatsUseADotUnderACommaLocale) {
    if (!std::setlocale(LC_NUMERIC, "German_Germany.1252") &&
        !std::setlocale(LC_NUMERIC, "de-DE") && !std::setlocale(LC_NUMERIC, "German"))
        GTEST_SKIP() << "no locale with a decimal comma";
    // A locale name can succeed and still use a dot, so the decimal point is checked, and C is
    // restored before skipping.
    if (*std::localeconv()->decimal_point != ',') {
        std::setlocale(LC_NUMERIC, "C");
        GTEST_SKIP() << "locale without a decimal comma";
    }
    TSample s;
    s.Ratio = 1.5;
    TStorageFixture f(s);
    f.Storage.StoreProperties();
    TSample loaded;
    f.Storage.AObject = &loaded;
    f.Storage.LoadProperties();
    // C is restored before the checks. The stored text must still use a dot, even though the C
    // library's decimal point was a comma while storing and loading.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(f.Store.Get(L"Options", L"Ratio"), L"1.5");
    EXPECT_EQ(loaded.Ratio, 1.5);
}

TEST(PropsStorage, SubObjectsUseDottedKeysOfTheSameSection) {
    TSample s;
    s.Advanced.CreateLog = true;
    s.Advanced.LogFileName.clear(); // differs from its run-time default
    s.Advanced.Extra.Add(L"e");
    TStorageFixture f(s);
    f.Storage.StoreProperties();
    EXPECT_EQ(f.Store.Get(L"Options", L"Advanced.CreateLog"), L"True");
    EXPECT_EQ(f.Store.Get(L"Options", L"Advanced.LogFileName"), L"");
    // A string list inside a sub-object gets its own section, named from the section and the
    // dotted path.
    EXPECT_EQ(f.Store.Get(L"Options.Advanced.Extra", L"Item0"), L"e");

    TSample loaded;
    f.Storage.AObject = &loaded;
    f.Storage.LoadProperties();
    EXPECT_TRUE(loaded.Advanced.CreateLog);
    EXPECT_EQ(loaded.Advanced.LogFileName, L"");
    EXPECT_EQ(loaded.Advanced.Extra.Text(), L"e\r\n");

    // Once the log file name equals its run-time default again, storing removes the key written
    // earlier.
    s.Advanced.LogFileName = TAdvanced::DefaultLogFile();
    f.Storage.AObject = &s;
    f.Storage.StoreProperties();
    EXPECT_FALSE(f.Store.Get(L"Options", L"Advanced.LogFileName"));
}

TEST(PropsStorage, StringListsLiveInTheirOwnSection) {
    TSample s;
    s.Hosts.SetText(L"a\r\nb c");
    TStorageFixture f(s);
    f.Storage.StoreProperties();
    // A list is stored as a Count plus ItemN keys numbered from 0. The blank inside the second
    // line survives because each item is a separate value.
    EXPECT_EQ(f.Store.Sections[L"Options.Hosts"],
              (std::map<std::wstring, std::wstring>{
                  {L"Count", L"2"}, {L"Item0", L"a"}, {L"Item1", L"b c"}}));
    TSample loaded;
    f.Storage.AObject = &loaded;
    f.Storage.LoadProperties();
    EXPECT_EQ(loaded.Hosts.Text(), L"a\r\nb c\r\n");

    // An emptied list erases its section; the next load keeps what the list starts with.
    s.Hosts.Clear();
    f.Storage.AObject = &s;
    f.Storage.StoreProperties();
    EXPECT_EQ(f.Store.Sections.count(L"Options.Hosts"), 0u);
    TSample fresh;
    f.Storage.AObject = &fresh;
    f.Storage.LoadProperties();
    // pool.ntp.org is what a new TSample's Hosts list starts with, since this load finds no
    // section.
    EXPECT_EQ(fresh.Hosts.Text(), L"pool.ntp.org\r\n");
}

TEST(PropsStorage, StoredCountsReachNoFurtherThanTheItems) {
    TSample s;
    TStorageFixture f(s);
    // The count claims far more items than exist, and Item3 is missing. Loading stops at the first
    // absent item, so Item4 is never read, and the control character in Item1 is kept as it is.
    f.Store.Sections[L"Options.Hosts"] = {{L"Count", L"2147483647"},
                                          {L"Item0", L"a"},
                                          {L"Item1", L"\x01"},
                                          {L"Item2", L"c"},
                                          {L"Item4", L"after a gap"}};
    // The wrapped reader counts calls and throws after 1000, so a load that walked toward the
    // stored count fails instead of running for billions of reads.
    int reads = 0;
    auto read = f.Storage.OnReadString;
    f.Storage.OnReadString = [&](const std::wstring &section, const std::wstring &ident,
                                 const std::wstring &def) {
        if (++reads > 1000) throw Exception(L"runaway read");
        return read(section, ident, def);
    };
    f.Storage.LoadProperty(*s.ClassInfo().Find(L"Hosts"));
    EXPECT_EQ(s.Hosts.Text(), L"a\r\n\x01\r\nc\r\n");

    // No item at all: the list keeps what it holds, as without a count.
    f.Store.Sections[L"Options.Hosts"] = {{L"Count", L"3"}};
    f.Storage.LoadProperty(*s.ClassInfo().Find(L"Hosts"));
    EXPECT_EQ(s.Hosts.Text(), L"a\r\n\x01\r\nc\r\n");

    // A collection count beyond what a stored list can hold keeps the items as they are.
    s.Servers.Add();
    f.Store.Sections[L"Options"][L"Servers.Count"] = L"2147483647";
    f.Store.Sections[L"Options.Servers"][L"Item0..Host"] = L"h0";
    // The count cannot be honoured, so the one existing item is kept, but its Host is still
    // reloaded from the stored item.
    f.Storage.LoadProperty(*s.ClassInfo().Find(L"Servers"));
    ASSERT_EQ(s.Servers.Count(), 1);
    EXPECT_EQ(s.Servers.Item(0)->Host, L"h0");
}

TEST(PropsStorage, CollectionsGrowAndShrinkWithTheStoredCount) {
    TSample s;
    for (const wchar_t *h : {L"h0", L"h1", L"h2"})
        static_cast<TServer *>(s.Servers.Add())->Host = h;
    s.Servers.Item(1)->Port = 1123;
    TStorageFixture f(s);
    f.Storage.StoreProperties();
    EXPECT_EQ(f.Store.Get(L"Options", L"Servers.Count"), L"3");
    EXPECT_EQ(f.Store.Get(L"Options.Servers", L"Item1..Host"), L"h1");
    EXPECT_EQ(f.Store.Get(L"Options.Servers", L"Item1..Port"), L"1123");
    // Item 0 kept the default port, so no key is written for it; only the changed port of item 1
    // is stored.
    EXPECT_FALSE(f.Store.Get(L"Options.Servers", L"Item0..Port"));

    // Three stored items into a collection of two: cleared and made anew.
    TSample loaded;
    loaded.Servers.Add();
    loaded.Servers.Add();
    f.Storage.AObject = &loaded;
    f.Storage.LoadProperties();
    ASSERT_EQ(loaded.Servers.Count(), 3);
    // ID 2 on the first item shows that the old items were not reused: new items took fresh IDs
    // after those of the two cleared ones.
    EXPECT_EQ(loaded.Servers.Item(0)->ID(), 2);
    EXPECT_EQ(loaded.Servers.Item(2)->Host, L"h2");
    EXPECT_EQ(loaded.Servers.Item(1)->Port, 1123);

    // The same count keeps the items; their values are reloaded.
    TServer *first = loaded.Servers.Item(0);
    first->Host = L"changed";
    f.Storage.LoadProperties();
    // Pointer equality shows the item object was kept rather than recreated.
    EXPECT_EQ(loaded.Servers.Item(0), first);
    EXPECT_EQ(first->Host, L"h0");

    // Shrinking erases the leftovers of the longer list.
    s.Servers.Delete(2);
    s.Servers.Delete(1);
    f.Storage.AObject = &s;
    f.Storage.StoreProperties();
    // Storing the shorter list deletes the keys of items beyond the new count, so a later load
    // cannot pick them up.
    EXPECT_FALSE(f.Store.Get(L"Options.Servers", L"Item2..Host"));
    f.Storage.AObject = &loaded;
    f.Storage.LoadProperties();
    EXPECT_EQ(loaded.Servers.Count(), 1);

    // A count that is not a number keeps the current items.
    f.Store.Sections[L"Options"][L"Servers.Count"] = L"many";
    loaded.Servers.Add();
    f.Storage.LoadProperties();
    // Two counts the item added just above, since an unparsable count neither clears nor resizes
    // the collection.
    EXPECT_EQ(loaded.Servers.Count(), 2);
}

namespace {
// Has no name of its own; the expected text DataModuleX.Images shows that its class name, without
// the leading T, names it in stored references.
class TDataModuleX : public TComponent {
    DECLARE_CLASS_INFO
    using TComponent::TComponent;
};
// Registers the class as TDataModuleX, with TComponent's info as the parent. The static local
// builds it on the first call only.
const TClassInfo &TDataModuleX::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TDataModuleX>(L"TDataModuleX", TComponent::StaticClassInfo()).Build();
    return info;
}
// Global lookup for the owner part of a dotted reference. It knows only MainForm and compares
// names without regard to case, which the lower-case load row relies on.
TComponent *MainForm = nullptr;
TComponent *FindForm(const std::wstring &name) {
    return MainForm && SameText(MainForm->Name(), name) ? MainForm : nullptr;
}
} // namespace

TEST(PropsStorage, ComponentReferencesByOwnerAndName) {
    TComponent form(nullptr);
    form.SetName(L"MainForm");
    auto *tray = new TComponent(&form);
    tray->SetName(L"TrayIcon1");
    TDataModuleX module(nullptr);
    auto *images = new TComponent(&module);
    images->SetName(L"Images");
    MainForm = &form;
    // References such as MainForm.TrayIcon1 are resolved through this procedure, so it must be
    // registered before loading; it is removed at the end.
    RegisterFindGlobalComponentProc(FindForm);

    TSample s;
    TStorageFixture f(s);
    struct Case {
        TComponent *ref;
        std::optional<std::wstring> stored;
    } stores[] = {
        {tray, L"MainForm.TrayIcon1"}, {images, L"DataModuleX.Images"}, {nullptr, std::nullopt}};
    // A null reference stores nothing and removes the stale key.
    for (const auto &c : stores) {
        s.Ref = c.ref;
        f.Store.Sections[L"Options"][L"Ref"] = L"stale";
        f.Storage.StoreProperty(*s.ClassInfo().Find(L"Ref"));
        EXPECT_EQ(f.Store.Get(L"Options", L"Ref"), c.stored);
    }
    // With an owner component set, a reference to one of its own children is written as the bare
    // name.
    f.Storage.OwnerComponent = &form;
    s.Ref = tray;
    f.Storage.StoreProperty(*s.ClassInfo().Find(L"Ref"));
    EXPECT_EQ(f.Store.Get(L"Options", L"Ref"), L"TrayIcon1");

    struct Load {
        const wchar_t *stored;
        TComponent *before, *after;
    } loads[] = {{L" mainform . trayicon1 ", nullptr, tray},
                 {L"TrayIcon1", nullptr, tray}, // owner component
                 {L"(NULL)", tray, nullptr},
                 {L"Elsewhere.TrayIcon1", images, images},
                 {L"MainForm.Missing", images, nullptr},
                 {L"", images, images}};
    // Blanks and case are ignored, and a bare name is looked up under the owner component. (NULL)
    // clears the reference. An unknown owner or an empty text leaves it unchanged, while a missing
    // child clears it.
    for (const auto &c : loads) {
        s.Ref = c.before;
        f.Store.Sections[L"Options"][L"Ref"] = c.stored;
        f.Storage.LoadProperty(*s.ClassInfo().Find(L"Ref"));
        EXPECT_EQ(s.Ref, c.after) << c.stored;
    }
    // Cleanup keeps the global lookup and MainForm from affecting later tests.
    UnregisterFindGlobalComponentProc(FindForm);
    MainForm = nullptr;
}
