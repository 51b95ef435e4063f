/*
 * Writes a collection as the readable object text form and reads it back. TTextWriter walks the
 * published properties of the root TObjectFile, its Data collection and each item, and writes only
 * stored values that differ from their defaults. TTextReader pulls tokens from TLexer, checks each
 * value's kind and range in Assign, and fills new items through a TCollectionReplacement. Reading
 * runs twice over the same text, the first time for syntax only, so a text that does not parse
 * raises before the collection is touched. The file functions add UTF-8 encoding and a save that
 * goes through a dated copy and a backup.
 */
#include "CollectionFile.h"

#include "FileUtils.h"
#include "StrUtilsEx.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <vector>

// Publishes Data as an object property, so the writer's Props reaches the collection through the
// class table and the reader's header check can match the class name; the table is built once, on
// the first call.
const TClassInfo &TObjectFile::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TObjectFile>(L"TObjectFile", TComponent::StaticClassInfo())
            .Object(L"Data", &TObjectFile::Data, &TObjectFile::SetData)
            .Build();
    return info;
}

namespace {

// Strings longer than this many characters are written as quoted pieces of at most this length,
// joined by '+', each on its own line.
constexpr size_t PieceLength = 64;

// Floats compare by their bits, so that -0 is written where the default is 0.
bool IsDefault(const TPropInfo &p, const TObject &obj) {
    if (p.Kind != tkFloat || !p.GetFloat) return p.IsDefaultValue(obj);
    const double value = p.GetFloat(obj), def = p.FloatDefault.value_or(0.0);
    // Example: with default 0, a value of -0.0 has its sign bit set, so memcmp differs and the
    // value is written, where == would call the two equal.
    return std::memcmp(&value, &def, sizeof value) == 0;
}

// ---- Writing ----------------------------------------------------------------------------

class TTextWriter {
public:
    // Collects the whole text; callers take it after the last Line.
    std::wstring Out;

    // Indents two spaces per level and ends each line with CR LF, so level 2 gives four leading
    // spaces.
    void Line(int level, const std::wstring &text) {
        Out.append(static_cast<size_t>(level) * 2, L' ');
        Out += text;
        Out += L"\r\n";
    }

    // Writes each readable, stored property of obj as one line, or as a block for a collection;
    // prefix is the dotted path of owned sub-objects, so their properties come out as "Font.Name =
    // ..." at the same level.
    void Props(const TObject &obj, int level, const std::wstring &prefix) {
        bool component = dynamic_cast<const TComponent *>(&obj) != nullptr;
        for (const TPropInfo &p : obj.ClassInfo().Properties()) {
            if (p.Kind == tkMethod || !p.IsReadable() || !p.IsStored(obj)) continue;
            if (component && prefix.empty() && SameText(p.Name, L"Name"))
                continue; // the name is in the object's header
            std::wstring name = prefix + p.Name;
            // Object properties are written whatever their setter: a collection as a <...> block,
            // an owned non-component TPersistent as its own properties under the dotted prefix;
            // components and null objects write nothing.
            if (p.Kind == tkClass) {
                TObject *sub = p.GetObj ? p.GetObj(obj) : nullptr;
                if (auto *collection = dynamic_cast<TCollection *>(sub))
                    Collection(level, name, *collection);
                else if (sub && !dynamic_cast<TComponent *>(sub) &&
                         dynamic_cast<TPersistent *>(sub))
                    Props(*sub, level, name + L".");
                continue;
            }
            // Scalars need a setter because the reader assigns them back; values equal to their
            // default are left out, so a read item keeps the default a new item starts with.
            if (!p.IsWritable() || IsDefault(p, obj)) continue;
            Value(level, name, p, obj);
        }
    }

    void Collection(int level, const std::wstring &name, const TCollection &collection) {
        // An empty collection is still written, as "<>", so the reader replaces the items with
        // none.
        if (collection.Count() == 0) {
            Line(level, name + L" = <>");
            return;
        }
        Line(level, name + L" = <");
        for (int i = 0; i < collection.Count(); ++i) {
            Line(level + 1, L"item");
            Props(*collection.Items(i), level + 2, L"");
            // The last item closes the block as "end>", which the lexer splits into the identifier
            // "end" and the symbol '>'.
            Line(level + 1, i + 1 == collection.Count() ? L"end>" : L"end");
        }
    }

