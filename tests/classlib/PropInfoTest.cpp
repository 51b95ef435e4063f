/*
 * Tests the property tables that TClassInfoBuilder builds for two test classes, with TDerived
 * declaring its own properties on top of TBase and redeclaring Count. The tests cover property
 * order, lookup by name in any case, defaults by kind, the stored condition, read and write
 * access, the by-name helpers and enum name tables. Each StaticClassInfo builds its table once, in
 * a function-local static, on its first call. TDerived's builder starts from
 * TBase::StaticClassInfo(), so the ancestor's table is built first.
 */
#include "classlib/PropInfo.h"

#include <gtest/gtest.h>

namespace {

enum class TColour { Red, Green, Blue };
// The names map to values in order from the second argument, the lowest value, so clRed is 0,
// clGreen 1 and clBlue 2. The shifted table below with base 3 gives a and b the values 3 and 4.
const TEnumInfo ColourInfo{{L"clRed", L"clGreen", L"clBlue"}, 0};

class TBase : public TObject {
    DECLARE_CLASS_INFO
    int FCount = 0;
    std::wstring FText;
    int GetCount() const { return FCount; }
    void SetCount(int v) { FCount = v; }
};

class TDerived : public TBase {
    DECLARE_CLASS_INFO
    TColour FColour = TColour::Green;
    unsigned FColours = 0;
    bool FFlag = true;
    double FRatio = 0;
    long long FBig = 0;
    wchar_t FSep = L',';
    std::wstring FHost = L"localhost";
    TObject *FChild = nullptr;
    bool FKeep = true;
};

const TClassInfo &TBase::StaticClassInfo() {
    // Text has a field reader but a null writer, so IsPropWritable reports it as not writable.
    // Count reads and writes through the getter and setter, and its default is 0.
    static const TClassInfo info = TClassInfoBuilder<TBase>(L"TBase", TObject::StaticClassInfo())
                                       .Integer(L"Count", &TBase::GetCount, &TBase::SetCount, 0)
                                       .String(L"Text", &TBase::FText, nullptr)
                                       .Build();
    return info;
}

const TClassInfo &TDerived::StaticClassInfo() {
    // The Stored condition attaches to the property declared just before it, Host, so Host's
    // IsStored follows FKeep. Ratio and Big take no default argument, and the tests treat them as
    // defaulting to 0.
    static const TClassInfo info =
        TClassInfoBuilder<TDerived>(L"TDerived", TBase::StaticClassInfo())
            .Enum(L"Colour", ColourInfo, &TDerived::FColour, &TDerived::FColour, TColour::Green)
            .Set(L"Colours", ColourInfo, &TDerived::FColours, &TDerived::FColours, 0)
            .Bool(L"Flag", &TDerived::FFlag, &TDerived::FFlag, true)
            .Float(L"Ratio", &TDerived::FRatio, &TDerived::FRatio)
            .Int64(L"Big", &TDerived::FBig, &TDerived::FBig)
            .Char(L"Sep", &TDerived::FSep, &TDerived::FSep, L',')
            .String(L"Host", &TDerived::FHost, &TDerived::FHost, L"localhost")
            .Stored([](const TDerived &d) { return d.FKeep; })
            .Object(L"Child", &TDerived::FChild, nullptr)
            .Event(L"OnChange")
            // Redeclared: keeps its place among the ancestor's properties, gets a default.
            .Integer(L"Count", &TDerived::GetCount, &TDerived::SetCount, 5)
            .Build();
    return info;
}

} // namespace

TEST(PropInfo, TableListsAncestorsFirstInDeclarationOrder) {
    TDerived d;
    std::vector<std::wstring> names;
    for (const auto &p : d.ClassInfo().Properties())
        names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Count", L"Text", L"Colour", L"Colours", L"Flag",
                                                L"Ratio", L"Big", L"Sep", L"Host", L"Child",
                                                L"OnChange"}));
    EXPECT_EQ(d.ClassName(), L"TDerived");
    EXPECT_TRUE(d.InheritsFrom(TBase::StaticClassInfo()));
    EXPECT_FALSE(TBase().InheritsFrom(TDerived::StaticClassInfo()));
    // Find ignores case: "hOsT" finds the property named Host.
    EXPECT_EQ(d.ClassInfo().Find(L"hOsT")->Name, L"Host");
    EXPECT_EQ(d.ClassInfo().Find(L"Missing"), nullptr);
    // Redeclaring Count with default 5 changes only TDerived's table; TBase's Count still defaults
    // to 0.
    EXPECT_EQ(*d.ClassInfo().Find(L"Count")->OrdDefault, 5);
    EXPECT_EQ(*TBase::StaticClassInfo().Find(L"Count")->OrdDefault, 0);
}

