#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets that read binary or structured input into
fuzz/corpus/<target>/. Every seed is made here from scratch (pictures with zlib or
Debian's ffmpeg, archives with zipfile), so the corpora hold nothing but our own bytes.
The text seeds (sim_drives, vidconvert_args and the first targets) are committed as
they are. Run again after changing a reader's format; the output is committed."""
import io
import os
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
SEP = b"\n--piece--\n"


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- pictures -------------------------------------------------------------------------

def png(width, height, colour_type=2, depth=8, interlace=0, palette=None, trns=None, pixel=None):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    row_bytes = (width * channels * depth + 7) // 8
    rows = b""
    for y in range(height):
        row = bytes(((x * 37 + y * 11 + c * 70) & 0xFF) if pixel is None else pixel
                    for x in range(row_bytes) for c in [0])
        rows += b"\0" + row
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace))
    if palette:
        out += chunk(b"PLTE", palette)
    if trns:
        out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(rows))
    out += chunk(b"IEND", b"")
    return out


def bmp(width, height, bits=24, top_down=False, palette_size=0, compression=0):
    stride = ((width * bits + 31) // 32) * 4
    pixels = bytes((i * 7) & 0xFF for i in range(stride * height))
    palette = b"".join(struct.pack("<BBBB", i * 40 & 0xFF, i * 80 & 0xFF, 255 - i, 0) for i in range(palette_size))
    if compression == 3:
        palette = struct.pack("<III", 0x00FF0000, 0x0000FF00, 0x000000FF)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, compression,
                       len(pixels), 2835, 2835, palette_size, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def bmp_core(width, height):
    stride = ((width * 24 + 31) // 32) * 4
    pixels = bytes((i * 5) & 0xFF for i in range(stride * height))
    offset = 14 + 12
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + \
        struct.pack("<IhhHH", 12, width, height, 1, 24) + pixels


def jpeg(size, pix_fmt, extra=()):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "p.jpg")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", f"testsrc2=size={size}:rate=1",
                        "-frames:v", "1", "-pix_fmt", pix_fmt, *extra, out], check=True)
        with open(out, "rb") as f:
            return f.read()


def images():
    format_byte = {"png": b"\0", "jpg": b"\1", "bmp": b"\2"}
    seeds = {
        "rgb.png": png(8, 6),
        "rgba.png": png(7, 5, colour_type=6),
        "gray16.png": png(5, 4, colour_type=0, depth=16),
        "gray_alpha.png": png(4, 4, colour_type=4),
        "palette_trns.png": png(6, 3, colour_type=3, depth=4, palette=bytes(range(48)), trns=b"\0\x80\xff"),
        "interlaced.png": png(9, 9, interlace=1),
        "bits1.png": png(13, 3, colour_type=0, depth=1),
        "yuv420.jpg": jpeg("16x16", "yuvj420p"),
        "yuv444.jpg": jpeg("12x10", "yuvj444p"),
        "gray.jpg": jpeg("9x7", "gray"),
        "rgb24.bmp": bmp(5, 3),
        "top_down.bmp": bmp(4, 2, top_down=True),
        "bgra32.bmp": bmp(3, 3, bits=32),
        "bitfields32.bmp": bmp(3, 2, bits=32, compression=3),
        "palette8.bmp": bmp(6, 4, bits=8, palette_size=5),
        "palette4.bmp": bmp(7, 2, bits=4, palette_size=16),
        "mono.bmp": bmp(9, 2, bits=1, palette_size=2),
        "core_header.bmp": bmp_core(3, 2),
    }
    for name, data in seeds.items():
        write("image", name, format_byte[name.rsplit(".", 1)[1]] + data)
    return seeds


# ---- XML and templates ----------------------------------------------------------------

