#include "ScaleRecord.h"

#include "classlib/SysUtils.h"

#include <algorithm>
#include <climits>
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

// The bounds of a side at N where the 96-DPI side was Side96 (see ScaleRecord.h), in percent
// of its size due.
constexpr int Least = 85, Most = 115;
// Pixels of rounding: a control's box is placed in whole pixels from sizes in dialog units or
// in 96-DPI pixels, an image is one of a few sizes.
constexpr int BoxRounding = 2, ImageRounding = 1;

double Due(int side96, int dpi) {
    return side96 * static_cast<double>(dpi) / 96;
}

// Percent of Side96 x Times / Per, rounded down or up, in whole numbers.
int PercentDown(int percent, int side96, int times, int per) {
    return static_cast<int>(static_cast<long long>(percent) * side96 * times / (100LL * per));
}

int PercentUp(int percent, int side96, int times, int per) {
    const long long whole = 100LL * per;
    return static_cast<int>((static_cast<long long>(percent) * side96 * times + whole - 1) / whole);
}

int LeastBox(int side96, int dpi) {
    return PercentDown(Least, side96, dpi, 96) - BoxRounding;
}

int MostBox(int side96, int dpi) {
    return PercentUp(Most, side96, dpi, 96) + BoxRounding;
}

std::wstring Px(int pixels) {
    return std::to_wstring(pixels) + L" px";
}

// "width 400 px where 510-690 px are due (600 px: 400 px at 96 DPI)"
std::wstring OutOfBounds(const wchar_t *side, int now, int least, int most, double due, int side96,
                         const std::wstring &why = L"") {
    return std::wstring(side) + L" " + Px(now) + L" where " + std::to_wstring(least) + L"-" +
           (most == INT_MAX ? L"" : std::to_wstring(most)) + L" px are due (" + Figure(due) +
           L" px from " + Px(side96) + L" at 96 DPI" + why + L")";
}

const wchar_t *SideName(bool across) {
    return across ? L"width" : L"height";
}

