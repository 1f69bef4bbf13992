#!/usr/bin/env python3
"""Writes the pictures of the trivia items as one RGBA PNG atlas next to this script.

Eight 64 x 64 cells side by side, a question's picture then its answer's for each item of
Tiles/Contents/Trivia: two and two dots, four dots; a sun behind a cloud, a patch of blue sky; a spider,
eight dots; a calendar page, seven dots. The sprites of Sprites/Trivia cut the cells out.
usage: python3 content/assets/textures/generate_trivia_pictures.py
"""
import math
import os

from png_strip import write_strip

HERE = os.path.dirname(os.path.abspath(__file__))
CELL = 64
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def dots(centres, colour, r=6):
    def cell(x, y):
        return colour if any(disc(x, y, cx, cy, r) for cx, cy in centres) else CLEAR
    return cell


def two_plus_two(x, y):
    if (abs(x - 32) <= 2 and abs(y - 32) <= 9) or (abs(y - 32) <= 2 and abs(x - 32) <= 9):
        return WHITE
    return dots([(12, 22), (12, 42), (52, 22), (52, 42)], (255, 120, 110, 255))(x, y)


four = dots([(20, 20), (44, 20), (20, 44), (44, 44)], (255, 120, 110, 255), 8)


def sun_and_cloud(x, y):
    if any(disc(x, y, cx, cy, r) for cx, cy, r in ((22, 40, 10), (36, 34, 13), (48, 42, 9))) or (
            14 <= x <= 52 and 40 <= y <= 50):
        return WHITE
    if disc(x, y, 40, 20, 12):
        return (255, 210, 60, 255)
    return CLEAR


def blue_sky(x, y):
    if 6 <= x < 58 and 6 <= y < 58:
        return WHITE if (6 <= x < 9 or 55 <= x < 58 or 6 <= y < 9 or 55 <= y < 58) else (70, 150, 255, 255)
    return CLEAR


def spider(x, y):
    if disc(x, y, 32, 34, 9) or disc(x, y, 32, 22, 6):
        return (40, 40, 48, 255)
    for side in (-1, 1):
        for k in range(4):
            angle = math.radians(-50 + k * 33)
            # A leg: out from the body, then bent down.
            kx, ky = 32 + side * 20 * math.cos(angle), 34 + 20 * math.sin(angle)
            for (ax, ay), (bx, by) in (((32, 34), (kx, ky)), ((kx, ky), (kx + side * 8, ky + 10))):
                dx, dy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
                if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= 2.2:
                    return (40, 40, 48, 255)
    return CLEAR


eight = dots([(11 + 14 * i, 22 + 20 * j) for j in range(2) for i in range(4)], (255, 210, 60, 255), 5)


def calendar(x, y):
    if not (8 <= x < 56 and 8 <= y < 58):
        return CLEAR
    if y < 20:
        return (230, 70, 70, 255)
    col, row = (x - 8) % 12, (y - 20) % 10
    return (180, 180, 190, 255) if col < 2 or row < 2 else WHITE


seven = dots([(14 + 12 * i, 22) for i in range(4)] + [(20 + 12 * i, 42) for i in range(3)], (110, 220, 120, 255), 5)

CELLS = (two_plus_two, four, sun_and_cloud, blue_sky, spider, eight, calendar, seven)


def main():
    write_strip(os.path.join(HERE, "trivia_pictures.png"), CELLS, CELL)


if __name__ == "__main__":
    main()
