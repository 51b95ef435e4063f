#!/usr/bin/env python3
"""Draws the icons, cursors and bitmaps of the programs and writes them into the res/ folders.

    python3 scripts/draw-images.py [--sheet build/images/contact-sheet.png]

Needs Python 3 with Pillow (Debian: python3-pil) and the DejaVu fonts (fonts-dejavu-core).
The build uses the committed files; run this only to change a picture, then commit its output.

Every picture is designed on a 16-unit grid: at 16 x 16 one unit is one pixel, so edges sit on
pixel boundaries and stay sharp; larger sizes add detail. Shapes are drawn eight times larger
and reduced with a box filter, which gives exact coverage anti-aliasing. Icons are written as
32-bit images with alpha (a 256 x 256 PNG image for the program icons), cursors as 32-bit
images with an AND mask, bitmaps as 24-bit device-independent bitmaps.
"""

import argparse
import io
import math
import os
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SS = 8  # supersampling factor

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_BOOK = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# Palette: flat colours shared by every picture.
BLUE = (33, 115, 223)
BLUE_D = (22, 78, 160)
BLUE_L = (124, 178, 244)
SKY = (214, 232, 252)
GREEN = (34, 160, 88)
GREEN_D = (22, 116, 62)
GREEN_L = (132, 210, 160)
ORANGE = (243, 140, 30)
RED = (218, 56, 56)
RED_D = (160, 34, 34)
YELLOW = (252, 200, 52)
YELLOW_D = (214, 150, 20)
INK = (40, 52, 68)
SLATE = (70, 88, 110)
GREY = (128, 140, 154)
GREY_L = (200, 207, 216)
PAPER = (250, 251, 253)
WHITE = (255, 255, 255)
TEAL = (18, 132, 138)
TEAL_D = (8, 88, 100)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


class Canvas:
    """An RGBA picture of s x s pixels drawn in 16-unit coordinates at SS times the size."""

    def __init__(self, s, w=None, h=None):
        self.s = s
        self.k = s / 16.0
        self.w = w or s
        self.h = h or s
        self.img = Image.new("RGBA", (self.w * SS, self.h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)
        self.px = 1.0 / self.k  # one target pixel in units

    def u(self, v):
        return v * self.k * SS

    def pt(self, p):
        return (self.u(p[0]), self.u(p[1]))

    def box(self, x0, y0, x1, y1):
        return [self.u(x0), self.u(y0), self.u(x1) - 1, self.u(y1) - 1]

    def rect(self, x0, y0, x1, y1, c):
        self.d.rectangle(self.box(x0, y0, x1, y1), fill=rgba(c) if len(c) == 3 else c)

    def rrect(self, x0, y0, x1, y1, r, c):
        self.d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.u(r),
                                 fill=rgba(c) if len(c) == 3 else c)

    def ellipse(self, x0, y0, x1, y1, c):
        self.d.ellipse(self.box(x0, y0, x1, y1), fill=rgba(c) if len(c) == 3 else c)

    def circle(self, cx, cy, r, c):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, c)

    def poly(self, pts, c):
        self.d.polygon([self.pt(p) for p in pts], fill=rgba(c) if len(c) == 3 else c)

    def seg(self, p0, p1, w, c, round_caps=False):
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        n = math.hypot(dx, dy) or 1.0
        ox, oy = -dy / n * w / 2, dx / n * w / 2
        self.poly([(p0[0] + ox, p0[1] + oy), (p1[0] + ox, p1[1] + oy),
                   (p1[0] - ox, p1[1] - oy), (p0[0] - ox, p0[1] - oy)], c)
        if round_caps:
            self.circle(p0[0], p0[1], w / 2, c)
            self.circle(p1[0], p1[1], w / 2, c)

    def arc(self, cx, cy, r, w, a0, a1, c, steps=64):
        """A stroke along a circle; angles in degrees clockwise from 12 o'clock."""
        outer, inner = [], []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            sx, sy = math.sin(a), -math.cos(a)
            outer.append((cx + sx * (r + w / 2), cy + sy * (r + w / 2)))
            inner.append((cx + sx * (r - w / 2), cy + sy * (r - w / 2)))
        self.poly(outer + inner[::-1], c)

    def text(self, t, cx, cy, size, c, bold=True):
        font = ImageFont.truetype(FONT_BOLD if bold else FONT_BOOK, int(self.u(size)))
        self.d.text((self.u(cx), self.u(cy)), t, font=font, fill=rgba(c), anchor="mm")

    def layer(self):
        """A transparent canvas of the same size, for drawing that is then clipped."""
        c = Canvas.__new__(Canvas)
        c.s, c.k, c.w, c.h, c.px = self.s, self.k, self.w, self.h, self.px
        c.img = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        c.d = ImageDraw.Draw(c.img)
        return c

    def paste_clipped(self, layer, mask_layer):
        """Draws layer over this canvas where mask_layer is opaque."""
        m = mask_layer.img.getchannel("A")
        la = layer.img.getchannel("A")
        layer.img.putalpha(ImageChops.multiply(la, m))
        self.img.alpha_composite(layer.img)

    def done(self):
        return self.img.resize((self.w, self.h), Image.BOX)


def pixel_shape(img, inside, colour):
    """Sets every pixel whose centre lies inside the shape: sharp edges for 16 x 16."""
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            v = inside(x + 0.5, y + 0.5)
            if v:
                img.putpixel((x, y), rgba(colour) if v is True else v)


def polygon_test(pts):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def gear_test(cx, cy, body, tip, hole, tooth=1.0):
    """A gear with eight teeth, as a test of a point."""
    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d <= hole:
            return False
        if d <= body:
            return True
        for u, v in ((dx, dy), (dy, dx), ((dx + dy) / 1.4142, (dx - dy) / 1.4142),
                     ((dx - dy) / 1.4142, (dx + dy) / 1.4142)):
            if abs(v) <= tooth and abs(u) <= tip:
                return True
        return False
    return inside


