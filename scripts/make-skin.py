#!/usr/bin/env python3
"""Draws the default skin we ship: every picture and the layout file skin.ini.

    python3 scripts/make-skin.py [OUTPUT]    (default: resources/Skin/Default)

Each window has one function that lays out its section of skin.ini and draws its
pictures; add a window by adding such a function to SECTIONS. Sections of skin.ini that
no function here writes are kept as they are. Everything is drawn here
from simple shapes (no picture comes from elsewhere) and needs only Python; the picture
helpers it shares with make-templates.py are in drawing.py. Shapes are
smoothed by sampling each pixel 4 x 4 times; the window's outside stays exactly the key
colour 255,0,255, which the program cuts away. The output is the same on every run.
"""
import math
import os
import sys

from drawing import Pixels, png_file, polygon_inside, rgba, rounded_inside

KEY = (255, 0, 255)
SAMPLES = 4

# A calm light palette.
INK = (40, 52, 66)
INK_SOFT = (96, 108, 122)
BODY = (244, 246, 249)
HEADER = (231, 236, 242)
LINE = (212, 219, 227)
CARD = (255, 255, 255)
ACCENT = (45, 108, 223)
ACCENT_HOVER = (62, 124, 236)
ACCENT_DOWN = (34, 86, 184)
ACCENT_OFF = (170, 192, 232)
DANGER = (214, 64, 69)
SCREEN = (28, 32, 38)


