#!/usr/bin/env python3
"""Checks that the scene picture is well-formed XML and that a real renderer
draws it: the PNG that rsvg-convert makes has the picture's size and shows
the given colour (the triangle's outline)."""
import argparse
import struct
import subprocess
import sys
import zlib


def fail(message):
    print("scene.renders: " + message, file=sys.stderr)
    sys.exit(1)


def decode_png(data):
    """Returns (width, height, rows of RGBA bytes) of an 8-bit RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type = header[:4]
    if depth != 8 or colour_type != 6:
        fail("expected 8-bit RGBA, got depth %d colour type %d" % (depth, colour_type))
    raw = zlib.decompress(idat)
    stride, rows, previous = width * 4, [], bytearray(width * 4)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            upper_left = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else upper_left)
                line[i] = (line[i] + predictor) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--xmllint", required=True)
    parser.add_argument("--rsvg-convert", required=True)
    parser.add_argument("--svg", required=True)
    parser.add_argument("--png", required=True)
    parser.add_argument("--size", required=True)
    parser.add_argument("--colour", required=True)
    args = parser.parse_args()

    lint = subprocess.run([args.xmllint, "--noout", args.svg], capture_output=True, text=True)
    if lint.returncode != 0:
        fail("xmllint: " + lint.stderr)
    render = subprocess.run([args.rsvg_convert, "--format", "png", "--output", args.png, args.svg],
                            capture_output=True, text=True)
    if render.returncode != 0:
        fail("rsvg-convert: " + render.stderr)

    with open(args.png, "rb") as png:
        width, height, rows = decode_png(png.read())
    expected = tuple(int(n) for n in args.size.split("x"))
    if (width, height) != expected:
        fail("rendered %dx%d, expected %dx%d" % (width, height, expected[0], expected[1]))
    colour = bytes.fromhex(args.colour) + b"\xff"
    pixels = sum(row[i:i + 4] == colour for row in rows for i in range(0, len(row), 4))
    if pixels < 100:
        fail("only %d pixels of #%s in the rendering" % (pixels, args.colour))
    print("well-formed; rendered %dx%d with %d pixels of #%s" % (width, height, pixels, args.colour))


if __name__ == "__main__":
    main()
