#include "CollectionFile.h"

#include "FileUtils.h"
#include "StrUtilsEx.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <vector>

const TClassInfo &TObjectFile::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TObjectFile>(L"TObjectFile", TComponent::StaticClassInfo())
            .Object(L"Data", &TObjectFile::Data, &TObjectFile::SetData)
            .Build();
    return info;
}

namespace {

constexpr size_t PieceLength = 64;

// ---- Writing ----------------------------------------------------------------------------

class TTextWriter {
public:
    std::wstring Out;

    void Line(int level, const std::wstring &text) {
        Out.append(static_cast<size_t>(level) * 2, L' ');
        Out += text;
        Out += L"\r\n";
    }

    void Props(const TObject &obj, int level, const std::wstring &prefix) {
        bool component = dynamic_cast<const TComponent *>(&obj) != nullptr;
        for (const TPropInfo &p : obj.ClassInfo().Properties()) {
            if (p.Kind == tkMethod || !p.IsReadable() || !p.IsStored(obj)) continue;
            if (component && prefix.empty() && SameText(p.Name, L"Name"))
                continue; // the name is in the object's header
            std::wstring name = prefix + p.Name;
            if (p.Kind == tkClass) {
                TObject *sub = p.GetObj ? p.GetObj(obj) : nullptr;
                if (auto *collection = dynamic_cast<TCollection *>(sub))
                    Collection(level, name, *collection);
                else if (sub && !dynamic_cast<TComponent *>(sub) &&
                         dynamic_cast<TPersistent *>(sub))
                    Props(*sub, level, name + L".");
                continue;
            }
            if (!p.IsWritable() || p.IsDefaultValue(obj)) continue;
            Value(level, name, p, obj);
        }
    }

    void Collection(int level, const std::wstring &name, const TCollection &collection) {
        if (collection.Count() == 0) {
            Line(level, name + L" = <>");
            return;
        }
        Line(level, name + L" = <");
        for (int i = 0; i < collection.Count(); ++i) {
            Line(level + 1, L"item");
            Props(*collection.Items(i), level + 2, L"");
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
            std::wstring text = p.EnumInfo ? p.EnumInfo->NameOf(v) : std::wstring();
            Line(level, name + L" = " + (text.empty() ? IntToStr(v) : text));
            break;
        }
        case tkSet: {
            unsigned long long bits = static_cast<unsigned long long>(p.GetOrd(obj));
            std::wstring text;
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
            if (!std::isfinite(v))
                throw EPropertyError(Format(L"Invalid value of property %ls", name.c_str()));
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
        if (value.size() <= PieceLength) {
            Line(level, name + L" = " + Quote(value));
            return;
        }
        Line(level, name + L" = ");
        for (size_t pos = 0; pos < value.size(); pos += PieceLength) {
            bool last = pos + PieceLength >= value.size();
            Line(level + 1, Quote(value.substr(pos, PieceLength)) + (last ? L"" : L" +"));
        }
    }
};

// ---- Reading ----------------------------------------------------------------------------

enum TTokenKind { tkEof, tkIdent, tkInt, tkReal, tkStr, tkSymbol };

struct TToken {
    TTokenKind Kind = tkEof;
    std::wstring Text; // identifier, string contents or the symbol
    long long Int = 0;
    double Real = 0;
    int Line = 1;
};

class TLexer {
public:
    explicit TLexer(const std::wstring &text) : FText(text) { Next(); }
    const TToken &Current() const { return FToken; }

    [[noreturn]] void Error(const std::wstring &message) const {
        throw EParserError(Format(L"%ls on line %d", message.c_str(), FToken.Line));
    }

    void Next() {
        SkipBlanks();
        FToken = TToken();
        FToken.Line = FLine;
        if (FPos >= FText.size()) return;
        wchar_t c = FText[FPos];
        if (IsIdentStart(c)) {
            size_t start = FPos;
            while (FPos < FText.size() &&
                   (IsIdentStart(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == L'.'))
                ++FPos;
            FToken.Kind = tkIdent;
            FToken.Text = FText.substr(start, FPos - start);
        } else if (c == L'\'' || c == L'#') {
            ReadString();
        } else if (IsDigit(c) || ((c == L'-' || c == L'+') && FPos + 1 < FText.size() &&
                                  IsDigit(FText[FPos + 1]))) {
            ReadNumber();
        } else if (c == L'$') {
            ReadHex();
        } else {
            FToken.Kind = tkSymbol;
            FToken.Text = std::wstring(1, c);
            ++FPos;
        }
    }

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
        std::wstring text = FToken.Text;
        Next();
        return text;
    }

private:
    static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
    static bool IsIdentStart(wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
    }