class Canvas(Pixels):
    """An RGBA picture with smoothed shape filling."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        super().__init__(width, height, colour)

    def blend(self, x, y, colour, coverage):
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = rgba(colour)
        a = a / 255.0 * coverage
        i = (y * self.width + x) * 4
        dr, dg, db, da = self.px[i:i + 4]
        da /= 255.0
        out_a = a + da * (1 - a)
        if out_a <= 0:
            return
        mix = lambda s, d: round((s * a + d * da * (1 - a)) / out_a)
        self.px[i:i + 4] = bytes((mix(r, dr), mix(g, dg), mix(b, db), round(out_a * 255)))

    def fill(self, inside, left, top, right, bottom, colour):
        """Blends `colour` over every pixel by the share of its samples inside the shape."""
        step = 1.0 / SAMPLES
        offsets = [(i + 0.5) * step for i in range(SAMPLES)]
        for y in range(max(0, int(top)), min(self.height, int(bottom) + 1)):
            for x in range(max(0, int(left)), min(self.width, int(right) + 1)):
                hits = sum(1 for oy in offsets for ox in offsets if inside(x + ox, y + oy))
                self.blend(x, y, colour, hits / (SAMPLES * SAMPLES))

    def rounded(self, left, top, right, bottom, r, colour):
        inside = rounded_inside(left, top, right, bottom, r)
        # Only the corners need sampling; the rest is filled whole.
        self.fill(inside, left, top, right, top + r, colour)
        self.fill(inside, left, bottom - r - 1, right, bottom, colour)
        for y in range(int(top + r + 1), int(bottom - r - 1)):
            for x in range(int(left), int(right)):
                self.blend(x, y, colour, 1.0)

    def disc(self, cx, cy, r, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, cx - r - 1, cy - r - 1, cx + r + 1,
                  cy + r + 1, colour)

    def ring(self, cx, cy, r, width, colour):
        inner = r - width
        self.fill(lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, cx - r - 1, cy - r - 1,
                  cx + r + 1, cy + r + 1, colour)

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(polygon_inside(points), min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        """A stroke with round ends."""
        half = width / 2.0
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            px, py = x0 + t * dx - x, y0 + t * dy - y
            return px * px + py * py <= half * half
        self.fill(inside, min(x0, x1) - half - 1, min(y0, y1) - half - 1, max(x0, x1) + half + 1,
                  max(y0, y1) + half + 1, colour)

    def vgradient(self, left, top, right, bottom, top_colour, bottom_colour):
        for y in range(top, bottom):
            t = (y - top) / max(1, bottom - top - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top_colour, bottom_colour))
            self.rect(left, y, right, y + 1, colour)

    def png(self):
        raw = bytearray()
        stride = self.width * 4
        for y in range(self.height):
            raw.append(0)
            raw += self.px[y * stride:(y + 1) * stride]
        return png_file(self.width, self.height, 6, raw)


# --- a stroke font for the few characters the pictures carry -------------------------------

# Each glyph is a list of strokes on a 4 x 6 grid.
GLYPHS = {
    "0": [(0, 0, 4, 0), (4, 0, 4, 6), (4, 6, 0, 6), (0, 6, 0, 0)],
    "4": [(3, 6, 3, 0), (3, 0, 0, 4), (0, 4, 4, 4)],
    "5": [(4, 0, 0, 0), (0, 0, 0, 3), (0, 3, 4, 3), (4, 3, 4, 6), (4, 6, 0, 6)],
    "7": [(0, 0, 4, 0), (4, 0, 1.5, 6)],
    "8": [(0, 0, 4, 0), (4, 0, 4, 6), (4, 6, 0, 6), (0, 6, 0, 0), (0, 3, 4, 3)],
    ".": [(2, 6, 2, 6)],
    "G": [(4, 0, 0, 0), (0, 0, 0, 6), (0, 6, 4, 6), (4, 6, 4, 3), (4, 3, 2, 3)],
}


def text(canvas, x, y, string, size, colour, weight=1.3):
    """Draws `string` with its top-left at (x, y); `size` is the glyph height."""
    scale = size / 6.0
    for ch in string:
        for x0, y0, x1, y1 in GLYPHS[ch]:
            # A dot is a point: draw it as a round mark wider than a stroke, or it fades.
            width = weight * 1.8 if (x0, y0) == (x1, y1) else weight
            canvas.line(x + x0 * scale, y + y0 * scale, x + x1 * scale, y + y1 * scale, width, colour)
        x += (2.5 if ch == "." else 6) * scale


# --- buttons ---------------------------------------------------------------------------------

BUTTON_STATES = {
    # state: (face, border, glyph, glyph offset)
    "normal": ((255, 255, 255), (201, 209, 219), INK, 0),
    "hover": ((237, 243, 251), (143, 179, 224), ACCENT, 0),
    "down": ((218, 230, 246), (91, 143, 208), ACCENT_DOWN, 1),
    "disable": ((243, 244, 246), (225, 228, 232), (184, 190, 198), 0),
}
ACCENT_STATES = {
    "normal": (ACCENT, ACCENT_DOWN, (255, 255, 255), 0),
    "hover": (ACCENT_HOVER, ACCENT, (255, 255, 255), 0),
    "down": (ACCENT_DOWN, ACCENT_DOWN, (235, 240, 250), 1),
    "disable": (ACCENT_OFF, ACCENT_OFF, (240, 244, 250), 0),
}
TITLE_BAR_STATES = {
    "normal": (HEADER, HEADER, INK_SOFT, 0),
    "hover": ((214, 221, 230), (214, 221, 230), INK, 0),
    "down": ((196, 205, 216), (196, 205, 216), INK, 1),
    "disable": (HEADER, HEADER, (190, 196, 204), 0),
}


def button_set(out, base, width, height, glyph, states=BUTTON_STATES, radius=6):
    """The four pictures of an image button: a rounded face with `glyph` drawn on it."""
    for state, (face, border, ink, offset) in states.items():
        c = Canvas(width, height)
        c.rounded(0, 0, width, height, radius, border)
        c.rounded(1, 1, width - 1, height - 1, radius - 1, face)
        glyph(c, width, height, ink, offset)
        out[base + "-" + state + ".png"] = c


def glyph_plus(c, w, h, ink, o):
    cx, cy = w / 2 + o, h / 2 + o
    c.line(cx - 7, cy, cx + 7, cy, 2.2, ink)
    c.line(cx, cy - 7, cx, cy + 7, 2.2, ink)


def glyph_minus(c, w, h, ink, o):
    cx, cy = w / 2 + o, h / 2 + o
    c.line(cx - 7, cy, cx + 7, cy, 2.2, ink)


def glyph_clear(c, w, h, ink, o):
    """A waste bin."""
    cx, cy = w / 2 + o, h / 2 + o
    c.line(cx - 8, cy - 6, cx + 8, cy - 6, 2, ink)
    c.line(cx - 3, cy - 9, cx + 3, cy - 9, 2, ink)
    c.polygon([(cx - 6, cy - 4), (cx + 6, cy - 4), (cx + 5, cy + 9), (cx - 5, cy + 9)], ink)


def glyph_arrow(up):
    def draw(c, w, h, ink, o):
        cx, cy = w / 2 + o, h / 2 + o
        s = -1 if up else 1
        c.line(cx, cy - 7 * s, cx, cy + 7 * s, 2.2, ink)
        c.line(cx, cy + 7 * s, cx - 6, cy + 1 * s, 2.2, ink)
        c.line(cx, cy + 7 * s, cx + 6, cy + 1 * s, 2.2, ink)
    return draw


def glyph_thumbnails(c, w, h, ink, o):
    """Rows with a picture each."""
    cx, cy = w / 2 + o, h / 2 + o
    for dy in (-6, 4):
        c.rounded(cx - 9, cy + dy - 3, cx - 2, cy + dy + 3, 1, ink)
        c.line(cx + 1, cy + dy, cx + 9, cy + dy, 2, ink)


def glyph_lines(c, w, h, ink, o):
    """Plain rows."""
    cx, cy = w / 2 + o, h / 2 + o
    for dy in (-6, 0, 6):
        c.line(cx - 8, cy + dy, cx + 8, cy + dy, 2, ink)


def glyph_disc(c, w, h, ink, o):
    """A disc, for the burn button."""
    cx, cy = w / 2 + o, h / 2 + o
    c.ring(cx, cy, 13, 3, ink)
    c.ring(cx, cy, 5, 2, ink)
    c.line(cx + 4, cy - 9, cx + 8, cy - 5, 2, ink)


def glyph_play(c, w, h, ink, o):
    cx, cy = w / 2 + o, h / 2 + o
    c.polygon([(cx - 4, cy - 7), (cx - 4, cy + 7), (cx + 7, cy)], ink)


def glyph_pause(c, w, h, ink, o):
    cx, cy = w / 2 + o, h / 2 + o
    c.rounded(cx - 6, cy - 7, cx - 2, cy + 7, 1, ink)
    c.rounded(cx + 2, cy - 7, cx + 6, cy + 7, 1, ink)


def glyph_stop(c, w, h, ink, o):
    cx, cy = w / 2 + o, h / 2 + o
    c.rounded(cx - 6, cy - 6, cx + 6, cy + 6, 2, ink)


def glyph_skip(forward):
    def draw(c, w, h, ink, o):
        cx, cy = w / 2 + o, h / 2 + o
        s = 1 if forward else -1
        c.polygon([(cx - 6 * s, cy - 7), (cx - 6 * s, cy + 7), (cx + 4 * s, cy)], ink)
        c.line(cx + 6 * s, cy - 7, cx + 6 * s, cy + 7, 2.4, ink)
    return draw


def glyph_grid(c, w, h, ink, o):
    """Template choice: four tiles, on the left of a labelled button."""
    x, cy = 14 + o, h / 2 + o
    for dx in (0, 8):
        for dy in (-7, 1):
            c.rounded(x + dx, cy + dy, x + dx + 6, cy + dy + 6, 1, ink)


def glyph_pencil(c, w, h, ink, o):
    x, cy = 14 + o, h / 2 + o
    c.line(x + 1, cy + 7, x + 12, cy - 4, 3, ink)
    c.polygon([(x - 1, cy + 9), (x + 3, cy + 8), (x, cy + 5)], ink)


def glyph_close(c, w, h, ink, o):
    cx, cy = w / 2 + o, h / 2 + o
    c.line(cx - 5, cy - 5, cx + 5, cy + 5, 1.8, ink)
    c.line(cx - 5, cy + 5, cx + 5, cy - 5, 1.8, ink)


def glyph_minimize(c, w, h, ink, o):
    cx, cy = w / 2 + o, h / 2 + o
    c.line(cx - 6, cy + 4, cx + 6, cy + 4, 1.8, ink)


# --- the main window ---------------------------------------------------------------------

MAIN_W = 900
MAIN_H = 580          # the window without the template panel
PANEL_H = 140         # the template panel below it
TOOL = (36, 32)       # the list's tool buttons
PLAYER = (32, 32)     # the preview's buttons
TITLE_BAR = (28, 24)


def main_section(out):
    keys = {"Name": "Default"}

    def place(stem, left, top, width, height, endings=("_Left", "_Top", "_Width", "_Height")):
        for ending, value in zip(endings, (left, top, width, height)):
            keys[stem + ending] = value

    height = MAIN_H + PANEL_H
    keys.update(MainDialog_Width=MAIN_W, MainDialog_Height=height,
                MainDialog_Width_Region=MAIN_W, MainDialog_Height_Region=height,
                Title_Left=22, Title_Top=17, FontSize=66, FontItatic=0, FontWeight=400, FontUnderline=0,
                Image_Pic_width=40, Image_Pic_height=30)

    # Left column: the list's tools, the list, the gauge and the destination.
    x = 16
    for stem in ("Button_AddFile", "Button_Delete", "Button_Clear"):
        place(stem, x, 62, *TOOL)
        x += TOOL[0] + 6
    x += 14
    for stem in ("Button_Up", "Button_Down"):
        place(stem, x, 62, *TOOL)
        x += TOOL[0] + 6
    place("Button_Model", 584 - 2 * TOOL[0] - 6, 62, *TOOL)
    place("Button_FileModel", 584 - TOOL[0], 62, *TOOL)
    place("ListCtrl", 16, 102, 568, 360)
    for column, width in enumerate((50, 116, 76, 140, 74, 110)):
        keys["ListCtrl_Column_Width_%d" % column] = width

    bar_w, bar_h, mark_w = 420, 24, 56
    keys.update(VarnGauge_Gauge_Left=16, VarnGauge_Gauge_Top=476,
                BITMAP_SIZE48_Left=16 + bar_w - mark_w, BITMAP_SIZE48_Top=476)
    place("ComboBox_Size", 448, 474, 136, 30)
    place("Static_Dst", 16, 528, 92, 20)
    place("ComboBox_Dst", 108, 522, 262, 32)
    place("Static_DVDName", 384, 528, 76, 20)
    place("Text_DVDName", 460, 522, 124, 32)

    # Right column: the preview, the menu choice and Burn.
    place("Static_PlayText", 606, 66, 200, 20)
    for ending, value in zip(("left", "top", "width", "heigth"), (606, 90, 276, 207)):
        keys["PlayViewWindow_" + ending] = value
    place("Slider", 600, 302, 288, 30)
    x = 606
    for stem in ("Button_Previous", "Button_StartView", "Button_StopView", "Button_Next"):
        place(stem, x, 336, *PLAYER)
        x += PLAYER[0] + 6
    place("Static_MedieTime", 800, 343, 82, 20)
    place("Static_Menu", 606, 388, 56, 20)
    place("Static_MenuText", 662, 388, 220, 20)
    for ending, value in zip(("left", "top", "width", "heigth"), (606, 414, 120, 90)):
        keys["MenuViewWindow_" + ending] = value
    place("Button_Template", 738, 414, 144, 36)
    place("Button_MenuEdit", 738, 468, 144, 36)
    keys.update(ButtonTempMenu_FontPos_X=34, ButtonTempMenu_FontPos_Y=9,
                ButtonMenu_FontPos_X=34, ButtonMenu_FontPos_Y=9)
    place("Button_Burn", 606, 520, 276, 40)

    # The title bar's buttons and the template panel use lower-case keys.
    lower = ("_left", "_top", "_width", "_higth")
    place("minbutton", MAIN_W - 3 * (TITLE_BAR[0] + 4) - 8, 14, *TITLE_BAR, endings=lower)
    place("maxbutton", MAIN_W - 2 * (TITLE_BAR[0] + 4) - 8, 14, *TITLE_BAR, endings=lower)
    place("closebutton", MAIN_W - (TITLE_BAR[0] + 4) - 8, 14, *TITLE_BAR, endings=lower)
    place("ListMenu", 16, MAIN_H + 14, MAIN_W - 32, PANEL_H - 30, endings=lower)

    draw_main_pictures(out, keys, bar_w, bar_h, mark_w)
    return keys


def main_background(panel_open, keys):
    height = MAIN_H + PANEL_H
    bottom = height if panel_open else MAIN_H
    radius = 12
    body = Canvas(MAIN_W, bottom, BODY)
    body.vgradient(0, 0, MAIN_W, 52, (238, 242, 247), HEADER)
    body.rect(0, 52, MAIN_W, 53, LINE)
    # A card behind the preview and one behind the menu choice.
    card(body, 596, 58, 892, 376)
    card(body, 596, 380, 892, 512)
    body.rounded(605, 89, 883, 298, 4, SCREEN)  # the preview's screen
    body.rect(605, 413, 727, 505, LINE)  # the menu preview's frame
    if panel_open:
        card(body, 8, MAIN_H + 4, MAIN_W - 8, height - 10)

    # The outline: the top meets the menu bar, so only the bottom corners are round. Its
    # edge is sharp, since the key colour outside must stay exact; a one-pixel border
    # follows it inside.
    c = Canvas(MAIN_W, height, KEY)
    centre_y = bottom - radius
    for y in range(bottom):
        for x in range(MAIN_W):
            cx = radius if x < radius else (MAIN_W - radius if x >= MAIN_W - radius else None)
            distance = 0.0
            if cx is not None and y >= centre_y:
                distance = ((x + 0.5 - cx) ** 2 + (y + 0.5 - centre_y) ** 2) ** 0.5
                if distance > radius:
                    continue
            i = (y * MAIN_W + x) * 4
            edge = x == 0 or x == MAIN_W - 1 or y == bottom - 1 or distance > radius - 1.2
            c.px[i:i + 4] = bytes(rgba(LINE)) if edge else body.px[i:i + 4]
    return c


def card(c, left, top, right, bottom):
    c.rounded(left, top, right, bottom, 8, LINE)
    c.rounded(left + 1, top + 1, right - 1, bottom - 1, 7, CARD)


def draw_main_pictures(out, keys, bar_w, bar_h, mark_w):
    out["bg.png"] = main_background(False, keys)
    out["bg_on.png"] = main_background(True, keys)

    bar = Canvas(bar_w, bar_h)
    bar.rounded(0, 0, bar_w, bar_h, 5, (201, 209, 219))
    bar.rounded(1, 1, bar_w - 1, bar_h - 1, 4, (232, 236, 241))
    out["capacity.png"] = bar
    for name, colour in (("capacity_nor.png", (92, 150, 240)), ("capacity_over.png", (230, 96, 100))):
        column = Canvas(1, bar_h)
        column.rect(0, 2, 1, bar_h - 2, colour)
        out[name] = column
    for name, label in (("4700.png", "4.7G"), ("8500.png", "8.5G")):
        mark = Canvas(mark_w, bar_h)
        mark.rect(0, 0, 2, bar_h, INK_SOFT)
        text(mark, 12, 7, label, 10, INK_SOFT)
        out[name] = mark

    thumb = Canvas(40, 30, (226, 231, 238))
    thumb.rect(0, 0, 40, 1, LINE)
    thumb.polygon([(16, 9), (16, 21), (26, 15)], INK_SOFT)
    out["cuted.png"] = thumb

    button_set(out, "Add", *TOOL, glyph_plus)
    button_set(out, "Del", *TOOL, glyph_minus)
    button_set(out, "Clear", *TOOL, glyph_clear)
    button_set(out, "up", *TOOL, glyph_arrow(True))
    button_set(out, "Down", *TOOL, glyph_arrow(False))
    button_set(out, "NormalView", *TOOL, glyph_thumbnails)
    button_set(out, "FileView", *TOOL, glyph_lines)
    button_set(out, "burn", 276, 40, glyph_disc, ACCENT_STATES, radius=8)
    button_set(out, "play", *PLAYER, glyph_play)
    button_set(out, "pause", *PLAYER, glyph_pause)
    button_set(out, "stop", *PLAYER, glyph_stop)
    button_set(out, "previous", *PLAYER, glyph_skip(False))
    button_set(out, "next", *PLAYER, glyph_skip(True))
    button_set(out, "Menu-Temp", 144, 36, glyph_grid)
    button_set(out, "Edit-Menu", 144, 36, glyph_pencil)
    button_set(out, "minimize", *TITLE_BAR, glyph_minimize, TITLE_BAR_STATES)
    close_states = dict(TITLE_BAR_STATES, hover=(DANGER, DANGER, (255, 255, 255), 0),
                        down=((186, 48, 54), (186, 48, 54), (255, 255, 255), 1))
    button_set(out, "close", *TITLE_BAR, glyph_close, close_states)


# --- the pop-up windows ------------------------------------------------------------------

def popup_section(out):
    keys = {"FontSize": 80, "FontItatic": 0, "FontWeight": 400, "FontUnderline": 0}
    # The wait-for-disc dialog.
    keys.update(WaitDlgSizeW=440, WaitDlgSizeH=260,
                WaitDlgTextDiscInputX=70, WaitDlgTextDiscInputY=20,
                WaitDlgTextDiscKindNeedNX=70, WaitDlgTextDiscKindNeedNY=80,
                WaitDlgTextDiscKindNeedVX=320, WaitDlgTextDiscKindNeedVY=80,
                WaitDlgTextDiscKindCurNX=70, WaitDlgTextDiscKindCurNY=105,
                WaitDlgTextDiscKindCurVX=320, WaitDlgTextDiscKindCurVY=105,
                WaitDlgTextSizeNeedNX=70, WaitDlgTextSizeNeedNY=130,
                WaitDlgTextSizeNeedVX=320, WaitDlgTextSizeNeedVY=130,
                WaitDlgTextSizeLeftNX=70, WaitDlgTextSizeLeftNY=155,
                WaitDlgTextSizeLeftVX=320, WaitDlgTextSizeLeftVY=155,
                WaitDlgTextWaitNX=70, WaitDlgTextWaitNY=50,
                WaitDlgRetryBtnX=10, WaitDlgRetryBtnY=190, WaitDlgRetryBtnW=65, WaitDlgRetryBtnH=20,
                WaitDlgCancelBtnX=360, WaitDlgCancelBtnY=190, WaitDlgCancelBtnW=65, WaitDlgCancelBtnH=20)
    # The About box: its texts go below the picture's band.
    keys.update(AboutDlgSizeW=430, AboutDlgSizeH=250, AboutDlgVersionX=24, AboutDlgVersionY=135,
                AboutDlgCompanyX=24, AboutDlgCompanyY=160, AboutDlgCompanylnkX=24, AboutDlgCompanyLnkY=185)
    out["aboutdlg.png"] = about_picture(430, 250)
    return keys


def about_picture(width, height):
    """A band with the product's disc at the top; the lower part stays plain for the texts."""
    c = Canvas(width, height, BODY)
    c.vgradient(0, 0, width, 118, (52, 104, 196), (34, 76, 160))
    c.ring(width / 2, 58, 40, 10, (236, 242, 252))
    c.ring(width / 2, 58, 14, 4, (236, 242, 252))
    c.line(width / 2 + 14, 30, width / 2 + 26, 42, 4, (236, 242, 252))
    c.rect(0, 118, width, 119, LINE)
    return c


