#include "ScaleRecord.h"

#include "classlib/SysUtils.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// A figure as the faults print it: whole, or with one decimal.
std::wstring Figure(double value) {
    const long tenths = std::lround(value * 10);
    std::wstring text = std::to_wstring(tenths / 10);
    if (tenths % 10) text += L"." + std::to_wstring(std::labs(tenths % 10));
    return text;
}

std::wstring Points(int twips) {
    return Figure(twips / 20.0) + L" pt";
}

std::wstring PointList(const std::vector<int> &twips) {
    std::wstring text;
    for (int size : twips)
        text += (text.empty() ? L"" : L", ") + Points(size);
    return text.empty() ? L"none" : text;
}

std::string TwipsField(const std::vector<int> &twips) {
    if (twips.empty()) return "-";
    std::string field;
    for (int size : twips) {
        if (!field.empty()) field += ',';
        field += std::to_string(size);
    }
    return field;
}

bool ParseTwips(const std::string &field, std::vector<int> &twips) {
    twips.clear();
    if (field == "-") return true;
    std::istringstream in(field);
    for (std::string item; std::getline(in, item, ',');) {
        char *end = nullptr;
        const long size = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end || size <= 0) return false;
        twips.push_back(static_cast<int>(size));
    }
    return !twips.empty();
}

// "400x300": a size.
bool ParseSize(const std::string &field, int &width, int &height) {
    char x = 0;
    std::istringstream in(field);
    return static_cast<bool>(in >> width >> x >> height) && x == 'x' && in.eof();
}

std::string Size(int width, int height) {
    std::string text = std::to_string(width);
    text += 'x';
    text += std::to_string(height);
    return text;
}

void CompareSide(std::vector<TScaleDifference> &found, const wchar_t *side, int side96, int work96,
                 int now, int work, int dpi) {
    if (WindowSideScales(side96, work96, now, work, dpi)) return;
    found.push_back({L"the window", std::wstring(side) + L" " + std::to_wstring(now) +
                                        L" px, under 85 % of the " + Figure(side96 * dpi / 96.0) +
                                        L" px due (" + std::to_wstring(side96) +
                                        L" px at 96 DPI)"});
}

void CompareControl(std::vector<TScaleDifference> &found, const TControlScale &at96,
                    const TControlScale &now, int dpi) {
    auto differs = [&](std::wstring problem) { found.push_back({now.Path, std::move(problem)}); };
    if (at96.FontHeight > 0 && now.FontHeight > 0) {
        if (!FontHeightScales(at96.FontHeight, now.FontHeight, dpi))
            differs(L"font " + std::to_wstring(now.FontHeight) + L" px high where " +
                    Figure(at96.FontHeight * dpi / 96.0) + L" px are due (" +
                    std::to_wstring(at96.FontHeight) + L" px at 96 DPI)");
        if (now.FontWeight != at96.FontWeight)
            differs(L"font weight " + std::to_wstring(now.FontWeight) + L" where 96 DPI had " +
                    std::to_wstring(at96.FontWeight));
        if (now.Italic != at96.Italic)
            differs(std::wstring(now.Italic ? L"italic" : L"not italic") + L" where 96 DPI had " +
                    (at96.Italic ? L"italic" : L"not italic"));
        if (now.Underline != at96.Underline)
            differs(std::wstring(now.Underline ? L"underlined" : L"not underlined") +
                    L" where 96 DPI had " + (at96.Underline ? L"underlined" : L"not underlined"));
    }
    if (now.RichTextTwips != at96.RichTextTwips)
        differs(L"rich text in " + PointList(now.RichTextTwips) + L" where 96 DPI had " +
                PointList(at96.RichTextTwips));
}

} // namespace

