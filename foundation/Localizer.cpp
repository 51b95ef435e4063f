/*
 * Applies language-file texts to component properties and saves the design texts as a template.
 * Each TNewLocalizer belongs to one owner, a form or frame, and is registered in a process-wide
 * list. On a language change it walks the owner's component tree. For each component it builds
 * property paths from its filter and reads each text under the owner's section, keyed by component
 * path plus property path. TGlobalLocalizer holds the program-wide language and the list of
 * available languages, applies the language's locale info to the format settings, stores the last
 * language, pushes the language to every TNewLocalizer and then notifies the listeners.
 */
#include "Localizer.h"

#include "classlib/Collection.h"
#include "classlib/Forms.h"
#include "classlib/FormatSettings.h"
#include "classlib/Graphics.h"
#include "foundation/AppIni.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguageConsts.h"

#include <algorithm>
#include <cwchar>
#include <exception>

namespace {

const wchar_t LocaleSection[] = L"Locale info";

// A language can be switched to when it has its file; the built-in texts need none.
bool LanguageAvailable(const std::wstring &language) {
    // The comparison with "Default" is case-sensitive; any other language needs its ".lng" file in
    // the program folder.
    return language == DefaultLanguage || FileExists(GetLanguageFileName(language));
}

// The lists live until the process ends: forms freed at exit still leave them.
// Localizers in order of creation.
std::vector<TNewLocalizer *> &Localizers() {
    static auto *list = new std::vector<TNewLocalizer *>;
    return *list;
}

std::vector<TGlobalLocalizer *> &GlobalLocalizers() {
    static auto *list = new std::vector<TGlobalLocalizer *>;
    return *list;
}

TMethodList &LanguageListeners() {
    static auto *list = new TMethodList;
    return *list;
}

template <class T> void RemoveFrom(std::vector<T *> &list, T *item) {
    // Removes every occurrence of the pointer, not only the first.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

int IndexOfText(const std::vector<std::wstring> &list, const std::wstring &s) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameText(list[i], s)) return static_cast<int>(i);
    return -1;
}

// The filter entry's sign, component name (empty: every component) and property path.
bool ParseFilterEntry(const std::wstring &entry, wchar_t &sign, std::wstring &component,
                      std::wstring &path) {
    // Example: "+Caption" gives sign "+", no component and path "Caption". "-Button1.Hint" gives
    // component "Button1" and path "Hint". The first "." always ends the component name, so a
    // global entry has a one-segment path. An empty path, as in "+" or "+Edit1.", rejects the
    // entry.
    if (entry.empty() || (entry[0] != L'+' && entry[0] != L'-')) return false;
    sign = entry[0];
    std::wstring rest = entry.substr(1);
    size_t dot = rest.find(L'.');
    if (dot == std::wstring::npos) {
        component.clear();
        path = rest;
    } else {
        component = rest.substr(0, dot);
        path = rest.substr(dot + 1);
    }
    return !path.empty();
}

const TPropInfo *FindProp(const TObject &object, const std::wstring &name) {
    return object.ClassInfo().Find(name);
}

} // namespace

int LocaleInfoInteger(const std::wstring &value, int defaultValue, int low, int high) {
    // Example: " 178 " gives 178, while "12a" (characters left over), "300" with high 255, or an
    // overflow (errno set) give the default.
    std::wstring s = Trim(value);
    if (s.empty()) return defaultValue;
    wchar_t *end = nullptr;
    errno = 0;
    long v = std::wcstol(s.c_str(), &end, 10);
    if (errno != 0 || *end != L'\0' || v < low || v > high) return defaultValue;
    return static_cast<int>(v);
}

std::vector<std::wstring> BuildLocalizerPropertyList(const TStrings &filter,
                                                     const std::wstring &componentName) {
    std::vector<std::wstring> list;
    auto removeOne = [&list](const std::wstring &path) {
        int i = IndexOfText(list, path);
        if (i >= 0) list.erase(list.begin() + i);
    };
    // Four passes make the order of entries in the filter irrelevant: global additions, global
    // removals, then additions and removals for this component. Example filter +Caption, +Hint,
    // -Hint, +Button1.Hint, -Button1.Caption: Button1 gets [Caption] after pass 2, [Caption, Hint]
    // after pass 3 and [Hint] after pass 4, while any other component gets [Caption].
    for (int pass = 1; pass <= 4; ++pass)
        for (int i = 0; i < filter.Count(); ++i) {
            wchar_t sign;
            std::wstring component, path;
            if (!ParseFilterEntry(filter.Get(i), sign, component, path)) continue;
            bool global = component.empty();
            bool mine = !global && SameText(component, componentName);
            switch (pass) {
            case 1:
                if (global && sign == L'+') list.push_back(path);
                break;
            case 2:
                if (global && sign == L'-') removeOne(path);
                break;
            case 3:
                // A component addition never duplicates a path already in the list; global
                // additions are not checked this way.
                if (mine && sign == L'+' && IndexOfText(list, path) < 0) list.push_back(path);
                break;
            default:
                if (mine && sign == L'-') removeOne(path);
                break;
            }
        }
    return list;
}