# --- the menu editor ---------------------------------------------------------------------

EDIT_W, EDIT_H = 660, 472
EDIT_VIEW = (20, 40, 360, 270)    # the menu preview
EDIT_LIST = (400, 40, 240, 270)   # the template list


def glyph_dots(c, w, h, ink, o):
    for cx in (w / 2 - 8, w / 2, w / 2 + 8):
        c.disc(cx, h / 2 + 1 + o, 2.4, ink)


def menuedit_section(out):
    keys = {"MenuEditDialog_Width": EDIT_W, "MenuEditDialog_Height": EDIT_H,
            "Menu_FontSize": 63, "Menu_FontItatic": 0, "Menu_FontWeight": 400}

    def place(stem, left, top, width=None, height=None):
        for ending, value in zip(("_Left", "_Top", "_Width", "_Height"), (left, top, width, height)):
            if value is not None:
                keys[stem + ending] = value

    place("MenuView", *EDIT_VIEW)
    place("Static_ChooseMenu", 400, 9, 240, 20)
    place("List_Mennu", *EDIT_LIST)
    # Three option rows: a label or check box, the text field, the browse button.
    place("Static_Topic", 24, 328, 150, 20)
    place("Text_Topic", 180, 322, 400, 28)
    place("Button_Topic", 594, 323)
    place("CheckBox_Music", 24, 362)
    place("Text_Music", 180, 358, 400, 28)
    place("Button_Music", 594, 359)
    place("CheckBox_Picture", 24, 396)
    place("Text_Picture", 180, 392, 400, 28)
    place("Button_Picture", 594, 393)
    place("Button_Ok", 440, 444, 95)
    place("Button_Cancel", 545, 444, 95)

    c = Canvas(EDIT_W, EDIT_H, BODY)
    c.rect(0, 30, EDIT_W, 32, LINE)
    x, y, w, h = EDIT_VIEW
    c.rounded(x - 6, y - 6, x + w + 6, y + h + 6, 6, INK)
    c.rect(x, y, x + w, y + h, SCREEN)
    x, y, w, h = EDIT_LIST
    c.rounded(x - 4, y - 4, x + w + 4, y + h + 4, 5, LINE)
    c.rounded(12, 314, EDIT_W - 12, 428, 8, CARD)
    c.rect(12, 436, EDIT_W - 12, 437, LINE)
    out["background_edit.png"] = c
    button_set(out, "chg-dir", 40, 26, glyph_dots)
    return keys
