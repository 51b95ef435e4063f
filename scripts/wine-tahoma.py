#!/usr/bin/python3
"""Makes the Tahoma of a Wine prefix from Wine's own, so that text is drawn as GDI measures it and
whole in each of its styles.

    wine-tahoma.py WINE-FONTS DEJAVU-FONTS OUT

writes OUT/tahoma.ttf, tahomabd.ttf, tahomai.ttf and tahomabi.ttf (regular, bold, italic and bold
italic) from WINE-FONTS/tahoma.ttf and tahomabd.ttf, with the Hebrew letters of
DEJAVU-FONTS/DejaVuSans.ttf and DejaVuSans-Bold.ttf.

Wine's Tahoma, as Wine 8 draws it (measured with probes, see the README's picture notes):
- Its 'gasp' table asks for plain black-and-white hinting up to 16 pixels per em, and Wine then
  draws each letter with the advance of that hinting while GDI measures with another: at -14
  pixels (8 points at 120 DPI) "This program will keep your time accurate" measures 268 pixels
  and its ink reaches 277; at -13 and -15 the ink ends 13-14 pixels short. Smoothing at every
  size (gasp 0x000F) and no bitmap strikes (EBDT, EBLC and its 'BDF ' copy, 8 to 16 pixels per
  em) make the ink end within a pixel or two of the measure at every size.
- 32 of its letters (most of them Cyrillic: "и", "й", "м", "н", "п", "Д", "Ж", "И"...) have
  contours that run the wrong way round. Filled, they look right; but an outline made bolder
  grows each contour to its own left, so that a reversed one shrinks while the others grow: in
  the bold that Wine makes, "й" and "Й" lose their breve at every size. Every contour is turned
  as TrueType wants, outer ones clockwise and holes counter-clockwise.
- Its tahomabd.ttf has bold advances but, for most letters, the regular outlines; only its
  bitmap strikes are bold. Wine's own emboldening of the regular face adds 1/24 of the em to
  each stroke: thin letters with bold spacing at 11 to 16 pixels. The bold face made here has
  tahomabd.ttf's advances, names and tables, and the regular outlines grown by EMBOLDEN (about
  the stems of Tahoma Bold) and widened into the bold advance.
- It has no italic. Wine slants an upright face itself, but after hinting it, so that dots and
  breves of one pixel smear over two ("ё" reads "е" at 12 to 15 pixels), and GDI's C widths say
  nothing of what the slant leans past a letter's advance, so that no control can leave room
  for it. The italic faces made here are the upright ones slanted by SLANT, as Wine slants them:
  hinted slanted, with C widths of what they draw. Their advances are the font's own, where the
  upright faces have those of Wine's hinting: an italic line is up to 7 % narrower than upright.
- It has no Hebrew letters, and Wine links no other face behind it, so Hebrew drawn in Tahoma
  is a row of empty boxes. The Hebrew block and the presentation forms come from DejaVu Sans
  (whose em is as large) in each weight, without its hinting, their points grown to POINT.
"""
import math
import os
import sys
from array import array

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates, flagOnCurve

# Tables of bitmap strikes and of device metrics made for them.
STRIKE_TABLES = ('EBDT', 'EBLC', 'BDF ', 'VDMX', 'hdmx', 'LTSH')
# Letters to take from the donor when Tahoma lacks them: Hebrew, its presentation forms, and the
# direction marks that right-to-left texts carry.
BORROWED = [*range(0x0590, 0x0600), *range(0xFB1D, 0xFB50), 0x200E, 0x200F, *range(0x202A, 0x202F)]
# DejaVu Sans's Hebrew points are dots 150 units across, Tahoma's own dots 203 (on "ё") to 233 (on
# "i"). So small, Wine draws them a faint grey at 11 to 13 pixels, and slanted up to 17: the
# points take the size of the dot on "i".
POINT = 230
# Font units (of 2048 to the em) that the bold face adds to each side of a stroke, across and
# along: Tahoma's regular stems are 184-198 units, Tahoma Bold's about twice that, with
# horizontals that grow less.
EMBOLDEN = (85, 50)
# The slant of the italic faces, Wine's own: a quarter of the height.
SLANT = 0.25
# A bold letter is widened by what the bold advance adds to the regular one, so that it keeps
# its counters as a bold design does, within these bounds of its grown width (punctuation gains
# little room, letters with three stems much).
WIDEN = (0.85, 1.25)


def contours(glyph, glyf):
    """The glyph's contours, composites drawn out, as lists of (x, y, on-curve)."""
    coordinates, ends, flags = glyph.getCoordinates(glyf)
    result, start = [], 0
    for end in ends:
        result.append([(*coordinates[i], bool(flags[i] & flagOnCurve))
                       for i in range(start, end + 1)])
        start = end + 1
    return result


def mapped(outline, place):
    """The outline with each point (x, y) where PLACE(x, y) puts it."""
    return [[(*place(x, y), on) for x, y, on in contour] for contour in outline]


