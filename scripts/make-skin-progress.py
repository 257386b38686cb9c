#!/usr/bin/env python3
"""Draws the progress dialog's pictures of the default skin.

    python3 scripts/make-skin-progress.py [SKIN_FOLDER]   (default: resources/Skin/Default)

Writes copynow_1.png .. copynow_4.png (a disc turning, drawn one after the other every
200 ms), ok.png (the job is done) and no.png (the job failed). All six share one size
and one square backdrop, because the dialog draws the turning disc without a mask and
the end picture in the same place. Uses the drawing canvas of make-templates.py.
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_templates", os.path.join(HERE, "make-templates.py"))
_templates = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_templates)
Canvas = _templates.Canvas

SIZE = 64
BACKDROP = (38, 62, 104, 255)
DISC = (206, 214, 226, 255)
SHINE = (250, 252, 255, 255)
HOLE = (38, 62, 104, 255)
RING = (150, 160, 178, 255)


def backdrop():
    return Canvas(SIZE, SIZE, BACKDROP)


def turning_disc(frame):
    """The disc with a bright sector at one of four quarter turns."""
    picture = backdrop()
    centre = SIZE / 2
    picture.disc(centre, centre, 26, DISC)
    start = math.pi / 2 * frame
    points = [(centre, centre)]
    for step in range(9):
        angle = start + step * (math.pi / 3) / 8
        points.append((centre + 26 * math.cos(angle), centre - 26 * math.sin(angle)))
    picture.polygon(points, SHINE)
    picture.disc(centre, centre, 9, RING)
    picture.disc(centre, centre, 5, HOLE)
    return picture


def check_mark():
    picture = backdrop()
    picture.disc(SIZE / 2, SIZE / 2, 26, (52, 168, 83, 255))
    picture.polygon([(17, 33), (23, 27), (29, 34), (44, 18), (50, 24), (29, 45)], (255, 255, 255, 255))
    return picture


def cross_mark():
    picture = backdrop()
    picture.disc(SIZE / 2, SIZE / 2, 26, (200, 52, 52, 255))
    white = (255, 255, 255, 255)
    picture.polygon([(20, 24), (24, 20), (44, 40), (40, 44)], white)
    picture.polygon([(40, 20), (44, 24), (24, 44), (20, 40)], white)
    return picture


def progress_pictures():
    pictures = {"copynow_%d.png" % (frame + 1): turning_disc(frame) for frame in range(4)}
    pictures["ok.png"] = check_mark()
    pictures["no.png"] = cross_mark()
    return pictures


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "resources", "Skin", "Default")
    os.makedirs(folder, exist_ok=True)
    for name, picture in progress_pictures().items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(picture.png(alpha=True))


if __name__ == "__main__":
    main()