def put_pixels(img, x, y, rows, colours):
    """Pixel art on a finished picture: rows of characters, each a key of colours or ' '."""
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch != " " and ch in colours:
                img.putpixel((x + i, y + j), rgba(colours[ch]) if len(colours[ch]) == 3 else colours[ch])


# --- Shared parts ----------------------------------------------------------------------

def clock_face(c, cx, cy, r, hands=((0, 0.78), (90, 0.55)), second=225, ticks=True,
               face=WHITE):
    """A white dial with a minute and an hour hand and an orange second hand."""
    c.circle(cx, cy, r, face)
    s = c.s
    if ticks and s >= 32:
        for i in range(12):
            a = math.radians(i * 30)
            long = i % 3 == 0
            r0 = r * (0.74 if long else 0.82)
            w = max(0.9 if long else 0.5, c.px)
            c.seg((cx + math.sin(a) * r0, cy - math.cos(a) * r0),
                  (cx + math.sin(a) * r * 0.92, cy - math.cos(a) * r * 0.92),
                  w if s < 64 else r * 0.06 * (1.3 if long else 0.8), GREY)
    hw = {16: 1.0, 24: 1.0}.get(s, 0.9 if s < 64 else r * 0.09)
    for angle, length in hands:
        a = math.radians(angle)
        tip = (cx + math.sin(a) * r * length, cy - math.cos(a) * r * length)
        c.seg((cx, cy), tip, hw, INK, round_caps=s >= 32)
    if second is not None:
        a = math.radians(second)
        sw = hw * 0.55 if s >= 32 else 1.0
        c.seg((cx - math.sin(a) * r * (0.18 if s >= 32 else 0), cy + math.cos(a) * r * (0.18 if s >= 32 else 0)),
              (cx + math.sin(a) * r * 0.8, cy - math.cos(a) * r * 0.8), sw, ORANGE, round_caps=s >= 32)
    if s >= 32:
        c.circle(cx, cy, hw * 0.9, ORANGE)


def globe_lines(c, cx, cy, r, colour, w):
    """Meridians and parallels of a globe of radius r, clipped to the globe by the caller."""
    c.rect(cx - r, cy - w / 2, cx + r, cy + w / 2, colour)
    c.rect(cx - w / 2, cy - r, cx + w / 2, cy + r, colour)
    for f in (0.5,):
        rx = r * f
        ring = c.layer()
        ring.ellipse(cx - rx, cy - r, cx + rx, cy + r, colour)
        ring.ellipse(cx - rx + w, cy - r + w * 0.4, cx + rx - w, cy + r - w * 0.4, (0, 0, 0, 0))
        c.img.alpha_composite(ring.img)
    for f in (-0.55, 0.55):
        y = cy + r * f
        c.rect(cx - r, y - w / 2, cx + r, y + w / 2, colour)


def sync_arrows(c, cx, cy, r, w, colour, head):
    """Two curved arrows chasing each other around a circle, clockwise; head is the half
    width of an arrow head."""
    sweep = 120
    for start in (30, 210):
        c.arc(cx, cy, r, w, start, start + sweep, colour)
        a = math.radians(start + sweep)
        tip_a = math.radians(start + sweep + math.degrees(head * 1.1 / r))
        base_out = (cx + math.sin(a) * (r + head), cy - math.cos(a) * (r + head))
        base_in = (cx + math.sin(a) * (r - head), cy - math.cos(a) * (r - head))
        tip = (cx + math.sin(tip_a) * r, cy - math.cos(tip_a) * r)
        c.poly([base_out, tip, base_in], colour)


def server_box(c, x0, y0, x1, y1):
    """A rack server of two units seen from the front."""
    mid = (y0 + y1) / 2
    gap = c.px if c.s > 16 else 1
    c.rrect(x0, y0, x1, mid - 0.5 * gap, 1 if c.s >= 32 else 0, SLATE)
    c.rrect(x0, mid, x1, y1, 1 if c.s >= 32 else 0, SLATE)
    for yy in (y0, mid):
        h = mid - y0
        c.rect(x0 + 1, yy + h / 2 - 0.5, x0 + 2, yy + h / 2 + 0.5, GREEN_L)
        c.rect(x1 - 5, yy + h / 2 - 0.5, x1 - 1, yy + h / 2 + 0.5, GREY)
    if c.s > 16:
        c.rect(x0, mid - c.px, x1, mid, INK)


def badge(c, colour):
    """A round badge at the bottom right, with a white rim that separates it from the picture."""
    c.circle(11.5, 11.5, 4.5, WHITE)
    c.circle(11.5, 11.5, 3.5, colour)


# --- Program icons -----------------------------------------------------------------------

def geometry(s):
    # At 16 x 16 the dial is centred on a pixel so that one-pixel hands sit on it.
    return (7.5, 7.5, 7.5) if s == 16 else (8.0, 8.0, 7.75)