    void SkipBlanks() {
        while (FPos < FText.size() && FText[FPos] <= L' ') {
            if (FText[FPos] == L'\n') ++FLine;
            ++FPos;
        }
    }

    // Quoted runs and #codes written next to each other make one string.
    void ReadString() {
        FToken.Kind = tkStr;
        while (FPos < FText.size()) {
            wchar_t c = FText[FPos];
            if (c == L'\'') {
                ++FPos;
                for (;;) {
                    if (FPos >= FText.size() || FText[FPos] == L'\r' || FText[FPos] == L'\n')
                        Error(L"Unterminated string");
                    if (FText[FPos] == L'\'') {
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
        wchar_t *end = nullptr;
        errno = 0;
        if (real) {
            FToken.Kind = tkReal;
            FToken.Real = std::wcstod(text.c_str(), &end);
        } else {
            FToken.Kind = tkInt;
            FToken.Int = std::wcstoll(text.c_str(), &end, 10);
        }
        if (errno != 0 || !end || *end != L'\0') Error(L"Invalid number " + text);
    }

    void ReadHex() {
        size_t start = ++FPos;
        while (FPos < FText.size() && iswxdigit(FText[FPos]))
            ++FPos;
        std::wstring text = FText.substr(start, FPos - start);
        if (text.empty() || text.size() > 16) Error(L"Invalid number");
        FToken.Kind = tkInt;
        FToken.Int = static_cast<long long>(std::wcstoull(text.c_str(), nullptr, 16));
    }

    const std::wstring &FText;
    size_t FPos = 0;
    int FLine = 1;
    TToken FToken;
};

struct TItemNode;

struct TValueNode {
    enum TKind { vInt, vReal, vString, vIdent, vSet, vCollection } Kind = vInt;
    long long Int = 0;
    double Real = 0;
    std::wstring Text;
    std::vector<std::wstring> Members;
    std::vector<TItemNode> Items;
};

struct TPropNode {
    std::wstring Name;
    TValueNode Value;
    int Line = 0;
};

struct TItemNode {
    std::vector<TPropNode> Props;
};

struct TObjectNode {
    std::wstring Name, ClassName;
    std::vector<TPropNode> Props;
};

class TTextParser {
public:
    explicit TTextParser(const std::wstring &text) : FLex(text) {}

    TObjectNode Parse() {
        TObjectNode root;
        if (!FLex.IsIdent(L"object")) FLex.Error(L"'object' expected");
        FLex.Next();
        root.Name = FLex.ExpectIdent();
        FLex.ExpectSymbol(L':');
        root.ClassName = FLex.ExpectIdent();
        root.Props = Props(0);
        if (FLex.Current().Kind != tkEof) FLex.Error(L"End of file expected");
        return root;
    }

private:
    // Properties up to and including "end".
    std::vector<TPropNode> Props(int depth) {
        std::vector<TPropNode> props;
        while (!FLex.IsIdent(L"end")) {
            if (FLex.Current().Kind == tkEof) FLex.Error(L"'end' expected");
            if (FLex.IsIdent(L"object") || FLex.IsIdent(L"inherited") || FLex.IsIdent(L"inline"))
                FLex.Error(L"Nested objects are not supported");
            TPropNode prop;
            prop.Line = FLex.Current().Line;
            prop.Name = FLex.ExpectIdent();
            FLex.ExpectSymbol(L'=');
            prop.Value = Value(depth);
            props.push_back(std::move(prop));
        }
        FLex.Next();
        return props;
    }

    TValueNode Value(int depth) {
        TValueNode v;
        const TToken &t = FLex.Current();
        switch (t.Kind) {
        case tkInt:
            v.Kind = TValueNode::vInt;
            v.Int = t.Int;
            FLex.Next();
            return v;
        case tkReal:
            v.Kind = TValueNode::vReal;
            v.Real = t.Real;
            FLex.Next();
            return v;
        case tkIdent:
            v.Kind = TValueNode::vIdent;
            v.Text = t.Text;
            FLex.Next();
            return v;
        case tkStr:
            v.Kind = TValueNode::vString;
            v.Text = t.Text;
            FLex.Next();
            while (FLex.IsSymbol(L'+')) {
                FLex.Next();
                if (FLex.Current().Kind != tkStr) FLex.Error(L"String expected");
                v.Text += FLex.Current().Text;
                FLex.Next();
            }
            return v;
        case tkSymbol:
            if (FLex.IsSymbol(L'[')) return Set();
            if (FLex.IsSymbol(L'<')) return Collection(depth + 1);
            break;
        default:
            break;
        }
        FLex.Error(L"Invalid property value");
    }

    TValueNode Set() {
        TValueNode v;
        v.Kind = TValueNode::vSet;
        FLex.Next();
        while (!FLex.IsSymbol(L']')) {
            if (!v.Members.empty()) FLex.ExpectSymbol(L',');
            v.Members.push_back(FLex.ExpectIdent());
            if (v.Members.size() > 32) FLex.Error(L"Too many set members");
        }
        FLex.Next();
        return v;
    }

    TValueNode Collection(int depth) {
        if (depth > MaxNestingDepth) FLex.Error(L"Collections nested too deeply");
        TValueNode v;
        v.Kind = TValueNode::vCollection;
        FLex.Next();
        while (!FLex.IsSymbol(L'>')) {
            if (!FLex.IsIdent(L"item")) FLex.Error(L"'item' expected");
            if (v.Items.size() >= static_cast<size_t>(MaxCollectionItems))
                FLex.Error(L"Too many items");
            FLex.Next();
            v.Items.push_back(TItemNode{Props(depth)});
        }
        FLex.Next();
        return v;
    }

    TLexer FLex;
};

[[noreturn]] void ValueError(const TPropNode &prop) {
    throw EParserError(
        Format(L"Invalid value of property %ls on line %d", prop.Name.c_str(), prop.Line));
}

void ApplyProps(TObject &obj, const std::vector<TPropNode> &props);

// New items are added behind the old ones; only when all of them took their values do the old
// items go, so a failure leaves the collection as it was.
void ApplyCollection(TCollection &collection, const std::vector<TItemNode> &items) {
    collection.BeginUpdate();
    const int old = collection.Count();
    try {
        for (const TItemNode &node : items)
            ApplyProps(*collection.Add(), node.Props);
    } catch (...) {
        while (collection.Count() > old)
            collection.Delete(collection.Count() - 1);
        collection.EndUpdate();
        throw;
    }
    for (int i = 0; i < old; ++i)
        collection.Delete(0);
    collection.EndUpdate();
}

std::vector<std::pair<const TClassInfo *, std::wstring>> &IgnoredProperties() {
    static std::vector<std::pair<const TClassInfo *, std::wstring>> list;
    return list;
}

bool IsIgnored(const TObject &obj, const std::wstring &name) {
    for (const auto &[cls, ignored] : IgnoredProperties())
        if (obj.InheritsFrom(*cls) && SameText(ignored, name)) return true;
    return false;
}

bool IsIgnoredName(const TClassInfo &cls, const std::wstring &name) {
    for (const auto &[known, ignored] : IgnoredProperties())
        if (known == &cls && SameText(ignored, name)) return true;
    return false;
}

void ApplyProp(TObject &obj, const TPropNode &prop) {
    if (IsIgnored(obj, prop.Name)) return;
    // A dotted name reaches into the objects that properties hold.
    TObject *target = &obj;
    std::wstring rest = prop.Name;
    const TPropInfo *p = nullptr;
    for (;;) {
        size_t dot = rest.find(L'.');
        std::wstring segment = rest.substr(0, dot);
        p = target->ClassInfo().Find(segment);
        if (!p || p->Kind == tkMethod)
            throw EParserError(
                Format(L"Property %ls does not exist (line %d)", prop.Name.c_str(), prop.Line));
        if (dot == std::wstring::npos) break;
        TObject *sub = p->Kind == tkClass && p->GetObj ? p->GetObj(*target) : nullptr;
        if (!sub) ValueError(prop);
        target = sub;
        rest = rest.substr(dot + 1);
    }
    const TValueNode &v = prop.Value;
    if (p->Kind == tkClass) {
        auto *collection = dynamic_cast<TCollection *>(p->GetObj ? p->GetObj(*target) : nullptr);
        if (!collection || v.Kind != TValueNode::vCollection) ValueError(prop);
        ApplyCollection(*collection, v.Items);
        return;
    }
    if (!p->IsWritable()) ValueError(prop);
    switch (p->Kind) {
    case tkInteger:
        if (v.Kind != TValueNode::vInt || v.Int < INT32_MIN || v.Int > INT32_MAX) ValueError(prop);
        p->SetOrd(*target, v.Int);
        break;
    case tkInt64:
        if (v.Kind != TValueNode::vInt) ValueError(prop);
        p->SetOrd(*target, v.Int);
        break;
    case tkChar:
        if (v.Kind != TValueNode::vString || v.Text.size() != 1) ValueError(prop);
        p->SetOrd(*target, static_cast<long long>(v.Text[0]));
        break;
    case tkEnumeration: {
        std::optional<int> value;
        if (v.Kind == TValueNode::vIdent && p->EnumInfo) value = p->EnumInfo->ValueOf(v.Text);
        if (!value) ValueError(prop);
        p->SetOrd(*target, *value);
        break;
    }
    case tkSet: {
        if (v.Kind != TValueNode::vSet || !p->EnumInfo) ValueError(prop);
        unsigned long long bits = 0;
        for (const std::wstring &member : v.Members) {
            std::optional<int> n = p->EnumInfo->ValueOf(member);
            if (!n || *n < 0 || *n > 31) ValueError(prop);
            bits |= 1ull << *n;
        }
        p->SetOrd(*target, static_cast<long long>(bits));
        break;
    }
    case tkFloat:
        if (v.Kind == TValueNode::vReal && std::isfinite(v.Real))
            p->SetFloat(*target, v.Real);
        else if (v.Kind == TValueNode::vInt)
            p->SetFloat(*target, static_cast<double>(v.Int));
        else
            ValueError(prop);
        break;
    case tkString:
        if (v.Kind != TValueNode::vString) ValueError(prop);
        p->SetStr(*target, v.Text);
        break;
    default:
        ValueError(prop);
    }
}

void ApplyProps(TObject &obj, const std::vector<TPropNode> &props) {
    for (const TPropNode &prop : props)
        ApplyProp(obj, prop);
}

} // namespace

void RegisterIgnoredProperty(const TClassInfo &cls, const std::wstring &name) {
    if (!IsIgnoredName(cls, name)) IgnoredProperties().emplace_back(&cls, name);
}

std::wstring WriteCollectionStream(const TCollection &collection, const std::wstring &rootName) {
    TObjectFile root;
    root.SetData(const_cast<TCollection *>(&collection));
    TTextWriter writer;
    writer.Line(0, L"object " + rootName + L": " + root.ClassName());
    writer.Props(root, 1, L"");
    writer.Line(0, L"end");
    return writer.Out;
}

void ReadCollectionStream(const std::wstring &text, TCollection &collection) {
    TObjectNode node = TTextParser(text).Parse(); // nothing is touched before this succeeds
    TObjectFile root;
    if (!SameText(node.ClassName, root.ClassName()))
        throw EParserError(Format(L"Class %ls not found", node.ClassName.c_str()));
    root.SetData(&collection);
    for (const TPropNode &prop : node.Props)
        if (SameText(prop.Name, L"Data")) ApplyProp(root, prop);
}

void SaveCollectionToTextFile(const std::wstring &fileName, const TCollection &collection,
                              const std::wstring &rootName) {
    WriteFileBytesThrough(fileName, WideToUtf8(WriteCollectionStream(collection, rootName)));
}

std::wstring GetCollectionBackupName(const std::wstring &fileName) {
    size_t start = fileName.find_last_of(L"\\:");
    start = start == std::wstring::npos ? 0 : start + 1;
    return JoinPath(ExtractFolder(fileName), L"~Backup of " + fileName.substr(start));
}

void SaveCollectionToFile(const std::wstring &fileName, const TCollection &collection,
                          const std::wstring &rootName) {
    std::string bytes = WideToUtf8(WriteCollectionStream(collection, rootName));
    if (!FileExists(fileName)) {
        ReplaceFileContents(fileName, bytes);
        return;
    }
    std::wstring copy = GetDatedFileName(L"~Copy of", fileName, Now());
    WriteFileBytesThrough(copy, bytes);
    // The old file stays under its name until the copy replaces it in one step.
    CopyFileOrRaise(fileName, GetCollectionBackupName(fileName));
    if (!MoveFileExW(copy.c_str(), fileName.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        RaiseLastOSError();
}

void LoadCollectionFromFile(const std::wstring &fileName, TCollection &collection) {
    if (!FileExists(fileName)) return;
    ReadCollectionStream(ReadTextFile(fileName), collection);
}
