/*
 * Keeps settings either in the registry under HKEY_CURRENT_USER or in an INI file, behind one
 * interface, TAppIniStore. TAppIni picks the store when it opens: the application key wins over a
 * file name. It opens lazily through EnsureOpen, and each public call catches every exception,
 * returning the default or false. The stores themselves raise on failure. Typed values are built
 * on strings and integers: bools as "1"/"0", date-times as ".Time" and ".Date" integers, texts as
 * quoted comma lists, lists as "Count" plus numbered keys. One shared instance is reached through
 * TGlobalAppIni.
 */
#include "AppIni.h"

#include "classlib/Handles.h"
#include "foundation/CommaList.h"
#include "foundation/StrUtilsEx.h"

#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {

// Milliseconds in a day.
constexpr long long MSecs = 86400000;
constexpr long long DaysBeforeDateTimeZero = 693594; // 30 Dec 1899 counted from 1 Jan of year 1
// A default that tells an absent value from a stored empty one.
const wchar_t AbsentMarker[] = L"\x01";

// Accepts surrounding blanks, one optional sign and decimal digits only; an empty text or a sign
// alone fails. The loop stops once the magnitude passes 2147483648, so the total cannot overflow.
// After the sign, the range is -2147483648..2147483647: "-2147483648" parses, "2147483648" fails.
std::optional<long long> ParseDecimal(const std::wstring &text) {
    std::wstring s = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) negative = s[i++] == L'-';
    if (i == s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < L'0' || s[i] > L'9') return std::nullopt;
        v = v * 10 + (s[i] - L'0');
        if (v > 2147483648LL) return std::nullopt;
    }
    v = negative ? -v : v;
    if (v > 2147483647LL) return std::nullopt;
    return v;
}

void SplitDateTime(TDateTime value, long long &time, long long &date) {
    // The value is rounded to whole milliseconds. The time comes from the magnitude, so it is
    // never negative, and the date is the offset plus or minus whole days. Example: 1.5 gives time
    // 43200000 and date 693595; -1.25 gives time 21600000 and date 693593.
    long long total = std::llround(value * static_cast<double>(MSecs));
    long long magnitude = std::llabs(total);
    time = magnitude % MSecs;
    long long days = magnitude / MSecs;
    date = DaysBeforeDateTimeZero + (total < 0 ? -days : days);
}

std::wstring SectionKeyPath(const std::wstring &section) {
    // Leading backslashes are dropped: "\\A\\B" becomes "A\\B". A section made only of backslashes
    // becomes empty, which names the store's root key itself.
    size_t i = 0;
    while (i < section.size() && section[i] == L'\\')
        ++i;
    return section.substr(i);
}

} // namespace

// The backing store of TAppIni; every operation raises when the store fails.
class TAppIniStore {
public:
    // ReadString and ReadInteger are built on ReadStored. ReadInteger falls back to the default
    // both for an absent value and for text that is not a decimal integer.
    virtual ~TAppIniStore() = default;
    // The stored text; none when the value is absent.
    virtual std::optional<std::wstring> ReadStored(const std::wstring &section,
                                                   const std::wstring &ident) = 0;
    std::wstring ReadString(const std::wstring &section, const std::wstring &ident,
                            const std::wstring &def) {
        return ReadStored(section, ident).value_or(def);
    }
    virtual void WriteString(const std::wstring &section, const std::wstring &ident,
                             const std::wstring &value) = 0;
    virtual int ReadInteger(const std::wstring &section, const std::wstring &ident, int def) {
        std::optional<std::wstring> s = ReadStored(section, ident);
        if (!s) return def;
        auto v = ParseDecimal(*s);
        return v ? static_cast<int>(*v) : def;
    }
    virtual void WriteInteger(const std::wstring &section, const std::wstring &ident, int value) {
        WriteString(section, ident, IntToStr(value));
    }
    virtual bool ValueExists(const std::wstring &section, const std::wstring &ident) = 0;
    virtual bool SectionExists(const std::wstring &section) = 0;
    virtual void EraseSection(const std::wstring &section) = 0;
    virtual void DeleteKey(const std::wstring &section, const std::wstring &ident) = 0;
    // Nothing to flush by default.
    virtual void Flush() {}
};

