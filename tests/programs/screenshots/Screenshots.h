// The windows that scripts/screenshots.sh pictures. Each window is one line in the file of its
// area (ClassLibWindows.cpp, ControlsWindows.cpp, FrameworkWindows.cpp, AppWindows.cpp; a new
// .cpp file in this folder joins the program by itself):
//
//   const TWindowShot AboutBox(L"about-box", [] { return ShownForm<TAboutForm>(); });
//
// The function makes the window and shows it. A window shown without blocking is handed back
// and freed after its picture. A modal one (ShowModal, a system dialog) blocks: the runner
// takes its picture from inside its loop, closes it with WM_CLOSE, and the function returns
// nullptr. The picture is "<name>.png"; names are unique over all files.
#pragma once

#include "classlib/Forms.h"

#include <functional>
#include <memory>
#include <string>

using TWindowMaker = std::function<std::unique_ptr<TComponent>()>;

class TWindowShot {
public:
    TWindowShot(const wchar_t *name, TWindowMaker make);
};

// Shows a built form and hands it to the runner.
std::unique_ptr<TComponent> Shown(TCustomForm *form);

// Builds a form of class T the way the program does (no owner, FinishLoad) and shows it.
template <class T> std::unique_ptr<TComponent> ShownForm() {
    auto form = std::make_unique<T>(nullptr);
    form->FinishLoad();
    return Shown(form.release());
}