// ---- TNewLocalizer ----

const TClassInfo &TNewLocalizer::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TNewLocalizer>(L"TNewLocalizer", TComponent::StaticClassInfo())
            .String(L"ActiveLanguage", &TNewLocalizer::ActiveLanguage,
                    &TNewLocalizer::SetActiveLanguage)
            .Bool(L"SaveEmpty", &TNewLocalizer::SaveEmpty, &TNewLocalizer::SetSaveEmpty, false)
            .Bool(L"ForceFrameSave", &TNewLocalizer::ForceFrameSave,
                  &TNewLocalizer::SetForceFrameSave, false)
            .String(L"DesignOwnerName", &TNewLocalizer::DesignOwnerName,
                    &TNewLocalizer::SetDesignOwnerName)
            .Build();
    return info;
}

TNewLocalizer::TNewLocalizer(TComponent *owner)
    : TComponent(owner), FActiveLanguage(DefaultLanguage) {
    // The default filter localizes these four properties of every component.
    for (const wchar_t *entry : {L"+Caption", L"+Text", L"+Hint", L"+Lines"})
        FFilter.Add(entry);
    Localizers().push_back(this);
}

TNewLocalizer::~TNewLocalizer() {
    RemoveFrom(Localizers(), this);
}

TGlobalLocalizer *TNewLocalizer::GetGlobalLocalizer() const {
    // The first global localizer created is returned, whereas the program language source answers
    // with the last one.
    return GlobalLocalizers().empty() ? nullptr : GlobalLocalizers().front();
}

void TNewLocalizer::SetDesignOwnerName(const std::wstring &value) {
    // Once Loaded has run, a change of the design owner name is ignored, so the section name stays
    // fixed at run time.
    if (!FBuilt) FDesignOwnerName = value;
}

void TNewLocalizer::Loaded() {
    TComponent::Loaded();
    FBuilt = true;
    // Adopts the global language after streaming. When both are still "Default", SetActiveLanguage
    // returns early and the form keeps its design texts.
    if (TGlobalLocalizer *global = GetGlobalLocalizer())
        SetActiveLanguage(global->ActiveLanguage());
}

void TNewLocalizer::SetActiveLanguage(const std::wstring &language) {
    // The language is set before Localize, so a Localize that throws still leaves the new language
    // recorded.
    if (language == FActiveLanguage || !LanguageAvailable(language)) return;
    FLanguageFile.SetLanguage(language);
    FActiveLanguage = language;
    Localize();
}

std::wstring TNewLocalizer::Section() const {
    // The texts' section is the design owner name when one is set, otherwise the owner's component
    // name.
    if (!FDesignOwnerName.empty()) return FDesignOwnerName;
    return Owner() ? Owner()->Name() : std::wstring();
}

namespace {

// The form that Owner's controls are on, once it has been laid out: its texts change now.
TCustomForm *LaidOutForm(TComponent *owner) {
    TCustomForm *form = GetParentForm(dynamic_cast<TWinControl *>(owner));
    return form && form->LaidOut() ? form : nullptr;
}

} // namespace