namespace {

void Check(LSTATUS status) {
    // Any status other than success raises the matching OS error.
    if (status != ERROR_SUCCESS) RaiseOSError(static_cast<DWORD>(status));
}

class TRegistryStore : public TAppIniStore {
public:
    explicit TRegistryStore(const std::wstring &path) {
        // Creates the key when it does not exist yet. TAppIni passes "\\Software" + key, so the
        // key "\\A\\B" ends up at "Software\\A\\B".
        Check(RegCreateKeyExW(HKEY_CURRENT_USER, SectionKeyPath(path).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, FRoot.Put(), nullptr));
    }

    std::optional<std::wstring> ReadStored(const std::wstring &section,
                                           const std::wstring &ident) override {
        // A missing section or value reads as absent. Any type other than the two string types
        // raises.
        TRegKey key;
        if (!OpenSection(section, key)) return std::nullopt;
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!Query(key, ident, type, data)) return std::nullopt;
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            throw EAppIniError(Format(L"Invalid data type for '%ls'", ident.c_str()));
        return TextOf(data);
    }

    void WriteString(const std::wstring &section, const std::wstring &ident,
                     const std::wstring &value) override {
        TRegKey key;
        CreateSection(section, key);
        // The size counts the terminating null.
        Check(RegSetValueExW(key.Get(), ident.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE *>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
    }

    int ReadInteger(const std::wstring &section, const std::wstring &ident, int def) override {
        TRegKey key;
        if (!OpenSection(section, key)) return def;
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!Query(key, ident, type, data)) return def;
        // A DWORD is read from its first four bytes. Text is parsed as decimal, and text that is
        // not a number gives the default.
        if (type == REG_DWORD && data.size() >= sizeof(DWORD)) {
            DWORD v;
            std::memcpy(&v, data.data(), sizeof v);
            return static_cast<int>(v);
        }
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            auto v = ParseDecimal(TextOf(data));
            return v ? static_cast<int>(*v) : def;
        }
        throw EAppIniError(Format(L"Invalid data type for '%ls'", ident.c_str()));
    }

