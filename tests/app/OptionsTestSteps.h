// Steps for the scripts of the option pages' and setup dialogs' tests, and a look at the
// settings as the settings store keeps them.
#pragma once

#include "DialogScript.h"

#include "timesync/OrvCfg.h"

#include <memory>
#include <string>
#include <type_traits>

// A step that answers the message box shown now with the button named Button, keeping its text.
TDialogScript::TStep AnswerMessage(const wchar_t *button, std::wstring *text = nullptr);
// A step that waits for the visible form of class T with no message box over it, then runs
// Act on it; an Act that answers false is run again at the next tick.
template <class T, class F> TDialogScript::TStep OnForm(F act) {
    return [act] {
        T *form = VisibleForm<T>();
        if (!form || ShownMessage()) return false;
        if constexpr (std::is_same_v<decltype(act(*form)), bool>)
            return act(*form);
        else
            act(*form);
        return true;
    };
}

// The settings saved to the store and read back by a new root configuration.
std::unique_ptr<TOrvCfg> SavedAndLoaded(TOrvCfg &cfg);