bool TNewLocalizer::Localize() {
    TComponent *owner = Owner();
    // Without a named owner there is no section to read from, so nothing is changed.
    if (!owner || owner->Name().empty()) return false;
    TCustomForm *form = LaidOutForm(owner);
    // OnLocalize runs on every path, and the form is laid out again, but not from a destructor:
    // what throws must reach the caller instead of ending the program (the handler's failure
    // before the texts').
    std::exception_ptr failure;
    // A frame's own tree is localized only with FForceFrameSave. Otherwise its controls are
    // reached from the form it sits in, through DescendInto. FRoot makes component paths relative
    // to the owner while the walk runs.
    if (!IsFrame(owner) || FForceFrameSave) {
        FRoot = owner;
        try {
            LocalizeComponent(owner);
        } catch (...) {
            // The failure is held so that layout and OnLocalize still run. A failure of OnLocalize
            // replaces this one.
            failure = std::current_exception();
        }
        FRoot = nullptr;
    }
    // The rules grew the form for the old texts: the new ones are laid out from its design
    // (also where a label sized itself to its new text).
    if (form) form->RestoreLayout();
    try {
        if (OnLocalize) OnLocalize(this);
    } catch (...) {
        failure = std::current_exception();
    }
    // A form that shows already makes room for its new captions now, as on its next showing.
    if (form && form->Visible() && form->HandleAllocated()) form->FitLayout();
    if (failure) std::rethrow_exception(failure);
    return true;
}

bool TNewLocalizer::DescendInto(TComponent *component) const {
    // The owner is always entered; a frame below it is entered only when it is inline.
    return component == Owner() || !IsFrame(component) || IsInlineFrame(component);
}

bool TNewLocalizer::PathFromAction(TComponent *component, const std::wstring &firstSegment) const {
    const TPropInfo *action = FindProp(*component, L"Action");
    // A property that the component's linked Action object also has (its first path segment) is
    // skipped for the component itself.
    if (!action || action->Kind != tkClass || !action->IsReadable()) return false;
    TObject *object = action->GetObj(*component);
    return object && FindProp(*object, firstSegment);
}

void TNewLocalizer::LocalizeComponent(TComponent *component) {
    if (component->Name().empty()) return;
    // The font charset is taken from "Font charset" in "Locale info"; a missing or out-of-range
    // value gives 1.
    if (const TPropInfo *font = FindProp(*component, L"Font");
        font && font->Kind == tkClass && font->IsReadable())
        if (auto *f = dynamic_cast<TFont *>(font->GetObj(*component)))
            f->SetCharset(LocaleInfoInteger(
                FLanguageFile.ReadValue(LocaleSection, L"Font charset", L"1"), 1, 0, 255));
    // The BiDiMode ordinal must lie within the enumeration's range, else 0 is used.
    if (const TPropInfo *bidi = FindProp(*component, L"BiDiMode");
        bidi && bidi->IsWritable() && bidi->EnumInfo)
        bidi->SetOrd(*component, LocaleInfoInteger(FLanguageFile.ReadValue(
                                                       LocaleSection, L"Bidirectional mode", L"0"),
                                                   0, bidi->EnumInfo->Low, bidi->EnumInfo->High()));
    std::wstring prefix = component->ComponentPath(FRoot);
    for (const std::wstring &path : BuildPropertyList(component->Name())) {
        std::wstring first = path.substr(0, path.find(L'.'));
        if (!FindProp(*component, first) || PathFromAction(component, first)) continue;
        // When the component's path is empty the key is the property path alone; otherwise the
        // path is joined to it with ".".
        ApplyPath(*component, path, prefix.empty() ? path : prefix + L"." + path, -1);
    }
    // Components owned by this component are visited recursively, following DescendInto.
    if (DescendInto(component))
        for (int i = 0; i < component->ComponentCount(); ++i)
            LocalizeComponent(component->Components(i));
}

void TNewLocalizer::ApplyPath(TObject &object, const std::wstring &path, const std::wstring &key,
                              int itemId) {
    // Walks the path one segment at a time while the key stays the full dotted key. Trace:
    // "Columns.Title.Caption" on Grid1 finds the collection Columns and, for each item, applies
    // "Title.Caption" with the item's ID. Title is an object, so "Caption" is applied to it, and
    // the text is read under key "Grid1.Columns.Title.Caption.3" for the item with ID 3.
    size_t dot = path.find(L'.');
    std::wstring segment = path.substr(0, dot);
    std::wstring rest = dot == std::wstring::npos ? std::wstring() : path.substr(dot + 1);
    const TPropInfo *prop = FindProp(object, segment);
    // A property is changed only when it can be both read and written.
    if (!prop || !prop->IsReadable() || !prop->IsWritable()) return;
    std::wstring fullKey = itemId >= 0 ? key + L"." + IntToStr(itemId) : key;
    if (prop->Kind == tkString) {
        if (rest.empty()) {
            std::wstring text = FLanguageFile.ReadText(Section(), fullKey, L"");
            // An empty or missing text leaves the design text in place.
            if (!text.empty()) prop->SetStr(object, text);
        }
        return;
    }
    if (prop->Kind != tkClass) return;
    TObject *value = prop->GetObj(object);
    if (!value) return;
    if (auto *strings = dynamic_cast<TStrings *>(value)) {
        // A string list is filled only as the last segment, or inside a collection item.
        if (rest.empty() || itemId >= 0) {
            std::wstring text = FLanguageFile.ReadText(Section(), fullKey, L"");
            if (!text.empty()) strings->SetText(text);
        }
    } else if (auto *collection = dynamic_cast<TCollection *>(value)) {
        if (!rest.empty())
            for (int i = 0; i < collection->Count(); ++i) {
                TCollectionItem *item = collection->Items(i);
                ApplyPath(*item, rest, key, item->ID());
            }
    } else if (!rest.empty()) {
        ApplyPath(*value, rest, key, itemId);
    }
}