def draw_main_icon(s, busy=False):
    c = Canvas(s)
    cx, cy, R = geometry(s)
    ring = GREEN if busy else BLUE
    c.circle(cx, cy, R, ring)
    rf = R - (2.0 if s <= 24 else 2.6)
    if s >= 32 and not busy:
        grid = c.layer()
        globe_lines(grid, cx, cy, R, BLUE_L, max(c.px, 0.35))
        disc = c.layer()
        disc.circle(cx, cy, R - c.px * (1 if s < 64 else 3), WHITE)
        c.paste_clipped(grid, disc)
    if busy and s >= 24:
        rf = R - 3.0
        sync_arrows(c, cx, cy, R - 1.5, 0.9, WHITE, 1.2)
    if s == 16:
        img = Canvas(s)
        img.circle(cx, cy, R, ring)
        img.circle(cx, cy, 5.5, WHITE)
        out = img.done()
        put_pixels(out, 7, 3, ["#", "#", "#", "#", "####"], {"#": INK})
        sec = [(6, 8), (5, 9), (4, 10)] if not busy else [(8, 6), (9, 5), (10, 4)]
        for p in sec:
            out.putpixel(p, rgba(ORANGE))
        out.putpixel((7, 7), rgba(INK))
        return out
    clock_face(c, cx, cy, rf, second=225 if not busy else 45)
    return c.done()


def draw_service_icon(s):
    """The time-setting service: a clock inside a gear."""
    if s == 16:
        out = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
        pixel_shape(out, gear_test(7.5, 7.5, 5.3, 7.1, 0, 1.1), SLATE)
        pixel_shape(out, lambda x, y: math.hypot(x - 7.5, y - 7.5) <= 3.3, WHITE)
        put_pixels(out, 7, 5, ["#", "#", "##"], {"#": INK})
        out.putpixel((6, 8), rgba(ORANGE))
        return out
    c = Canvas(s)
    cx, cy, R = geometry(s)
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 360 / (teeth * 8))
        rr = R if (i % 4) in (1, 2) else R * 0.8
        pts.append((cx + math.sin(a) * rr, cy - math.cos(a) * rr))
    c.poly(pts, SLATE)
    rf = R * 0.6
    clock_face(c, cx, cy, rf, ticks=s >= 48)
    return c.done()


# --- Help window -------------------------------------------------------------------------



def book(c, cover, open_=False):
    if not open_:
        c.rect(3, 1, 13, 15, cover)           # cover
        c.rect(3, 1, 5, 15, BLUE_D if cover == BLUE else cover)  # spine
        c.rect(12, 2, 14, 15, PAPER)          # page edges
        c.rect(13, 2, 14, 15, GREY_L)
        c.rect(5, 1, 13, 14, cover)
        if c.s > 16:
            c.rect(6, 3, 12, 4, BLUE_L)
    else:
        c.rect(0, 4, 16, 14, BLUE)
        c.rect(1, 3, 7, 13, PAPER)
        c.rect(9, 3, 15, 13, PAPER)
        c.rect(7, 3, 9, 14, BLUE_D)
        for y in (5, 7, 9):
            c.rect(2, y, 6, y + 1, GREY_L)
            c.rect(10, y, 14, y + 1, GREY_L)


def draw_help_view_icon(s):
    c = Canvas(s)
    book(c, BLUE)
    if s == 16:
        out = c.done()
        put_pixels(out, 6, 4, [" ## ", "#  #", "  # ", " #  ", "    ", " #  "], {"#": WHITE})
        return out
    c.text("?", 8.5, 8.2, 9.5, WHITE)
    return c.done()


def draw_book_closed(s):
    c = Canvas(s)
    book(c, BLUE)
    return c.done()


def draw_book_open(s):
    c = Canvas(s)
    book(c, BLUE, open_=True)
    return c.done()


def draw_topic(s):
    c = Canvas(s)
    c.poly([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)], GREY)
    c.poly([(4, 2), (9, 2), (9, 5), (12, 5), (12, 14), (4, 14)], PAPER)
    c.poly([(10, 2.4), (11.6, 4), (10, 4)], GREY_L)
    for y in (7, 9, 11):
        c.rect(5, y, 11, y + 1, BLUE_L if y != 7 else BLUE)
    c.rect(5, 4, 8, 5, BLUE)
    return c.done()


def draw_print(s):
    c = Canvas(s)
    c.rect(4, 1, 12, 6, GREY)                  # paper in
    c.rect(5, 2, 11, 6, PAPER)
    c.rrect(1, 5, 15, 12, 1 if s > 16 else 0, SLATE)  # body
    c.rect(2, 6, 14, 7, GREY)
    c.rect(12, 7, 13, 8, GREEN_L)              # lamp
    c.rect(4, 10, 12, 15, GREY)                # paper out
    c.rect(5, 10, 11, 14, PAPER)
    c.rect(4, 10, 12, 11, INK)
    c.rect(6, 12, 10, 13, BLUE_L)
    return c.done()


def draw_home(s):
    c = Canvas(s)
    c.rect(11, 2, 13, 6, RED_D)                # chimney
    c.poly([(8, 1), (15.5, 8), (0.5, 8)], RED)  # roof
    c.rect(3, 8, 13, 15, GREY)
    c.rect(4, 8, 12, 14, PAPER)
    c.rect(7, 10, 10, 15, BLUE)                # door
    if s > 16:
        c.rect(4.5, 10, 6, 11.5, BLUE_L)
        c.rect(11, 10, 12, 11.5, BLUE_L)
    return c.done()


def draw_arrow(s, right):
    c = Canvas(s)
    pts = [(1, 8), (8, 1.5), (8, 5), (15, 5), (15, 11), (8, 11), (8, 14.5)]
    if right:
        pts = [(16 - x, y) for x, y in pts]
    c.poly(pts, GREEN)
    return c.done()


def draw_mail(s):
    c = Canvas(s)
    c.rect(1, 3, 15, 13, GREY)
    c.rect(2, 4, 14, 12, PAPER)
    c.seg((2, 4), (8, 9), 1.1, BLUE, round_caps=False)
    c.seg((14, 4), (8, 9), 1.1, BLUE, round_caps=False)
    return c.done()


