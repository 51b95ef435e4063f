/*
 * Holds one process-wide handler pointer. HandleWindowException hands the exception to it, or else
 * sorts the current exception by type and writes its message to the debugger's output.
 */
#include "WindowExceptions.h"

#include "classlib/SysUtils.h"

#include <windows.h>

#include <exception>

namespace {

TWindowExceptionHandler TheHandler = nullptr;

} // namespace

TWindowExceptionHandler SetWindowExceptionHandler(TWindowExceptionHandler handler) noexcept {
    TWindowExceptionHandler previous = TheHandler;
    TheHandler = handler;
    return previous;
}

void HandleWindowException() noexcept {
    if (TheHandler) return TheHandler();
    try {
        // This rethrows the exception being handled, so it must run inside a catch block.
        throw;
    } catch (const EAbort &) {
        // ends silently
    } catch (const Exception &e) {
        OutputDebugStringW(e.Message().c_str());
    } catch (const std::exception &e) {
        OutputDebugStringA(e.what());
    } catch (...) {
        OutputDebugStringW(L"Unknown exception in a window procedure");
    }
}