MENU_XML = b"""<?xml version="1.0" encoding="UTF-8"?>
<MENU name="Seed Template" preview="preview.png">
  <TITLE volume="SEEDVOL"/>
  <PAL bgclr="10,20,30">
    <BACKGROUND file="bg.png" left="2" top="2" right="30" bottom="20"/>
    <TITLE_A align="right" x="600" y="40" fontsize="32" clr="255,255,0" effect="shadow" weight="2" shadow_clr="0,0,0"/>
    <ITEMS>
      <ITEM type="btn::img" name="deco" file="frame.png" left="600" top="500"/>
    </ITEMS>
    <VIDEOBTS>
      <BUTTON name="v1" file="frame.png" left="100" top="100" showvideo="1" v_left="2" v_top="2" v_right="14" v_bottom="10"/>
      <BUTTON name="v2" file="FRAME.PNG" left="-20" top="700" showvideo="1"/>
    </VIDEOBTS>
    <NAVBTS>
      <BUTTON name="next" file="arrow.bmp" left="680" top="520" autohide="last" action="nextmenu"/>
      <BUTTON name="prev" file="arrow.jpg" left="20" top="520" autohide="first" action="premenu"/>
    </NAVBTS>
  </PAL>
  <NTSC>
    <BACKGROUND file="bg.png"/>
    <VIDEOBTS><BUTTON name="n1" file="frame.png" left="10" top="10"/></VIDEOBTS>
  </NTSC>
</MENU>
"""


def template_files(pictures):
    return {
        "bg.png": png(32, 24),
        "frame.png": png(16, 12, colour_type=6),
        "arrow.bmp": pictures["rgb24.bmp"],
        "arrow.jpg": pictures["yuv420.jpg"],
        "preview.png": png(8, 6, colour_type=3, depth=8, palette=bytes(range(30)), trns=b"\0"),
    }


def zipped(files, compression=zipfile.ZIP_DEFLATED):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression) as z:
        for name, data in files.items():
            z.writestr(name, data)
    return buffer.getvalue()


def templates(pictures):
    files = template_files(pictures)
    write("template", "seed.menu", zipped({"Menu.xml": MENU_XML, **files}))
    write("template", "stored.menu", zipped({"menu.xml": MENU_XML, **files}, zipfile.ZIP_STORED))
    folder = MENU_XML + b"".join(SEP + name.encode() + b"\n" + data for name, data in files.items())
    write("template", "folder", folder)
    write("template", "folder_escaping", MENU_XML.replace(b"bg.png", b"../bg.png") + SEP + b"bg.png\n" + files["bg.png"])
    write("template", "empty_menu", b"<MENU/>")

    write("xml", "menu", MENU_XML + SEP + b"PAL/VIDEOBTS/BUTTON?name=v2")
    write("xml", "entities", b"<?xml version='1.0' encoding='ISO-8859-1'?>\n<a x='&lt;&amp;&quot;\xe9'>"
          b"t&#233;xt<![CDATA[<raw>]]><!-- c --><?pi data?><b/>tail&gt;</a>" + SEP + b"b")
    write("xml", "nested", b"<r>" + b"<n i='1'>" * 40 + b"deep" + b"</n>" * 40 + b"</r>" + SEP + b"n/n/n=deep")
    write("xml", "doctype", b"<!DOCTYPE r [<!ENTITY e 'expanded'>]><r a='&e;'>&e;<s q='1'/><s q='2'>x</s></r>"
          + SEP + b"s?q=2")


# ---- disc ------------------------------------------------------------------------------

def iso_volume():
    def pvd(name):
        d = bytearray(2048)
        d[0:6] = b"\x01CD001"
        d[6] = 1
        d[8:40] = b"LINUX".ljust(32)
        d[40:72] = name.ljust(32)
        return bytes(d) + b"\xffCD001\x01" + bytes(2041)

    def udf(compression, text, length=None, charset=b"OSTA Compressed Unicode"):
        d = bytearray(512)
        d[0:2] = struct.pack("<H", 6)
        body = bytes([compression]) + text
        d[24:24 + len(body)] = body
        d[24 + 31] = len(body) if length is None else length
        d[201:201 + len(charset)] = charset
        return bytes(d)

    write("iso_volume", "iso_only", pvd(b"MAVELIN_DISC"))
    write("iso_volume", "udf8", pvd(b"MY_DVD") + SEP + udf(8, b"My DVD \xe9t\xe9"))
    write("iso_volume", "udf16", pvd(b"MY_DVD") + SEP + udf(16, "Ünïcode".encode("utf-16-be")))
    write("iso_volume", "udf_bad_length", pvd(b"BLANKS") + SEP + udf(16, b"\0A\0B", length=31))
    write("iso_volume", "udf_short", pvd(b"SHORT") + SEP + udf(8, b"cut") + SEP)
    write("iso_volume", "blank_name", pvd(b"") + SEP + udf(8, b"", charset=b"OSTA"))


