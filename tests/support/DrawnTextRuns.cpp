/*
 * Records a window's client painting into an in-memory enhanced metafile by sending it
 * WM_PRINTCLIENT. TRecordReader then walks the records in order, tracking the parts of the device
 * context that place and clip text: the font, the alignment, the origins, the clip region and a
 * stack of saved states. From these it emits text runs and brush fills, numbered in one shared
 * drawing order. A record it cannot follow stores the first reason in Unreadable and the walk goes
 * on. ShortenedFrom matches a run against the full text it may have been cut from, and Covered
 * tells whether a later fill hides a run's ink.
 */
#include "support/DrawnTextRuns.h"

#include "classlib/Handles.h"

#include <map>
#include <vector>

namespace {

// A recorded drawing, deleted with its scope.
struct TMetaFileTraits {
    using handle_type = HENHMETAFILE;
    static HENHMETAFILE Invalid() noexcept { return nullptr; }
    static bool IsValid(HENHMETAFILE h) noexcept { return h != nullptr; }
    static void Close(HENHMETAFILE h) noexcept { DeleteEnhMetaFile(h); }
};
using TMetaFile = TUniqueHandle<TMetaFileTraits>;

// No clipping at all: a region larger than any window.
constexpr int Unbounded = 1 << 20;

// The clipping region of the recorded context, in its device coordinates; copied with the
// context's state when the drawing saves it.
class TClipRegion {
public:
    TClipRegion() { Clear(); }
    // A copy gets a region of its own with the same contents, so a saved state and the live one
    // never share a handle that a later Combine would change in both.
    TClipRegion(const TClipRegion &other) : FRegion(CreateRectRgn(0, 0, 0, 0)) {
        CombineRgn(FRegion.Get(), other.FRegion.Get(), nullptr, RGN_COPY);
    }
    TClipRegion &operator=(const TClipRegion &other) {
        // The copy is written into the existing region, so assignment allocates nothing.
        CombineRgn(FRegion.Get(), other.FRegion.Get(), nullptr, RGN_COPY);
        return *this;
    }
    void Clear() { FRegion.Reset(CreateRectRgn(-Unbounded, -Unbounded, Unbounded, Unbounded)); }
    void Combine(HRGN with, int mode) {
        // With RGN_COPY, CombineRgn uses only the first source, so the clip becomes exactly the
        // given region.
        if (mode == RGN_COPY)
            CombineRgn(FRegion.Get(), with, nullptr, RGN_COPY);
        else
            CombineRgn(FRegion.Get(), FRegion.Get(), with, mode);
    }
    void Combine(const RECT &r, int mode) {
        // The temporary rectangle region is deleted when this call ends; the clip keeps its own
        // copy of the result.
        const TRegionHandle rect(CreateRectRgnIndirect(&r));
        Combine(rect.Get(), mode);
    }
    void Offset(POINT by) { OffsetRgn(FRegion.Get(), by.x, by.y); }
    // Only the bounding box is given, so a clip with holes or several parts is treated as the box
    // around them.
    RECT Box() const {
        RECT box{};
        GetRgnBox(FRegion.Get(), &box);
        return box;
    }

private:
    TRegionHandle FRegion;
};

// What of the recorded context places and clips text. The drawing keeps the mapping mode of
// text (one logical unit a pixel) and no world transform; where it changes them, it is not read.
struct TContextState {
    LOGFONTW Font{};
    UINT Align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    POINT ViewportOrigin{}, WindowOrigin{};
    TClipRegion Clip;

    // Under MM_TEXT a logical point moves by the viewport origin less the window origin. For
    // example, with the window origin at (10,0) and the viewport origin at (0,5), (12,3) maps to
    // (2,8).
    POINT Device(POINTL p) const {
        return {p.x - WindowOrigin.x + ViewportOrigin.x, p.y - WindowOrigin.y + ViewportOrigin.y};
    }
    RECT Device(const RECTL &r) const {
        const POINT a = Device(POINTL{r.left, r.top}), b = Device(POINTL{r.right, r.bottom});
        return {a.x, a.y, b.x, b.y};
    }
};

LOGFONTW FontOf(HGDIOBJ font) {
    LOGFONTW logFont{};
    // If GetObjectW fails, the font stays all zeros.
    GetObjectW(font, sizeof logFont, &logFont);
    return logFont;
}

bool IsIdentity(const XFORM &x) {
    return x.eM11 == 1 && x.eM12 == 0 && x.eM21 == 0 && x.eM22 == 1 && x.eDx == 0 && x.eDy == 0;
}

// Follows the records of one drawing and collects its text runs.
class TRecordReader {
public:
    explicit TRecordReader(TDrawnTextRuns &out) : FOut(out) {
        // A new device context starts with the system font, so text drawn before any font is
        // selected uses it.
        FState.Font = FontOf(GetStockObject(SYSTEM_FONT));
    }

