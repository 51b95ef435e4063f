// What becomes of an exception that reaches a window procedure (of a control, a hidden window,
// a timer): nothing may leave the procedure, so its catch block calls HandleWindowException.
// It sits below the window floor; the application installs its handler (shown, or passed to
// Application->OnException). Without an application (a service) the message goes to the
// debugger's output.
#pragma once

// Called from a catch block.
void HandleWindowException() noexcept;

// Called from inside the catch block, in place of the debugger's output.
using TWindowExceptionHandler = void (*)() noexcept;
// Installs the handler (null: none); returns the previous one.
TWindowExceptionHandler SetWindowExceptionHandler(TWindowExceptionHandler handler) noexcept;
