// The ink check's model of a control's texts beside the control's real drawing, for the tests
// that keep the model true for each kind of control: the model is the text runs the control
// draws (DrawnTextRuns.h), drawn again unclipped and cut to their rooms (CaptionInk.h); the real
// ink is what the texts add on the screen to the control drawn without them.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

class TForm;

// The bounds of the modelled ink of every text Window draws, in its client coordinates; none
// when it draws none.
std::optional<RECT> ModelledTextInk(HWND window);

// The bounds of the ink Window's texts add on the screen: its client area as shown, beside it as
// shown after Blank took the texts away (Restore brings them back). Without Blank, all that is
// dark enough to be ink (a control whose only dark pixels are its text).
std::optional<RECT> ShownTextInk(HWND window, const std::function<void()> &blank = nullptr,
                                 const std::function<void()> &restore = nullptr);

// "left,top - right,bottom", for a failure's message.
std::string Edges(const std::optional<RECT> &r);

// A control of one kind, made on a form before the form is laid out (a window of a system class
// gets the form's font after that), and how to take its texts away and bring them back (none:
// its only dark pixels are its texts). Part, if given, picks the window to look at from the one
// made once it shows (a list's header).
struct TInkKind {
    TInkKind(const char *name, std::function<HWND(TForm &form)> make,
             std::function<void(HWND)> blank = nullptr, std::function<void(HWND)> restore = nullptr,
             std::function<HWND(HWND)> part = nullptr)
        : Name(name), Make(std::move(make)), Blank(std::move(blank)), Restore(std::move(restore)),
          Part(std::move(part)) {}
    const char *Name;
    std::function<HWND(TForm &form)> Make;
    std::function<void(HWND)> Blank, Restore;
    std::function<HWND(HWND)> Part;
};

// Makes Kind's control on a form laid out at PixelsPerInch (pretended), with the focus on
// another control, and expects the model's ink where the screen shows the ink of its texts, to a
// pixel on each side.
void ExpectInkModelledAsShown(const TInkKind &kind, int pixelsPerInch);