    void Read(const ENHMETARECORD &record) {
        switch (record.iType) {
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto &r = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW &>(record);
            // Fonts are kept by their handle-table index, the number a later select or delete
            // record refers to.
            FFonts[r.ihFont] = r.elfw.elfLogFont;
            break;
        }
        case EMR_SELECTOBJECT: {
            const DWORD object = reinterpret_cast<const EMRSELECTOBJECT &>(record).ihObject;
            // The high bit marks a stock object whose index is in the low bits; stock pens and
            // brushes leave the font alone, as do indexes of objects that are not recorded fonts.
            if (object & 0x80000000u) {
                HGDIOBJ stock = GetStockObject(static_cast<int>(object & 0x7FFFFFFFu));
                if (stock && GetObjectType(stock) == OBJ_FONT) FState.Font = FontOf(stock);
            } else if (const auto font = FFonts.find(object); font != FFonts.end()) {
                FState.Font = font->second;
            }
            break;
        }
        case EMR_DELETEOBJECT:
            // An index freed here may be reused by a later object, so its font is forgotten.
            FFonts.erase(reinterpret_cast<const EMRDELETEOBJECT &>(record).ihObject);
            break;
        case EMR_SETTEXTALIGN:
            FState.Align = reinterpret_cast<const EMRSETTEXTALIGN &>(record).iMode;
            break;
        case EMR_SAVEDC:
            FSaved.push_back(FState);
            break;
        case EMR_RESTOREDC: {
            const int relative = reinterpret_cast<const EMRRESTOREDC &>(record).iRelative;
            // Only negative, relative restores are followed; zero, positive values and a depth
            // beyond the saved stack leave the state as it is.
            if (relative >= 0 || static_cast<size_t>(-relative) > FSaved.size()) break;
            // Restoring -n returns the nth newest save and discards it and every newer one. For
            // example, with 3 saved and -2, the stack shrinks to 2, the state becomes the second,
            // and 1 save remains.
            FSaved.resize(FSaved.size() - static_cast<size_t>(-relative) + 1);
            FState = FSaved.back();
            FSaved.pop_back();
            break;
        }
        case EMR_SETVIEWPORTORGEX: {
            const POINTL p = reinterpret_cast<const EMRSETVIEWPORTORGEX &>(record).ptlOrigin;
            FState.ViewportOrigin = {p.x, p.y};
            break;
        }
        case EMR_SETWINDOWORGEX: {
            const POINTL p = reinterpret_cast<const EMRSETWINDOWORGEX &>(record).ptlOrigin;
            FState.WindowOrigin = {p.x, p.y};
            break;
        }
        case EMR_SETMAPMODE:
            if (reinterpret_cast<const EMRSETMAPMODE &>(record).iMode != MM_TEXT)
                Unreadable(L"it changes the mapping mode");
            break;
        case EMR_SETWORLDTRANSFORM:
            if (!IsIdentity(reinterpret_cast<const EMRSETWORLDTRANSFORM &>(record).xform))
                Unreadable(L"it transforms its drawing");
            break;
        case EMR_MODIFYWORLDTRANSFORM: {
            const auto &r = reinterpret_cast<const EMRMODIFYWORLDTRANSFORM &>(record);
            // MWT_IDENTITY resets the transform, and another mode with an identity matrix changes
            // nothing; only any other combination is refused.
            if (r.iMode != MWT_IDENTITY && !IsIdentity(r.xform))
                Unreadable(L"it transforms its drawing");
            break;
        }
        case EMR_INTERSECTCLIPRECT:
            // The rectangle is mapped with the origins in force now, and the clip stays in device
            // units, so later origin changes do not move it.
            FState.Clip.Combine(
                FState.Device(reinterpret_cast<const EMRINTERSECTCLIPRECT &>(record).rclClip),
                RGN_AND);
            break;
        case EMR_EXCLUDECLIPRECT:
            FState.Clip.Combine(
                FState.Device(reinterpret_cast<const EMREXCLUDECLIPRECT &>(record).rclClip),
                RGN_DIFF);
            break;
        case EMR_OFFSETCLIPRGN: {
            const POINTL by = reinterpret_cast<const EMROFFSETCLIPRGN &>(record).ptlOffset;
            // The offset is applied as given, since one logical unit is one pixel here.
            FState.Clip.Offset({by.x, by.y});
            break;
        }
        case EMR_EXTSELECTCLIPRGN:
            SelectClipRegion(reinterpret_cast<const EMREXTSELECTCLIPRGN &>(record));
            break;
        case EMR_SELECTCLIPPATH:
            Unreadable(L"it clips to a path");
            break;
        case EMR_EXTTEXTOUTW:
            AddRun(reinterpret_cast<const EMREXTTEXTOUTW &>(record));
            break;
        case EMR_BITBLT: {
            // A fill with the brush alone (FillRect, PatBlt) paints over what lies under it.
            const auto &r = reinterpret_cast<const EMRBITBLT &>(record);
            if (r.dwRop == PATCOPY && r.cbBmiSrc == 0)
                AddFill(RECTL{r.xDest, r.yDest, r.xDest + r.cxDest, r.yDest + r.cyDest});
            break;
        }
        case EMR_EXTTEXTOUTA:
        case EMR_POLYTEXTOUTA:
        case EMR_POLYTEXTOUTW:
            Unreadable(L"it draws text by a call the reading does not follow");
            break;
        default:
            break;
        }
    }

private:
    void Unreadable(const wchar_t *why) {
        // Only the first reason is kept.
        if (FOut.Unreadable.empty()) FOut.Unreadable = why;
    }

