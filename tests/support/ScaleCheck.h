// The scale check of a picture run (see tests/support/ScaleRecord.h). At 96 pixels per inch it
// keeps a record of each window beside its picture ("<name>.scale"), saying which build wrote
// it; at any other DPI it compares each window with the record that the 96-DPI run of the same
// language kept. A window without a readable record of the same build differs; the run fails
// when the windows compared and the windows that are not ours (the system's dialogs, laid out
// by the system) do not add up to the pictures taken.
#pragma once

#include "support/ScaleRecord.h"

#include <string>
#include <vector>

class TScaleCheck {
public:
    // Pictures: the folder of this run's pictures. Records96: that of the 96-DPI run's, at
    // another DPI (empty: there is none). Build: this program's (ProgramBuild).
    TScaleCheck(int dpi, std::wstring pictures, std::wstring records96, std::string build);

    // Keeps or compares the window Name; what differs from 96 DPI.
    std::vector<TScaleDifference> Check(const std::wstring &name, TWindowScale window);
    // A window pictured that is not ours: not compared.
    void NotOurs() { ++FNotOurs; }

    // The run's lines: "scale check: K windows compared with 96 DPI, M differ" (at 96, how
    // many windows it recorded), the windows without a record, and a line that fails the run
    // when K and the windows not ours are not the Pictures taken.
    std::string Summary(int pictures) const;
    bool AddsUp(int pictures) const { return FChecked + FNotOurs == pictures; }

private:
    int FDpi;
    std::wstring FPictures, FRecords96;
    std::string FBuild;
    int FChecked = 0, FDiffer = 0, FNotOurs = 0;
    std::vector<std::wstring> FWithoutRecord;
};