def param_block(command, shared=b"/tmp/m/shm", result=b"/tmp/m/out", app=b"/tmp/m", marker=0x4D41564C):
    head = bytearray(2060)
    head[4:8] = struct.pack("<i", command)
    head[8:12] = struct.pack("<I", marker)
    head[12:12 + len(shared)] = shared
    head[524:524 + len(result)] = result
    head[1548:1548 + len(app)] = app
    return bytes(head)


def args_block(*texts, words=()):
    area = bytearray(2048)
    for i, t in enumerate(texts):
        area[512 * i:512 * i + len(t)] = t
    for offset, value in words:
        area[offset:offset + 4] = struct.pack("<i", value)
    return bytes(area).rstrip(b"\0")


def agent_params():
    write("agent_params", "list_drives", param_block(11))
    write("agent_params", "eject", param_block(8, result=b"") + SEP + args_block(b"s0", words=[(512, 2)]))
    source = bytearray(struct.pack("<I", 7) + b"/media/dvd/VIDEO_TS")
    write("agent_params", "source_info", param_block(9) + SEP + bytes(source))
    write("agent_params", "burn_image", param_block(1) + SEP +
          args_block(b"/tmp/m/disc.iso", b"s1", words=[(1024, 3), (1028, 0x10)]))
    write("agent_params", "burn_folder", param_block(2) + SEP + args_block(b"/tmp/dvd", b"s0", b"/tmp/dvd", b"VOL"))
    write("agent_params", "write_image", param_block(3) + SEP + args_block(b"/tmp/dvd", b"/tmp/o.iso", b"/tmp/dvd", b"V"))
    write("agent_params", "unterminated", param_block(3, shared=b"/" + b"x" * 511) + SEP + SEP)


def drive_record(device, name, kind, free, blank=True):
    r = bytearray(1060)
    r[0:4] = struct.pack("<I", 0x02000001)
    r[4:4 + len(device)] = device
    r[8:16] = struct.pack("<Q", free)
    r[20:24] = struct.pack("<i", kind)
    r[536] = 0x80
    r[537] = 0xFD
    r[538] = 1 if blank else 0
    r[544:544 + len(name)] = name
    return bytes(r)


def drive_list():
    closing = bytes(1060)
    write("drive_list", "two_drives", drive_record(b"s0", b"Writer A", 0x10000, 4700000000) +
          drive_record(b"s1", "Läufwerk B".encode(), 1024, 8500000000, blank=False) + closing)
    write("drive_list", "no_drives", closing)
    write("drive_list", "unterminated", drive_record(b"abcd", b"x", 0, 0))
    write("drive_list", "cut_record", drive_record(b"s0", b"Writer", 256, 1)[:700])


def burn_progress():
    def header(free, job, kind, selector):
        return struct.pack("<QQiB", free, job, kind, selector)

    def info(code, seconds=1):
        return bytes([0, seconds]) + struct.pack("<i", code) + bytes(15)

    def prog(total, done, seconds=1):
        return bytes([1, seconds]) + struct.pack("<QQ", total, done) + bytes(3)

    job = 1000000
    burn = info(1601) + prog(job, 0) + info(1616, 30) + prog(job, job // 2, 5) + prog(job, job) + info(1627) + \
        info(0, 200)
    write("burn_progress", "drive_dvd_r", header(4700000000, job, 256, 0) + burn)
    write("burn_progress", "drive_dual_layer", header(8500000000, job, 0x40000, 4) + burn)
    write("burn_progress", "rewritable", header(4700000000, job, 512, 0) + burn)
    write("burn_progress", "iso_file", header(0, 0, 0, 2) + info(1601) + prog(10, 10) + info(1601) + prog(5, 1))


def container_header():
    """The first bytes of short clips in the containers users bring; an MP4 with its movie
    header first, so that the cut keeps it."""
    kinds = [("mp4", ["-movflags", "+faststart"]), ("mov", ["-movflags", "+faststart"]), ("mkv", []),
             ("webm", ["-c:v", "libvpx", "-c:a", "libopus"]), ("mpg", []), ("ts", [])]
    with tempfile.TemporaryDirectory() as tmp:
        for kind, extra in kinds:
            out = os.path.join(tmp, "clip." + kind)
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25",
                            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "0.5", *extra, out],
                           check=True)
            with open(out, "rb") as f:
                write("container_header", kind, f.read()[:4096])


def main():
    container_header()
    pictures = images()
    templates(pictures)
    iso_volume()
    agent_params()
    drive_list()
    burn_progress()


if __name__ == "__main__":
    sys.exit(main())