def draw_search(s):
    c = Canvas(s)
    c.seg((9.5, 9.5), (14.5, 14.5), 2.6, SLATE, round_caps=True)
    c.circle(6.5, 6.5, 5.5, GREY)
    c.circle(6.5, 6.5, 4.0, SKY)
    if s > 16:
        c.arc(6.5, 6.5, 2.6, 0.8, 280, 350, WHITE)
    return c.done()


# --- Common form, options pages ------------------------------------------------------------

def draw_help(s):
    c = Canvas(s)
    cx, cy, R = geometry(s)
    c.circle(cx, cy, R, BLUE)
    if s == 16:
        out = c.done()
        put_pixels(out, 5, 3, [" ### ", "##  ##", "    ##", "   ## ", "  ##  ", "      ", "  ##  "],
                   {"#": WHITE})
        return out
    c.text("?", cx, cy + 0.3, 11.5, WHITE)
    return c.done()


def draw_about(s):
    c = Canvas(s)
    cx, cy, R = geometry(s)
    c.circle(cx, cy, R, BLUE)
    if s == 16:
        out = c.done()
        put_pixels(out, 6, 3, [" ## ", " ## ", "    ", "### ", " ## ", " ## ", " ## ", "####"],
                   {"#": WHITE})
        return out
    c.text("i", cx, cy + 0.3, 11.5, WHITE)
    return c.done()


def draw_gear(c, cx, cy, R, colour, hole, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 360 / (teeth * 8))
        rr = R if (i % 4) in (1, 2) else R * 0.76
        pts.append((cx + math.sin(a) * rr, cy - math.cos(a) * rr))
    c.poly(pts, colour)
    c.circle(cx, cy, hole, (0, 0, 0, 0))


def draw_options(s):
    if s == 16:
        out = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
        pixel_shape(out, gear_test(7.5, 7.5, 5.3, 7.1, 2.1, 1.1), SLATE)
        return out
    c = Canvas(s)
    cx, cy, R = geometry(s)
    draw_gear(c, cx, cy, R, SLATE, 2.2)
    return c.done()


def draw_keys(s):
    c = Canvas(s)
    c.rrect(0, 3, 16, 13, 1 if s > 16 else 0, SLATE)
    if s == 16:
        out = c.done()
        put_pixels(out, 2, 5, ["# # # # # #", "", " # # # # # ", "", "  #######  "], {"#": WHITE})
        return out
    for row, (x0, n) in enumerate(((1.2, 7), (1.9, 6), (1.2, 7))):
        for i in range(n):
            x = x0 + i * 2
            y = 4.3 + row * 2.3
            c.rrect(x, y, x + 1.5, y + 1.6, 0.25, WHITE)
    c.rrect(4, 11, 12, 12.3, 0.25, WHITE)
    return c.done()


def draw_lang(s):
    c = Canvas(s)
    c.rrect(6, 4, 16, 12, 1.5, ORANGE)                     # second bubble
    c.poly([(12, 11.5), (14.5, 11.5), (14.5, 15)], ORANGE)
    c.rrect(0, 1, 11, 10, 1.5, WHITE)                      # rim of the first
    c.rrect(0.5 if s > 16 else 0, 1.5 if s > 16 else 1, 10.5 if s > 16 else 11,
            9.5 if s > 16 else 10, 1.3, BLUE)
    c.poly([(2, 9.5), (5, 9.5), (2, 13)], BLUE)
    if s == 16:
        out = c.done()
        put_pixels(out, 3, 3, [" # ", "# #", "###", "# #", "# #"], {"#": WHITE})
        put_pixels(out, 12, 6, [" ##", "# #", " ##", "# #"], {"#": WHITE})
        return out
    c.text("A", 5.5, 5.6, 6.5, WHITE)
    c.text("\u042f", 12.6, 7.8, 5.0, WHITE)
    return c.done()


def draw_shell(s):
    c = Canvas(s)
    c.rrect(0, 1, 16, 12, 1 if s > 16 else 0, SLATE)   # monitor
    c.rect(1, 2, 15, 11, BLUE)
    c.rect(6, 12, 10, 14, SLATE)
    c.rect(4, 14, 12, 15, SLATE)
    # a shortcut on the desktop
    c.rect(2, 6, 7, 11, WHITE)
    c.rect(3, 7, 6, 10, WHITE)
    if s == 16:
        out = c.done()
        put_pixels(out, 3, 7, ["###", " ##", "# #"], {"#": BLUE_D})
        return out
    c.poly([(3.6, 9.6), (5.3, 7.9), (4.4, 7.9), (4.4, 7.3), (6.0, 7.3), (6.0, 8.9), (5.4, 8.9),
            (5.4, 8.4), (4.1, 9.9)], BLUE_D)
    c.rect(9, 3.5, 13.5, 4.5, BLUE_L)
    return c.done()


def draw_tip(s):
    c = Canvas(s)
    c.circle(8, 6, 5.5, YELLOW)
    c.poly([(4.5, 9), (11.5, 9), (10.5, 12), (5.5, 12)], YELLOW)
    c.rect(5.5, 12, 10.5, 13.2, GREY)
    c.rect(6, 13.6, 10, 14.6, GREY)
    c.rect(7, 14.6, 9, 15.5, SLATE)
    if s > 16:
        c.arc(8, 6, 3.6, 0.9, 280, 350, WHITE)
        c.seg((7, 12), (7, 8.5), 0.5, YELLOW_D)
        c.seg((9, 12), (9, 8.5), 0.5, YELLOW_D)
    else:
        out = c.done()
        out.putpixel((5, 4), rgba(WHITE))
        out.putpixel((6, 3), rgba(WHITE))
        return out
    return c.done()


# --- Synchronization -----------------------------------------------------------------------