TEST(PropInfo, DefaultsByKind) {
    TDerived d;
    const TClassInfo &ci = d.ClassInfo();
    struct Case {
        const wchar_t *prop;
        std::function<void(TDerived &)> change;
    } cases[] = {
        {L"Count", [](TDerived &x) { x.SetCount(6); }},
        {L"Colour", [](TDerived &x) { x.FColour = TColour::Blue; }},
        {L"Colours", [](TDerived &x) { x.FColours = 1; }},
        {L"Flag", [](TDerived &x) { x.FFlag = false; }},
        {L"Ratio", [](TDerived &x) { x.FRatio = 0.5; }}, // no declared default: 0
        {L"Big", [](TDerived &x) { x.FBig = -1; }},      // no declared default: 0
        {L"Sep", [](TDerived &x) { x.FSep = L';'; }},
        {L"Host", [](TDerived &x) { x.FHost.clear(); }}, // empty differs from a declared text
    };
    // The redeclared default is 5 while TBase starts FCount at 0, so each object needs SetCount(5)
    // before Count counts as default.
    d.SetCount(5);
    for (const auto &c : cases) {
        // Each case gets a fresh object so that one case's change cannot make another case's
        // property non-default.
        TDerived x;
        x.SetCount(5);
        const TPropInfo *p = ci.Find(c.prop);
        EXPECT_TRUE(p->IsDefaultValue(x)) << c.prop;
        c.change(x);
        EXPECT_FALSE(p->IsDefaultValue(x)) << c.prop;
    }
    // A string without a declared default is default when empty; an object never.
    TBase b;
    EXPECT_TRUE(TBase::StaticClassInfo().Find(L"Text")->IsDefaultValue(b));
    EXPECT_FALSE(ci.Find(L"Child")->IsDefaultValue(d));
}

TEST(PropInfo, AccessorsStoredConditionAndByNameHelpers) {
    TDerived d;
    // The lower-case name still finds Colour, and an enum is set through its ordinal value.
    SetOrdPropByName(d, L"colour", static_cast<long long>(TColour::Red));
    EXPECT_EQ(d.FColour, TColour::Red);
    SetOrdPropByName(d, L"Flag", 0);
    EXPECT_FALSE(d.FFlag);
    SetOrdPropByName(d, L"Count", 42);
    EXPECT_EQ(GetOrdPropByName(d, L"COUNT"), 42);
    EXPECT_EQ(GetStrPropByName(d, L"Host"), L"localhost");
    TObject child;
    d.FChild = &child;
    // An object property reads back as the pointer's integer value.
    EXPECT_EQ(GetOrdPropByName(d, L"Child"), reinterpret_cast<intptr_t>(&child));

    EXPECT_TRUE(HasProperty(d, L"OnChange"));
    EXPECT_TRUE(IsPropWritable(d, L"OnChange"));
    EXPECT_TRUE(IsPropReadable(d, L"Text"));
    EXPECT_FALSE(IsPropWritable(d, L"Text"));
    EXPECT_FALSE(IsPropReadable(d, L"Nothing"));
    // An unknown name throws, and so does reading the integer property Count as a string.
    EXPECT_THROW(GetOrdPropByName(d, L"Nothing"), EPropertyError);
    EXPECT_THROW(GetStrPropByName(d, L"Count"), EPropertyError);

    const TPropInfo *host = d.ClassInfo().Find(L"Host");
    EXPECT_TRUE(host->IsStored(d));
    d.FKeep = false;
    EXPECT_FALSE(host->IsStored(d));
}

TEST(PropInfo, EnumNamesByValueAndByNameInAnyCase) {
    EXPECT_EQ(ColourInfo.NameOf(2), L"clBlue");
    // A value outside 0..2 on either side gives an empty name rather than an error.
    EXPECT_EQ(ColourInfo.NameOf(3), L"");
    EXPECT_EQ(ColourInfo.NameOf(-1), L"");
    EXPECT_EQ(ColourInfo.ValueOf(L"CLGREEN"), 1);
    EXPECT_FALSE(ColourInfo.ValueOf(L"clPink").has_value());
    // BooleanEnumInfo names the ordinal 1 "True".
    EXPECT_EQ(BooleanEnumInfo().NameOf(1), L"True");
    TEnumInfo shifted{{L"a", L"b"}, 3};
    EXPECT_EQ(shifted.High(), 4);
    EXPECT_EQ(shifted.ValueOf(L"B"), 4);
}