    // The region's data are in device coordinates; none with RGN_COPY lifts the clipping.
    void SelectClipRegion(const EMREXTSELECTCLIPRGN &r) {
        if (r.cbRgnData == 0) {
            if (r.iMode == RGN_COPY) FState.Clip.Clear();
            return;
        }
        const TRegionHandle region(
            ExtCreateRegion(nullptr, r.cbRgnData, reinterpret_cast<const RGNDATA *>(r.RgnData)));
        // A region that cannot be built leaves the clip as it was.
        if (region) FState.Clip.Combine(region.Get(), static_cast<int>(r.iMode));
    }

    void AddFill(const RECTL &logical) {
        TFilledArea fill;
        // The fill is cut to the clip's bounding box, since only that part can paint.
        const RECT area = FState.Device(logical), clip = FState.Clip.Box();
        IntersectRect(&fill.Area, &area, &clip);
        // Fills and runs draw their numbers from one counter, so Covered can tell which came
        // later.
        fill.Order = FOrder++;
        FOut.Fills.push_back(fill);
    }

    void AddRun(const EMREXTTEXTOUTW &r) {
        const EMRTEXT &text = r.emrtext;
        // An opaque output fills its rectangle first.
        if (text.fOptions & ETO_OPAQUE) AddFill(text.rcl);
        // An empty output still made its opaque fill above but yields no run.
        if (text.nChars == 0) return;
        const auto *bytes = reinterpret_cast<const BYTE *>(&r);
        TTextRun run;
        // The string lies at offString bytes from the record's start.
        run.Text.assign(reinterpret_cast<const wchar_t *>(bytes + text.offString), text.nChars);
        run.Glyphs = (text.fOptions & ETO_GLYPH_INDEX) != 0;
        // Text made only of spaces, tabs and no-break spaces leaves no ink; glyph indexes are not
        // characters, so they are not checked this way.
        if (!run.Glyphs && run.Text.find_first_not_of(L" \t\u00A0") == std::wstring::npos) return;
        run.Font = FState.Font;
        run.Reference = FState.Device(text.ptlReference);
        run.Align = FState.Align;
        // Clipping is kept in Room and the opaque background is already a fill, so the run keeps
        // only the options that shape the text itself.
        run.Options = text.fOptions & ~static_cast<UINT>(ETO_CLIPPED | ETO_OPAQUE);
        // Wine records half the pairs of a spacing with vertical steps (ETO_PDY): a spacing
        // that the record cannot hold is left to the font, which the controls space by.
        const size_t spacing = text.nChars * ((text.fOptions & ETO_PDY) ? 2 : 1);
        // The spacing must lie within the record. For example, 5 characters with ETO_PDY need 10
        // INTs, that is 40 bytes after offDx.
        if (text.offDx && text.offDx + spacing * sizeof(INT) <= r.emr.nSize) {
            const auto *dx = reinterpret_cast<const INT *>(bytes + text.offDx);
            run.Advances.assign(dx, dx + spacing);
        } else {
            // Without a spacing, the vertical-step flag would have nothing to refer to.
            run.Options &= ~static_cast<UINT>(ETO_PDY);
        }
        // A run may show only inside the clip's box, narrowed to its own rectangle when it was
        // drawn clipped.
        run.Room = FState.Clip.Box();
        if (text.fOptions & ETO_CLIPPED) {
            const RECT own = FState.Device(text.rcl);
            IntersectRect(&run.Room, &run.Room, &own);
        }
        run.Order = FOrder++;
        FOut.Runs.push_back(std::move(run));
    }