def draw_sync(s):
    c = Canvas(s)
    cx, cy, R = geometry(s)
    if s == 16:
        out = Image.new("RGBA", (16, 16), (0, 0, 0, 0))

        def on_ring(x, y):
            d = math.hypot(x - 7.5, y - 7.5)
            a = math.degrees(math.atan2(x - 7.5, -(y - 7.5))) % 360
            return 4.6 <= d <= 6.9 and (20 <= a <= 140 or 200 <= a <= 320)
        pixel_shape(out, on_ring, GREEN)
        for end in (140, 320):
            a0, a1 = math.radians(end), math.radians(end + 38)
            base = [(7.5 + math.sin(a0) * r, 7.5 - math.cos(a0) * r) for r in (8.6, 2.9)]
            tip = (7.5 + math.sin(a1) * 5.75, 7.5 - math.cos(a1) * 5.75)
            pixel_shape(out, polygon_test([base[0], tip, base[1]]), GREEN)
        pixel_shape(out, lambda x, y: math.hypot(x - 7.5, y - 7.5) <= 2.9, WHITE)
        put_pixels(out, 7, 5, ["#", "##"], {"#": INK})
        return out
    sync_arrows(c, cx, cy, R - 1.6, 2.2, GREEN, 2.6)
    clock_face(c, cx, cy, R - 3.9, ticks=False, second=None)
    return c.done()


def draw_web(s):
    c = Canvas(s)
    cx, cy, R = geometry(s)
    c.circle(cx, cy, R, BLUE)
    grid = c.layer()
    globe_lines(grid, cx, cy, R, SKY, 1.0 if s == 16 else 0.6)
    disc = c.layer()
    disc.circle(cx, cy, R, WHITE)
    c.paste_clipped(grid, disc)
    return c.done()


def draw_test(s):
    """A stopwatch: how long a server takes to answer."""
    c = Canvas(s)
    c.rect(6.5, 0, 9.5, 2, SLATE)
    c.seg((12.2, 2.8), (13.8, 4.4), 1.6, SLATE)
    cx, cy = (7.5 if s == 16 else 8), 9.5
    c.circle(cx, cy, 6.5, SLATE)
    c.circle(cx, cy, 5.2 if s > 16 else 5.5, WHITE)
    if s == 16:
        out = c.done()
        put_pixels(out, 7, 6, ["#", "#", "#", "#"], {"#": RED})
        return out
    c.circle(cx, cy, 0.8, RED)
    c.seg((cx, cy), (cx + 2.6, cy - 3.2), 0.9, RED, round_caps=True)
    for i in range(8):
        a = math.radians(i * 45)
        c.seg((cx + math.sin(a) * 4.0, cy - math.cos(a) * 4.0),
              (cx + math.sin(a) * 4.8, cy - math.cos(a) * 4.8), 0.5, GREY)
    return c.done()


def draw_server_with(s, kind):
    c = Canvas(s)
    server_box(c, 1, 1, 14, 12)
    if kind is None:
        return c.done()
    if kind == "add":
        badge(c, GREEN)
        if s > 16:
            c.rect(11, 9, 12, 14, WHITE)
            c.rect(9, 11, 14, 12, WHITE)
    elif kind == "delete":
        badge(c, RED)
        if s > 16:
            c.seg((9.9, 9.9), (13.1, 13.1), 1.1, WHITE)
            c.seg((13.1, 9.9), (9.9, 13.1), 1.1, WHITE)
    elif kind == "edit":
        c.seg((6.5, 14.5), (15, 6), 3.6, WHITE)
        c.seg((7.3, 13.7), (14.2, 6.8), 2.0, ORANGE)
        c.poly([(5.4, 15.6), (6.2, 12.6), (8.4, 14.8)], YELLOW_D)
        c.seg((13.2, 7.8), (14.6, 6.4), 2.0, RED)
    out = c.done()
    if s == 16 and kind == "add":
        put_pixels(out, 9, 9, ["  #  ", "  #  ", "#####", "  #  ", "  #  "], {"#": WHITE})
    if s == 16 and kind == "delete":
        put_pixels(out, 9, 9, ["#   #", " # # ", "  #  ", " # # ", "#   #"], {"#": WHITE})
    return out


def draw_move(s, up):
    c = Canvas(s)
    pts = [(8, 0.5), (15, 7.5), (10.5, 7.5), (10.5, 15), (5.5, 15), (5.5, 7.5), (1, 7.5)]
    if not up:
        pts = [(x, 16 - y) for x, y in pts]
    c.poly(pts, GREEN if up else RED)
    return c.done()


def draw_set_time(s):
    """Changing the date and time: a calendar page with a small clock."""
    c = Canvas(s)
    c.rect(0, 2, 13, 14, GREY)
    c.rect(1, 5, 12, 13, WHITE)
    c.rect(0, 2, 13, 5, RED)
    c.rect(3, 1, 4, 3, INK)
    c.rect(9, 1, 10, 3, INK)
    for yy in (7, 9):
        for xx in (2, 4, 6, 8):
            c.rect(xx, yy, xx + 1, yy + 1, GREY)
    c.circle(11.5, 11.5, 4.5, WHITE)
    c.circle(11.5, 11.5, 3.5, BLUE)
    c.circle(11.5, 11.5, 2.6 if s > 16 else 2.5, WHITE)
    out = c.done()
    if s == 16:
        put_pixels(out, 11, 10, ["#", "##"], {"#": INK})
        return out
    c2 = Canvas(s)
    c2.img = out.resize((s * SS, s * SS), Image.NEAREST)
    c2.d = ImageDraw.Draw(c2.img)
    c2.seg((11.5, 11.5), (11.5, 9.6), 0.6, INK)
    c2.seg((11.5, 11.5), (13, 11.5), 0.6, INK)
    return c2.done()