std::string WriteScaleRecord(const TWindowScale &window) {
    std::ostringstream text;
    text << "window " << window.Dpi << ' ' << Size(window.Width, window.Height) << ' '
         << Size(window.WorkWidth, window.WorkHeight) << '\n';
    for (const TControlScale &c : window.Controls)
        text << "control " << c.FontHeight << ' ' << c.FontWeight << (c.Italic ? " i " : " - ")
             << (c.Underline ? "u " : "- ") << TwipsField(c.RichTextTwips) << ' '
             << WideToUtf8(c.Path) << '\n';
    return text.str();
}

bool ReadScaleRecord(const std::string &text, TWindowScale &window) {
    std::istringstream lines(text);
    std::string line, word, size, work;
    TWindowScale read;
    if (!std::getline(lines, line)) return false;
    std::istringstream head(line);
    if (!(head >> word >> read.Dpi >> size >> work) || word != "window" || read.Dpi <= 0 ||
        !ParseSize(size, read.Width, read.Height) ||
        !ParseSize(work, read.WorkWidth, read.WorkHeight))
        return false;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        TControlScale c;
        std::string italic, underline, twips, path;
        if (!(in >> word >> c.FontHeight >> c.FontWeight >> italic >> underline >> twips) ||
            word != "control" || (italic != "i" && italic != "-") ||
            (underline != "u" && underline != "-") || !ParseTwips(twips, c.RichTextTwips) ||
            in.get() != ' ' || !std::getline(in, path) || path.empty())
            return false;
        c.Italic = italic == "i";
        c.Underline = underline == "u";
        c.Path = Utf8ToWide(path);
        read.Controls.push_back(std::move(c));
    }
    window = std::move(read);
    return true;
}

std::vector<std::wstring> ControlPathKeys(const std::vector<std::wstring> &baseKeys) {
    std::map<std::wstring, int> count, seen;
    for (const std::wstring &key : baseKeys)
        ++count[key];
    std::vector<std::wstring> keys;
    for (const std::wstring &key : baseKeys) {
        const int place = seen[key]++;
        keys.push_back(count[key] > 1 ? key + L"#" + std::to_wstring(place) : key);
    }
    return keys;
}

bool FontHeightScales(int height96, int height, int dpi) {
    // |height - height96 * dpi / 96| <= 1, in whole numbers.
    return std::abs(height * 96 - height96 * dpi) <= 96;
}

bool SideSizedToScreen(int side96, int work96, int side, int work) {
    // Reaching its work area, or the same share of it as at 96.
    if (work > 0 && side * 50 >= work * 49) return true;
    return work96 > 0 && work > 0 &&
           std::fabs(static_cast<double>(side) / work - static_cast<double>(side96) / work96) <=
               0.02;
}

bool WindowSideScales(int side96, int work96, int side, int work, int dpi) {
    return static_cast<long long>(side) * 96 * 100 >= static_cast<long long>(side96) * dpi * 85 ||
           SideSizedToScreen(side96, work96, side, work);
}

std::vector<TScaleDifference> ScaleDifferences(const TWindowScale &at96, const TWindowScale &now) {
    std::vector<TScaleDifference> found;
    // The rules count from 96; a record taken at another DPI is its own base.
    const int dpi = at96.Dpi > 0 ? now.Dpi * 96 / at96.Dpi : now.Dpi;
    // A window that the screen sized keeps its shape: on a screen of another shape one side
    // takes its share, and the other follows.
    if (!SideSizedToScreen(at96.Width, at96.WorkWidth, now.Width, now.WorkWidth) &&
        !SideSizedToScreen(at96.Height, at96.WorkHeight, now.Height, now.WorkHeight)) {
        CompareSide(found, L"width", at96.Width, at96.WorkWidth, now.Width, now.WorkWidth, dpi);
        CompareSide(found, L"height", at96.Height, at96.WorkHeight, now.Height, now.WorkHeight,
                    dpi);
    }
    std::map<std::wstring, const TControlScale *> byPath;
    for (const TControlScale &c : at96.Controls)
        byPath.emplace(c.Path, &c);
    for (const TControlScale &c : now.Controls)
        if (auto match = byPath.find(c.Path); match != byPath.end())
            CompareControl(found, *match->second, c, dpi);
    return found;
}
