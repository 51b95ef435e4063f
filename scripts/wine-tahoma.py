#!/usr/bin/python3
"""Makes the Tahoma of a Wine prefix from Wine's own, so that text is drawn as GDI measures it.

    wine-tahoma.py WINE-TAHOMA HEBREW-DONOR OUT

Wine's tahoma.ttf, as Wine 8 draws it (measured with a probe, see the README's picture notes):
- Its 'gasp' table asks for plain black-and-white hinting up to 16 pixels per em, and Wine then
  draws each letter with the advance of that hinting while GDI measures with another: at -14
  pixels (8 points at 120 DPI) "This program will keep your time accurate" measures 268 pixels
  and its ink reaches 277; at -13 and -15 the ink ends 13-14 pixels short. Smoothing at every
  size (gasp 0x000F) and no bitmap strikes (EBDT, EBLC and its 'BDF ' copy, 8 to 16 pixels per
  em) make the ink end within a pixel or two of the measure at every size.
- Its tahomabd.ttf has the regular letters' outlines with bold advances; only its bitmap
  strikes are bold. Above them bold text comes out in the regular weight with bold spacing. The
  caller leaves tahomabd.ttf out, and Wine emboldens the regular face itself, measure included.
- It has no Hebrew letters, and Wine links no other face behind it, so Hebrew drawn in Tahoma
  is a row of empty boxes. The Hebrew block and the presentation forms come from the donor (DejaVu
  Sans, whose em is as large), without its hinting.
"""
import sys

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

# Tables of bitmap strikes and of device metrics made for them.
STRIKE_TABLES = ('EBDT', 'EBLC', 'BDF ', 'VDMX', 'hdmx', 'LTSH')
# Letters to take from the donor when Tahoma lacks them: Hebrew, its presentation forms, and the
# direction marks that right-to-left texts carry.
BORROWED = [*range(0x0590, 0x0600), *range(0xFB1D, 0xFB50), 0x200E, 0x200F, *range(0x202A, 0x202F)]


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


def main(source, donor, out):
    font = TTFont(source)
    for tag in STRIKE_TABLES:
        if tag in font:
            del font[tag]
    font['gasp'].version = 1
    font['gasp'].gaspRange = {0xFFFF: 0x000F}
    borrow(font, TTFont(donor))
    font.save(out)


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