# --- the preferences and the burn-folder and burn-image dialogs -----------------------------

def tab_picture(chosen):
    """A page tab 104 x 40 whose bottom edge meets the header's white strip."""
    c = Canvas(104, 40)
    edge = ACCENT if chosen else LINE
    c.rounded(0, 0, 104, 48, 8, edge)
    c.rounded(2, 2, 102, 48, 7, CARD if chosen else HEADER)
    if chosen:
        c.rect(8, 3, 96, 6, ACCENT)
    return c


# --- the progress dialog -----------------------------------------------------------------

PROGRESS_PICTURE = 64
PROGRESS_BACKDROP = (38, 62, 104)


def progress_section(out):
    """The progress dialog: two gauges with their lines, the message, the elapsed time and
    two buttons; a turning disc (drawn without a mask every 200 ms, so each picture
    brings its own square backdrop) and the finished and failed marks in its place."""
    keys = {"ProgressDlgW": 480, "ProgressDlgH": 250,
            "BurnPic_Left": 20, "BurnPic_Top": 16, "EndPic_Left": 20, "EndPic_Top": 16,
            "BurnDialog_FontSize": 70, "BurnDialog_FontItatic": 0, "BurnDialog_FontWeight": 400,
            "BurnDialog_Title_FontSize": 91, "BurnDialog_Title_FontItatic": 0,
            "BurnDialog_Title_FontWeight": 700}

    def place(stem, left, top, width, height=None):
        keys.update({stem + "_Left": left, stem + "_Top": top, stem + "_Width": width})
        if height is not None:
            keys[stem + "_Height"] = height
    place("StaticText_Msg", 100, 22, 360, 52)
    place("StaticText_Proogress1", 20, 95, 440, 20)
    place("Gauage1", 20, 116, 440, 20)
    place("StaticText_Proogress", 20, 145, 440, 20)
    place("Gauage", 20, 166, 440, 20)
    place("StaticText_Time", 20, 211, 220, 20)
    place("NextDisc", 250, 208, 100)
    place("Exit", 360, 208, 100)
    for frame in range(4):
        out["copynow_%d.png" % (frame + 1)] = turning_disc(frame)
    out["ok.png"] = end_mark((52, 168, 83), [[(17, 33), (23, 27), (29, 34), (44, 18), (50, 24), (29, 45)]])
    out["no.png"] = end_mark((200, 52, 52), [[(20, 24), (24, 20), (44, 40), (40, 44)],
                                             [(40, 20), (44, 24), (24, 44), (20, 40)]])
    return keys


