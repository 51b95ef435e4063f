// The scale check of a picture run (see tests/support/ScaleRecord.h). At 96 pixels per inch it
// keeps a record of each window beside its picture ("<name>.scale"); at any other DPI it compares
// each window with the record that the 96-DPI run of the same language kept.
#pragma once

#include "support/ScaleRecord.h"

#include <string>
#include <vector>

class TScaleCheck {
public:
    // Pictures: the folder of this run's pictures. Records96: that of the 96-DPI run's, at
    // another DPI (empty: there is none).
    TScaleCheck(int dpi, std::wstring pictures, std::wstring records96);

    // Keeps or compares the window Name; what differs from 96 DPI.
    std::vector<TScaleDifference> Check(const std::wstring &name, const TWindowScale &window);

    // The run's line: "scale check: K windows compared with 96 DPI, M differ", or at 96 how
    // many windows it recorded. The windows that had no record follow on a line of their own.
    std::string Summary() const;

private:
    int FDpi;
    std::wstring FPictures, FRecords96;
    int FRecorded = 0, FCompared = 0, FDiffer = 0;
    std::vector<std::wstring> FWithoutRecord;
};