    TDrawnTextRuns &FOut;
    TContextState FState;
    std::vector<TContextState> FSaved;
    std::map<DWORD, LOGFONTW> FFonts;
    size_t FOrder = 0;
};

int CALLBACK ReadRecord(HDC, HANDLETABLE *, const ENHMETARECORD *record, int, LPARAM reader) {
    // Returning nonzero keeps EnumEnhMetaFile going to the next record.
    reinterpret_cast<TRecordReader *>(reader)->Read(*record);
    return 1;
}

} // namespace

TDrawnTextRuns DrawnTextRuns(HWND window) {
    TDrawnTextRuns drawn;
    RECT client{};
    GetClientRect(window, &client);
    TMetaFile recording;
    {
        const TScreenDC screen;
        // A null file name keeps the recording in memory, and the screen is its reference device.
        HDC dc = CreateEnhMetaFileW(screen.Get(), nullptr, nullptr, nullptr);
        if (!dc) {
            drawn.Unreadable = L"its drawing could not be recorded";
            return drawn;
        }
        // A list draws only the rows within the context's clipping: the client area shows.
        IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
        // The client area is drawn into the recording together with its erased background, so
        // background fills are collected too.
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                     PRF_CLIENT | PRF_ERASEBKGND);
        // CloseEnhMetaFile ends the context and returns the recording; a failure leaves it empty,
        // which the check below catches.
        recording.Reset(CloseEnhMetaFile(dc));
    }
    if (!recording) {
        drawn.Unreadable = L"its drawing could not be recorded";
        return drawn;
    }
    TRecordReader reader(drawn);
    // With no context given, the records are not played; each is only handed to the reader.
    EnumEnhMetaFile(nullptr, recording.Get(), ReadRecord, &reader, nullptr);
    return drawn;
}

bool ShortenedFrom(const std::wstring &run, const std::wstring &whole) {
    // Identical text was not shortened.
    if (run == whole) return false;
    // Each ellipsis form is tried: three periods or the single ellipsis character.
    for (const std::wstring ellipsis : {L"...", L"\u2026"}) {
        const size_t at = run.find(ellipsis);
        if (at == std::wstring::npos) continue;
        // The run is split at its first ellipsis; the whole text must begin with the head and end
        // with the tail, and be longer than both together. For example, "Long...ame" fits "Long
        // file name" (14 > 4 + 3) but not "Longame".
        const std::wstring head = run.substr(0, at), tail = run.substr(at + ellipsis.size());
        if (whole.size() > head.size() + tail.size() && whole.compare(0, head.size(), head) == 0 &&
            whole.compare(whole.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

bool Covered(const TDrawnTextRuns &drawn, const TTextRun &run, const RECT &ink) {
    for (const TFilledArea &fill : drawn.Fills) {
        RECT common;
        // Only a fill drawn after the run can hide it; the intersection equals the ink only when
        // the fill contains all of the ink.
        if (fill.Order > run.Order && IntersectRect(&common, &fill.Area, &ink) &&
            EqualRect(&common, &ink))
            return true;
    }
    return false;
}