# --- Bitmaps -------------------------------------------------------------------------------

# The resolutions (pixels per inch) a bitmap comes at: 100, 125, 150 and 200 %. The program takes
# the one of its scale, or the largest below it, centred (controls/ScaledBitmaps.h).
RESOLUTIONS = (96, 120, 144, 192)


def scaled(v, ppi):
    """v pixels at 96 pixels per inch at ppi, rounded as the program's MulDiv rounds."""
    return int(math.floor(v * ppi / 96 + 0.5))


def draw_logo(ppi):
    """Banner at the top of the about box: 350 x 109 at 96 pixels per inch."""
    k = ppi / 96
    w, h = scaled(350, ppi), scaled(109, ppi)
    img = Image.new("RGB", (w, h))
    top, bottom = (24, 96, 196), (14, 58, 130)
    for y in range(h):
        t = y / (h - 1)
        col = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        ImageDraw.Draw(img).line([(0, y), (w, y)], fill=col)
    # a bright arc and faint circles on the right, like a map's, drawn at twice the size and
    # reduced
    grid = Image.new("RGBA", (w * 2, h * 2), (0, 0, 0, 0))
    g = ImageDraw.Draw(grid)
    g.ellipse([(160 * k, -120 * k), (680 * k, 330 * k)], outline=WHITE, width=max(1, round(k)))
    for r in range(60, 600, 56):
        cx, cy, rr = 560 * k, 110 * k, r * k
        g.ellipse([(cx - rr, cy - rr), (cx + rr, cy + rr)], outline=(255, 255, 255, 26),
                  width=max(2, round(2 * k)))
    grid = grid.resize((w, h), Image.BOX)
    img.paste(grid, (0, 0), grid)
    side = scaled(88, ppi)
    icon = draw_main_icon(256).resize((side, side), Image.LANCZOS)
    img.paste(icon, (scaled(18, ppi), scaled(10, ppi)), icon)
    d = ImageDraw.Draw(img)
    d.text((122 * k, 50 * k), "Orvix", font=ImageFont.truetype(FONT_BOLD, round(46 * k)),
           fill=WHITE, anchor="lm")
    d.text((125 * k, 84 * k), "exact time", font=ImageFont.truetype(FONT_BOOK, round(15 * k)),
           fill=SKY, anchor="lm")
    return img


def draw_splash_tile():
    """Background of the splash window, tiled: 18 x 284, a calm teal gradient. One size only:
    the splash stretches it to its scale, and a gradient without detail loses nothing so."""
    w, h = 18, 284
    img = Image.new("RGB", (w, h))
    top, bottom = (22, 140, 146), (10, 86, 98)
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / (h - 1)
        col = tuple(int(round(top[i] + (bottom[i] - top[i]) * t)) for i in range(3))
        d.line([(0, y), (w, y)], fill=col)
    return img


def glyph_bitmap(ppi, size, ground, ink, rows, outline):
    """A small glyph of size = (w, h) pixels at 96 pixels per inch on a ground colour that the
    program leaves out: at 96 the pixel art of rows, larger the outline (points in those
    96-DPI pixels, a closed polygon) filled or stroked one scaled pixel wide, smoothed."""
    w, h = size
    if ppi == 96:
        img = Image.new("RGB", (w, h), ground)
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    img.putpixel((i, j), ink)
        return img
    sw, sh = scaled(w, ppi), scaled(h, ppi)
    kx, ky = sw / w, sh / h
    big = Image.new("L", (sw * SS, sh * SS), 0)
    d = ImageDraw.Draw(big)
    pts = [(x * kx * SS, y * ky * SS) for x, y in outline["points"]]
    if outline["fill"]:
        d.polygon(pts, fill=255)
    else:
        d.line(pts + [pts[0]], fill=255, width=round(kx * SS), joint="curve")
    cover = big.resize((sw, sh), Image.BOX)
    img = Image.new("RGB", (sw, sh), ground)
    img.paste(Image.new("RGB", (sw, sh), ink), (0, 0), cover)
    return img


def sort_glyph(up, ppi):
    """9 x 9 at 96 pixels per inch, an outlined triangle; the bottom-left pixel gives the
    transparent colour."""
    rows = ["", "", "    #    ", "   # #   ", "  #   #  ", " #     # ", "#########"]
    # The pixel art's centres: apex (4.5, 2.5), base from 0.5 to 8.5 on row 6.5.
    points = [(4.5, 2.5), (8.5, 6.5), (0.5, 6.5)]
    if not up:
        rows = [""] * 2 + rows[2:][::-1]
        points = [(x, 9 - y) for x, y in points]
    return glyph_bitmap(ppi, (9, 9), (240, 240, 240), (110, 118, 128), rows,
                        {"points": points, "fill": False})


def dropdown_glyph(ppi):
    """5 x 3 at 96 pixels per inch, a black triangle pointing down on light grey."""
    return glyph_bitmap(ppi, (5, 3), (192, 192, 192), (0, 0, 0), ["#####", " ### ", "  #  "],
                        {"points": [(0, 0), (5, 0), (2.5, 3)], "fill": True})


# --- Cursors -------------------------------------------------------------------------------

ARROW = [
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      XX",
]

HAND = [
    "     XX",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..XXX",
    "    X..X..XXX",
    "    X..X..X..XX",
    "    X..X..X..X.X",
    "XXX X........X..X",
    "X..XX...........X",
    "X...X...........X",
    " X..............X",
    "  X.............X",
    "  X.............X",
    "   X...........X",
    "   X...........X",
    "    X.........X",
    "    X.........X",
    "     X.......X",
    "     X.......X",
    "     XXXXXXXXX",
]

