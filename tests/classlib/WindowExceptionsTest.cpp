// An exception that reaches a window procedure in a program without an application's handler
// (a service) ends there, and the window goes on.
#include "classlib/HiddenWindow.h"
#include "classlib/WindowExceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr UINT WM_PROBE = WM_APP + 7;

TEST(WindowExceptions, WithoutAHandlerTheExceptionEndsInTheProcedure) {
    int calls = 0;
    THiddenWindow window(
        [&](UINT msg, WPARAM, LPARAM, LRESULT &) -> bool {
            if (msg != WM_PROBE) return false;
            ++calls;
            throw std::runtime_error("probe");
        },
        THiddenWindowKind::MessageOnly, THandlerErrors::Report);
    const TWindowExceptionHandler previous = SetWindowExceptionHandler(nullptr);
    SendMessageW(window.Handle(), WM_PROBE, 0, 0);
    SendMessageW(window.Handle(), WM_PROBE, 0, 0);
    SetWindowExceptionHandler(previous);
    EXPECT_EQ(calls, 2);
}

} // namespace