void TNewLocalizer::SaveTemplate() {
    TComponent *owner = Owner();
    if (!owner || owner->Name().empty()) return;
    std::wstring defaultFile = GetLanguageFileName(DefaultLanguage);
    try {
        // "Default.lng" backs up to "Default.~ln". After the move the copy brings the file back,
        // so the backup holds the old template while the file stays in place.
        std::wstring backup = GetBackupFileName(defaultFile);
        if (FileExists(defaultFile)) {
            DeleteFileW(backup.c_str());
            if (MoveFileW(defaultFile.c_str(), backup.c_str()))
                CopyFileW(backup.c_str(), defaultFile.c_str(), FALSE);
        }
    } catch (...) {
        // a template without backup is still written
    }
    // The section is erased first because WriteString keeps existing keys, so the new texts would
    // otherwise not replace the old ones, and keys gone from the form would remain.
    FLanguageFile.EraseSection(Section());
    if (!IsFrame(owner) || FForceFrameSave) {
        FRoot = owner;
        try {
            SaveComponent(owner);
        } catch (...) {
            FRoot = nullptr;
            throw;
        }
        FRoot = nullptr;
    }
    // Constants lines must have the form "Section.Key=Text" with "." before "="; others are
    // skipped, as are empty section or key, and empty text unless FSaveEmpty.
    for (int i = 0; i < FConstants.Count(); ++i) {
        std::wstring line = FConstants.Get(i);
        size_t dot = line.find(L'.');
        size_t eq = line.find(L'=');
        if (dot == std::wstring::npos || eq == std::wstring::npos || dot > eq) continue;
        std::wstring section = line.substr(0, dot);
        std::wstring key = line.substr(dot + 1, eq - dot - 1);
        std::wstring text = line.substr(eq + 1);
        if (!section.empty() && !key.empty() && (!text.empty() || FSaveEmpty))
            FLanguageFile.WriteText(section, key, text);
    }
    // The cache is dropped so that the next reads load the rewritten files from disk.
    ClearLanguageFileCache();
}

void TNewLocalizer::SaveComponent(TComponent *component) {
    if (component->Name().empty()) return;
    std::wstring prefix = component->ComponentPath(FRoot);
    for (const std::wstring &path : BuildPropertyList(component->Name())) {
        std::wstring first = path.substr(0, path.find(L'.'));
        if (!FindProp(*component, first) || PathFromAction(component, first)) continue;
        SavePath(*component, path, prefix.empty() ? path : prefix + L"." + path, -1);
    }
    if (DescendInto(component))
        for (int i = 0; i < component->ComponentCount(); ++i)
            SaveComponent(component->Components(i));
}

