/*
 * Saves an object's published properties as text and reads them back, all through the
 * OnReadString, OnWriteString, OnEraseSection and OnDeleteKey callbacks, each value keyed by a
 * section and a prefixed property name. StoreProperties writes a value only when it differs from
 * the default and deletes the key otherwise. Class-typed properties branch four ways: component
 * references become "Owner.Name" text, string lists become Count/ItemN entries in their own
 * section, collections get one nested storage per item, and other objects recurse with a name
 * prefix. Loading follows the same paths in reverse, and a failure drops only that one property.
 * AObject must be set before either walk starts.
 */
#include "PropsStorage.h"

#include "classlib/Collection.h"
#include "classlib/StringList.h"

#include <clocale>
#include <cstdint>
#include <cwchar>
#include <optional>

namespace {

// Takes an optional sign followed only by decimal digits, with surrounding blanks trimmed. The
// limit is the magnitude of the most negative value, so for 32 bits "-2147483648" gives INT32_MIN
// while "2147483648" gives nullopt.
std::optional<long long> ParseInteger(const std::wstring &text, bool wide) {
    std::wstring s = Trim(text);
    if (s.empty()) return std::nullopt;
    size_t i = (s[0] == L'-' || s[0] == L'+') ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    unsigned long long v = 0;
    const unsigned long long limit = wide ? 9223372036854775808ULL : 2147483648ULL;
    for (; i < s.size(); ++i) {
        if (s[i] < L'0' || s[i] > L'9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(s[i] - L'0');
        if (v > limit) return std::nullopt;
    }
    if (s[0] == L'-')
        return v == limit ? (wide ? INT64_MIN : -2147483648LL) : -static_cast<long long>(v);
    if (v == limit) return std::nullopt;
    return static_cast<long long>(v);
}

// Uses the first byte of the C locale's decimal point, or '.' when the locale gives none.
wchar_t LocaleDecimalPoint() {
    const char *p = std::localeconv()->decimal_point;
    return p && *p ? static_cast<wchar_t>(static_cast<unsigned char>(*p)) : L'.';
}

// General format with the given significant digits, always with "." and a plain exponent
// ("1.5E-6", "1E20").
std::wstring FloatText(double value, int digits) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.*G", digits, value);
    std::wstring s = buf;
    wchar_t point = LocaleDecimalPoint();
    for (auto &c : s)
        if (c == point) c = L'.';
    // Drops the exponent's sign and leading zeros but keeps a minus, so "1.5E-06" becomes
    // "1.5E-6", "1E+20" becomes "1E20" and "E+00" becomes "E0".
    size_t e = s.find(L'E');
    if (e != std::wstring::npos) {
        std::wstring mantissa = s.substr(0, e), exponent = s.substr(e + 1);
        bool negative = !exponent.empty() && exponent[0] == L'-';
        size_t digitsAt = exponent.find_first_not_of(L"+-0");
        exponent = digitsAt == std::wstring::npos ? L"0" : exponent.substr(digitsAt);
        s = mantissa + L"E" + (negative ? L"-" : L"") + exponent;
    }
    return s;
}

// Turns '.' back into the locale's point so that wcstod reads what FloatText wrote. The whole
// trimmed text must be used up, so "1.5x" gives nullopt.
std::optional<double> ParseFloat(const std::wstring &text) {
    std::wstring s = Trim(text);
    if (s.empty()) return std::nullopt;
    wchar_t point = LocaleDecimalPoint();
    for (auto &c : s)
        if (c == L'.') c = point;
    wchar_t *end = nullptr;
    double v = std::wcstod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

// Values of these kinds are kept untrimmed, and an empty value is still a value.
bool IsTextKind(TTypeKind kind) {
    return kind == tkString || kind == tkChar;
}

} // namespace

// Keeps pointers into the class info's property table, one for each property whose kind bit is in
// kinds, in table order.
TPropInfoList::TPropInfoList(const TObject &object, TTypeKinds kinds) {
    for (const auto &p : object.ClassInfo().Properties())
        if (kinds & KindBit(p.Kind)) FItems.push_back(&p);
}

// Names are compared without case, and the first match wins.
const TPropInfo *TPropInfoList::Find(const std::wstring &name) const {
    for (const TPropInfo *p : FItems)
        if (SameText(p->Name, name)) return p;
    return nullptr;
}

// With no reader this returns an empty string and not def. A load then sets string properties to
// empty and integers to 0.
std::wstring TPropsStorage::ReadString(const std::wstring &section, const std::wstring &ident,
                                       const std::wstring &def) {
    return OnReadString ? OnReadString(section, ident, def) : std::wstring();
}

void TPropsStorage::WriteString(const std::wstring &section, const std::wstring &ident,
                                const std::wstring &value) {
    if (OnWriteString) OnWriteString(section, ident, value);
}

void TPropsStorage::EraseSection(const std::wstring &section) {
    if (OnEraseSection) OnEraseSection(section);
}

void TPropsStorage::DeleteKey(const std::wstring &section, const std::wstring &ident) {
    if (OnDeleteKey) OnDeleteKey(section, ident);
}

// With Prefix "Font", property "Size" gives the key "Font.Size".
std::wstring TPropsStorage::GetItemName(const std::wstring &propName) const {
    return Prefix.empty() ? propName : Prefix + L"." + propName;
}

// Copies only the owner and the four callbacks. The object, prefix and section start empty.
std::unique_ptr<TPropsStorage> TPropsStorage::CreateStorage() const {
    auto s = std::make_unique<TPropsStorage>();
    s->OwnerComponent = OwnerComponent;
    s->OnReadString = OnReadString;
    s->OnWriteString = OnWriteString;
    s->OnEraseSection = OnEraseSection;
    s->OnDeleteKey = OnDeleteKey;
    return s;
}

std::unique_ptr<TPropsStorage> TPropsStorage::Nested(TObject *object, const std::wstring &prefix,
                                                     const std::wstring &section) const {
    auto s = CreateStorage();
    s->AObject = object;
    s->Prefix = prefix;
    s->Section = section;
    return s;
}

// A zero char gives empty text. A set lists the names of bits 0 to 31, for example "[a,c]". A
// single-precision float gets 7 significant digits and other floats get 15. Any other kind gives
// empty text.
std::wstring TPropsStorage::PropertyText(const TPropInfo &prop) const {
    const TObject &obj = *AObject;
    switch (prop.Kind) {
    case tkInteger:
    case tkInt64:
        return IntToStr(prop.GetOrd(obj));
    case tkChar: {
        long long c = prop.GetOrd(obj);
        return c ? std::wstring(1, static_cast<wchar_t>(c)) : std::wstring();
    }
    case tkEnumeration:
        return prop.EnumInfo ? prop.EnumInfo->NameOf(prop.GetOrd(obj)) : std::wstring();
    case tkFloat:
        return FloatText(prop.GetFloat(obj), prop.FloatType == ftSingle ? 7 : 15);
    case tkString:
        return prop.GetStr(obj);
    case tkSet: {
        unsigned long long bits = static_cast<unsigned long long>(prop.GetOrd(obj));
        std::wstring text = L"[";
        bool first = true;
        for (int i = 0; i < 32; ++i) {
            if (!(bits & (1ull << i))) continue;
            if (!first) text += L",";
            text += prop.EnumInfo ? prop.EnumInfo->NameOf(i) : IntToStr(i);
            first = false;
        }
        return text + L"]";
    }
    default:
        return {};
    }
}

// A property that is not stored loses its key. Numbers and other non-text kinds are trimmed, and
// empty text counts as the default. Text kinds can write an empty string when that differs from
// the default.
void TPropsStorage::StoreProperty(const TPropInfo &prop) {
    if (prop.Kind == tkMethod || prop.Kind == tkUnknown || !prop.IsReadable()) return;
    std::wstring key = GetItemName(prop.Name);
    if (!prop.IsStored(*AObject)) {
        DeleteKey(Section, key);
        return;
    }
    if (prop.Kind == tkClass) {
        StoreClassProperty(prop);
        return;
    }
    std::wstring text = PropertyText(prop);
    bool differs = !prop.IsDefaultValue(*AObject);
    if (!IsTextKind(prop.Kind)) {
        text = Trim(text);
        differs = differs && !text.empty();
    }
    if (differs)
        WriteString(Section, key, text);
    else
        DeleteKey(Section, key);
}

// A component reference is stored by name. It is qualified by its owner when that owner is not
// OwnerComponent, and an unnamed owner is named by its class name minus a leading T: "Button1"
// owned by an unnamed TForm2 gives "Form2.Button1".
void TPropsStorage::StoreClassProperty(const TPropInfo &prop) {
    std::wstring key = GetItemName(prop.Name);
    TObject *object = prop.GetObj(*AObject);
    auto *component = dynamic_cast<TComponent *>(object);
    if (component) {
        std::wstring text = component->Name();
        if (TComponent *owner = component->Owner(); owner && owner != OwnerComponent) {
            std::wstring ownerName = owner->Name();
            if (ownerName.empty()) {
                ownerName = owner->ClassName();
                if (!ownerName.empty() && (ownerName[0] == L'T' || ownerName[0] == L't'))
                    ownerName.erase(0, 1);
            }
            text = ownerName + L"." + text;
        }
        text = Trim(text);
        if (text.empty())
            DeleteKey(Section, key);
        else
            WriteString(Section, key, text);
        return;
    }
    // Every non-component object loses its plain key. Its data lives in a section of its own or
    // under a longer prefix.
    DeleteKey(Section, key);
    if (!object) return;
    if (auto *strings = dynamic_cast<TStrings *>(object)) {
        // The list's section is erased first, so an empty list leaves no Count and no items.
        std::wstring list = Section + L"." + key;
        EraseSection(list);
        if (strings->Count() > 0) {
            WriteString(list, L"Count", IntToStr(strings->Count()));
            for (int i = 0; i < strings->Count(); ++i)
                WriteString(list, L"Item" + IntToStr(i), strings->Strings(i));
        }
    } else if (auto *collection = dynamic_cast<TCollection *>(object)) {
        // Count goes into the parent section, and each item gets its own storage in the
        // sub-section with prefix "ItemN.".
        std::wstring sub = Section + L"." + Prefix + prop.Name;
        EraseSection(sub);
        WriteString(Section, Prefix + prop.Name + L".Count", IntToStr(collection->Count()));
        for (int i = 0; i < collection->Count(); ++i)
            Nested(collection->Items(i), L"Item" + IntToStr(i) + L".", sub)->StoreProperties();
    } else {
        Nested(object, Prefix + prop.Name, Section)->StoreProperties();
    }
}

void TPropsStorage::StoreProperties() {
    TPropInfoList list(*AObject, tkProperties);
    for (int i = 0; i < list.Count(); ++i)
        StoreProperty(list.Items(i));
}

void TPropsStorage::LoadProperties() {
    TPropInfoList list(*AObject, tkProperties);
    for (int i = 0; i < list.Count(); ++i)
        LoadProperty(list.Items(i));
}

// The current text is passed as the read default, so a missing key reapplies the value the
// property already has. A non-text property whose current text is empty reads nothing and is given
// empty text.
void TPropsStorage::LoadProperty(const TPropInfo &prop) {
    try {
        if (prop.Kind == tkMethod || prop.Kind == tkUnknown || !prop.IsWritable() ||
            !prop.IsReadable())
            return;
        if (prop.Kind == tkClass) {
            LoadClassProperty(prop);
            return;
        }
        std::wstring key = GetItemName(prop.Name);
        std::wstring current = PropertyText(prop);
        std::wstring text;
        if (IsTextKind(prop.Kind))
            text = ReadString(Section, key, current);
        else if (!current.empty())
            text = Trim(ReadString(Section, key, current));
        ApplyText(prop, text);
    } catch (...) {
        // The property keeps its value; the walk goes on.
    }
}

// Integer text that does not parse sets 0. An unknown enum name or float text that does not parse
// leaves the value as it is.
void TPropsStorage::ApplyText(const TPropInfo &prop, const std::wstring &text) {
    TObject &obj = *AObject;
    switch (prop.Kind) {
    case tkInteger:
    case tkInt64:
        prop.SetOrd(obj, ParseInteger(text, prop.Kind == tkInt64).value_or(0));
        break;
    case tkChar:
        if (!text.empty()) prop.SetOrd(obj, text[0]);
        break;
    case tkEnumeration:
        if (prop.EnumInfo)
            if (auto v = prop.EnumInfo->ValueOf(text)) prop.SetOrd(obj, *v);
        break;
    case tkFloat:
        if (auto v = ParseFloat(text)) prop.SetFloat(obj, *v);
        break;
    case tkString:
        prop.SetStr(obj, text);
        break;
    case tkSet: {
        unsigned long long bits = 0;
        size_t i = 0;
        // Splits on spaces, commas and brackets. Unknown names and ordinals outside 0 to 31 are
        // dropped, and the whole set is replaced: "[a, c]" sets exactly a and c.
        while (i < text.size()) {
            size_t end = text.find_first_of(L" ,[]", i);
            if (end == std::wstring::npos) end = text.size();
            std::wstring token = text.substr(i, end - i);
            i = end + 1;
            if (token.empty() || !prop.EnumInfo) continue;
            if (auto v = prop.EnumInfo->ValueOf(token); v && *v >= 0 && *v <= 31)
                bits |= 1ull << *v;
        }
        prop.SetOrd(obj, static_cast<long long>(bits));
        break;
    }
    default:
        break;
    }
}

// Reads with the marker \x01 as the default. A stored "\x01" comes back for both defaults, but a
// missing key returns each default in turn, so the two reads differ and the key counts as absent.
std::optional<std::wstring> TPropsStorage::ReadStored(const std::wstring &section,
                                                      const std::wstring &ident) {
    const std::wstring absent(1, L'\x01');
    std::wstring v = ReadString(section, ident, absent);
    // The marker itself may be stored: a second default tells.
    if (v == absent && ReadString(section, ident, std::wstring(1, L'\x02')) != v)
        return std::nullopt;
    return v;
}

void TPropsStorage::LoadClassProperty(const TPropInfo &prop) {
    std::wstring key = GetItemName(prop.Name);
    TObject *object = prop.GetObj(*AObject);
    if (auto *strings = dynamic_cast<TStrings *>(object)) {
        std::wstring list = Section + L"." + key;
        // The count only bounds the list: it ends at the first missing item.
        long long n = ParseInteger(ReadString(list, L"Count", L"0"), false).value_or(0);
        TStringList items;
        for (long long i = 0; i < n; ++i) {
            std::optional<std::wstring> item = ReadStored(list, L"Item" + IntToStr(i));
            if (!item) break;
            items.Add(*item);
        }
        // A list that loads no items leaves the property's current strings in place.
        if (items.Count() > 0) strings->Assign(&items);
    } else if (auto *collection = dynamic_cast<TCollection *>(object)) {
        std::wstring sub = Section + L"." + Prefix + prop.Name;
        int count = collection->Count();
        // Count text that does not parse keeps the current item count, as does a missing key.
        long long n =
            ParseInteger(ReadString(Section, Prefix + prop.Name + L".Count", IntToStr(count)),
                         false)
                .value_or(count);
        if (n < 0 || n > MaxCollectionItems) n = count; // no stored list is that long
        // EndUpdate is called on both the normal and the exception path, so every BeginUpdate is
        // matched.
        collection->BeginUpdate();
        try {
            // Only a change in count rebuilds the collection with fresh items; otherwise the
            // existing items are loaded in place.
            if (n != count) {
                collection->Clear();
                for (long long i = 0; i < n; ++i)
                    collection->Add();
            }
            for (int i = 0; i < collection->Count(); ++i)
                Nested(collection->Items(i), L"Item" + IntToStr(i) + L".", sub)->LoadProperties();
        } catch (...) {
            collection->EndUpdate();
            throw;
        }
        collection->EndUpdate();
    } else if (!object || dynamic_cast<TComponent *>(object)) {
        std::wstring text = Trim(ReadString(Section, key, L""));
        if (text.empty()) return;
        // "(null)" in any case clears the reference. Empty text leaves it as it is.
        if (SameText(text, L"(null)")) {
            prop.SetObj(*AObject, nullptr);
            return;
        }
        std::wstring ownerName, name = text;
        if (size_t dot = text.find(L'.'); dot != std::wstring::npos) {
            ownerName = Trim(text.substr(0, dot));
            name = Trim(text.substr(dot + 1));
        }
        // An owner name is looked up globally, and a bare name is looked up in OwnerComponent.
        // When no owner is found the property keeps its value; otherwise it takes whatever
        // FindComponent returns for the name.
        TComponent *owner = ownerName.empty() ? OwnerComponent : FindGlobalComponent(ownerName);
        if (owner) prop.SetObj(*AObject, owner->FindComponent(name));
    } else {
        Nested(object, Prefix + prop.Name, Section)->LoadProperties();
    }
}
