/*
 * Counts a picture run's scale checks. At 96 DPI, Check writes each window's record, stamped with
 * this build, beside its picture. At other DPIs it reads the 96-DPI record of the same name and
 * returns ScaleDifferences, or one difference when the record is missing, unreadable or of another
 * build. FChecked, FDiffer, FNotOurs and FWithoutRecord feed Summary.
 */
#include "ScaleCheck.h"

#include "classlib/SysUtils.h"
#include "support/TestUtils.h"

#include <sstream>

namespace {

const wchar_t ScaleRecordExtension[] = L".scale";

} // namespace

TScaleCheck::TScaleCheck(int dpi, std::wstring pictures, std::wstring records96, std::string build)
    : FDpi(dpi), FPictures(std::move(pictures)), FRecords96(std::move(records96)),
      FBuild(std::move(build)) {}

std::vector<TScaleDifference> TScaleCheck::Check(const std::wstring &name, TWindowScale window) {
    // Stamped before writing or comparing, so a 96-DPI record carries its build.
    window.Build = FBuild;
    if (FDpi == 96) {
        WriteFileBytes(FPictures + L"\\" + name + ScaleRecordExtension, WriteScaleRecord(window));
        ++FChecked;
        return {};
    }
    const std::wstring file = FRecords96 + L"\\" + name + ScaleRecordExtension;
    TWindowScale at96;
    // An empty Records96 reads nothing. The name is listed and not counted as checked, so AddsUp
    // fails for the run.
    if (FRecords96.empty() || !ReadScaleRecord(ReadFileBytes(file), at96)) {
        FWithoutRecord.push_back(name);
        return {{L"the window", L"no readable 96-DPI record (" + file +
                                    L"): take the 96-DPI "
                                    L"pictures of this build first"}};
    }
    // A record of another build still counts as checked, and as a window that differs.
    ++FChecked;
    if (at96.Build != FBuild) {
        ++FDiffer;
        return {{L"the window", L"the 96-DPI record is of another build (" +
                                    Utf8ToWide(at96.Build) + L", this is " + Utf8ToWide(FBuild) +
                                    L"): take the 96-DPI pictures again"}};
    }
    std::vector<TScaleDifference> found = ScaleDifferences(at96, window);
    if (!found.empty()) ++FDiffer;
    return found;
}

std::string TScaleCheck::Summary(int pictures) const {
    std::ostringstream text;
    if (FDpi == 96)
        text << "scale check: " << FChecked << " windows recorded at 96 DPI for the other DPIs\n";
    else
        text << "scale check: " << FChecked << " windows compared with 96 DPI, " << FDiffer
             << " differ\n";
    if (!FWithoutRecord.empty()) {
        text << "scale check: FAILED: no readable 96-DPI record of";
        for (const std::wstring &name : FWithoutRecord)
            text << ' ' << WideToUtf8(name);
        text << '\n';
    }
    // Example: 10 pictures, 8 windows checked and 1 not ours gives 9, not 10, so this failure line
    // is written.
    if (!AddsUp(pictures))
        text << "scale check: FAILED: " << FChecked << " windows "
             << (FDpi == 96 ? "recorded" : "compared") << " and " << FNotOurs << " not ours, but "
             << pictures << " pictures taken\n";
    return text.str();
}
