"""Renders the bitmap font gfx/myfont.gif from DejaVu Sans Mono Bold: light glyphs with a dark outline."""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "gfx", "myfont.gif")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"

GLYPH_W, ROW_H = 9, 16
BASELINE = 12
ASCII = [chr(c) for c in range(33, 127)]
CZECH = "ěščřžýáíéďňóťúů"  # the order the game looks them up in
# Palette: 0 background (black, the colour key), 1 outline, 2 face, 3 face shadow.
PALETTE = [(0, 0, 0), (48, 28, 72), (255, 244, 214), (236, 186, 92)]


def render(ch, font):
    """One glyph cell as palette indices."""
    cell = Image.new("L", (GLYPH_W, ROW_H), 0)
    draw = ImageDraw.Draw(cell)
    draw.text((GLYPH_W / 2, BASELINE), ch, font=font, fill=255, anchor="ms")
    face = np.array(cell) > 110
    grown = face.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            grown |= np.roll(np.roll(face, dy, 0), dx, 1)
    out = np.where(grown, 1, 0).astype(np.uint8)
    out[face] = 2
    lower = np.zeros_like(face)
    lower[BASELINE - 4:] = True
    out[face & lower] = 3
    return out


def main():
    font = ImageFont.truetype(FONT, 12)
    sheet = np.zeros((2 * ROW_H, 94 * GLYPH_W), np.uint8)
    for row, chars in enumerate((ASCII, CZECH)):
        for n, ch in enumerate(chars):
            sheet[row * ROW_H:(row + 1) * ROW_H, n * GLYPH_W:(n + 1) * GLYPH_W] = render(ch, font)
    img = Image.fromarray(sheet, "P")
    flat = [v for c in PALETTE for v in c]
    img.putpalette(flat + [0] * (768 - len(flat)))
    img.save(OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
