// The help component of forms and data modules: it holds help lines (topic blocks) and keeps
// them in the global topic store for as long as it exists.
#pragma once

#include "classlib/Component.h"
#include "classlib/StringList.h"

class TContextHelpEx : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TContextHelpEx(TComponent *owner);
    ~TContextHelpEx() override;

    // The component's help lines; every change outside loading updates its block in the store.
    TStringList &AppHelp() { return FAppHelp; }
    void SetAppHelp(TObject *lines); // copies the lines of a TStrings
    bool ShowContextHelp() const { return FShowContextHelp; }
    void SetShowContextHelp(bool value) { FShowContextHelp = value; }

    // Replaces the first line equal to oldLine (ignoring case) by newLine; nothing when none.
    void ReplaceHelpLine(const std::wstring &oldLine, const std::wstring &newLine);

protected:
    void Loaded() override;

private:
    void AppHelpChanged(TObject *sender);
    void UpdateStore();
    int RemoveFromStore(); // the lowest index removed, -1 when the component had no lines

    TStringList FAppHelp;
    bool FShowContextHelp = true;
};