def turning_disc(frame):
    """The disc with a bright sector at one of four quarter turns."""
    size = PROGRESS_PICTURE
    c = Canvas(size, size, PROGRESS_BACKDROP)
    centre = size / 2
    c.disc(centre, centre, 26, (206, 214, 226))
    start = math.pi / 2 * frame
    sector = [(centre, centre)]
    for step in range(9):
        angle = start + step * (math.pi / 3) / 8
        sector.append((centre + 26 * math.cos(angle), centre - 26 * math.sin(angle)))
    c.polygon(sector, (250, 252, 255))
    c.disc(centre, centre, 9, (150, 160, 178))
    c.disc(centre, centre, 5, PROGRESS_BACKDROP)
    return c


def end_mark(colour, shapes):
    c = Canvas(PROGRESS_PICTURE, PROGRESS_PICTURE, PROGRESS_BACKDROP)
    c.disc(PROGRESS_PICTURE / 2, PROGRESS_PICTURE / 2, 26, colour)
    for shape in shapes:
        c.polygon(shape, (255, 255, 255))
    return c

def preferences_section(out):
    keys = {
        "Preferences_FontSize": 63, "Preferences_FontItatic": 0, "Preferences_FontWeight": 400,
        "Preferences_Dlg_Width_1": 460, "Preferences_Dlg_Height_1": 250, "Preferences_Dlg_Width": 460,
        "Preferences_Dlg_Height": 390, "Button_Ceneral_Left": 16, "Button_Ceneral_Top": 14,
        "Button_Ceneral_Width": 104, "Button_Ceneral_Height": 40, "Button_Video_Left": 124,
        "Button_Video_Top": 14, "Button_Video_Width": 104, "Button_Video_Height": 40, "Button_Menu_Left": 232,
        "Button_Menu_Top": 14, "Button_Menu_Width": 104, "Button_Menu_Height": 40, "General_Pos_x": 14,
        "General_Pos_y": 10, "Video_Pos_x": 14, "Video_Pos_y": 10, "Menu_Pos_x": 14, "Menu_Pos_y": 10,
        "StaticText_Languagep_Left": 20, "StaticText_Languagep_Top": 88, "ComboBox_LanguageP_Left": 170,
        "ComboBox_LanguageP_Top": 80, "ComboBox_LanguageP_Width": 220, "ComboBox_LanguageP_Height": 34,
        "StaticText_Temp_Left": 20, "StaticText_Temp_Top": 136, "TextCtrl_Tmp_Left": 170,
        "TextCtrl_Tmp_Top": 128, "TextCtrl_Tmp_Width": 226, "TextCtrl_Tmp_Height": 34, "Button_Tmp_Left": 408,
        "Button_Tmp_Top": 131, "Button_Tmp_Width": 40, "Button_Tmp_Height": 26, "General_Line_x1": 20,
        "General_Line_y1": 180, "General_Line_x2": 440, "General_Line_y2": 180, "ChickBox_DelTmp_Left": 20,
        "ChickBox_DelTmp_Top": 196, "StaticText_Format_Left": 20, "StaticText_Format_Top": 88,
        "ComboBox_Format_Left": 170, "ComboBox_Format_Top": 80, "ComboBox_Format_Width": 180,
        "ComboBox_Format_Height": 34, "StaticText_Ratio_Left": 20, "StaticText_Ratio_Top": 128,
        "ComboBox_Ratio_Left": 170, "ComboBox_Ratio_Top": 120, "ComboBox_Ratio_Width": 180,
        "ComboBox_Ratio_Height": 34, "StaticText_Resize_Left": 20, "StaticText_Resize_Top": 168,
        "ComboBox_Resize_Left": 170, "ComboBox_Resize_Top": 160, "ComboBox_Resize_Width": 180,
        "ComboBox_Resize_Height": 34, "Video_Line_x1_1": 20, "Video_Line_y1_1": 206, "Video_Line_x1_2": 440,
        "Video_Line_y1_2": 206, "Radio_Quality_Left": 20, "Radio_Quality_Top": 214, "Video_Line_x2_1": 20,
        "Video_Line_y2_1": 280, "Video_Line_x2_2": 440, "Video_Line_y2_2": 280, "ChickBox_SkipMenu_Left": 20,
        "ChickBox_SkipMenu_Top": 292, "ChickBox_AddCaption_Left": 20, "ChickBox_AddCaption_Top": 332,
        "StaticText_EveryVideo_Left": 200, "StaticText_EveryVideo_Top": 334, "ComboBox_ChapterTime_Left": 250,
        "ComboBox_ChapterTime_Top": 326, "StaticText_MinutesVideo_Left": 380,
        "StaticText_MinutesVideo_Top": 334, "Video_Line_x3_1": 20, "Video_Line_y3_1": 372,
        "Video_Line_x3_2": 440, "Video_Line_y3_2": 372, "ChickBox_Miniature_Left": 20,
        "ChickBox_Miniature_Top": 88, "StaticText_VedioDuraton_Left": 20, "StaticText_VedioDuraton_Top": 136,
        "ComboBox_VideoDuration_Left": 170, "ComboBox_VideoDuration_Top": 128,
        "ComboBox_VideoDuration_Width": 90, "ComboBox_VideoDuration_Height": 34, "StaticText_Second_Left": 270,
        "StaticText_Second_Top": 136,
    }
    header = Canvas(460, 64, BODY)
    header.vgradient(0, 0, 460, 54, (52, 104, 196), (34, 76, 160))
    header.rect(0, 54, 460, 64, CARD)
    out["setting-topbg.png"] = header
    for name in ("s_general", "s_video", "s_menu"):
        out[name + ".png"] = tab_picture(False)
        out[name + "_sel.png"] = tab_picture(True)
    # The folder button's "chg-dir" pictures are the menu editor's.
    return keys


