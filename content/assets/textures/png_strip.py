"""Writes a row of square picture cells as one RGBA PNG, for the texture generators beside this file."""
import struct
import zlib


def write_strip(path, cells, cell):
    """`cells`: functions of (x, y) inside a cell, y down, giving an (r, g, b, a) tuple; drawn left to right."""
    width, height = cell * len(cells), cell
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            # Rows of the file run top to bottom; the pictures are drawn with y down.
            row += bytes(cells[x // cell](x % cell, y))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
