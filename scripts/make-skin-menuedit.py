#!/usr/bin/env python3
"""Draws the menu editor's pictures of the default skin.

    python3 scripts/make-skin-menuedit.py [SKIN]    (default: resources/Skin/Default)

Writes SKIN/background_edit.png (the window's background with the preview frame and the
panels behind the controls) and SKIN/chg-dir-{normal,hover,down,disable}.png (the small
browse button the editor uses three times). The places match section [MENUEDIT] of
SKIN/skin.ini. Needs only Python: the drawing class comes from make-templates.py.
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("templates", os.path.join(HERE, "make-templates.py"))
_templates = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_templates)
Canvas = _templates.Canvas

WIDTH, HEIGHT = 660, 472
VIEW = (20, 40, 360, 270)       # MenuView_*
LIST = (400, 40, 240, 270)      # List_Mennu_*
OPTIONS_TOP = 314               # the panel behind title, music and picture rows


def menuedit_background():
    c = Canvas(WIDTH, HEIGHT)
    c.vgradient((236, 239, 244), (214, 220, 230), steps=32)
    c.rect(0, 30, WIDTH, 32, (120, 150, 200))
    x, y, w, h = VIEW
    c.rounded(x - 6, y - 6, x + w + 6, y + h + 6, 6, (52, 64, 86))
    c.rect(x, y, x + w, y + h, (20, 22, 28))
    x, y, w, h = LIST
    c.rounded(x - 4, y - 4, x + w + 4, y + h + 4, 5, (150, 160, 176))
    c.rounded(12, OPTIONS_TOP, WIDTH - 12, 428, 8, (246, 247, 250))
    c.rect(12, 436, WIDTH - 12, 437, (170, 178, 192))
    return c


def chg_dir(face, mark, edge):
    c = Canvas(40, 26, (0, 0, 0, 0))
    c.rounded(0, 0, 40, 26, 6, edge)
    c.rounded(1, 1, 39, 25, 5, face)
    for cx in (12, 20, 28):
        c.disc(cx, 14, 2.4, mark)
    return c


def main():
    skin = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "resources", "Skin", "Default")
    os.makedirs(skin, exist_ok=True)
    pictures = {
        "background_edit.png": (menuedit_background(), False),
        "chg-dir-normal.png": (chg_dir((226, 232, 242), (52, 64, 86), (120, 132, 152)), True),
        "chg-dir-hover.png": (chg_dir((200, 220, 250), (30, 60, 130), (80, 120, 190)), True),
        "chg-dir-down.png": (chg_dir((150, 180, 230), (20, 40, 90), (60, 90, 160)), True),
        "chg-dir-disable.png": (chg_dir((228, 228, 228), (170, 170, 170), (190, 190, 190)), True),
    }
    for name, (picture, alpha) in pictures.items():
        with open(os.path.join(skin, name), "wb") as out:
            out.write(picture.png(alpha=alpha))


if __name__ == "__main__":
    main()
