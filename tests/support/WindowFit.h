// What a user sees cut or covered in a shown window: controls that reach out of the area their
// parent shows, controls that lie over a sibling, and captions that need more room than their
// control gives them. Each finding names the control and says by how many pixels, so that a
// failure says what to look at.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

struct TFitFault {
    std::wstring Control; // class, component name and caption of the control at fault
    std::wstring Problem; // what is wrong, with the pixels
    int Pixels = 0;       // by how much
    std::wstring Text() const { return Control + L": " + Problem; }
};

// What the ink check looked at: the texts it checked (a control and the text with its place),
// and the controls that hold text it could not look at. One met again on another sheet counts
// once.
struct TInkTally {
    std::set<std::pair<HWND, std::wstring>> Texts;
    std::set<HWND> NotChecked;
};

// Every fault of Top's visible controls as the window shows now:
// - a control that reaches past its parent's client area (the parent cuts it off); the parts
//   of the system's own controls are placed by the system and are not checked;
// - two sibling controls that overlap, unless they lie so by design: a group box and a control
//   wholly inside it (its contents, when they are its siblings), a group box without a caption
//   and a check box or radio button that is its title (within its width, the middle on the
//   frame's top edge), an
//   up-down control on its buddy's edge, and two controls whose overlap is one pixel across
//   (they share a border line);
// - a caption wider than its control: push buttons (an owner-drawn one tells its size through
//   BCM_GETIDEALSIZE), labels that do not wrap, check boxes, radio buttons, group titles and
//   the tabs of a tab control; a label that wraps may not need more lines than it shows. A
//   label that shortens data with an ellipsis is not measured: a path, or a text it shows as it
//   is (no "&" access key), such as a host name. Any other text is measured, ellipsis or not;
// - the text of a one-line edit that the edit cuts off (a prompt that a password edit shows,
//   or a long entry), an item of a drop-down list wider than the box shows it, and an item of
//   a list that draws its own items wider than the list;
// - where the measures find nothing: a text the window or a control draws (InkCheck.h) whose
//   ink reaches more than a pixel past what the control shows of it, that the control shortens
//   with "..." though it may not, or that runs under a sibling other than a group box (a control
//   lying on a group's title); and, measures or not, a control that holds text the ink check
//   cannot look at;
// - a control in a group box that lies on the group's frame or title (GroupFrame.h);
// - a label whose text does not sit on the baseline of the control it names in its row
//   (TextRows.h).
// Tally, when given, gathers what the ink check looked at.
std::vector<TFitFault> WindowFitFaults(HWND top, TInkTally *tally = nullptr);

// The same on every sheet of every page control that Top shows: each sheet is made the active
// one in turn, and each page control is left on the sheet it showed. A fault that several
// sheets share is given once.
std::vector<TFitFault> WindowFitFaultsOnEverySheet(HWND top, TInkTally *tally = nullptr);

// The control as the code knows it, for a fault: its class, its name when it is ours, its caption.
std::wstring DescribeControl(HWND window);

// The faults of one kind each, as lines.
std::vector<std::wstring> ControlsOutsideTheirParents(HWND top);
std::vector<std::wstring> CaptionsCutOff(HWND top);
