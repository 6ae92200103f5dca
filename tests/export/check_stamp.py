#!/usr/bin/env python3
"""Reads a stamped bitmap file back on its own and checks it against its
source: the headers, nearest-neighbour scaling outside the stamp, and a
stamp of white strokes with black shadow whose cells repeat for repeated
characters. Usage: check_stamp.py SOURCE.bmp TARGET.bmp "STAMP TEXT"."""
import struct
import sys

STAMP_LEFT, STAMP_TOP, CELL_W, CELL_H = 8, 8, 12, 16


def fail(message):
    print(message)
    sys.exit(1)


def read_bitmap(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        fail(f"{path}: no BM")
    file_size, offset = struct.unpack_from("<I", data, 2)[0], struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    image_size = struct.unpack_from("<I", data, 34)[0]
    step = bits // 8
    row_bytes = (width * step + 3) // 4 * 4
    rows = []
    for top in range(height):
        start = offset + (height - 1 - top) * row_bytes
        rows.append([data[start + x * step:start + x * step + step] for x in range(width)])
    return dict(data=data, file_size=file_size, offset=offset, width=width, height=height, bits=bits,
                image_size=image_size, rows=rows)


def main():
    source, target, text = read_bitmap(sys.argv[1]), read_bitmap(sys.argv[2]), sys.argv[3]
    tw, th, sw, sh = target["width"], target["height"], source["width"], source["height"]
    if target["bits"] != 32:
        fail("target is not 32-bit")
    if target["offset"] != source["offset"]:
        fail("pixel offset changed")
    if target["image_size"] != tw * th * 4 or target["file_size"] != len(target["data"]):
        fail("size fields wrong")
    if len(target["data"]) != target["offset"] + tw * th * 4:
        fail("file length wrong")

    masks = {}
    for i in range(th):
        for j in range(tw):
            pixel = target["rows"][i][j]
            if pixel[3] != 0:
                fail(f"fourth byte at ({j}, {i})")
            expected = source["rows"][i * sh // th][j * sw // tw]
            cell = (j - STAMP_LEFT) // CELL_W
            in_stamp = STAMP_TOP <= i < STAMP_TOP + CELL_H and j >= STAMP_LEFT and cell < len(text)
            if not in_stamp or text[cell] == " ":
                if pixel[:3] != expected:
                    fail(f"pixel ({j}, {i}) is not source pixel ({j * sw // tw}, {i * sh // th})")
                continue
            if pixel[:3] not in (expected, b"\xff\xff\xff", b"\x00\x00\x00"):
                fail(f"stamp pixel ({j}, {i}) neither source, white nor black")
            key = ((j - STAMP_LEFT) % CELL_W, i - STAMP_TOP)
            marks = masks.setdefault(cell, [set(), set()])
            if pixel[:3] == b"\xff\xff\xff" and expected != b"\xff\xff\xff":
                marks[0].add(key)
            if pixel[:3] == b"\x00\x00\x00" and expected != b"\x00\x00\x00":
                marks[1].add(key)

    strokes = {}
    for cell, char in enumerate(text):
        if char == " ":
            continue
        white, black = masks.get(cell, [set(), set()])
        if not white or not black:
            fail(f"cell {cell} ('{char}') lacks white strokes or black shadow")
        for x, y in black:
            if not {(x - 1, y), (x, y - 1), (x - 1, y - 1)} & white:
                fail(f"cell {cell}: black at ({x}, {y}) is no shadow of a stroke")
        strokes.setdefault(char, []).append(frozenset(white))
    shapes = {}
    for char, seen in strokes.items():
        if len(set(seen)) != 1:
            fail(f"'{char}' drawn differently in different cells")
        shapes[char] = seen[0]
    if len(set(shapes.values())) != len(shapes):
        fail("two characters share one glyph")


main()
