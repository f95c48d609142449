#!/usr/bin/env python3
"""Draws the tree's node pictures (16 x 16, 16-colour palette, magenta for
transparent) into src/addin/toolwindow/icons/. Run after changing a picture
and commit the PNGs; the build embeds them."""
import os
import struct
import zlib

PALETTE = {
    '.': (255, 0, 255), 'k': (0, 0, 0), 'w': (255, 255, 255), 'g': (128, 128, 128),
    's': (192, 192, 192), 'b': (0, 0, 128), 'B': (0, 0, 255), 'y': (255, 255, 0),
    'o': (128, 128, 0), 'r': (128, 0, 0), 'R': (255, 0, 0), 'G': (0, 128, 0),
    'c': (0, 128, 128), 'C': (0, 255, 255),
}

PICTURES = [
    ("01-project", [
        "................", ".kkkkkkkkkk.....", ".kbbbbbbbbk.....", ".kkkkkkkkkk.....",
        ".kwwwwwwwwk.....", ".kwwwkkkkkkkkkk.", ".kwwwkbbbbbbbbk.", ".kwwwkkkkkkkkkk.",
        ".kwwwkwwwwwwwwkg", ".kkkkkwwwwwwwwkg", ".....kwwyywwwwkg", ".....kwwyywwwwkg",
        ".....kwwwwwwwwkg", ".....kkkkkkkkkkg", "......gggggggggg", "................"]),
    ("02-component", [
        "................", "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwwwwkwk...",
        "..kwbbbbwwkkkk..", "..kwwwwwwwwwwk..", "..kwwbbbbbbwwk..", "..kwwwwwwwwwwk..",
        "..kwwbbbbbwwwk..", "..kwwwwwwwwwwk..", "..kwbbbbbbbwwk..", "..kwwwwwwwwwwk..",
        "..kwwbbbbwwwwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................"]),
    ("03-folder", [
        "................", "................", "..kkkkk.........", ".kyywyyk........",
        "kyywyyyykkkkkk..", "kwwwwwwwwwwwwyk.", "kwyyyyyyyyyyyyk.", "kwyyyyyyyyyyyyko",
        "kwyyyyyyyyyyyyko", "kwyyyyyyyyyyyyko", "kwyyyyyyyyyyyyko", "kwyyyyyyyyyyyyko",
        "kwyyyyyyyyyyyyko", "kkkkkkkkkkkkkkko", ".ooooooooooooooo", "................"]),
    ("04-form", [
        "................", "kkkkkkkkkkkkkkk.", "kbbbbbbbbbbkwkwk", "kbbbbbbbbbbkkkkk",
        "kssssssssssssssk", "kswwwwwwwwwwwwsk", "kswkkkkkkkkkkwsk", "kswwwwwwwwwwwwsk",
        "kssssssssssssssk", "ksskkkkkssssssk.", "kskwwwwwksssssk.", "kskwwwwwksssssk.",
        "ksskkkkkssssssk.", "kssssssssssssssk", "kkkkkkkkkkkkkkkk", "................"]),
    ("05-mdiform", [
        "................", "kkkkkkkkkkkkkkkk", "kbbbbbbbbbbbkwkk", "kkkkkkkkkkkkkkkk",
        "kggggggggggggggk", "kgkkkkkkkkkggggk", "kgkBBBBBBBkggggk", "kgkkkkkkkkkggggk",
        "kgkwwwwwwwkggggk", "kgkwwkkkkkkkkkgk", "kgkwwkBBBBBBBkgk", "kgkkkkkkkkkkkkgk",
        "kggggkwwwwwwwkgk", "kggggkkkkkkkkkgk", "kkkkkkkkkkkkkkkk", "................"]),
    ("06-module", [
        "................", "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwwwwkwk...",
        "..kwGGGwwwkkkk..", "..kwwwwwwwwwwk..", "..kwwbbbbbwwwk..", "..kwwwwwwwwwwk..",
        "..kwwwbbbbbbwk..", "..kwwwwwwwwwwk..", "..kwwbbbbwwwwk..", "..kwwwwwwwwwwk..",
        "..kwGGGGwwwwwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkkk.", "................"]),
    ("07-class", [
        "................", "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwwwwkwk...",
        "..kwwwwwwwkkkk..", "..kwkkkkwwwwwk..", "..kwkRRkwwwwwk..", "..kwkkkkkkkkwk..",
        "..kwwwwkwwwwwk..", "..kwwwwkkkkkwk..", "..kwwwwkwkGGkk..", "..kwwwwkwkkkkk..",
        "..kwwwwkkkkBkk..", "..kwwwwwwkkkkk..", "..kkkkkkkkkkkkk.", "................"]),
    ("08-usercontrol", [
        "................", "................", ".kkkkkkkkkkkkkk.", ".kssssssssssssk.",
        ".kswwwwwwwwwwgk.", ".kswkkkkwkkkwgk.", ".kswwwwwwwwwwgk.", ".ksgggggggggggk.",
        ".kssssssssssssk.", ".ksskkkkkkkkssk.", ".kskswwwwwwgkk..", ".kskwssssssgkk..",
        ".ksskggggggkssk.", ".kssssssssssssk.", ".kkkkkkkkkkkkkk.", "................"]),
    ("09-propertypage", [
        "................", "..kkkkk.kkkkk...", ".kwwwwwkgssssk..", ".kwwwwwwkkkkkkk.",
        ".kwwwwwwwwwwwsk.", ".kwkkkwwkkkkwsk.", ".kwwwwwwwwwwwsk.", ".kwkkkkwwkkkwsk.",
        ".kwwwwwwwwwwwsk.", ".kwkkwwwkkkkwsk.", ".kwwwwwwwwwwwsk.", ".kwwwwwkkkwkksk.",
        ".kwwwwwkwkwkwsk.", ".ksssssssssssskg", ".kkkkkkkkkkkkkkg", "..gggggggggggggg"]),
    ("10-userdocument", [
        "................", ".kkkkkkkkkkkkk..", ".kbbbbbbbbbbbk..", ".kkkkkkkkkkkkk..",
        ".kwwwwwwwwkkkk..", ".kwbbbbbwwkwwk..", ".kwwwwwwwwkwkk..", ".kwbbbbbbwkkk...",
        ".kwwwwwwwwwwwk..", ".kwbbbbwwwwwwk..", ".kwwwwwwwwwwwk..", ".kwbbbbbbbwwwk..",
        ".kwwwwwwwwwwwkg.", ".kkkkkkkkkkkkkg.", "..gggggggggggggg", "................"]),
    ("11-designer", [
        "................", "kkkkkkkkkkkkkkk.", "kccccccccccckwk.", "kkkkkkkkkkkkkkk.",
        "kwwwwwwwwwwwwwk.", "kwkwkwkwkwkwkwk.", "kwwwwwwwwwwwwwk.", "kwkwwkkkkkwwwwk.",
        "kwwwwkCCCkwkwwk.", "kwkwwkCCCkkkkwk.", "kwwwwkkkkkwkwwk.", "kwkwwwwwwwwwwwk.",
        "kwwwwwwwwwwwwwk.", "kkkkkkkkkkkkkkkg", ".gggggggggggggg.", "................"]),
    ("12-relateddocument", [
        "................", ".......ggg......", "..kkkkgkkkgk....", "..kwwwgwkwgkk...",
        "..kwwwgwgwgkwk..", "..kwwwgwgwgkkkk.", "..kwbbgbgbgbwwk.", "..kwwwgggwwwwwk.",
        "..kwbbbbbbbwwwk.", "..kwwwwwwwwwwwk.", "..kwbbbbbbwwwwk.", "..kwwwwwwwwwwwk.",
        "..kwbbbbbbbbwwk.", "..kwwwwwwwwwwwk.", "..kkkkkkkkkkkkk.", "................"]),
    ("13-codeline", [
        "................", "................", "................", "................",
        "....k...........", "....kk..........", "kkkkkwk.bbbbbbb.", "kwwwwwwk........",
        "kkkkkwk..bbbbbbb", "....kk..........", "....k...bbbbb...", "................",
        "................", "................", "................", "................"]),
]


def png(rows):
    raw = b''.join(b'\x00' + b''.join(bytes(PALETTE[c]) for c in row) for row in rows)
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'addin', 'toolwindow', 'icons')
    for name, rows in PICTURES:
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), name
        with open(os.path.join(out, name + '.png'), 'wb') as f:
            f.write(png(rows))


if __name__ == '__main__':
    main()