void TNewLocalizer::SavePath(TObject &object, const std::wstring &path, const std::wstring &key,
                             int itemId) {
    size_t dot = path.find(L'.');
    std::wstring segment = path.substr(0, dot);
    std::wstring rest = dot == std::wstring::npos ? std::wstring() : path.substr(dot + 1);
    const TPropInfo *prop = FindProp(object, segment);
    // Saving only needs a readable property, unlike ApplyPath, which also needs it writable.
    if (!prop || !prop->IsReadable()) return;
    std::wstring fullKey = itemId >= 0 ? key + L"." + IntToStr(itemId) : key;
    if (prop->Kind == tkString) {
        std::wstring text = prop->GetStr(object);
        if (rest.empty() && (!text.empty() || FSaveEmpty))
            FLanguageFile.WriteText(Section(), fullKey, text);
        return;
    }
    if (prop->Kind != tkClass) return;
    TObject *value = prop->GetObj(object);
    if (!value) return;
    if (auto *strings = dynamic_cast<TStrings *>(value)) {
        // An empty list is saved only with FSaveEmpty; the items are joined by CR LF before
        // WriteText turns them into a comma list.
        if ((rest.empty() || itemId >= 0) && (strings->Count() > 0 || FSaveEmpty)) {
            std::wstring text;
            for (int i = 0; i < strings->Count(); ++i)
                text += (i ? L"\r\n" : L"") + strings->Get(i);
            FLanguageFile.WriteText(Section(), fullKey, text);
        }
    } else if (auto *collection = dynamic_cast<TCollection *>(value)) {
        if (!rest.empty())
            for (int i = 0; i < collection->Count(); ++i) {
                TCollectionItem *item = collection->Items(i);
                SavePath(*item, rest, key, item->ID());
            }
    } else if (!rest.empty()) {
        SavePath(*value, rest, key, itemId);
    }
}

// ---- TGlobalLocalizer ----

const TClassInfo &TGlobalLocalizer::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TGlobalLocalizer>(L"TGlobalLocalizer", TComponent::StaticClassInfo())
            .String(L"ActiveLanguage", &TGlobalLocalizer::ActiveLanguage,
                    &TGlobalLocalizer::SetActiveLanguage)
            .String(L"DefaultLanguageName", &TGlobalLocalizer::DefaultLanguageName,
                    &TGlobalLocalizer::SetDefaultLanguageName)
            .Build();
    return info;
}

TGlobalLocalizer::TGlobalLocalizer(TComponent *owner)
    : TComponent(owner), FActiveLanguage(DefaultLanguage) {
    GlobalLocalizers().push_back(this);
    // Texts shown by code follow the language of the global localizer created last.
    SetProgramLanguageSource([] {
        return GlobalLocalizers().empty() ? std::wstring()
                                          : GlobalLocalizers().back()->ActiveLanguage();
    });
    RefreshLanguages();
}

TGlobalLocalizer::~TGlobalLocalizer() {
    RemoveFrom(GlobalLocalizers(), this);
}

void TGlobalLocalizer::RefreshLanguages() {
    std::vector<std::wstring> names;
    GetLanguageFiles(GetExeFolder(), &names);
    FLanguages.Clear();
    // The built-in texts need no file, and the language in use stays listed when its file went.
    for (const std::wstring &name : {std::wstring(DefaultLanguage), FActiveLanguage})
        if (std::none_of(names.begin(), names.end(),
                         [&name](const std::wstring &file) { return SameText(file, name); }))
            names.insert(names.begin(), name);
    for (const std::wstring &name : names)
        FLanguages.Add(name);
}

void TGlobalLocalizer::GetLanguages(TStrings &strings) const {
    strings.Clear();
    for (int i = 0; i < FLanguages.Count(); ++i) {
        std::wstring name = FLanguages.Get(i);
        // Only the shown name of the built-in language changes; indexes match FLanguages.
        if (!FDefaultLanguageName.empty() && SameText(name, DefaultLanguage))
            name = FDefaultLanguageName;
        strings.Add(name);
    }
}

int TGlobalLocalizer::GetLanguageIndex() const {
    for (int i = 0; i < FLanguages.Count(); ++i)
        if (SameText(FLanguages.Get(i), FActiveLanguage)) return i;
    return -1;
}

void TGlobalLocalizer::SetLanguageIndex(int index) {
    // An index out of range or equal to the current one changes nothing.
    if (index >= 0 && index != GetLanguageIndex() && index < FLanguages.Count())
        SetActiveLanguage(FLanguages.Get(index));
}

void TGlobalLocalizer::Loaded() {
    TComponent::Loaded();
    // The current language is the fallback, so a missing stored value leaves the language as it
    // is.
    if (AppIni->HasAppKey())
        SetActiveLanguage(AppIni->ReadString(L"Options", L"Last language", FActiveLanguage));
}

