// Components that translate the user interface: a TNewLocalizer sets the texts of its owner
// and the owner's components from the language file; the TGlobalLocalizer holds the program's
// language, switches every localizer and tells the language-change listeners.
#pragma once

#include "classlib/Component.h"
#include "classlib/MethodList.h"
#include "classlib/StringList.h"
#include "foundation/LanguageFile.h"

#include <functional>
#include <string>
#include <vector>

class TGlobalLocalizer;

// The property paths that a filter selects for a component of the given name, in four passes:
// global "+" entries, global "-" entries, the component's "+" entries (once), its "-" entries.
std::vector<std::wstring> BuildLocalizerPropertyList(const TStrings &filter,
                                                     const std::wstring &componentName);

class TNewLocalizer : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TNewLocalizer(TComponent *owner);
    ~TNewLocalizer() override;

    TStringList &Filter() { return FFilter; }
    const std::wstring &ActiveLanguage() const { return FActiveLanguage; }
    void SetActiveLanguage(const std::wstring &language);
    bool SaveEmpty() const { return FSaveEmpty; }
    void SetSaveEmpty(bool value) { FSaveEmpty = value; }
    bool ForceFrameSave() const { return FForceFrameSave; }
    void SetForceFrameSave(bool value) { FForceFrameSave = value; }
    TStringList &Constants() { return FConstants; }
    TGlobalLocalizer *GetGlobalLocalizer() const;
    const std::wstring &DesignOwnerName() const { return FDesignOwnerName; }
    // Taken only while the owner is being built; later changes are ignored.
    void SetDesignOwnerName(const std::wstring &value);

    // Translates the owner now; false when the owner has no name.
    bool Localize();
    // Writes the owner's current texts and the constants into the active language's file.
    void SaveTemplate();
    std::vector<std::wstring> BuildPropertyList(const std::wstring &componentName) const {
        return BuildLocalizerPropertyList(FFilter, componentName);
    }

    std::function<void(TObject *sender)> OnLocalize;

protected:
    void Loaded() override;

private:
    std::wstring Section() const;
    void LocalizeComponent(TComponent *component);
    void SaveComponent(TComponent *component);
    bool DescendInto(TComponent *component) const;
    bool PathFromAction(TComponent *component, const std::wstring &firstSegment) const;
    void ApplyPath(TObject &object, const std::wstring &path, const std::wstring &key, int itemId);
    void SavePath(TObject &object, const std::wstring &path, const std::wstring &key, int itemId);

    TStringList FFilter;
    TStringList FConstants;
    std::wstring FActiveLanguage;
    bool FSaveEmpty = false;
    bool FForceFrameSave = false;
    bool FBuilt = false;
    std::wstring FDesignOwnerName;
    TLanguageFile FLanguageFile;
    TComponent *FRoot = nullptr;
};

class TGlobalLocalizer : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TGlobalLocalizer(TComponent *owner);
    ~TGlobalLocalizer() override;

    const std::wstring &ActiveLanguage() const { return FActiveLanguage; }
    // The program's language switch.
    void SetActiveLanguage(const std::wstring &language);
    const std::wstring &DefaultLanguageName() const { return FDefaultLanguageName; }
    void SetDefaultLanguageName(const std::wstring &value) { FDefaultLanguageName = value; }
    void RefreshLanguages();
    // The available languages: the language files beside the program, the built-in texts
    // ("Default", shown as DefaultLanguageName when that is set; "English" unless changed)
    // with or without a file of theirs, and the language in use.
    void GetLanguages(TStrings &strings) const;
    int GetLanguageIndex() const;
    void SetLanguageIndex(int index);
    int FontCharset() const { return FFontCharset; }
    int BiDiMode() const { return FBiDiMode; }

protected:
    void Loaded() override;

private:
    void ApplyLocaleInfo();
    std::wstring FActiveLanguage;
    std::wstring FDefaultLanguageName = L"English";
    TStringList FLanguages;
    TLanguageFile FLanguageFile;
    int FFontCharset = 1;
    int FBiDiMode = 0;
};

// Calls Visit for every TNewLocalizer alive now, in order of creation; one freed by an earlier
// visit is skipped, one made during the walk is not visited.
void ForEachLocalizer(const std::function<void(TNewLocalizer &)> &visit);

// Events called after every switch of the program's language, in the order added.
void AddLanguageChangeListener(const TNotifyEvent &method);
void RemoveLanguageChangeListener(const TNotifyEvent &method);

// A "Locale info" value read as a whole number; the default when it is missing or is not one.
int LocaleInfoInteger(const std::wstring &value, int defaultValue, int low, int high);
