"""A picture of a standard game pad with what each of its controls does in the game.

Writes docs/guide/pad.png: a pad seen from above in the common layout (d-pad and left stick on the left,
four face buttons on the right), the game's controls coloured and labelled, the others grey.
Run with Debian's interpreter: /usr/bin/python3 tools/pad_picture.py
"""
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "docs", "guide", "pad.png")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

WIDTH, HEIGHT = 900, 330
# The pad is drawn this far from the left edge, leaving room for the labels on both sides.
LEFT = 130
BACKDROP = (24, 24, 32)
BODY = (70, 74, 86)
BODY_EDGE = (120, 124, 138)
UNUSED = (104, 108, 120)
MOVE = (80, 170, 255)
JUMP = (90, 210, 110)
FIRE = (240, 90, 70)
TEXT = (235, 235, 235)


def body(draw):
    """The pad's outline: a wide middle with a grip under each hand."""
    draw.rounded_rectangle((LEFT + 120, 70, LEFT + 520, 210), radius=60, fill=BODY, outline=BODY_EDGE, width=3)
    for cx in (LEFT + 185, LEFT + 455):
        draw.ellipse((cx - 75, 110, cx + 75, 280), fill=BODY, outline=BODY_EDGE, width=3)
    draw.rounded_rectangle((LEFT + 125, 75, LEFT + 515, 205), radius=56, fill=BODY)


def dpad(draw, cx, cy):
    """The d-pad: left and right run, up jumps, down does nothing."""
    arm, half = 22, 11
    draw.rectangle((cx - half, cy - half - arm, cx + half, cy - half), fill=JUMP)
    draw.rectangle((cx - half, cy + half, cx + half, cy + half + arm), fill=UNUSED)
    draw.rectangle((cx - half - arm, cy - half, cx - half, cy + half), fill=MOVE)
    draw.rectangle((cx + half, cy - half, cx + half + arm, cy + half), fill=MOVE)
    draw.rectangle((cx - half, cy - half, cx + half, cy + half), fill=UNUSED)


def stick(draw, cx, cy, colour):
    draw.ellipse((cx - 26, cy - 26, cx + 26, cy + 26), fill=(50, 52, 60))
    draw.ellipse((cx - 18, cy - 18, cx + 18, cy + 18), fill=colour)


def face_buttons(draw, font, cx, cy):
    """The four face buttons: bottom jumps, left and right fire, top does nothing."""
    gap, radius = 30, 15
    for dx, dy, colour, letter in ((0, gap, JUMP, "A"), (gap, 0, FIRE, "B"), (-gap, 0, FIRE, "X"),
                                   (0, -gap, UNUSED, "Y")):
        x, y = cx + dx, cy + dy
        draw.ellipse((x - radius, y - radius, x + radius, y + radius), fill=colour)
        draw.text((x, y), letter, font=font, fill=BACKDROP, anchor="mm")


def label(draw, font, text, start, end, colour):
    """A line from a control to its label, and the label."""
    draw.line((start, end), fill=colour, width=2)
    anchor = "rm" if end[0] < start[0] else "lm"
    draw.text((end[0] + (-6 if anchor == "rm" else 6), end[1]), text, font=font, fill=colour, anchor=anchor)


def main():
    picture = Image.new("RGB", (WIDTH, HEIGHT), BACKDROP)
    draw = ImageDraw.Draw(picture)
    font = ImageFont.truetype(FONT, 16)
    small = ImageFont.truetype(FONT, 14)
    body(draw)
    dpad(draw, LEFT + 200, 130)
    stick(draw, LEFT + 250, 200, MOVE)
    stick(draw, LEFT + 390, 200, UNUSED)
    face_buttons(draw, ImageFont.truetype(FONT, 14), LEFT + 440, 130)
    for x in (LEFT + 295, LEFT + 345):
        draw.rounded_rectangle((x - 12, 124, x + 12, 136), radius=6, fill=UNUSED)

    label(draw, font, "d-pad up: jump", (LEFT + 200, 97), (LEFT + 110, 40), JUMP)
    label(draw, font, "d-pad left / right: run", (LEFT + 167, 130), (LEFT + 100, 130), MOVE)
    label(draw, font, "left stick sideways: run", (LEFT + 238, 222), (LEFT + 150, 300), MOVE)
    label(draw, font, "A (bottom): jump", (LEFT + 448, 172), (LEFT + 530, 290), JUMP)
    label(draw, font, "B (right): fire", (LEFT + 485, 130), (LEFT + 545, 130), FIRE)
    label(draw, font, "X (left): fire", (LEFT + 400, 118), (LEFT + 500, 40), FIRE)
    draw.text((LEFT + 320, 15), "Grey controls do nothing in the game", font=small, fill=UNUSED, anchor="mm")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    picture.save(OUT, optimize=True)


if __name__ == "__main__":
    main()