def burn_dialog_section(section, stems, volume):
    """The twin burn dialogs: the source row, the volume name (folder dialog only) and the
    drive, the two sizes, the gauge, the elapsed time and the Burn button. `stems` names
    the dialog's controls in that order; the folder button is the preferences' one."""
    def make(out):
        keys = {section + "_FontSize": 63, section + "_FontItatic": 0, section + "_FontWeight": 400,
                section + "_Width": 500, section + "_Height": 300}

        def place(stem, left, top, width=None, height=None):
            keys[stem + "_Left"] = left
            keys[stem + "_Top"] = top
            if width is not None:
                keys[stem + "_Width"] = width
            if height is not None:
                keys[stem + "_Height"] = height

        (source_label, source_field, source_button, volume_label, volume_field, drive_label, drive_list,
         size_label, free_label, gauge, elapsed, burn) = stems
        place(source_label, 20, 16)
        place(source_field, 20, 38, 412, 34)
        place(source_button, 444, 42, 40, 26)
        drive_x = 240 if volume else 20
        if volume:
            place(volume_label, 20, 84)
            place(volume_field, 20, 106, 200, 34)
        place(drive_label, drive_x, 84)
        place(drive_list, drive_x, 106, 240 if volume else 300, 34)
        place(size_label, 20, 154, 200, 20)
        place(free_label, 240, 154, 240, 20)
        place(gauge, 20, 184, 460, 22)
        place(elapsed, 20, 218, 300, 20)
        place(burn, 380, 256, 100)
        return keys
    return make


