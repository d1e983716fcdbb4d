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
# Row 1: the small Czech letters first, then every other letter of Windows-1250 in code order (the
# capitals with their marks among them); the game looks them up in this order.
CZECH = "ěščřžýáíéďňóťúů"
OTHER_LETTERS = [bytes([b]).decode("cp1250") for b in range(0x80, 0x100)
                 if b not in (0x81, 0x83, 0x88, 0x90, 0x98) and bytes([b]).decode("cp1250").isalpha()
                 and bytes([b]).decode("cp1250") not in CZECH + "ˇ"]
SECOND_ROW = CZECH + "".join(OTHER_LETTERS)
# Palette: 0 background (black, the colour key), 1 outline, 2 face, 3 face shadow.
PALETTE = [(0, 0, 0), (48, 28, 72), (255, 244, 214), (236, 186, 92)]


def face_of(ch, font, baseline):
    """Where the glyph's face lies in its cell when drawn on `baseline`."""
    cell = Image.new("L", (GLYPH_W, ROW_H), 0)
    ImageDraw.Draw(cell).text((GLYPH_W / 2, baseline), ch, font=font, fill=255, anchor="ms")
    return np.array(cell) > 110


def render(ch, font, capital_font):
    """One glyph cell as palette indices. A capital with a mark above would reach the top of its cell,
    its mark run into the letter; it is drawn a size smaller and a pixel lower, so the mark stands apart."""
    baseline = BASELINE
    face = face_of(ch, font, baseline)
    if ch.isupper() and face[:2].any():
        baseline = BASELINE + 1
        face = face_of(ch, capital_font, baseline)
    grown = face.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            grown |= np.roll(np.roll(face, dy, 0), dx, 1)
    out = np.where(grown, 1, 0).astype(np.uint8)
    out[face] = 2
    lower = np.zeros_like(face)
    lower[baseline - 4:] = True
    out[face & lower] = 3
    return out


def main():
    font = ImageFont.truetype(FONT, 12)
    capital_font = ImageFont.truetype(FONT, 11)
    sheet = np.zeros((2 * ROW_H, 94 * GLYPH_W), np.uint8)
    for row, chars in enumerate((ASCII, SECOND_ROW)):
        for n, ch in enumerate(chars):
            sheet[row * ROW_H:(row + 1) * ROW_H, n * GLYPH_W:(n + 1) * GLYPH_W] = render(ch, font, capital_font)
    img = Image.fromarray(sheet, "P")
    flat = [v for c in PALETTE for v in c]
    img.putpalette(flat + [0] * (768 - len(flat)))
    img.save(OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
