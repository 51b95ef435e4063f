/*
 * At 96 DPI, Check writes each window's scale as a record beside its picture. At any other DPI it
 * reads the record of the same name from the 96-DPI folder and compares the two. The counters and
 * the names without a record feed Summary, so Summary is complete only after Check has run for
 * every window.
 */
#include "ScaleCheck.h"

#include "classlib/SysUtils.h"
#include "support/TestUtils.h"

#include <sstream>

namespace {

const wchar_t ScaleRecordExtension[] = L".scale";

} // namespace

TScaleCheck::TScaleCheck(int dpi, std::wstring pictures, std::wstring records96)
    : FDpi(dpi), FPictures(std::move(pictures)), FRecords96(std::move(records96)) {}

std::vector<TScaleDifference> TScaleCheck::Check(const std::wstring &name,
                                                 const TWindowScale &window) {
    // A 96-DPI run only records, so it never reports a difference.
    if (FDpi == 96) {
        WriteFileBytes(FPictures + L"\\" + name + ScaleRecordExtension, WriteScaleRecord(window));
        ++FRecorded;
        return {};
    }
    TWindowScale at96;
    // No records folder or an unreadable record puts the window among those without a record, not
    // among those that differ, and it is not counted as compared.
    if (FRecords96.empty() ||
        !ReadScaleRecord(ReadFileBytes(FRecords96 + L"\\" + name + ScaleRecordExtension), at96)) {
        FWithoutRecord.push_back(name);
        return {};
    }
    std::vector<TScaleDifference> found = ScaleDifferences(at96, window);
    ++FCompared;
    // FDiffer counts windows, not differences: a window with three differences adds one.
    if (!found.empty()) ++FDiffer;
    return found;
}

std::string TScaleCheck::Summary() const {
    std::ostringstream text;
    if (FDpi == 96) {
        text << "scale check: " << FRecorded << " windows recorded at 96 DPI for the other DPIs\n";
        return text.str();
    }
    text << "scale check: " << FCompared << " windows compared with 96 DPI, " << FDiffer
         << " differ\n";
    if (!FWithoutRecord.empty()) {
        text << "scale check: no 96-DPI record of";
        for (const std::wstring &name : FWithoutRecord)
            text << ' ' << WideToUtf8(name);
        text << '\n';
    }
    return text.str();
}