def edges(contour):
    """Each point of the closed contour with the one before it."""
    return zip(contour[-1:] + contour[:-1], contour)


def area(contour):
    """Twice the signed area of the contour's polygon: negative when it runs clockwise."""
    return sum(x0 * y1 - x1 * y0 for (x0, y0, _), (x1, y1, _) in edges(contour))


def inside(point, contour):
    x, y = point[:2]
    result = False
    for (x0, y0, _), (x1, y1, _) in edges(contour):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            result = not result
    return result


def oriented(outline):
    """The contours turned as TrueType wants: clockwise at an even depth (ink on their right),
    counter-clockwise inside an odd number of others (holes)."""
    result = []
    for i, contour in enumerate(outline):
        depth = sum(inside(contour[0], other) for j, other in enumerate(outline) if j != i)
        clockwise = area(contour) < 0
        result.append(contour if clockwise == (depth % 2 == 0) else contour[::-1])
    return result


def glyph_of(outline):
    glyph = Glyph()
    glyph.numberOfContours = len(outline)
    points = [point for contour in outline for point in contour]
    glyph.coordinates = GlyphCoordinates([(round(x), round(y)) for x, y, _ in points])
    glyph.flags = array('B', [flagOnCurve if on else 0 for _, _, on in points])
    glyph.endPtsOfContours = []
    for contour in outline:
        glyph.endPtsOfContours.append((glyph.endPtsOfContours or [-1])[-1] + len(contour))
    glyph.program = ttProgram.Program()
    glyph.program.fromBytecode(b'')
    return glyph


def emboldened(contour, across, along):
    """Each point moved to its contour's left, out of the ink, by ACROSS units horizontally and
    ALONG vertically at each edge it joins (a mitre, limited at sharp turns)."""
    count = len(contour)
    moved = []
    for i, (x, y, on) in enumerate(contour):
        normals = []
        for step in (-1, 1):
            # The nearest point on each side that lies elsewhere.
            for k in range(1, count):
                px, py, _ = contour[(i + step * k) % count]
                if (px, py) != (x, y):
                    break
            else:
                return contour
            dx, dy = (x - px, y - py) if step < 0 else (px - x, py - y)
            length = math.hypot(dx, dy)
            normals.append((-dy / length, dx / length))
        (ax, ay), (bx, by) = normals
        # The mitre of the two edges, whose length grows as 1 / cos of half their turn.
        scale = 1 / max(1 + ax * bx + ay * by, 0.25)
        moved.append((x + (ax + bx) * scale * across, y + (ay + by) * scale * along, on))
    return moved


def bounds(outline):
    xs = [x for contour in outline for x, _, _ in contour]
    ys = [y for contour in outline for _, y, _ in contour]
    return min(xs), min(ys), max(xs), max(ys)


def grown(outline, height):
    """The letter's contours grown by EMBOLDEN, with its baseline, x-height and capital height
    where they were. Marks above the x-height (dots, breves, accents) keep their middle, and
    marks side by side (a dieresis) move apart as far as they grew, so that they stay apart."""
    across, along = EMBOLDEN

    def pressed(y):
        # Up to the x-height, a grown stroke is pressed back between baseline and x-height; above
        # it, it comes down as far as it grew.
        return (y + along) * height / (height + 2 * along) if y < height + along else y - along

    marks = [contour for contour in outline if bounds([contour])[1] > height]
    middle = (bounds(marks)[0] + bounds(marks)[2]) / 2 if marks else 0
    result = []
    for contour in outline:
        bold = emboldened(contour, across, along)
        if any(contour is mark for mark in marks):
            left, _, right, _ = bounds([contour])
            side = (left + right) / 2 - middle
            apart = math.copysign(across, side) if abs(side) > across else 0
            result += mapped([bold], lambda x, y: (x + apart, y))
        else:
            result += mapped([bold], lambda x, y: (x, pressed(y)))
    return result


def make_bold(font, regular):
    """Gives the bold FONT the outlines of REGULAR (turned as TrueType wants) grown by EMBOLDEN and
    widened into the bold advance."""
    across, _ = EMBOLDEN
    source = regular['glyf']
    height = source['x'].yMax
    glyf, hmtx, old_hmtx = font['glyf'], font['hmtx'], regular['hmtx']
    for name in font.getGlyphOrder():
        if name not in source.keys() or source[name].numberOfContours == 0:
            continue
        outline = grown(contours(source[name], source), height)
        left, _, right, _ = bounds(outline)
        advance, old_advance = hmtx[name][0], old_hmtx[name][0]
        width = right - left
        wanted = width - 2 * across + advance - old_advance
        widen = min(max(wanted / width, WIDEN[0]), WIDEN[1]) if width > 0 else 1
        # Its bearings shared as the regular letter shares its own.
        old_ink = source[name].xMax - source[name].xMin
        old_left = max(old_hmtx[name][1], 0)
        old_right = max(old_advance - old_hmtx[name][1] - old_ink, 0)
        spare = advance - width * widen
        shift = spare * old_left / (old_left + old_right) if old_left + old_right else spare / 2
        glyph = glyph_of(mapped(outline, lambda x, y: (shift + (x - left) * widen, y)))
        glyf[name] = glyph
        glyph.recalcBounds(glyf)
        hmtx[name] = (advance, glyph.xMin)