    void Value(int level, const std::wstring &name, const TPropInfo &p, const TObject &obj) {
        switch (p.Kind) {
        case tkInteger:
        case tkInt64:
            Line(level, name + L" = " + IntToStr(p.GetOrd(obj)));
            break;
        case tkChar:
            String(level, name, std::wstring(1, static_cast<wchar_t>(p.GetOrd(obj))));
            break;
        case tkEnumeration: {
            long long v = p.GetOrd(obj);
            // An enumeration value with no name is written as its number.
            std::wstring text = p.EnumInfo ? p.EnumInfo->NameOf(v) : std::wstring();
            Line(level, name + L" = " + (text.empty() ? IntToStr(v) : text));
            break;
        }
        case tkSet: {
            unsigned long long bits = static_cast<unsigned long long>(p.GetOrd(obj));
            std::wstring text;
            // Bits 0 to 31 map to enumeration values by position, and set bits whose value has no
            // name are dropped; bits 0b101 with names A, B, C give "[A, C]".
            for (int n = 0; n < 32; ++n)
                if (bits & (1ull << n)) {
                    std::wstring member = p.EnumInfo ? p.EnumInfo->NameOf(n) : std::wstring();
                    if (member.empty()) continue;
                    text += (text.empty() ? L"" : L", ") + member;
                }
            Line(level, name + L" = [" + text + L"]");
            break;
        }
        case tkFloat: {
            double v = p.GetFloat(obj);
            // The reader accepts no non-finite number, so infinities and NaN raise here rather
            // than produce an unreadable file.
            if (!std::isfinite(v))
                throw EPropertyError(Format(L"Invalid value of property %ls", name.c_str()));
            // Seventeen significant digits let ParseDouble restore the exact bits; 0.1 is written
            // as 0.10000000000000001.
            Line(level, name + L" = " + Format(L"%.17g", v));
            break;
        }
        case tkString:
            String(level, name, p.GetStr(obj));
            break;
        default:
            break;
        }
    }

    // Printable runs go inside single quotes, and each control character or quote goes outside
    // them as #code: it's followed by a tab gives 'it'#39's'#9.
    static std::wstring Quote(const std::wstring &s) {
        if (s.empty()) return L"''";
        std::wstring out;
        bool open = false;
        for (wchar_t c : s) {
            if (c < L' ' || c == L'\'') {
                if (open) out += L'\'';
                open = false;
                out += L"#" + IntToStr(c);
            } else {
                if (!open) out += L'\'';
                open = true;
                out += c;
            }
        }
        if (open) out += L'\'';
        return out;
    }

