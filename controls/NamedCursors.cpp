/*
 * Keeps a list of cursor names whose place in the list gives each name its screen cursor id.
 * Lookup scans the list, registration appends to it and stores the cursor in the screen's table,
 * and the loaders load a program resource under a name only once.
 */
#include "NamedCursors.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"

#include <vector>

namespace {

constexpr TCursor FirstNamedCursor = 256;

// A function-local static created on first use; only this file reaches it and nothing removes a
// name, so an id stays valid for the run.
std::vector<std::wstring> &CursorNames() {
    static std::vector<std::wstring> names;
    return names;
}

} // namespace

TCursor FindNamedCursor(const std::wstring &name) {
    const auto &names = CursorNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], name)) return FirstNamedCursor + static_cast<TCursor>(i);
    return -1;
}

TCursor RegisterNamedCursor(const std::wstring &name, HCURSOR cursor) {
    auto &names = CursorNames();
    // The id is taken before the push, so with two names already registered the new one gets 258.
    const TCursor id = FirstNamedCursor + static_cast<TCursor>(names.size());
    Screen->SetCursors(id, cursor);
    names.push_back(name);
    return id;
}

TCursor LoadNamedCursor(const std::wstring &name, const std::wstring &resourceName) {
    // A hit returns before any loading, so each name's resource is loaded at most once.
    TCursor id = FindNamedCursor(name);
    if (id >= 0) return id;
    return RegisterNamedCursor(name, LoadCursorW(GetModuleHandleW(nullptr), resourceName.c_str()));
}

TCursor URLHandCursor() {
    return LoadNamedCursor(L"URLHand", L"SOMECURSORS_HAND");
}

TCursor OleDragCursor() {
    return LoadNamedCursor(L"OleDrag", L"SOMECURSORS_OLEDRAG");
}

TCursor OleDragCopyCursor() {
    return LoadNamedCursor(L"OleDragCopy", L"SOMECURSORS_OLEDRAGCOPY");
}

TCursor OleDragLinkCursor() {
    return LoadNamedCursor(L"OleDragLink", L"SOMECURSORS_OLEDRAGLINK");
}