DRAG_BOX = [
    "X.X.X.X.X.X",
    ".         .",
    "X         X",
    ".         .",
    "X         X",
    ".         .",
    "X.X.X.X.X.X",
]

COPY_BADGE = [
    "XXXXXXXXX",
    "X.......X",
    "X...X...X",
    "X...X...X",
    "X.XXXXX.X",
    "X...X...X",
    "X...X...X",
    "X.......X",
    "XXXXXXXXX",
]

LINK_BADGE = [
    "XXXXXXXXX",
    "X.......X",
    "X...XXX.X",
    "X....XX.X",
    "X...X.X.X",
    "X..X....X",
    "X.X.....X",
    "X.......X",
    "XXXXXXXXX",
]


# A cursor comes at 100, 125, 150 and 200 % of 32 x 32: the system takes the one of its cursor
# size, which grows with the display's scale.
CURSOR_SIZES = (32, 40, 48, 64)


def cursor_image(parts, size):
    """The pixel art at 32 x 32; larger, each of its pixels a square of size / 32, smoothed."""
    colours = {"X": (0, 0, 0, 255), ".": (255, 255, 255, 255)}
    if size == 32:
        img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
        for x, y, rows in parts:
            put_pixels(img, x, y, rows, colours)
        return img
    k = size / 32 * SS
    big = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    for x, y, rows in parts:
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in colours:
                    d.rectangle([round((x + i) * k), round((y + j) * k),
                                 round((x + i + 1) * k) - 1, round((y + j + 1) * k) - 1],
                                fill=colours[ch])
    return big.resize((size, size), Image.BOX)