void TGlobalLocalizer::ApplyLocaleInfo() {
    // Every value is checked on its own: a bad one keeps its default, the rest still apply.
    auto value = [this](const wchar_t *key, const std::wstring &def) {
        return FLanguageFile.ReadValue(LocaleSection, key, def);
    };
    FFontCharset = LocaleInfoInteger(value(L"Font charset", L"1"), 1, 0, 255);
    FBiDiMode = LocaleInfoInteger(value(L"Bidirectional mode", L"0"), 0, 0, 3);
    std::wstring additional = value(L"Use additional locale info", L"0");
    // Starts from the system's settings on every switch, so a language without "Use additional
    // locale info" that begins with "1" brings the system formats back.
    TFormatSettings f = GetLocaleFormatSettings();
    if (!additional.empty() && additional[0] == L'1') {
        auto str = [&](const wchar_t *key, std::wstring &field) { field = value(key, field); };
        auto chr = [&](const wchar_t *key, wchar_t &field) {
            std::wstring v = value(key, std::wstring(1, field));
            // Only the first character counts; an empty value keeps the current separator.
            if (!v.empty()) field = v[0];
        };
        auto num = [&](const wchar_t *key, int &field, int low, int high) {
            field = LocaleInfoInteger(value(key, IntToStr(field)), field, low, high);
        };
        auto names = [&](const wchar_t *key, std::wstring *list, int count) {
            std::wstring current;
            for (int i = 0; i < count; ++i)
                current += (i ? L"," : L"") + list[i];
            std::vector<std::wstring> items = CommaListToLines(value(key, current));
            // The list replaces the names only when it has enough items. Example: "Jan,Feb" for 12
            // months keeps all 12 current names; extra items are ignored.
            if (static_cast<int>(items.size()) >= count)
                for (int i = 0; i < count; ++i)
                    list[i] = items[static_cast<size_t>(i)];
        };
        str(L"Currency string", f.CurrencyString);
        num(L"Currency format", f.CurrencyFormat, 0, 3);
        num(L"Neg currency format", f.NegCurrFormat, 0, 15);
        chr(L"Decimal separator", f.DecimalSeparator);
        chr(L"Thousand separator", f.ThousandSeparator);
        num(L"Currency decimals", f.CurrencyDecimals, 0, 18);
        chr(L"List separator", f.ListSeparator);
        chr(L"Date separator", f.DateSeparator);
        str(L"Short date format", f.ShortDateFormat);
        str(L"Long date format", f.LongDateFormat);
        chr(L"Time separator", f.TimeSeparator);
        str(L"Time AM string", f.TimeAMString);
        str(L"Time PM string", f.TimePMString);
        str(L"Short time format", f.ShortTimeFormat);
        str(L"Long time format", f.LongTimeFormat);
        names(L"Short month names", f.ShortMonthNames, 12);
        names(L"Long month names", f.LongMonthNames, 12);
        names(L"Short day names", f.ShortDayNames, 7);
        names(L"Long day names", f.LongDayNames, 7);
    }
    // The settings are assigned as a whole, only after every field has been read.
    FormatSettings() = f;
}

void TGlobalLocalizer::SetActiveLanguage(const std::wstring &language) {
    if (language == FActiveLanguage || !LanguageAvailable(language)) return;
    try {
        // Clearing the cache makes every file be read from disk again, including files saved since
        // the last switch.
        ClearLanguageFileCache();
        FLanguageFile.SetLanguage(language);
        // The language is stored before the localizers run, so the program language source already
        // answers the new language for texts fetched in OnLocalize handlers.
        FActiveLanguage = language;
        ApplyLocaleInfo();
        // A window that fails to translate does not keep the others in the old language.
        ForEachLocalizer([&language](TNewLocalizer &localizer) {
            try {
                localizer.SetActiveLanguage(language);
            } catch (...) {
            }
        });
        // The choice is stored and the listeners are told only after every window has been
        // handled.
        if (AppIni->HasAppKey()) AppIni->WriteString(L"Options", L"Last language", language);
        LanguageListeners().Call(this);
    } catch (...) {
        // the switch never raises to its caller
    }
}

void ForEachLocalizer(const std::function<void(TNewLocalizer &)> &visit) {
    // A visit may free windows, and with them localizers, or make new ones.
    for (TNewLocalizer *localizer : std::vector<TNewLocalizer *>(Localizers()))
        if (std::find(Localizers().begin(), Localizers().end(), localizer) != Localizers().end())
            visit(*localizer);
}

void AddLanguageChangeListener(const TNotifyEvent &method) {
    // An empty or already registered method is not added.
    if (method && LanguageListeners().IndexOf(method) < 0) LanguageListeners().Add(method);
}

void RemoveLanguageChangeListener(const TNotifyEvent &method) {
    LanguageListeners().Remove(method);
}
