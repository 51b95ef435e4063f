// The program's settings store: the current user's registry branch below "\Software" (or an INI
// file), with fixed encodings for typed values. Failures never reach the caller: reads give the
// caller's default, writes give false.
#pragma once

#include "classlib/DateTime.h"
#include "classlib/PropInfo.h"
#include "classlib/StringList.h"

#include <memory>
#include <string>

// Raised only while opening the store, and caught there.
class EAppIniError : public Exception {
public:
    using Exception::Exception;
};

// The lowest and highest value of an ordinal type.
struct TOrdinalRange {
    int Low;
    int High;
};

class TAppIniStore;

class TAppIni {
public:
    TAppIni();
    ~TAppIni();
    TAppIni(const TAppIni &) = delete;
    TAppIni &operator=(const TAppIni &) = delete;

    // Path below "\Software", beginning with a backslash. A different key closes the store; it
    // opens again on the next operation.
    void SetAppKey(const std::wstring &key);
    bool HasAppKey() const { return !FAppKey.empty(); }
    const std::wstring &AppKey() const { return FAppKey; }
    const std::wstring &RegistryPath() const { return FRegistryPath; }
    // INI file used while no application key is set. The store writes it as UTF-16 (a file it
    // creates begins with the byte order mark), so every text reads back unchanged; a file in
    // the ANSI code page made elsewhere refuses (write gives false) text it cannot hold.
    const std::wstring &FileName() const { return FFileName; }
    void SetFileName(const std::wstring &fileName);

    std::wstring ReadString(const std::wstring &section, const std::wstring &ident,
                            const std::wstring &def);
    bool WriteString(const std::wstring &section, const std::wstring &ident,
                     const std::wstring &value);
    // Registry: REG_DWORD, or decimal text when the value already is text.
    int ReadInteger(const std::wstring &section, const std::wstring &ident, int def);
    bool WriteInteger(const std::wstring &section, const std::wstring &ident, int value);
    // Written as the text "1" or "0"; read as an integer, non-zero being true.
    bool ReadBool(const std::wstring &section, const std::wstring &ident, bool def);
    bool WriteBool(const std::wstring &section, const std::wstring &ident, bool value);
    // An integer outside the range reads as def.
    int ReadOrdinal(const std::wstring &section, const std::wstring &ident, int def,
                    const TOrdinalRange &range);
    bool WriteOrdinal(const std::wstring &section, const std::wstring &ident, int value);
    // The value's declared name; read back ignoring case, unknown or empty text giving def.
    int ReadEnum(const std::wstring &section, const std::wstring &ident, int def,
                 const TEnumInfo &info);
    bool WriteEnum(const std::wstring &section, const std::wstring &ident, const TEnumInfo &info,
                   int value);
    // Two integers: ident + ".Time" (ms since midnight) and ident + ".Date" (day number, 1 being
    // 1 January of year 1).
    TDateTime ReadDateTime(const std::wstring &section, const std::wstring &ident, TDateTime def);
    bool WriteDateTime(const std::wstring &section, const std::wstring &ident, TDateTime value);
    // Multi-line text as one comma list of its lines, quoted where needed.
    std::wstring ReadText(const std::wstring &section, const std::wstring &ident,
                          const std::wstring &def);
    bool WriteText(const std::wstring &section, const std::wstring &ident,
                   const std::wstring &text);
    // Lists: "Count" and the values "0", "1", ... of the section. Values beyond a shorter new
    // list stay in the store; they are never read. Reading ends at the first missing value, so
    // a damaged count reads no more than the values that exist.
    void ReadStrings(const std::wstring &section, TStrings &strings);
    bool WriteStrings(const std::wstring &section, const TStrings &strings);
    void ReadTextList(const std::wstring &section, TStrings &strings, bool clearFirst);
    bool WriteTextList(const std::wstring &section, const TStrings &strings);

    bool ValueExists(const std::wstring &section, const std::wstring &ident);
    bool SectionExists(const std::wstring &section);
    void EraseSection(const std::wstring &section); // with its values and nested sections
    void DeleteKey(const std::wstring &section, const std::wstring &ident);

    bool EnsureOpen();
    void Close(); // flushes and frees the open store

private:
    void Open();

    std::wstring FAppKey;
    std::wstring FRegistryPath = L"\\Software";
    std::wstring FFileName;
    std::unique_ptr<TAppIniStore> FStore;
};

// Lines of a text joined into the comma list of a stored multi-line text: an item is quoted
// (inner quotes doubled) when it holds a blank, a control character, a quote or a comma; a text
// of one empty line gives two quotes.
std::wstring TextToQuotedList(const std::wstring &text);

// The program's one store, created on first use with the key "\Pelmora Software\Orvix" and
// flushed at exit. Used as AppIni->ReadString(...); usable from any start-up or shut-down code.
struct TGlobalAppIni {
    TAppIni *operator->() const;
    TAppIni &operator*() const;
};
inline constexpr TGlobalAppIni AppIni{};
