#!/usr/bin/env python3
"""Writes the placeholder currency icons as one RGBA PNG atlas next to this script.

Three 64 x 64 cells side by side: a coin, a gem and a brick, white with grey edges on a transparent
background; the images showing them tint them in the currency's colour. The sprites of Sprites/Coin,
Sprites/Gem and Sprites/Brick cut the cells out.
usage: python3 content/assets/textures/generate_currency_icons.py
"""
import os

from png_strip import write_strip

HERE = os.path.dirname(os.path.abspath(__file__))
CELL = 64


def coin(x, y):
    dx, dy = x - 31.5, y - 31.5
    r = (dx * dx + dy * dy) ** 0.5
    if r > 28:
        return (0, 0, 0, 0)
    if r > 23:
        return (200, 200, 200, 255)
    return (255, 255, 255, 255)


def gem(x, y):
    dx, dy = abs(x - 31.5), abs(y - 31.5)
    if dx + dy > 28:
        return (0, 0, 0, 0)
    if dx + dy > 22:
        return (200, 200, 200, 255)
    return (255, 255, 255, 255)


def brick(x, y):
    if not (6 <= x < 58 and 16 <= y < 48):
        return (0, 0, 0, 0)
    if y in (31, 32) or (y < 32 and x in (31, 32)) or (y >= 32 and x in (18, 19, 44, 45)):
        return (170, 170, 170, 255)
    return (255, 255, 255, 255)


def main():
    write_strip(os.path.join(HERE, "currency_icons.png"), [coin, gem, brick], CELL)


if __name__ == "__main__":
    main()
