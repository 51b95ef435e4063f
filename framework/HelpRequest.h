// Requests to show help: a topic reference or a help text, as a popup at a point or in the help
// window. The help window's unit answers them (it installs its handler once); until then a
// request shows nothing.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// As the point of a request: the help window instead of a popup.
inline constexpr POINT NoHelpPoint{-1, -1};

struct THelpRequest {
    std::wstring Reference; // a topic reference ("!App...") or a help text shown as it is
    POINT Point;            // where the popup opens (screen), or NoHelpPoint
    bool WindowMode;        // the help window even when a point is given
    std::wstring Context;   // the topic reference that the popup's F1 goes on to
    bool Modal;
};
using THelpRequestHandler = std::function<void(const THelpRequest &request)>;

void ShowHelpTopic(const std::wstring &reference, POINT point, bool windowMode,
                   const std::wstring &context, bool modal);
// Installs the handler of every request; returns the one installed before.
THelpRequestHandler SetHelpRequestHandler(THelpRequestHandler handler);