    void WriteInteger(const std::wstring &section, const std::wstring &ident, int value) override {
        TRegKey key;
        CreateSection(section, key);
        DWORD type = 0;
        // A value already stored as REG_SZ stays text; in every other case a REG_DWORD is written.
        if (RegQueryValueExW(key.Get(), ident.c_str(), nullptr, &type, nullptr, nullptr) ==
                ERROR_SUCCESS &&
            type == REG_SZ) {
            std::wstring text = IntToStr(value);
            Check(RegSetValueExW(key.Get(), ident.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE *>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
            return;
        }
        DWORD v = static_cast<DWORD>(value);
        Check(RegSetValueExW(key.Get(), ident.c_str(), 0, REG_DWORD,
                             reinterpret_cast<const BYTE *>(&v), sizeof v));
    }

    bool ValueExists(const std::wstring &section, const std::wstring &ident) override {
        TRegKey key;
        return OpenSection(section, key) &&
               RegQueryValueExW(key.Get(), ident.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                   ERROR_SUCCESS;
    }

    bool SectionExists(const std::wstring &section) override {
        TRegKey key;
        // An empty path would name the root key, which always exists, so it reports the section as
        // absent.
        return !SectionKeyPath(section).empty() && OpenSection(section, key);
    }

    void EraseSection(const std::wstring &section) override {
        std::wstring path = SectionKeyPath(section);
        // An empty path would remove the root key, so it is skipped.
        if (!path.empty()) DeleteTree(FRoot.Get(), path);
    }

    void DeleteKey(const std::wstring &section, const std::wstring &ident) override {
        TRegKey key;
        // A missing section, or a missing value, leaves nothing to delete and is not an error.
        if (!OpenSection(section, key, KEY_SET_VALUE)) return;
        LSTATUS s = RegDeleteValueW(key.Get(), ident.c_str());
        if (s != ERROR_FILE_NOT_FOUND) Check(s);
    }

private:
    bool OpenSection(const std::wstring &section, TRegKey &key, REGSAM access = KEY_READ) {
        LSTATUS s =
            RegOpenKeyExW(FRoot.Get(), SectionKeyPath(section).c_str(), 0, access, key.Put());
        // Only a missing key counts as "no section"; other failures raise.
        if (s == ERROR_FILE_NOT_FOUND) return false;
        Check(s);
        return true;
    }
    void CreateSection(const std::wstring &section, TRegKey &key) {
        Check(RegCreateKeyExW(FRoot.Get(), SectionKeyPath(section).c_str(), 0, nullptr, 0,
                              KEY_READ | KEY_WRITE, nullptr, key.Put(), nullptr));
    }
    static bool Query(const TRegKey &key, const std::wstring &ident, DWORD &type,
                      std::vector<BYTE> &data) {
        for (;;) {
            DWORD size = 0;
            // The first call only learns the size. The buffer gets one extra zeroed wchar_t, so
            // text stored without a terminator still ends.
            LSTATUS s = RegQueryValueExW(key.Get(), ident.c_str(), nullptr, &type, nullptr, &size);
            if (s == ERROR_FILE_NOT_FOUND) return false;
            Check(s);
            data.assign(size + sizeof(wchar_t), 0);
            DWORD got = size;
            s = RegQueryValueExW(key.Get(), ident.c_str(), nullptr, &type, data.data(), &got);
            // The value grew between the two calls, so the size is asked again.
            if (s == ERROR_MORE_DATA) continue; // grew in between
            if (s == ERROR_FILE_NOT_FOUND) return false;
            Check(s);
            data.resize(got);
            return true;
        }
    }
    static std::wstring TextOf(const std::vector<BYTE> &data) {
        // An odd trailing byte is dropped, and the text is cut at the first null.
        std::wstring text(data.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
        size_t nul = text.find(L'\0');
        if (nul != std::wstring::npos) text.resize(nul);
        return text;
    }
    static void DeleteTree(HKEY parent, const std::wstring &path) {
        {
            TRegKey key;
            LSTATUS s = RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ | KEY_WRITE, key.Put());
            if (s == ERROR_FILE_NOT_FOUND) return;
            Check(s);
            // Index 0 is enumerated each time because every deletion shifts the remaining subkeys
            // down. The inner block closes the key before the key itself is deleted. 256
            // characters hold any registry key name.
            for (;;) {
                wchar_t name[256];
                DWORD len = 256;
                s = RegEnumKeyExW(key.Get(), 0, name, &len, nullptr, nullptr, nullptr, nullptr);
                if (s == ERROR_NO_MORE_ITEMS) break;
                Check(s);
                DeleteTree(key.Get(), name);
            }
        }
        Check(RegDeleteKeyW(parent, path.c_str()));
    }

    TRegKey FRoot;
};

// INI files through the profile functions, which drop one pair of enclosing quotes and the
// blanks around a value: such values are written inside one more pair of double quotes.
// The profile functions keep every character only in a file that begins with the UTF-16 LE
// byte order mark; a missing or empty file becomes one before the first write. A file in the
// ANSI code page made elsewhere refuses text it cannot hold instead of storing "?".
class TIniFileStore : public TAppIniStore {
public:
    explicit TIniFileStore(std::wstring fileName) : FFileName(std::move(fileName)) {}

    std::optional<std::wstring> ReadStored(const std::wstring &section,
                                           const std::wstring &ident) override {
        // The buffer holds 65536 characters; GetPrivateProfileStringW cuts longer values.
        std::vector<wchar_t> buf(65536);
        auto read = [&](const wchar_t *def) {
            GetPrivateProfileStringW(section.c_str(), ident.c_str(), def, buf.data(),
                                     static_cast<DWORD>(buf.size()), FFileName.c_str());
            return std::wstring(buf.data());
        };
        std::wstring v = read(AbsentMarker);
        // The marker itself may be stored: a second default tells.
        if (v == AbsentMarker && read(L"\x02") == L"\x02") return std::nullopt;
        return v;
    }

    void WriteString(const std::wstring &section, const std::wstring &ident,
                     const std::wstring &value) override {
        // A line break would end the value's line in the file, so it is refused.
        if (value.find_first_of(L"\r\n") != std::wstring::npos)
            throw EAppIniError(L"A line break cannot be stored in an INI file");
        // Passing true lets a missing file start as UTF-16 before the first write.
        PrepareWrite({&section, &ident, &value}, true);
        std::wstring stored = value;
        if (!value.empty()) {
            wchar_t f = value.front(), b = value.back();
            // A value with a control character or blank at either end, or wrapped in matching
            // quotes, gets one more pair of double quotes. For example, " a" is stored as "\" a\""
            // and read back as " a".
            if (f <= L' ' || b <= L' ' || ((f == L'"' || f == L'\'') && f == b))
                stored = L"\"" + value + L"\"";
        }
        if (!WritePrivateProfileStringW(section.c_str(), ident.c_str(), stored.c_str(),
                                        FFileName.c_str()))
            RaiseLastOSError();
    }

    bool ValueExists(const std::wstring &section, const std::wstring &ident) override {
        // Key names compare without regard to case.
        for (const auto &key : Keys(section))
            if (SameText(key, ident)) return true;
        return false;
    }

    // A section without keys reports as absent.
    bool SectionExists(const std::wstring &section) override { return !Keys(section).empty(); }

    void EraseSection(const std::wstring &section) override {
        PrepareWrite({&section}, false);
        // A null key name removes the whole section.
        if (!WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, FFileName.c_str()))
            RaiseLastOSError();
    }

    void DeleteKey(const std::wstring &section, const std::wstring &ident) override {
        PrepareWrite({&section, &ident}, false);
        // A null value removes the key; the result is not checked.
        WritePrivateProfileStringW(section.c_str(), ident.c_str(), nullptr, FFileName.c_str());
    }

    void Flush() override {
        // An all-null call asks the profile functions to flush their cached file.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, FFileName.c_str());
    }

private:
    // Raises when the file could not keep the texts.
    void PrepareWrite(std::initializer_list<const std::wstring *> texts, bool create) {
        // A UTF-16 file takes any text. Otherwise each text must fit the ANSI code page.
        if (IsUnicodeFile(create)) return;
        for (const std::wstring *text : texts)
            if (!FitsAnsiCodePage(*text))
                throw EAppIniError(L"The INI file cannot hold text outside its code page");
    }

    // True when the file holds UTF-16 LE; a missing (with create) or empty file is made so.
    bool IsUnicodeFile(bool create) {
        // Opened only to read the first two bytes. The share flags leave the file open to other
        // users.
        TFileHandle h(CreateFileW(FFileName.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) {
            if (GetLastError() != ERROR_FILE_NOT_FOUND) RaiseLastOSError();
            // A missing file is made UTF-16 only when a write will create it. Deleting from a
            // missing file writes nothing.
            return create ? StartUnicodeFile() : true; // nothing to write into
        }
        BYTE head[2] = {};
        DWORD got = 0;
        if (!ReadFile(h.Get(), head, sizeof head, &got, nullptr)) RaiseLastOSError();
        if (got == 0) {
            // The read handle is closed before the empty file is reopened for writing.
            h.Reset();
            return StartUnicodeFile();
        }
        // Only the bytes FF FE count as UTF-16 LE; a one-byte file does not.
        return got == sizeof head && head[0] == 0xFF && head[1] == 0xFE;
    }

    bool StartUnicodeFile() {
        TFileHandle h(CreateFileW(FFileName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) RaiseLastOSError();
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(h.Get(), &size)) RaiseLastOSError();
        // The file gained content between the two opens, so it is treated as not UTF-16 and texts
        // get the code-page check.
        if (size.QuadPart != 0) return false; // written by someone else meanwhile
        static const BYTE bom[2] = {0xFF, 0xFE};
        DWORD put = 0;
        if (!WriteFile(h.Get(), bom, sizeof bom, &put, nullptr) || put != sizeof bom)
            RaiseLastOSError();
        return true;
    }

    static bool FitsAnsiCodePage(const std::wstring &text) {
        // Under a UTF-8 ANSI code page every text fits. WC_NO_BEST_FIT_CHARS makes approximations
        // count as lost, and a failed conversion (0) counts as not fitting.
        if (text.empty() || GetACP() == CP_UTF8) return true;
        BOOL lost = FALSE;
        int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                                    static_cast<int>(text.size()), nullptr, 0, nullptr, &lost);
        return n > 0 && !lost;
    }

    std::vector<std::wstring> Keys(const std::wstring &section) {
        std::vector<wchar_t> buf(65536);
        // A null key name returns the section's key names, each ending in a null, with one more
        // null at the end. n counts characters without that final null.
        DWORD n = GetPrivateProfileStringW(section.c_str(), nullptr, L"", buf.data(),
                                           static_cast<DWORD>(buf.size()), FFileName.c_str());
        std::vector<std::wstring> keys;
        for (DWORD i = 0; i < n;) {
            std::wstring k = buf.data() + i;
            if (k.empty()) break;
            i += static_cast<DWORD>(k.size()) + 1;
            keys.push_back(std::move(k));
        }
        return keys;
    }

    std::wstring FFileName;
};

} // namespace

std::wstring TextToQuotedList(const std::wstring &text) {
    // Splits the text into lines and joins them with LinesToCommaList. ReadText reverses this with
    // QuotedListToLines, using "," and a double quote.
    TStringList lines;
    lines.SetText(text);
    std::vector<std::wstring> items;
    for (int i = 0; i < lines.Count(); ++i)
        items.push_back(lines.Strings(i));
    return LinesToCommaList(items);
}

TAppIni::TAppIni() = default;

TAppIni::~TAppIni() {
    // Closing flushes the store.
    Close();
}

void TAppIni::SetAppKey(const std::wstring &key) {
    // A new key closes the current store, so the next access opens at the new path.
    if (key == FAppKey) return;
    Close();
    FAppKey = key;
    FRegistryPath = L"\\Software" + key;
}

void TAppIni::SetFileName(const std::wstring &fileName) {
    if (fileName == FFileName) return;
    Close();
    FFileName = fileName;
}

void TAppIni::Open() {
    if (FAppKey.empty() && FFileName.empty()) throw EAppIniError(L"No application key specified");
    Close();
    // The application key wins when both a key and a file name are set.
    if (!FAppKey.empty())
        FStore = std::make_unique<TRegistryStore>(FRegistryPath);
    else
        FStore = std::make_unique<TIniFileStore>(FFileName);
}

bool TAppIni::EnsureOpen() {
    if (FStore) return true;
    try {
        Open();
    } catch (...) {
        FStore.reset();
    }
    return FStore != nullptr;
}

void TAppIni::Close() {
    if (!FStore) return;
    try {
        FStore->Flush();
    } catch (...) {
    }
    FStore.reset();
}

std::wstring TAppIni::ReadString(const std::wstring &section, const std::wstring &ident,
                                 const std::wstring &def) {
    try {
        // Any exception from the store turns into the default.
        if (EnsureOpen()) return FStore->ReadString(section, ident, def);
    } catch (...) {
    }
    return def;
}

bool TAppIni::WriteString(const std::wstring &section, const std::wstring &ident,
                          const std::wstring &value) {
    try {
        if (!EnsureOpen()) return false;
        FStore->WriteString(section, ident, value);
        return true;
    } catch (...) {
        return false;
    }
}

int TAppIni::ReadInteger(const std::wstring &section, const std::wstring &ident, int def) {
    try {
        if (EnsureOpen()) return FStore->ReadInteger(section, ident, def);
    } catch (...) {
    }
    return def;
}

bool TAppIni::WriteInteger(const std::wstring &section, const std::wstring &ident, int value) {
    try {
        if (!EnsureOpen()) return false;
        FStore->WriteInteger(section, ident, value);
        return true;
    } catch (...) {
        return false;
    }
}

bool TAppIni::ReadBool(const std::wstring &section, const std::wstring &ident, bool def) {
    // Any non-zero integer reads as true. Text that is not a number gives the default.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TAppIni::WriteBool(const std::wstring &section, const std::wstring &ident, bool value) {
    return WriteString(section, ident, value ? L"1" : L"0");
}

int TAppIni::ReadOrdinal(const std::wstring &section, const std::wstring &ident, int def,
                         const TOrdinalRange &range) {
    int v = ReadInteger(section, ident, def);
    // Out-of-range values give the default; they are not clamped. With range 0..3, a stored 7
    // reads as the default.
    return v < range.Low || v > range.High ? def : v;
}

bool TAppIni::WriteOrdinal(const std::wstring &section, const std::wstring &ident, int value) {
    return WriteInteger(section, ident, value);
}

int TAppIni::ReadEnum(const std::wstring &section, const std::wstring &ident, int def,
                      const TEnumInfo &info) {
    // Enumerations are stored by name. An empty or unknown name gives the default.
    std::wstring name = ReadString(section, ident, L"");
    if (name.empty()) return def;
    return info.ValueOf(name).value_or(def);
}

bool TAppIni::WriteEnum(const std::wstring &section, const std::wstring &ident,
                        const TEnumInfo &info, int value) {
    std::wstring name = info.NameOf(value);
    // A value without a name is not written, and false is returned.
    if (name.empty()) return false;
    return WriteString(section, ident, name);
}

TDateTime TAppIni::ReadDateTime(const std::wstring &section, const std::wstring &ident,
                                TDateTime def) {
    long long defTime, defDate;
    // The default is split too, so a missing half falls back to the default's half.
    SplitDateTime(def, defTime, defDate);
    long long time = ReadInteger(section, ident + L".Time", static_cast<int>(defTime));
    long long date = ReadInteger(section, ident + L".Date", static_cast<int>(defDate));
    if (time < 0 || date < 1) return def;
    double days = static_cast<double>(date - DaysBeforeDateTimeZero);
    double part = static_cast<double>(time) / static_cast<double>(MSecs);
    // For a negative date, the fraction is subtracted: date 693593 with time 21600000 gives -1 -
    // 0.25 = -1.25.
    return days < 0 ? days - part : days + part;
}

bool TAppIni::WriteDateTime(const std::wstring &section, const std::wstring &ident,
                            TDateTime value) {
    long long time, date;
    SplitDateTime(value, time, date);
    // A date outside the int range is refused before anything is written. Both halves are
    // attempted even when the first write fails.
    if (date > INT_MAX || date < INT_MIN) return false;
    bool timeWritten = WriteInteger(section, ident + L".Time", static_cast<int>(time));
    bool dateWritten = WriteInteger(section, ident + L".Date", static_cast<int>(date));
    return timeWritten && dateWritten;
}

std::wstring TAppIni::ReadText(const std::wstring &section, const std::wstring &ident,
                               const std::wstring &def) {
    std::wstring v = ReadString(section, ident, AbsentMarker);
    // Only a truly absent value gives the default; a stored empty text reads as empty.
    if (v == AbsentMarker) return def;
    return QuotedListToLines(v, L',', L'"');
}

bool TAppIni::WriteText(const std::wstring &section, const std::wstring &ident,
                        const std::wstring &text) {
    return WriteString(section, ident, TextToQuotedList(text));
}

void TAppIni::ReadStrings(const std::wstring &section, TStrings &strings) {
    strings.BeginUpdate();
    try {
        strings.Clear();
        if (EnsureOpen()) {
            // The count only bounds the list: it ends at the first missing item.
            int n = FStore->ReadInteger(section, L"Count", 0);
            for (int i = 0; i < n; ++i) {
                std::optional<std::wstring> v = FStore->ReadStored(section, IntToStr(i));
                if (!v) break;
                strings.Add(*v);
            }
        }
    } catch (...) {
        try {
            strings.Clear();
        } catch (...) {
        }
    }
    strings.EndUpdate();
}

bool TAppIni::WriteStrings(const std::wstring &section, const TStrings &strings) {
    // Writing stops at the first failure. Items numbered at or beyond the new count stay in the
    // section, but ReadStrings ignores them because the count bounds it.
    bool ok = WriteInteger(section, L"Count", strings.Count());
    for (int i = 0; i < strings.Count() && ok; ++i)
        ok = WriteString(section, IntToStr(i), strings.Strings(i));
    return ok;
}

void TAppIni::ReadTextList(const std::wstring &section, TStrings &strings, bool clearFirst) {
    strings.BeginUpdate();
    int kept = 0;
    try {
        if (clearFirst) strings.Clear();
        // Items already in the list are counted, so a failure removes only what this call added.
        kept = strings.Count();
        if (!EnsureOpen()) {
            // A store that cannot be opened clears the list, including the items kept in it.
            strings.Clear();
        } else {
            int n = FStore->ReadInteger(section, L"Count", 0);
            for (int i = 0; i < n; ++i) {
                std::optional<std::wstring> v = FStore->ReadStored(section, IntToStr(i));
                if (!v) break;
                strings.Add(QuotedListToLines(*v, L',', L'"'));
            }
        }
    } catch (...) {
        try {
            // With nothing kept, the list is cleared outright; otherwise added items are removed
            // from the end.
            if (kept == 0) strings.Clear();
            while (strings.Count() > kept)
                strings.Delete(strings.Count() - 1);
        } catch (...) {
        }
    }
    strings.EndUpdate();
}

bool TAppIni::WriteTextList(const std::wstring &section, const TStrings &strings) {
    // As WriteStrings, with each item stored as a quoted comma list.
    bool ok = WriteInteger(section, L"Count", strings.Count());
    for (int i = 0; i < strings.Count() && ok; ++i)
        ok = WriteText(section, IntToStr(i), strings.Strings(i));
    return ok;
}

bool TAppIni::ValueExists(const std::wstring &section, const std::wstring &ident) {
    try {
        // False both when the store cannot open and when it raises.
        return EnsureOpen() && FStore->ValueExists(section, ident);
    } catch (...) {
        return false;
    }
}

bool TAppIni::SectionExists(const std::wstring &section) {
    try {
        return EnsureOpen() && FStore->SectionExists(section);
    } catch (...) {
        return false;
    }
}

void TAppIni::EraseSection(const std::wstring &section) {
    try {
        // Failures are swallowed, so erasing or deleting gives no result.
        if (EnsureOpen()) FStore->EraseSection(section);
    } catch (...) {
    }
}

void TAppIni::DeleteKey(const std::wstring &section, const std::wstring &ident) {
    try {
        if (EnsureOpen()) FStore->DeleteKey(section, ident);
    } catch (...) {
    }
}

namespace {
// Never freed: settings objects may still save from their own shut-down code. Exit flushes it;
// a use after that opens it again.
TAppIni &GlobalAppIni() {
    // Created on first use with a fixed application key and never freed. The exit handler reaches
    // the same instance, because the static is already set by then.
    static TAppIni *ini = [] {
        auto *created = new TAppIni;
        created->SetAppKey(L"\\Pelmora Software\\Orvix");
        std::atexit([] { GlobalAppIni().Close(); });
        return created;
    }();
    return *ini;
}
} // namespace

TAppIni *TGlobalAppIni::operator->() const {
    // Both operators give the shared instance, creating it on first use.
    return &GlobalAppIni();
}

TAppIni &TGlobalAppIni::operator*() const {
    return GlobalAppIni();
}