def cursor_set(parts, hotspot):
    """Every cursor size with its hot spot."""
    return [(cursor_image(parts, size), (hotspot[0] * size // 32, hotspot[1] * size // 32))
            for size in CURSOR_SIZES]


def hand_cursor():
    return cursor_set([(0, 0, HAND)], (5, 0))


def drag_cursor(badge_rows):
    parts = [(0, 0, ARROW), (8, 20, DRAG_BOX)]
    if badge_rows:
        parts.append((15, 23, badge_rows))
    return cursor_set(parts, (0, 0))


# --- File writers --------------------------------------------------------------------------

def dib32(img, cursor=False):
    """BITMAPINFOHEADER, bottom-up BGRA rows and the AND mask of an icon or cursor image."""
    w, h = img.size
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def png_bytes(img):
    b = io.BytesIO()
    img.save(b, format="PNG", optimize=True)
    return b.getvalue()


def write_icon_file(path, images, hotspots=None):
    """images: list of RGBA pictures; 256 x 256 goes in as PNG. hotspots (one per image) make
    it a cursor."""
    order = sorted(range(len(images)), key=lambda i: images[i].size[0])
    blobs = [png_bytes(images[i]) if images[i].size[0] >= 256 else dib32(images[i]) for i in order]
    out = bytearray(struct.pack("<HHH", 0, 2 if hotspots else 1, len(images)))
    offset = 6 + 16 * len(images)
    for i, blob in zip(order, blobs):
        w, h = images[i].size
        a, b = hotspots[i] if hotspots else (1, 32)
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, a, b, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


def write_bmp(path, img):
    """24-bit bottom-up device-independent bitmap."""
    img = img.convert("RGB")
    w, h = img.size
    stride = (w * 3 + 3) & ~3
    px = img.load()
    data = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = px[x, y]
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        data += row
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(head + info + data)


# --- The catalogue -------------------------------------------------------------------------

# Every picture comes at 100, 125, 150 and 200 % of each size it is designed for: a small image
# (16) at 16, 20, 24 and 32, a large one (32: the options pages, the tip, window icons) also at
# 40, 48 and 64.
SMALL = (16, 20, 24, 32)
ICON = (16, 20, 24, 32, 40, 48, 64)
PROGRAM = ICON + (256,)

# (folder, file, resource name, drawing, sizes)
ICONS = [
    ("app", "MainIcon.ico", "MAINICON", draw_main_icon, PROGRAM),
    ("app", "TrayIconProcess.ico", "TRAYICONPROCESS", lambda s: draw_main_icon(s, busy=True),
     ICON),
    ("app", "Sync.ico", "SYNC", draw_sync, ICON),
    ("app", "Web.ico", "WEB", draw_web, SMALL),
    ("app", "Test.ico", "TEST", draw_test, SMALL),
    ("app", "Add.ico", "ADD", lambda s: draw_server_with(s, "add"), SMALL),
    ("app", "Edit.ico", "EDIT", lambda s: draw_server_with(s, "edit"), SMALL),
    ("app", "Delete.ico", "DELETE", lambda s: draw_server_with(s, "delete"), SMALL),
    ("app", "AddToActive.ico", "ADDTOACTIVE", lambda s: draw_move(s, True), SMALL),
    ("app", "RemoveFromActive.ico", "REMOVEFROMACTIVE", lambda s: draw_move(s, False), SMALL),
    ("app", "SetTime.ico", "SETTIME", draw_set_time, SMALL),
    ("framework", "HelpView.ico", "Z_HELPVIEW_ICON", draw_help_view_icon, ICON),
    ("framework", "Print.ico", "PRINT", draw_print, SMALL),
    ("framework", "HelpClosed.ico", "HELPCLOSED", draw_book_closed, SMALL),
    ("framework", "HelpOpen.ico", "HELPOPEN", draw_book_open, SMALL),
    ("framework", "Topic.ico", "TOPIC", draw_topic, SMALL),
    ("framework", "HomePage.ico", "HOMEPAGE", draw_home, SMALL),
    ("framework", "Back.ico", "BACK", lambda s: draw_arrow(s, False), SMALL),
    ("framework", "Forward.ico", "FORWARD", lambda s: draw_arrow(s, True), SMALL),
    ("framework", "Mail.ico", "MAIL", draw_mail, SMALL),
    ("framework", "Search.ico", "SEARCH", draw_search, SMALL),
    ("framework", "Options.ico", "OPTIONS", draw_options, ICON),
    ("framework", "AppHelp.ico", "APPHELP", draw_help, SMALL),
    ("framework", "About.ico", "ABOUT", draw_about, SMALL),
    ("framework", "Lang.ico", "LANG", draw_lang, ICON),
    ("framework", "Keys.ico", "KEYS", draw_keys, ICON),
    ("framework", "Shell.ico", "SHELL", draw_shell, ICON),
    ("framework", "Tip.ico", "TIP", draw_tip, ICON),
    ("service", "Tarnovel.ico", "MAINICON", draw_service_icon, PROGRAM),
]

# (folder, file, resource name, drawing): each at every resolution, the file and resource names
# of those above 96 with "_<resolution>" appended (SortAscending_144.bmp, BMP_ASCENDING_144).
BITMAPS = [
    ("app", "Logo.bmp", "LOGO", draw_logo),
    ("controls", "SortAscending.bmp", "BMP_ASCENDING", lambda ppi: sort_glyph(True, ppi)),
    ("controls", "SortDescending.bmp", "BMP_DESCENDING", lambda ppi: sort_glyph(False, ppi)),
    ("controls", "DropDownGlyph.bmp", "DROPDOWN_GLYPH", dropdown_glyph),
]
# Those that come in one size.
PLAIN_BITMAPS = [
    ("framework", "SplashBackground.bmp", "SPLASH_BACKGROUND", draw_splash_tile),
]

CURSORS = [
    ("controls", "Hand.cur", "SOMECURSORS_HAND", hand_cursor),
    ("controls", "OleDrag.cur", "SOMECURSORS_OLEDRAG", lambda: drag_cursor(None)),
    ("controls", "OleDragCopy.cur", "SOMECURSORS_OLEDRAGCOPY", lambda: drag_cursor(COPY_BADGE)),
    ("controls", "OleDragLink.cur", "SOMECURSORS_OLEDRAGLINK", lambda: drag_cursor(LINK_BADGE)),
]


def res_path(folder, name):
    d = os.path.join(ROOT, folder, "res")
    os.makedirs(d, exist_ok=True)
    return os.path.join(d, name)


def contact_sheet(path, drawn):
    """One row per picture: every size as it is, on a light and on a dark ground, then the
    small sizes four times larger (pixels kept) so that each pixel can be judged."""
    font = ImageFont.truetype(FONT_BOOK, 12)
    light, dark = (255, 255, 255, 255), (40, 44, 52, 255)
    rows = []
    for label, pictures in drawn:
        cells = []
        for ground in (light, dark):
            for p in pictures:
                q = p.convert("RGBA")
                if q.size[0] > 64 and q.size[1] > 64 and q.size[0] == q.size[1]:
                    q = q.resize((64, 64), Image.LANCZOS)
                cells.append((ground, q))
        for ground in (light, dark):
            for p in pictures:
                if p.size[0] <= 32 and p.size[1] <= 32:
                    cells.append((ground, p.convert("RGBA").resize(
                        (p.size[0] * 4, p.size[1] * 4), Image.NEAREST)))
        rows.append((label, cells))
    pad = 6
    width = 230 + max(sum(c.size[0] + 2 * pad for _, c in cells) for _, cells in rows)
    height = sum(max(c.size[1] for _, c in cells) + 2 * pad for _, cells in rows)
    sheet = Image.new("RGBA", (width, height), (226, 230, 236, 255))
    d = ImageDraw.Draw(sheet)
    y = 0
    for label, cells in rows:
        h = max(c.size[1] for _, c in cells) + 2 * pad
        d.text((pad, y + h // 2), label, font=font, fill=(0, 0, 0), anchor="lm")
        x = 230
        for ground, c in cells:
            d.rectangle([(x, y + 1), (x + c.size[0] + 2 * pad - 2, y + h - 2)], fill=ground)
            sheet.alpha_composite(c, (x + pad - 1, y + pad))
            x += c.size[0] + 2 * pad
        y += h
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.save(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sheet", help="also write a contact sheet PNG of every picture")
    args = ap.parse_args()
    drawn = []
    for folder, name, res, draw, sizes in ICONS:
        images = [draw(s) for s in sizes]
        path = res_path(folder, name)
        write_icon_file(path, images)
        drawn.append((f"{res} ({folder})", [Image.open(path).ico.getimage((s, s)) if s < 256 else images[-1]
                                            for s in sizes]))
    for folder, name, res, draw in BITMAPS:
        pictures = []
        for ppi in RESOLUTIONS:
            stem, ext = os.path.splitext(name)
            path = res_path(folder, name if ppi == 96 else f"{stem}_{ppi}{ext}")
            write_bmp(path, draw(ppi))
            pictures.append(Image.open(path).convert("RGB"))
        drawn.append((f"{res} ({folder})", pictures))
    for folder, name, res, draw in PLAIN_BITMAPS:
        path = res_path(folder, name)
        write_bmp(path, draw())
        drawn.append((f"{res} ({folder})", [Image.open(path).convert("RGB")]))
    for folder, name, res, draw in CURSORS:
        images, hotspots = zip(*draw())
        path = res_path(folder, name)
        write_icon_file(path, list(images), hotspots=list(hotspots))
        drawn.append((f"{res} ({folder})", list(images)))
    if args.sheet:
        contact_sheet(args.sheet, drawn)


if __name__ == "__main__":
    main()