BURN_FOLDER_STEMS = ("StaticText_DVDSrc", "TextCtrl_DVDSrc", "Button_DVDSrc", "StaticText_Volumn", "TextCtrl_Volumn",
                     "StaticText_Cdrom", "ComboBox_Cdrom", "StaticText_DVDSize", "StaticText_DiskSize",
                     "Gauage_Process", "StaticText_DurnText", "Button_StartBurn")
BURN_IMAGE_STEMS = ("StaticText_IsoDVDSrc", "TextCtrl_IsoDVDSrc", "Button_IsoDVDSrc", None, None,
                    "StaticText_IsoCdrom", "ComboBox_IsoCdrom", "StaticText_IsoDVDSize", "StaticText_IsoDiskSize",
                    "Gauage_IsoProcess", "StaticText_IsoDurnText", "Button_IsoStartBurn")


SECTIONS = [("Main", main_section), ("PopUp", popup_section), ("MENUEDIT", menuedit_section),
            ("PROGRESSDLG", progress_section),
            ("Preferences", preferences_section),
            ("BurnFolderDialog", burn_dialog_section("BurnFolderDialog", BURN_FOLDER_STEMS, True)),
            ("BurnIsoDialog", burn_dialog_section("BurnIsoDialog", BURN_IMAGE_STEMS, False))]


def read_sections(path):
    """The sections of an existing layout file, in order, as (name, lines)."""
    sections = []
    if os.path.exists(path):
        with open(path) as f:
            for line in f.read().splitlines():
                if line.startswith("[") and line.endswith("]"):
                    sections.append((line[1:-1], []))
                elif sections and line.strip():
                    sections[-1][1].append(line)
    return sections


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources",
                                                                  "Skin", "Default")
    os.makedirs(out_dir, exist_ok=True)
    layout = os.path.join(out_dir, "skin.ini")
    sections = read_sections(layout)
    pictures = {}
    for name, section in SECTIONS:
        lines = ["%s=%s" % (key, value) for key, value in section(pictures).items()]
        for i, (existing, _) in enumerate(sections):
            if existing == name:
                sections[i] = (name, lines)
                break
        else:
            sections.append((name, lines))
    with open(layout, "w") as f:
        f.write("\n".join("[%s]\n%s\n" % (name, "\n".join(lines)) for name, lines in sections))
    for name, canvas in sorted(pictures.items()):
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()