// The parent's path: the path less its last key.
std::wstring ParentPath(const std::wstring &path) {
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

struct TSide {
    int Size96, Size, Need;
    bool FromParent, ByText, Content;
};

TSide SideOf(const TControlScale &at96, const TControlScale &now, bool across) {
    return {across ? at96.Width : at96.Height,
            across ? now.Width : now.Height,
            across ? now.NeedWidth : now.NeedHeight,
            across ? at96.WidthFromParent || now.WidthFromParent
                   : at96.HeightFromParent || now.HeightFromParent,
            at96.SizedByText || now.SizedByText,
            across && (at96.FitsContent || now.FitsContent)};
}

// What a control's side passed its plain bound by (115 % and rounding): the room its text or its
// children took, which its parent grows by too. None for a side its parent sizes.
int Overshoot(const TSide &side, int dpi) {
    if (side.FromParent || side.Content) return 0;
    return std::max(0, side.Size - MostBox(side.Size96, dpi));
}

void CompareBoxSide(std::vector<TScaleDifference> &found, const std::wstring &path,
                    const TSide &side, bool across, int grown, int dpi) {
    // Exception: a side that its parent sizes (aligned, or anchored to both edges) takes what
    // the parent leaves; it is compared through the parent, whose sides are compared.
    if (side.FromParent) return;
    const double due = Due(side.Size96, dpi);
    // Exception: a list's column is as wide as its header needs and its share of the list's
    // room (the columns together are compared as a box): it is compared with its header's
    // needs only.
    if (side.Content) {
        if (side.Size >= side.Need - BoxRounding) return;
        found.push_back({path, std::wstring(SideName(across)) + L" " + Px(side.Size) +
                                   L" where its header needs " + Px(side.Need)});
        return;
    }
    int least = LeastBox(side.Size96, dpi), most = MostBox(side.Size96, dpi) + grown;
    // Exception: a label sized by its text is as large as its text at N, which font rounding
    // and hinting make a little smaller or larger than its 96-DPI size x N / 96.
    if (side.ByText && side.Need > 0) least = std::min(least, side.Need - BoxRounding);
    // The layout rules grow a control to what its caption needs at N.
    if (side.Need > 0) most = std::max(most, side.Need + BoxRounding);
    if (side.Size >= least && side.Size <= most) return;
    std::wstring why;
    if (grown) why = L", " + Px(grown) + L" more for what its children grew";
    found.push_back(
        {path, OutOfBounds(SideName(across), side.Size, least, most, due, side.Size96, why)});
}

void CompareFont(std::vector<TScaleDifference> &found, const TControlScale &at96,
                 const TControlScale &now, int dpi) {
    auto differs = [&](std::wstring problem) { found.push_back({now.Path, std::move(problem)}); };
    if ((at96.FontHeight > 0) != (now.FontHeight > 0)) {
        differs(now.FontHeight > 0 ? L"a font of " + Px(now.FontHeight) + L" where 96 DPI told none"
                                   : L"no font where 96 DPI had one of " + Px(at96.FontHeight));
    } else if (at96.FontHeight > 0) {
        if (!FontHeightScales(at96.FontHeight, now.FontHeight, dpi))
            differs(L"font " + Px(now.FontHeight) + L" high where " +
                    Figure(at96.FontHeight * dpi / 96.0) + L" px are due (" + Px(at96.FontHeight) +
                    L" at 96 DPI)");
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

// The program's pictures come at 100, 125, 150 and 200 % (scripts/draw-images.py): past
// 200 % an image may stay at that size, the largest there is.
constexpr int LargestImageDpi = 192;

bool ImageSideScales(int side96, int side, int dpi) {
    return side >= PercentDown(Least, side96, std::min(dpi, LargestImageDpi), 96) - ImageRounding &&
           side <= PercentUp(Most, side96, dpi, 96) + ImageRounding;
}

void CompareImage(std::vector<TScaleDifference> &found, const TImageScale &at96,
                  const TImageScale &now, int dpi) {
    if (ImageSideScales(at96.Width, now.Width, dpi) &&
        ImageSideScales(at96.Height, now.Height, dpi))
        return;
    std::wstring problem = L"image drawn " + std::to_wstring(now.Width) + L"x" +
                           std::to_wstring(now.Height) + L" px where " +
                           Figure(Due(at96.Width, dpi)) + L"x" + Figure(Due(at96.Height, dpi)) +
                           L" px are due (" + std::to_wstring(at96.Width) + L"x" +
                           std::to_wstring(at96.Height) + L" px at 96 DPI";
    found.push_back({now.Path, problem + L")"});
}

char SizingChar(TSideSizing sizing) {
    return static_cast<char>(sizing);
}

bool ParseSizing(char c, TSideSizing &sizing) {
    if (c != '-' && c != 's' && c != 'p' && c != 'l') return false;
    sizing = static_cast<TSideSizing>(c);
    return true;
}

std::string Flags(const TControlScale &c) {
    std::string flags;
    if (c.WidthFromParent) flags += 'w';
    if (c.HeightFromParent) flags += 'h';
    if (c.SizedByText) flags += 't';
    if (c.FitsContent) flags += 'c';
    return flags.empty() ? "-" : flags;
}

bool ParseFlags(const std::string &flags, TControlScale &c) {
    if (flags == "-") return true;
    for (char f : flags)
        if (f == 'w')
            c.WidthFromParent = true;
        else if (f == 'h')
            c.HeightFromParent = true;
        else if (f == 't')
            c.SizedByText = true;
        else if (f == 'c')
            c.FitsContent = true;
        else
            return false;
    return !flags.empty();
}

// The rest of the line after one space: a path, not empty.
bool ReadPath(std::istringstream &in, std::wstring &path) {
    std::string text;
    if (in.get() != ' ' || !std::getline(in, text) || text.empty()) return false;
    path = Utf8ToWide(text);
    return true;
}

const char RecordHead[] = "orvix-scale-record 3";

} // namespace

std::string WriteScaleRecord(const TWindowScale &window) {
    std::ostringstream text;
    text << RecordHead << " build " << (window.Build.empty() ? "-" : window.Build) << '\n';
    text << "window " << window.Dpi << ' ' << Size(window.Width, window.Height) << ' '
         << Size(window.WorkWidth, window.WorkHeight) << ' ' << SizingChar(window.WidthSizing)
         << SizingChar(window.HeightSizing) << '\n';
    for (const TControlScale &c : window.Controls)
        text << "control " << Size(c.Width, c.Height) << ' ' << Size(c.NeedWidth, c.NeedHeight)
             << ' ' << Flags(c) << ' ' << c.FontHeight << ' ' << c.FontWeight
             << (c.Italic ? " i " : " - ") << (c.Underline ? "u " : "- ")
             << TwipsField(c.RichTextTwips) << ' ' << WideToUtf8(c.Path) << '\n';
    for (const TImageScale &image : window.Images)
        text << "image " << Size(image.Width, image.Height) << ' ' << WideToUtf8(image.Path)
             << '\n';
    return text.str();
}

bool ReadScaleRecord(const std::string &text, TWindowScale &window) {
    std::istringstream lines(text);
    std::string line, word, size, work, sizing;
    TWindowScale read;
    // The head: the form of the record and the build.
    if (!std::getline(lines, line) || line.rfind(std::string(RecordHead) + " build ", 0) != 0)
        return false;
    read.Build = line.substr(sizeof RecordHead - 1 + 7);
    if (read.Build.empty() || read.Build.find(' ') != std::string::npos) return false;
    if (!std::getline(lines, line)) return false;
    std::istringstream head(line);
    if (!(head >> word >> read.Dpi >> size >> work >> sizing) || word != "window" ||
        read.Dpi <= 0 || !ParseSize(size, read.Width, read.Height) ||
        !ParseSize(work, read.WorkWidth, read.WorkHeight) || sizing.size() != 2 ||
        !ParseSizing(sizing[0], read.WidthSizing) || !ParseSizing(sizing[1], read.HeightSizing) ||
        !(head >> std::ws).eof())
        return false;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        if (!(in >> word)) return false;
        if (word == "control") {
            TControlScale c;
            std::string box, need, flags, italic, underline, twips;
            if (!(in >> box >> need >> flags >> c.FontHeight >> c.FontWeight >> italic >>
                  underline >> twips) ||
                !ParseSize(box, c.Width, c.Height) || !ParseSize(need, c.NeedWidth, c.NeedHeight) ||
                !ParseFlags(flags, c) || (italic != "i" && italic != "-") ||
                (underline != "u" && underline != "-") || !ParseTwips(twips, c.RichTextTwips) ||
                !ReadPath(in, c.Path))
                return false;
            c.Italic = italic == "i";
            c.Underline = underline == "u";
            read.Controls.push_back(std::move(c));
        } else if (word == "image") {
            TImageScale image;
            std::string drawn;
            if (!(in >> drawn) || !ParseSize(drawn, image.Width, image.Height) ||
                !ReadPath(in, image.Path))
                return false;
            read.Images.push_back(std::move(image));
        } else {
            return false;
        }
    }
    if (read.Controls.empty()) return false;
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

namespace {

// The bounds of a window's side (Most INT_MAX: none), and its size due.
void WindowSideBounds(int side96, int work96, TSideSizing sizing96, int work, TSideSizing sizing,
                      int dpi, int grown, int other96, int other, int &least, int &most,
                      double &due) {
    if ((sizing96 == TSideSizing::Shape || sizing == TSideSizing::Shape) && other96 > 0) {
        // Exception: a side that follows the other one, which took its share of the work
        // area, by the window's shape grows as much as that side did.
        due = static_cast<double>(side96) * other / other96;
        least = PercentDown(Least, side96, other, other96) - BoxRounding;
        most = PercentUp(Most, side96, other, other96) + BoxRounding;
        return;
    }
    if (sizing96 == TSideSizing::Share || sizing == TSideSizing::Share) {
        // Exception: a side that the placement gave a share of the work area follows the
        // screen, whose size grows otherwise than the DPI: its share is compared.
        const int per = std::max(work96, 1);
        due = static_cast<double>(side96) * work / per;
        least = PercentDown(Least, side96, work, per) - BoxRounding;
        most = PercentUp(Most, side96, work, per) + BoxRounding;
        return;
    }
    due = Due(side96, dpi);
    least = LeastBox(side96, dpi);
    most = MostBox(side96, dpi) + grown;
    // Exception: a side that the screen cut at N is as large as the work area lets it be.
    if (sizing == TSideSizing::Limit && work < due)
        least = PercentDown(Least, work, 1, 1) - BoxRounding;
    // Exception: a side that the screen cut at 96 was smaller than the design: no upper bound.
    if (sizing96 == TSideSizing::Limit) most = INT_MAX;
}

} // namespace

bool WindowSideScales(int side96, int work96, TSideSizing sizing96, int side, int work,
                      TSideSizing sizing, int dpi, int grown, int other96, int other) {
    int least = 0, most = 0;
    double due = 0;
    WindowSideBounds(side96, work96, sizing96, work, sizing, dpi, grown, other96, other, least,
                     most, due);
    return side >= least && side <= most;
}

std::vector<TScaleDifference> ScaleDifferences(const TWindowScale &at96, const TWindowScale &now) {
    std::vector<TScaleDifference> found;
    // The rules count from 96; a record taken at another DPI is its own base.
    const int dpi = at96.Dpi > 0 ? now.Dpi * 96 / at96.Dpi : now.Dpi;

    std::map<std::wstring, const TControlScale *> byPath96;
    for (const TControlScale &c : at96.Controls)
        byPath96.emplace(c.Path, &c);
    std::map<std::wstring, bool> pathsNow;
    for (const TControlScale &c : now.Controls)
        pathsNow.emplace(c.Path, true);

    // Children first (a path is longer than its parent's): what each passed its bounds by
    // grows its parent's bounds.
    std::vector<const TControlScale *> order;
    for (const TControlScale &c : now.Controls)
        order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const TControlScale *a, const TControlScale *b) {
                         return std::count(a->Path.begin(), a->Path.end(), L'/') >
                                std::count(b->Path.begin(), b->Path.end(), L'/');
                     });
    std::map<std::wstring, int> grownAcross, grownDown;
    std::vector<TScaleDifference> controls;
    const std::wstring top = now.Controls.empty() ? std::wstring() : now.Controls.front().Path;
    // Exception: a window that the placement sized from the screen on a side gives its controls
    // what the screen gave it past its size due (a list that takes the room left, a sheet as
    // tall as its window): that much more on that side, for every control.
    auto screenRoom = [&](bool across) {
        const TSideSizing sizing96 = across ? at96.WidthSizing : at96.HeightSizing,
                          sizing = across ? now.WidthSizing : now.HeightSizing;
        if (sizing96 == TSideSizing::Design && sizing == TSideSizing::Design) return 0;
        if (sizing96 == TSideSizing::Limit || sizing == TSideSizing::Limit) return 0;
        // All of it past the size due: a control that takes the room left takes all of it.
        return std::max(0, (across ? now.Width : now.Height) -
                               static_cast<int>(Due(across ? at96.Width : at96.Height, dpi)));
    };
    const int roomAcross = screenRoom(true), roomDown = screenRoom(false);
    for (const TControlScale *c : order) {
        const auto match = byPath96.find(c->Path);
        if (match == byPath96.end()) {
            controls.push_back({c->Path, L"a control that the 96-DPI record does not have"});
            continue;
        }
        const TControlScale &c96 = *match->second;
        CompareFont(controls, c96, *c, dpi);
        if (c->Path == top) continue; // the window's sides are compared below
        const TSide across = SideOf(c96, *c, true), down = SideOf(c96, *c, false);
        CompareBoxSide(controls, c->Path, across, true, grownAcross[c->Path] + roomAcross, dpi);
        CompareBoxSide(controls, c->Path, down, false, grownDown[c->Path] + roomDown, dpi);
        const std::wstring parent = ParentPath(c->Path);
        grownAcross[parent] += Overshoot(across, dpi);
        grownDown[parent] += Overshoot(down, dpi);
    }
    for (const TControlScale &c : at96.Controls)
        if (!pathsNow.count(c.Path))
            controls.push_back({c.Path, L"a control of the 96-DPI record that is not here"});

    auto side = [&](bool across) {
        const int side96 = across ? at96.Width : at96.Height,
                  sideNow = across ? now.Width : now.Height;
        const int work96 = across ? at96.WorkWidth : at96.WorkHeight,
                  work = across ? now.WorkWidth : now.WorkHeight;
        const TSideSizing sizing96 = across ? at96.WidthSizing : at96.HeightSizing,
                          sizing = across ? now.WidthSizing : now.HeightSizing;
        const int grown = across ? grownAcross[top] : grownDown[top];
        const int other96 = across ? at96.Height : at96.Width,
                  other = across ? now.Height : now.Width;
        int least = 0, most = 0;
        double due = 0;
        WindowSideBounds(side96, work96, sizing96, work, sizing, dpi, grown, other96, other, least,
                         most, due);
        if (sideNow >= least && sideNow <= most) return;
        std::wstring why;
        if (sizing96 == TSideSizing::Shape || sizing == TSideSizing::Shape)
            why = L", the window's shape: the other side " + Px(other) + L" where it had " +
                  Px(other96);
        else if (sizing96 == TSideSizing::Share || sizing == TSideSizing::Share)
            why = L", its share of a work area of " + Px(work) + L" where it had " +
                  Figure(100.0 * side96 / std::max(work96, 1)) + L" % of " + Px(work96);
        else if (grown)
            why = L", " + Px(grown) + L" more for what its controls grew";
        found.push_back(
            {L"the window", OutOfBounds(SideName(across), sideNow, least, most, due, side96, why)});
    };
    side(true);
    side(false);
    found.insert(found.end(), controls.begin(), controls.end());

    std::map<std::wstring, const TImageScale *> images96;
    std::map<std::wstring, bool> imagesNow;
    for (const TImageScale &image : at96.Images)
        images96.emplace(image.Path, &image);
    for (const TImageScale &image : now.Images) {
        imagesNow.emplace(image.Path, true);
        const auto match = images96.find(image.Path);
        if (match == images96.end())
            found.push_back({image.Path, L"an image that the 96-DPI record does not have"});
        else
            CompareImage(found, *match->second, image, dpi);
    }
    for (const TImageScale &image : at96.Images)
        if (!imagesNow.count(image.Path))
            found.push_back({image.Path, L"an image of the 96-DPI record that is not drawn here"});
    return found;
}