def orient(font):
    glyf = font['glyf']
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.isComposite() or glyph.numberOfContours <= 0:
            continue
        outline = contours(glyph, glyf)
        turned = oriented(outline)
        if turned != outline:
            glyf[name] = fixed = glyph_of(turned)
            fixed.recalcBounds(glyf)


def with_point_size(contour):
    """A dot smaller than POINT grown about its middle to POINT units across."""
    left, bottom, right, top = bounds([contour])
    if not 0 < max(right - left, top - bottom) < POINT:
        return contour
    grow = POINT / max(right - left, top - bottom)
    middle_x, middle_y = (left + right) / 2, (bottom + top) / 2
    return mapped([contour], lambda x, y: (middle_x + (x - middle_x) * grow,
                                           middle_y + (y - middle_y) * grow))[0]


def borrow(font, donor):
    scale = font['head'].unitsPerEm / donor['head'].unitsPerEm
    own, theirs = font.getBestCmap(), donor.getBestCmap()
    donor_glyphs = donor.getGlyphSet()
    glyf, hmtx = font['glyf'], font['hmtx']
    for code in BORROWED:
        if code not in theirs or code in own:
            continue
        name = 'borrowed.uni%04X' % code
        # Composites are drawn out: their parts' numbers belong to the donor.
        recording = DecomposingRecordingPen(donor_glyphs)
        donor_glyphs[theirs[code]].draw(recording)
        pen = TTGlyphPen(None)
        recording.replay(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
        glyph = pen.glyph()
        if glyph.numberOfContours > 0:
            glyph = glyph_of([with_point_size(contour) for contour in contours(glyph, glyf)])
        glyf[name] = glyph  # appends the name to the glyph order
        glyph.recalcBounds(glyf)
        advance = donor['hmtx'][theirs[code]][0]
        hmtx[name] = (round(advance * scale), getattr(glyph, 'xMin', 0))
        for table in font['cmap'].tables:
            if table.isUnicode():
                table.cmap[code] = name
    font.setGlyphOrder(glyf.glyphOrder)
    font['maxp'].numGlyphs = len(glyf.glyphOrder)
    # Glyph names are not kept: the new ones would need a names table of their own.
    font['post'].formatType = 3.0


def finish(font, donor, out):
    for tag in STRIKE_TABLES:
        if tag in font:
            del font[tag]
    font['gasp'].version = 1
    font['gasp'].gaspRange = {0xFFFF: 0x000F}
    borrow(font, donor)
    font.save(out)


def slant(font, style):
    """Makes FONT its own slanted style, named STYLE ("Italic", "Bold Italic")."""
    glyf, hmtx = font['glyf'], font['hmtx']
    for name in font.getGlyphOrder():
        if glyf[name].numberOfContours == 0:
            continue
        glyph = glyph_of(mapped(contours(glyf[name], glyf), lambda x, y: (x + SLANT * y, y)))
        glyf[name] = glyph
        glyph.recalcBounds(glyf)
        hmtx[name] = (hmtx[name][0], glyph.xMin)
    # Its own full name too: Wine keeps one face of each full name.
    names = {2: style, 3: 'Wine Tahoma ' + style, 4: 'Tahoma ' + style,
             6: 'Tahoma-' + style.replace(' ', '')}
    for record in font['name'].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    font['OS/2'].fsSelection = font['OS/2'].fsSelection & ~0x40 | 0x01
    font['head'].macStyle |= 0x02
    font['post'].italicAngle = -math.degrees(math.atan(SLANT))
    font['hhea'].caretSlopeRise, font['hhea'].caretSlopeRun = 4, round(4 * SLANT)


def main(wine_fonts, dejavu_fonts, out):
    regular = TTFont(os.path.join(wine_fonts, 'tahoma.ttf'))
    orient(regular)
    bold = TTFont(os.path.join(wine_fonts, 'tahomabd.ttf'))
    make_bold(bold, regular)
    for font, donor, upright, slanted, style in (
            (regular, 'DejaVuSans.ttf', 'tahoma.ttf', 'tahomai.ttf', 'Italic'),
            (bold, 'DejaVuSans-Bold.ttf', 'tahomabd.ttf', 'tahomabi.ttf', 'Bold Italic')):
        finish(font, TTFont(os.path.join(dejavu_fonts, donor)), os.path.join(out, upright))
        font = TTFont(os.path.join(out, upright))
        slant(font, style)
        font.save(os.path.join(out, slanted))


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
