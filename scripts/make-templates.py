#!/usr/bin/env python3
"""Makes the menu templates we ship, from simple drawings of our own.

    python3 scripts/make-templates.py [OUTPUT]    (default: resources/MenuTpl)

Writes OUTPUT/menus/*.menu (zip archives, and one folder), each holding "Menu.xml",
its pictures and a preview; OUTPUT/menus/000_nonemenu.jpg, the picture of the
"no menu" choice; and OUTPUT/silence.ac3, a short silent AC-3 track (48 kHz stereo).
The JPEG and the AC-3 are made by Debian's ffmpeg; everything else needs only Python.

Button pictures use few flat colours: DVD button subpictures allow four. The output is
the same on every run, so regenerating changes nothing unless a drawing changed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

from drawing import Pixels, png_file, polygon_inside, rgba, rounded_inside


# --- pictures -------------------------------------------------------------------------

class Canvas(Pixels):
    """An RGBA picture with the few drawing operations the templates need: shapes in
    flat colours, as DVD button subpictures allow only four."""

    def __init__(self, width, height, colour=(0, 0, 0, 255)):
        super().__init__(width, height, colour)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 4
            self.px[i:i + 4] = bytes(rgba(colour))

    def get(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.px[i:i + 4])

    def vgradient(self, top_colour, bottom_colour, top=0, bottom=None, steps=24):
        """A vertical gradient in flat bands, which compress well."""
        bottom = self.height if bottom is None else bottom
        span = bottom - top
        for band in range(steps):
            t = band / (steps - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(rgba(top_colour), rgba(bottom_colour)))
            self.rect(0, top + span * band // steps, self.width, top + span * (band + 1) // steps, colour)

    def shape(self, inside, left, top, right, bottom, colour):
        for y in range(max(0, top), min(self.height, bottom)):
            for x in range(max(0, left), min(self.width, right)):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                   int(cx - r), int(cy - r), int(cx + r) + 1, int(cy + r) + 1, colour)

    def rounded(self, left, top, right, bottom, r, colour):
        self.shape(rounded_inside(left, top, right, bottom, r), left, top, right, bottom, colour)

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(polygon_inside(points), int(min(xs)), int(min(ys)), int(max(xs)) + 1, int(max(ys)) + 1, colour)

    def paste(self, other, left, top, width=None, height=None):
        """Other scaled (nearest pixel) into the rectangle; transparent pixels skipped."""
        width = other.width if width is None else width
        height = other.height if height is None else height
        for y in range(height):
            for x in range(width):
                c = other.get(x * other.width // width, y * other.height // height)
                if c[3]:
                    self.put(left + x, top + y, c)

    def scaled(self, width, height):
        out = Canvas(width, height)
        out.paste(self, 0, 0, width, height)
        return out

    def png(self, alpha=False):
        channels = 4 if alpha else 3
        raw = bytearray()
        previous = bytes(self.width * channels)
        for y in range(self.height):
            row = self.px[y * self.width * 4:(y + 1) * self.width * 4]
            if not alpha:
                row = bytes(b for i, b in enumerate(row) if i % 4 != 3)
            row = bytes(row)
            up = bytes((a - b) & 0xFF for a, b in zip(row, previous))
            sub = bytes((row[i] - (row[i - channels] if i >= channels else 0)) & 0xFF for i in range(len(row)))
            candidates = [(0, row), (1, sub), (2, up)]
            kind, data = min(candidates, key=lambda c: sum(min(b, 256 - b) for b in c[1]))
            raw.append(kind)
            raw += data
            previous = row
        return png_file(self.width, self.height, 6 if alpha else 2, raw)


def hexrgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


# --- button drawings ------------------------------------------------------------------

KEY = (0, 255, 0)  # the colour key of the frame pictures: the video shows through it


def frame_picture(width, height, border, colour):
    """A rounded frame whose inside is the key colour (see `clrkey` in Menu.xml)."""
    c = Canvas(width, height, (0, 0, 0, 0))
    c.rounded(0, 0, width, height, 10, colour)
    c.rect(border, border, width - border, height - border, KEY)
    return c


def arrow_picture(size, colour, mark, pointing):
    c = Canvas(size, size, (0, 0, 0, 0))
    c.disc(size / 2, size / 2, size / 2 - 1, colour)
    m = size / 4
    if pointing == "left":
        c.polygon([(size - m * 1.3, m), (size - m * 1.3, size - m), (m, size / 2)], mark)
    elif pointing == "right":
        c.polygon([(m * 1.3, m), (m * 1.3, size - m), (size - m, size / 2)], mark)
    else:  # play: a triangle on a rounded plate
        c = Canvas(size * 2, size, (0, 0, 0, 0))
        c.rounded(0, 0, size * 2, size, size // 2, colour)
        c.polygon([(size - m, m), (size - m, size - m), (size + m, size / 2)], mark)
    return c


def bar_picture(width, height, colour):
    c = Canvas(width, height, (0, 0, 0, 0))
    c.rounded(0, 0, width, height, height // 2, colour)
    return c


# --- the templates --------------------------------------------------------------------

def aurora_background():
    c = Canvas(720, 576)
    c.vgradient((8, 14, 40), (30, 70, 110), steps=32)
    for i, (x, y, r) in enumerate([(80, 60, 3), (200, 30, 2), (300, 90, 2), (520, 40, 3), (650, 110, 2),
                                   (610, 20, 2), (40, 150, 2), (690, 180, 2), (140, 200, 2)]):
        c.disc(x, y, r, (230, 230, 250))
    c.disc(620, 70, 34, (235, 235, 210))
    c.disc(634, 62, 30, (16, 26, 58))
    c.rect(0, 540, 720, 576, (12, 30, 40))
    return c


def slate_background():
    c = Canvas(800, 600, (58, 66, 72))
    for x in range(0, 800, 80):
        c.rect(x, 0, x + 40, 600, (64, 72, 78))
    c.rect(0, 0, 800, 110, (38, 44, 50))
    c.rect(0, 110, 800, 116, (200, 160, 60))
    return c


def meadow_background():
    c = Canvas(720, 576)
    c.vgradient((110, 170, 230), (200, 225, 245), bottom=380, steps=24)
    c.disc(600, 110, 50, (255, 220, 90))
    c.rect(0, 380, 720, 576, (70, 140, 60))
    c.polygon([(0, 420), (260, 360), (520, 430), (720, 370), (720, 576), (0, 576)], (60, 125, 50))
    c.polygon([(0, 500), (340, 450), (720, 520), (720, 576), (0, 576)], (50, 105, 42))
    return c


def ember_background():
    c = Canvas(720, 576)
    c.vgradient((40, 10, 10), (150, 60, 20), steps=32)
    for x, y, r in [(100, 480, 6), (180, 430, 4), (330, 500, 5), (470, 450, 4), (600, 490, 6)]:
        c.disc(x, y, r, (255, 180, 60))
    return c


def button(tag, name, left, top, picture, **extra):
    attrs = {"name": name, "left": left, "top": top, "width": picture.width, "height": picture.height}
    attrs.update(extra)
    return tag, attrs


def template_aurora():
    frame = frame_picture(200, 150, 8, (210, 220, 240))
    frame_ntsc = frame_picture(200, 126, 8, (210, 220, 240))
    prev = arrow_picture(48, (210, 220, 240), (20, 40, 90), "left")
    nxt = arrow_picture(48, (210, 220, 240), (20, 40, 90), "right")
    play = arrow_picture(48, (210, 220, 240), (20, 40, 90), "play")
    bar = bar_picture(560, 6, (120, 200, 220))
    pictures = {"bg.png": aurora_background(), "frame.png": frame, "frame_ntsc.png": frame_ntsc,
                "prev.png": prev, "next.png": nxt, "play.png": play, "bar.png": bar}

    def standard(tag, height, frame_name, frame_pic, rows, title_y, bar_y, nav_y):
        videos = []
        n = 0
        for y in rows:
            for x in (100, 420):
                n += 1
                videos.append(button("BUTTON", "video%d" % n, x, y, frame_pic, file=frame_name,
                                     clrkey="0,255,0", showvideo=1, v_left=8, v_top=8,
                                     v_right=frame_pic.width - 8, v_bottom=frame_pic.height - 8))
        navs = [button("BUTTON", "previous", 60, nav_y, prev, file="prev.png", autohide="first",
                       action="premenu"),
                button("BUTTON", "play", 312, nav_y, play, file="play.png", action="PLAY"),
                button("BUTTON", "next", 612, nav_y, nxt, file="next.png", autohide="last",
                       action="nextmenu")]
        return (tag, {"bgclr": "8,14,40"}, [
            ("BACKGROUND", {"file": "bg.png"}, []),
            ("TITLE_A", {"align": "center", "x": 360, "y": title_y, "fontsize": 36,
                         "clr": "255,255,255", "effect": "shadow", "weight": 3,
                         "shadow_clr": "20,40,90"}, []),
            ("ITEMS", {}, [("ITEM", dict(type="btn::img", name="bar", left=80, top=bar_y,
                                         width=560, height=6, file="bar.png"), [])]),
            ("VIDEOBTS", {}, [(t, a, []) for t, a in videos]),
            ("NAVBTS", {}, [(t, a, []) for t, a in navs]),
        ])

    root = ("MENU", {"name": "Aurora", "preview": "preview.png"}, [
        ("TITLE", {"volume": "AURORA"}, []),
        standard("PAL", 576, "frame.png", frame, (130, 310), 30, 104, 500),
        standard("NTSC", 480, "frame_ntsc.png", frame_ntsc, (108, 256), 20, 88, 410),
    ])
    return root, pictures


def template_slate():
    frame = frame_picture(180, 120, 6, (200, 160, 60))
    prev = arrow_picture(44, (200, 160, 60), (38, 44, 50), "left")
    nxt = arrow_picture(44, (200, 160, 60), (38, 44, 50), "right")
    play = arrow_picture(44, (200, 160, 60), (38, 44, 50), "play")
    pictures = {"slate.png": slate_background(), "frame.png": frame, "prev.png": prev,
                "next.png": nxt, "play.png": play}

    def standard(tag, rows, title_y, nav_y, crop):
        videos = []
        n = 0
        for y in rows:
            for x in (60, 270, 480):
                n += 1
                videos.append(("BUTTON", dict(name="video%d" % n, left=x, top=y, width=180, height=120,
                                              file="frame.png", clrkey="0,255,0", showvideo=1,
                                              v_left=6, v_top=6, v_right=174, v_bottom=114), []))
        navs = [("BUTTON", dict(name="previous", left=480, top=nav_y, width=44, height=44,
                                file="prev.png", autohide="first", action="premenu"), []),
                ("BUTTON", dict(name="play", left=540, top=nav_y, width=88, height=44,
                                file="play.png", action="PLAY"), []),
                ("BUTTON", dict(name="next", left=640, top=nav_y, width=44, height=44,
                                file="next.png", autohide="last", action="nextmenu"), [])]
        return (tag, {"bgclr": "58,66,72"}, [
            ("BACKGROUND", dict(file="slate.png", **crop), []),
            ("TITLE_A", {"align": "left", "x": 60, "y": title_y, "fontsize": 32, "clr": "240,240,230",
                         "effect": "shadow", "shadow_clr": "20,20,20"}, []),
            ("VIDEOBTS", {}, videos),
            ("NAVBTS", {}, navs),
        ])

    root = ("MENU", {"name": "Slate", "preview": "preview.png"}, [
        standard("PAL", (150, 320), 30, 490, {}),
        standard("NTSC", (130, 280), 24, 420, {"left": 40, "top": 0, "right": 760, "bottom": 560}),
    ])
    return root, pictures


def template_meadow():
    frame = frame_picture(190, 144, 8, (250, 250, 240))
    frame_ntsc = frame_picture(190, 120, 8, (250, 250, 240))
    prev = arrow_picture(48, (250, 250, 240), (50, 105, 42), "left")
    nxt = arrow_picture(48, (250, 250, 240), (50, 105, 42), "right")
    play = arrow_picture(56, (250, 250, 240), (50, 105, 42), "play")
    pictures = {"meadow.png": meadow_background(), "frame.png": frame, "frame_ntsc.png": frame_ntsc,
                "prev.png": prev, "next.png": nxt, "play.png": play}

    def standard(tag, frame_name, frame_pic, title_y, video_y, nav_y):
        videos = [("BUTTON", dict(name="video%d" % (i + 1), left=x, top=video_y, width=frame_pic.width,
                                  height=frame_pic.height, file=frame_name, clrkey="0,255,0", showvideo=1,
                                  v_left=8, v_top=8, v_right=frame_pic.width - 8,
                                  v_bottom=frame_pic.height - 8), [])
                  for i, x in enumerate((45, 265, 485))]
        navs = [button("BUTTON", "previous", 60, nav_y + 4, prev, file="prev.png", autohide="first",
                       action="premenu"),
                button("BUTTON", "play", 304, nav_y, play, file="play.png", action="PLAY"),
                button("BUTTON", "next", 612, nav_y + 4, nxt, file="next.png", autohide="last",
                       action="nextmenu")]
        return (tag, {"bgclr": "110,170,230"}, [
            ("BACKGROUND", {"file": "meadow.png"}, []),
            ("TITLE_A", {"align": "center", "x": 360, "y": title_y, "fontsize": 44, "clr": "255,255,255",
                         "effect": "shadow", "shadow_clr": "40,80,40"}, []),
            ("VIDEOBTS", {}, videos),
            ("NAVBTS", {}, [(t, a, []) for t, a in navs]),
        ])

    root = ("MENU", {"name": "Meadow", "preview": "preview.png"}, [
        standard("PAL", "frame.png", frame, 60, 190, 440),
        standard("NTSC", "frame_ntsc.png", frame_ntsc, 40, 160, 366)])
    return root, pictures


def template_ember():
    frame = frame_picture(260, 196, 10, (255, 190, 90))
    prev = arrow_picture(48, (255, 190, 90), (60, 16, 10), "left")
    nxt = arrow_picture(48, (255, 190, 90), (60, 16, 10), "right")
    pictures = {"ember.png": ember_background(), "frame.png": frame, "prev.png": prev, "next.png": nxt}

    def standard(tag, top, title_y, nav_y):
        videos = [("BUTTON", dict(name="video%d" % (i + 1), left=x, top=top, width=260, height=196,
                                  file="frame.png", clrkey="0,255,0", showvideo=1, v_left=10, v_top=10,
                                  v_right=250, v_bottom=186), []) for i, x in enumerate((80, 380))]
        navs = [("BUTTON", dict(name="previous", left=80, top=nav_y, file="prev.png", autohide="first",
                                action="premenu"), []),
                ("BUTTON", dict(name="next", left=592, top=nav_y, file="next.png", autohide="last",
                                action="nextmenu"), [])]
        return (tag, {"bgclr": "40,10,10"}, [
            ("BACKGROUND", {"file": "ember.png"}, []),
            ("TITLE_A", {"align": "right", "x": 640, "y": title_y, "fontsize": 36, "clr": "255,230,200",
                         "effect": "shadow", "shadow_clr": "90,20,0"}, []),
            ("VIDEOBTS", {}, videos),
            ("NAVBTS", {}, navs),
        ])

    root = ("MENU", {"name": "Ember", "preview": "preview.png"}, [
        standard("PAL", 160, 50, 460), standard("NTSC", 130, 36, 380)])
    return root, pictures


# (file name, maker, stored as a folder rather than a zip archive)
TEMPLATES = [
    ("Aurora.menu", template_aurora, False),
    ("Meadow.menu", template_meadow, False),
    ("Ember.menu", template_ember, False),
    ("Slate.menu", template_slate, True),
]


# --- writing --------------------------------------------------------------------------

def xml_text(node, depth=0):
    tag, attrs, children = node
    pad = "  " * depth
    attr_text = "".join(' %s="%s"' % (k, v) for k, v in attrs.items())
    if not children:
        return "%s<%s%s/>\n" % (pad, tag, attr_text)
    inner = "".join(xml_text(child, depth + 1) for child in children)
    return "%s<%s%s>\n%s%s</%s>\n" % (pad, tag, attr_text, inner, pad, tag)


def find_standard(root, tag):
    return next(child for child in root[2] if child[0] == tag)


def preview_picture(root, pictures):
    """The PAL page drawn small: background, decorations and buttons; a pale bar where
    the title goes (the real title is rendered by the toolkit at run time)."""
    pal = find_standard(root, "PAL")
    page = Canvas(720, 576)
    parts = {child[0]: child for child in pal[2]}
    background = pictures[parts["BACKGROUND"][1]["file"]]
    page.paste(background, 0, 0, 720, 576)
    title = parts["TITLE_A"][1]
    width = 300
    x = title["x"] - (width // 2 if title.get("align", "center") == "center" else
                      width if title.get("align") == "right" else 0)
    page.rounded(max(0, x), title["y"] + 8, max(0, x) + width, title["y"] + 40, 12,
                 hexrgb("%02x%02x%02x" % tuple(int(v) for v in title["clr"].split(","))))
    for list_tag in ("ITEMS", "VIDEOBTS", "NAVBTS"):
        for _, attrs, _ in parts.get(list_tag, (None, None, []))[2]:
            picture = pictures[attrs["file"]]
            if "clrkey" in attrs:
                picture = Canvas(picture.width, picture.height, (0, 0, 0, 0))
                picture.px[:] = pictures[attrs["file"]].px
                key = tuple(int(v) for v in attrs["clrkey"].split(","))
                for i in range(0, len(picture.px), 4):
                    if tuple(picture.px[i:i + 3]) == key:
                        picture.px[i + 3] = 0
                for y in range(attrs.get("v_top", 0), attrs.get("v_bottom", 0)):
                    for x2 in range(attrs.get("v_left", 0), attrs.get("v_right", 0)):
                        shade = 90 + 60 * ((x2 // 20 + y // 20) % 2)
                        picture.put(x2, y, (shade, shade, shade + 20))
            page.paste(picture, attrs["left"], attrs["top"])
    return page.scaled(160, 120)


def write_template(folder, file_name, maker, as_folder):
    root, pictures = maker()
    files = {"Menu.xml": ('<?xml version="1.0" encoding="UTF-8"?>\n' + xml_text(root)).encode()}
    for name, picture in pictures.items():
        files[name] = picture.png(alpha=name not in ("bg.png", "slate.png", "meadow.png", "ember.png"))
    files["preview.png"] = preview_picture(root, pictures).png()
    target = os.path.join(folder, file_name)
    if os.path.isdir(target):
        shutil.rmtree(target)
    elif os.path.exists(target):
        os.remove(target)
    if as_folder:
        os.makedirs(target)
        for name, data in sorted(files.items()):
            with open(os.path.join(target, name), "wb") as out:
                out.write(data)
        return
    with zipfile.ZipFile(target, "w") as archive:
        for name, data in sorted(files.items()):
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, data)


def no_menu_picture():
    c = Canvas(160, 120, (40, 44, 52))
    c.disc(80, 60, 40, (200, 60, 60))
    c.disc(80, 60, 32, (40, 44, 52))
    c.polygon([(52, 38), (58, 32), (108, 82), (102, 88)], (200, 60, 60))
    return c


def run_ffmpeg(args):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y"] + args, check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "MenuTpl")
    menus = os.path.join(output, "menus")
    os.makedirs(menus, exist_ok=True)
    for file_name, maker, as_folder in TEMPLATES:
        write_template(menus, file_name, maker, as_folder)
    with tempfile.TemporaryDirectory() as scratch:
        png = os.path.join(scratch, "nonemenu.png")
        with open(png, "wb") as out:
            out.write(no_menu_picture().png())
        run_ffmpeg(["-i", png, "-q:v", "4", "-bitexact", os.path.join(menus, "000_nonemenu.jpg")])
    run_ffmpeg(["-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "2", "-c:a", "ac3", "-b:a", "64k",
                "-fflags", "+bitexact", "-flags:a", "+bitexact", "-f", "ac3",
                os.path.join(output, "silence.ac3")])


if __name__ == "__main__":
    main()