    void String(int level, const std::wstring &name, const std::wstring &value) {
        // A value of up to 64 characters stays on the name's line; a longer one leaves "= " empty
        // and continues on the lines below.
        if (value.size() <= PieceLength) {
            Line(level, name + L" = " + Quote(value));
            return;
        }
        Line(level, name + L" = ");
        for (size_t pos = 0; pos < value.size(); pos += PieceLength) {
            // Example: 130 characters give pieces at 0, 64 and 128, of 64, 64 and 2 characters,
            // and only the first two end in "+".
            bool last = pos + PieceLength >= value.size();
            Line(level + 1, Quote(value.substr(pos, PieceLength)) + (last ? L"" : L" +"));
        }
    }
};

// ---- Reading ----------------------------------------------------------------------------

enum TTokenKind { tkEof, tkIdent, tkInt, tkReal, tkStr, tkSymbol };

// Kind decides which fields hold the value; Line is the line the token starts on, used in error
// messages.
struct TToken {
    TTokenKind Kind = tkEof;
    std::wstring Text; // identifier, string contents or the symbol
    long long Int = 0;
    double Real = 0; // numbers, integers included
    int Line = 1;
};

// A decimal number as the writer prints it ("%.17g"), converted with correct rounding and
// nothing lost: subnormals, the extremes of the range, the sign of zero.
bool ParseDouble(const std::wstring &text, double &value) {
    // Only ASCII can be part of a number, so narrowing each character is exact; from_chars works
    // on char text.
    std::string narrow;
    for (wchar_t c : text) {
        if (c > 0x7F) return false;
        narrow += static_cast<char>(c);
    }
    const char *first = narrow.c_str(), *last = first + narrow.size();
    // std::from_chars does not accept a leading '+', so it is skipped here, because the lexer lets
    // "+1.5" through as a number.
    if (first != last && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be consumed and the result must be finite: "1e" stops before the 'e' and
    // "1e999" is out of range, so both are rejected.
    return error == std::errc() && end == last && std::isfinite(value);
}

// Holds exactly one current token, and each Next replaces it, so callers copy Text before moving
// on; FText is a reference, so the text must outlive the lexer.
class TLexer {
public:
    explicit TLexer(const std::wstring &text) : FText(text) { Next(); }
    const TToken &Current() const { return FToken; }

    [[noreturn]] void Error(const std::wstring &message) const {
        // Messages carry the line of the current token, the one being rejected.
        throw EParserError(Format(L"%ls on line %d", message.c_str(), FToken.Line));
    }

    void Next() {
        SkipBlanks();
        FToken.Kind = tkEof;
        FToken.Text.clear();
        FToken.Int = 0;
        FToken.Real = 0;
        // The line is taken after blanks are skipped, so it is the token's own line.
        FToken.Line = FLine;
        if (FPos >= FText.size()) return;
        wchar_t c = FText[FPos];
        // Dots are part of identifiers, so a dotted name such as Font.Name arrives as one token
        // for Resolve.
        if (IsIdentStart(c)) {
            size_t start = FPos;
            while (FPos < FText.size() &&
                   (IsIdentStart(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == L'.'))
                ++FPos;
            FToken.Kind = tkIdent;
            FToken.Text.assign(FText, start, FPos - start);
        } else if (c == L'\'' || c == L'#') {
            ReadString();
        } else if (IsDigit(c) || ((c == L'-' || c == L'+') && FPos + 1 < FText.size() &&
                                  IsDigit(FText[FPos + 1]))) {
            // Reached for a digit, or for a sign directly followed by one; a lone '-' or '+'
            // becomes a symbol, which is how '+' joins string pieces.
            ReadNumber();
        } else if (c == L'$') {
            ReadHex();
        } else {
            // Everything else is a one-character symbol, such as = : < > [ ] , or +.
            FToken.Kind = tkSymbol;
            FToken.Text.assign(1, c);
            ++FPos;
        }
    }

    // A symbol token always has one character, so Text[0] exists.
    bool IsSymbol(wchar_t c) const { return FToken.Kind == tkSymbol && FToken.Text[0] == c; }
    bool IsIdent(const wchar_t *word) const {
        return FToken.Kind == tkIdent && SameText(FToken.Text, word);
    }
    void ExpectSymbol(wchar_t c) {
        if (!IsSymbol(c)) Error(Format(L"'%lc' expected", c));
        Next();
    }
    std::wstring ExpectIdent() {
        if (FToken.Kind != tkIdent) Error(L"Identifier expected");
        // Moving the text out is harmless because Next clears the token's text right after.
        std::wstring text = std::move(FToken.Text);
        Next();
        return text;
    }

private:
    static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
    static bool IsIdentStart(wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
    }

    void SkipBlanks() {
        // Every character up to space, CR, LF and tab included, is a blank; only LF advances the
        // line count.
        while (FPos < FText.size() && FText[FPos] <= L' ') {
            if (FText[FPos] == L'\n') ++FLine;
            ++FPos;
        }
    }

    // Quoted runs and #codes written next to each other make one string.
    void ReadString() {
        // The string ends at the first character that is neither a quote nor '#', so a blank ends
        // it; pieces on separate lines need '+'.
        FToken.Kind = tkStr;
        while (FPos < FText.size()) {
            wchar_t c = FText[FPos];
            if (c == L'\'') {
                ++FPos;
                for (;;) {
                    // A quoted run may not cross a line break, so a missing closing quote is
                    // caught on its own line.
                    if (FPos >= FText.size() || FText[FPos] == L'\r' || FText[FPos] == L'\n')
                        Error(L"Unterminated string");
                    if (FText[FPos] == L'\'') {
                        // Two quotes inside a run stand for one quote character.
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == L'\'') {
                            FToken.Text += L'\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    FToken.Text += FText[FPos++];
                }
            } else if (c == L'#') {
                ++FPos;
                size_t start = FPos;
                unsigned long code = 0;
                // At most six digits are read, so the code cannot overflow, and values above 65535
                // are rejected; #13#10 adds CR and LF.
                while (FPos < FText.size() && IsDigit(FText[FPos]) && FPos - start < 6)
                    code = code * 10 + static_cast<unsigned long>(FText[FPos++] - L'0');
                if (FPos == start || code > 0xFFFF) Error(L"Invalid character code");
                FToken.Text += static_cast<wchar_t>(code);
            } else {
                break;
            }
        }
    }

    void ReadNumber() {
        size_t start = FPos;
        if (FText[FPos] == L'-' || FText[FPos] == L'+') ++FPos;
        bool real = false;
        while (FPos < FText.size()) {
            wchar_t c = FText[FPos];
            if (IsDigit(c)) {
                ++FPos;
            } else if (c == L'.' || c == L'e' || c == L'E') {
                // Any '.' or exponent makes the token real; a sign may follow only an 'e'.
                real = true;
                ++FPos;
                if (c != L'.' && FPos < FText.size() &&
                    (FText[FPos] == L'-' || FText[FPos] == L'+'))
                    ++FPos;
            } else {
                break;
            }
        }
        std::wstring text = FText.substr(start, FPos - start);
        // Every number is also parsed as a double, so an integer given to a float property has its
        // value in Real.
        bool valid = ParseDouble(text, FToken.Real);
        if (real) {
            FToken.Kind = tkReal;
        } else {
            FToken.Kind = tkInt;
            wchar_t *end = nullptr;
            errno = 0;
            FToken.Int = std::wcstoll(text.c_str(), &end, 10);
            // An integer needs both parses to succeed; wcstoll sets ERANGE beyond the 64-bit
            // range, so 9223372036854775808 raises.
            valid = valid && errno == 0 && end && *end == L'\0';
        }
        if (!valid) Error(L"Invalid number " + text);
    }

    void ReadHex() {
        size_t start = ++FPos;
        while (FPos < FText.size() && iswxdigit(FText[FPos]))
            ++FPos;
        std::wstring text = FText.substr(start, FPos - start);
        // Sixteen hex digits fit 64 bits, so wcstoull cannot overflow; through the cast,
        // $FFFFFFFFFFFFFFFF becomes Int -1.
        if (text.empty() || text.size() > 16) Error(L"Invalid number");
        FToken.Kind = tkInt;
        FToken.Int = static_cast<long long>(std::wcstoull(text.c_str(), nullptr, 16));
        FToken.Real = static_cast<double>(FToken.Int);
    }

    // A reference: the lexer does not copy the text.
    const std::wstring &FText;
    size_t FPos = 0;
    int FLine = 1;
    TToken FToken;
};

// A property value other than a collection.
struct TScalar {
    // Kind records how the value was written, and Assign checks it against the property's kind;
    // vReal covers any number written with a decimal point or exponent.
    enum TKind { vInt, vReal, vString, vIdent, vSet } Kind = vInt;
    long long Int = 0;
    double Real = 0;
    std::wstring Text;
    std::vector<std::wstring> Members;
};

// The name and line of the property being read, for messages.
struct TPropName {
    // A reference to the caller's string, so a TPropName must not outlive the name it was built
    // from.
    const std::wstring &Name;
    int Line;
};

[[noreturn]] void ValueError(const TPropName &prop) {
    throw EParserError(
        Format(L"Invalid value of property %ls on line %d", prop.Name.c_str(), prop.Line));
}

std::vector<std::pair<const TClassInfo *, std::wstring>> &IgnoredProperties() {
    // One list for the whole program, filled by RegisterIgnoredProperty and searched for every
    // property name read.
    static std::vector<std::pair<const TClassInfo *, std::wstring>> list;
    return list;
}

bool IsIgnored(const TObject &obj, const std::wstring &name) {
    for (const auto &[cls, ignored] : IgnoredProperties())
        if (obj.InheritsFrom(*cls) && SameText(ignored, name)) return true;
    return false;
}

// Matches the exact class only, so a repeat for the same class and name is caught while an entry
// for a descendant stays separate.
bool IsIgnoredName(const TClassInfo &cls, const std::wstring &name) {
    for (const auto &[known, ignored] : IgnoredProperties())
        if (known == &cls && SameText(ignored, name)) return true;
    return false;
}

// The object and property that a name reaches: a dotted name goes into the objects that
// properties hold.
std::pair<TObject *, const TPropInfo *> Resolve(TObject &obj, const TPropName &prop) {
    TObject *target = &obj;
    size_t start = 0;
    for (;;) {
        // Each segment up to a dot names a property of the current target; "Font.Name" finds Font
        // on obj, takes the object it holds, then finds Name there. With no dot left, substr runs
        // to the end of the name.
        size_t dot = prop.Name.find(L'.', start);
        const TPropInfo *p = target->ClassInfo().Find(prop.Name.substr(start, dot - start));
        // The writer never writes method properties, so a name that reaches one is reported as
        // unknown.
        if (!p || p->Kind == tkMethod)
            throw EParserError(
                Format(L"Property %ls does not exist (line %d)", prop.Name.c_str(), prop.Line));
        if (dot == std::wstring::npos) return {target, p};
        TObject *sub = p->Kind == tkClass && p->GetObj ? p->GetObj(*target) : nullptr;
        // An intermediate segment must hold an object; a scalar or a null object makes the value
        // invalid.
        if (!sub) ValueError(prop);
        target = sub;
        start = dot + 1;
    }
}

void Assign(TObject &target, const TPropInfo &p, const TScalar &v, const TPropName &prop) {
    // Every branch checks the written kind of the value before calling a setter, so a mismatch
    // raises without changing the target.
    if (!p.IsWritable()) ValueError(prop);
    switch (p.Kind) {
    case tkInteger:
        // A 32-bit property rejects numbers outside its range rather than truncating them;
        // 3000000000 raises.
        if (v.Kind != TScalar::vInt || v.Int < INT32_MIN || v.Int > INT32_MAX) ValueError(prop);
        p.SetOrd(target, v.Int);
        break;
    case tkInt64:
        if (v.Kind != TScalar::vInt) ValueError(prop);
        p.SetOrd(target, v.Int);
        break;
    case tkChar:
        if (v.Kind != TScalar::vString || v.Text.size() != 1) ValueError(prop);
        // A character is written as a one-character string and is read back from one.
        p.SetOrd(target, static_cast<long long>(v.Text[0]));
        break;
    case tkEnumeration: {
        std::optional<int> value;
        // Only names are accepted: a number, or a name ValueOf does not know, raises.
        if (v.Kind == TScalar::vIdent && p.EnumInfo) value = p.EnumInfo->ValueOf(v.Text);
        if (!value) ValueError(prop);
        p.SetOrd(target, *value);
        break;
    }
    case tkSet: {
        if (v.Kind != TScalar::vSet || !p.EnumInfo) ValueError(prop);
        unsigned long long bits = 0;
        for (const std::wstring &member : v.Members) {
            std::optional<int> n = p.EnumInfo->ValueOf(member);
            // Only ordinal values 0 to 31 fit the bits that the writer reads.
            if (!n || *n < 0 || *n > 31) ValueError(prop);
            bits |= 1ull << *n;
        }
        p.SetOrd(target, static_cast<long long>(bits));
        break;
    }
    case tkFloat:
        if (v.Kind != TScalar::vReal && v.Kind != TScalar::vInt) ValueError(prop);
        // An integer is accepted because Real holds its value too; 5 sets 5.0.
        p.SetFloat(target, v.Real);
        break;
    case tkString:
        if (v.Kind != TScalar::vString) ValueError(prop);
        p.SetStr(target, v.Text);
        break;
    default:
        // Kinds not listed, objects among them, cannot take a scalar.
        ValueError(prop);
    }
}

// Reads the text form in one pass. Without a collection it only checks the syntax; with one it
// gives the values to new items that replace the collection's items when the whole text has
// been read. No tree of the text is built, so the memory needed is the items' own.
class TTextReader {
public:
    explicit TTextReader(const std::wstring &text) : FLex(text) {}

    void Read(TCollection *collection) {
        // The header must be "object <name>: TObjectFile"; the root's name is read and not used.
        if (!FLex.IsIdent(L"object")) FLex.Error(L"'object' expected");
        FLex.Next();
        FLex.ExpectIdent(); // the root's name
        FLex.ExpectSymbol(L':');
        std::wstring className = FLex.ExpectIdent();
        if (!SameText(className, TObjectFile::StaticClassInfo().Name()))
            throw EParserError(Format(L"Class %ls not found", className.c_str()));
        std::optional<TCollectionReplacement> replacement;
        // The replacement exists only when there is a collection to fill; the checking pass has
        // none.
        if (collection) replacement.emplace(*collection);
        bool replaced = false;
        // Of several Data properties the last one counts; all of them must be good.
        while (!AtEnd()) {
            const int line = FLex.Current().Line;
            std::wstring name = ExpectName();
            // In the checking pass every property, Data included, is only parsed; when filling,
            // properties other than Data are skipped without being looked up.
            if (!collection || !SameText(name, L"Data")) {
                SkipValue(0);
                continue;
            }
            if (!FLex.IsSymbol(L'<')) ValueError({name, line});
            FLex.Next();
            // A later Data throws away the items built from an earlier one.
            replacement->Discard();
            Items(&*replacement, 1);
            replaced = true;
        }
        // Text after the root's end raises before Commit is reached.
        if (FLex.Current().Kind != tkEof) FLex.Error(L"End of file expected");
        // A text with no Data property leaves the collection's items as they were.
        if (replaced) replacement->Commit();
    }

private:
    // True at "end", which it passes.
    bool AtEnd() {
        if (FLex.IsIdent(L"end")) {
            FLex.Next();
            return true;
        }
        // Reaching the end of the text inside a block means an "end" is missing.
        if (FLex.Current().Kind == tkEof) FLex.Error(L"'end' expected");
        // Only the root object is read; a nested object header is reported rather than taken as a
        // property name.
        if (FLex.IsIdent(L"object") || FLex.IsIdent(L"inherited") || FLex.IsIdent(L"inline"))
            FLex.Error(L"Nested objects are not supported");
        return false;
    }

    std::wstring ExpectName() {
        std::wstring name = FLex.ExpectIdent();
        FLex.ExpectSymbol(L'=');
        return name;
    }

    // Properties up to and including "end"; without an object only their syntax.
    void Props(TObject *obj, int depth) {
        while (!AtEnd()) {
            const int line = FLex.Current().Line;
            std::wstring name = ExpectName();
            // A null obj means checking or skipping; registered ignored names are parsed and
            // dropped, so files that still carry them load.
            if (!obj || IsIgnored(*obj, name)) {
                SkipValue(depth);
                continue;
            }
            const TPropName prop{name, line};
            auto [target, p] = Resolve(*obj, prop);
            // A collection property is read into its own replacement, which is committed as soon
            // as its '>' is read, while the enclosing item is still being built.
            if (p->Kind == tkClass) {
                auto *collection =
                    dynamic_cast<TCollection *>(p->GetObj ? p->GetObj(*target) : nullptr);
                if (!collection || !FLex.IsSymbol(L'<')) ValueError(prop);
                FLex.Next();
                TCollectionReplacement replacement(*collection);
                Items(&replacement, depth + 1);
                replacement.Commit();
                continue;
            }
            // A '<' block given to a scalar property raises.
            if (FLex.IsSymbol(L'<')) ValueError(prop);
            Scalar(FValue);
            Assign(*target, *p, FValue, prop);
        }
    }

    // The items of a collection after its "<", up to and including ">".
    void Items(TCollectionReplacement *replacement, int depth) {
        // depth counts nested collections, starting at 1 for Data, so at most MaxNestingDepth (16)
        // levels are read.
        if (depth > MaxNestingDepth) FLex.Error(L"Collections nested too deeply");
        int count = 0;
        while (!FLex.IsSymbol(L'>')) {
            if (!FLex.IsIdent(L"item")) FLex.Error(L"'item' expected");
            // The post-increment test lets exactly MaxCollectionItems items through and raises on
            // the next one.
            if (count++ >= MaxCollectionItems) FLex.Error(L"Too many items");
            FLex.Next();
            // Each item's properties go to a new item from the replacement, or are only checked
            // when there is none.
            Props(replacement ? replacement->Add() : nullptr, depth);
        }
        FLex.Next();
    }

    // Parses a value whose property is not set, under the same limits as one that is.
    void SkipValue(int depth) {
        if (FLex.IsSymbol(L'<')) {
            FLex.Next();
            Items(nullptr, depth + 1);
        } else {
            Scalar(FValue);
        }
    }

    void Scalar(TScalar &v) {
        // t refers to the lexer's current token, which Next overwrites, so every branch copies
        // from it before calling Next.
        const TToken &t = FLex.Current();
        v.Text.clear();
        v.Members.clear();
        switch (t.Kind) {
        case tkInt:
        case tkReal:
            v.Kind = t.Kind == tkInt ? TScalar::vInt : TScalar::vReal;
            v.Int = t.Int;
            v.Real = t.Real;
            FLex.Next();
            return;
        case tkIdent:
            v.Kind = TScalar::vIdent;
            v.Text = t.Text;
            FLex.Next();
            return;
        case tkStr:
            v.Kind = TScalar::vString;
            v.Text = t.Text;
            FLex.Next();
            // Pieces joined by '+', as the writer splits long strings, are glued back into one
            // string.
            while (FLex.IsSymbol(L'+')) {
                FLex.Next();
                if (FLex.Current().Kind != tkStr) FLex.Error(L"String expected");
                v.Text += FLex.Current().Text;
                FLex.Next();
            }
            return;
        case tkSymbol:
            if (FLex.IsSymbol(L'[')) {
                v.Kind = TScalar::vSet;
                FLex.Next();
                while (!FLex.IsSymbol(L']')) {
                    // Members are separated by commas; "[]" gives an empty set, while a leading or
                    // trailing comma raises at ExpectIdent.
                    if (!v.Members.empty()) FLex.ExpectSymbol(L',');
                    v.Members.push_back(FLex.ExpectIdent());
                    // More than 32 names cannot fit the 32 bits a set has.
                    if (v.Members.size() > 32) FLex.Error(L"Too many set members");
                }
                FLex.Next();
                return;
            }
            break;
        default:
            break;
        }
        FLex.Error(L"Invalid property value");
    }

    TLexer FLex;
    TScalar FValue; // reused: its buffers keep their capacity
};

} // namespace

// A repeat for the same class and name is stored once.
void RegisterIgnoredProperty(const TClassInfo &cls, const std::wstring &name) {
    if (!IsIgnoredName(cls, name)) IgnoredProperties().emplace_back(&cls, name);
}

std::wstring WriteCollectionStream(const TCollection &collection, const std::wstring &rootName) {
    TObjectFile root;
    // The root only reads the collection through Data; the cast is there because SetData takes a
    // non-const pointer.
    root.SetData(const_cast<TCollection *>(&collection));
    TTextWriter writer;
    // With rootName Data the header reads "object Data: TObjectFile"; the root's properties follow
    // at level 1, without its Name.
    writer.Line(0, L"object " + rootName + L": " + root.ClassName());
    writer.Props(root, 1, L"");
    writer.Line(0, L"end");
    return writer.Out;
}

void ReadCollectionStream(const std::wstring &text, TCollection &collection) {
    TTextReader(text).Read(nullptr); // a text that does not parse touches nothing
    // The second pass parses again and fills; it can still raise on a value that does not fit its
    // property, which the first pass does not check.
    TTextReader(text).Read(&collection);
}

void SaveCollectionToTextFile(const std::wstring &fileName, const TCollection &collection,
                              const std::wstring &rootName) {
    // The whole text is built before the write is called, so a float that cannot be written raises
    // without touching the file.
    WriteFileBytesThrough(fileName, WideToUtf8(WriteCollectionStream(collection, rootName)));
}

std::wstring GetCollectionBackupName(const std::wstring &fileName) {
    // The name starts after the last backslash or drive colon; C:\Data\hosts.dat gives "~Backup of
    // hosts.dat" in the file's folder.
    size_t start = fileName.find_last_of(L"\\:");
    start = start == std::wstring::npos ? 0 : start + 1;
    return JoinPath(ExtractFolder(fileName), L"~Backup of " + fileName.substr(start));
}

void SaveCollectionToFile(const std::wstring &fileName, const TCollection &collection,
                          const std::wstring &rootName) {
    // Serialising first means an error in the text raises before any file is created.
    std::string bytes = WideToUtf8(WriteCollectionStream(collection, rootName));
    // A new file has no old data to keep, so it is written directly.
    if (!FileExists(fileName)) {
        ReplaceFileContents(fileName, bytes);
        return;
    }
    // The copy's name carries the current time from Now.
    std::wstring copy = GetDatedFileName(L"~Copy of", fileName, Now());
    WriteFileBytesThrough(copy, bytes);
    // The old file stays under its name until the copy replaces it in one step.
    CopyFileOrRaise(fileName, GetCollectionBackupName(fileName));
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has reached the disk; a
    // failed move raises with the system's error.
    if (!MoveFileExW(copy.c_str(), fileName.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        RaiseLastOSError();
}

void LoadCollectionFromFile(const std::wstring &fileName, TCollection &collection) {
    // A missing file is not an error, and the collection keeps its items.
    if (!FileExists(fileName)) return;
    ReadCollectionStream(ReadTextFile(fileName), collection);
}
