"""Builds the intro pictures, status strip, health bar, title and the launcher's pictures from the sheets."""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from pixelart import blank, mirror, paste, save_indexed

HERE = os.path.dirname(os.path.abspath(__file__))
GFX = os.path.join(HERE, "..", "data", "gfx")
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
T = 20


def load(name):
    return np.array(Image.open(os.path.join(GFX, name)).convert("RGBA"))


def cell(sheet, n, side=T):
    """Frame n of a sheet as RGBA, with the sheet's key colour (top-left pixel) made transparent."""
    key = sheet[0, 0, :3].copy()
    x, y = side * (n % 8), side * (n // 8)
    out = sheet[y:y + side, x:x + side].copy()
    out[np.all(out[..., :3] == key, axis=-1)] = 0
    return out


def scale(img, k):
    return img.repeat(k, axis=0).repeat(k, axis=1)


def fancy_text(text, size, top, bottom, outline=(24, 16, 40), width=2):
    """Text with a vertical colour gradient and a solid outline, as RGBA."""
    font = ImageFont.truetype(BOLD, size)
    left, up, right, down = font.getbbox(text)
    w, h = right - left + 2 * width + 2, down - up + 2 * width + 2
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text((width + 1 - left, width + 1 - up), text, font=font, fill=255)
    face = np.array(mask) > 128
    grown = face.copy()
    for dy in range(-width, width + 1):
        for dx in range(-width, width + 1):
            grown |= np.roll(np.roll(face, dy, 0), dx, 1)
    out = blank(w, h)
    out[grown] = (*outline, 255)
    t = np.linspace(0, 1, h)[:, None, None]
    grad = (np.array(top) * (1 - t) + np.array(bottom) * t) * np.ones((h, w, 3))
    out[face, :3] = grad[face].astype(np.uint8)
    return out


def centred(dst, src, y):
    paste(dst, src, (dst.shape[1] - src.shape[1]) // 2, y)


def fill_rgb(w, h, colour):
    out = blank(w, h)
    out[...] = (*colour, 255)
    return out


def tile_scene(walls, items, layout, legend):
    """A small picture built from tiles: each layout character names (sheet, tile)."""
    rows, cols = len(layout), len(layout[0])
    out = fill_rgb(cols * T, rows * T, (0, 0, 0))
    for r, line in enumerate(layout):
        for c, ch in enumerate(line):
            if ch in legend:
                sheet, n = legend[ch]
                paste(out, cell(walls if sheet == "w" else items, n), c * T, r * T)
    return out


def intro_upper(fighters):
    """The presenters' banner, 600 x 160, opaque on black."""
    out = fill_rgb(600, 160, (0, 0, 0))
    centred(out, fancy_text("ZARBO CREW", 56, (255, 236, 120), (230, 90, 30), width=3), 28)
    centred(out, fancy_text("two fighters  -  one keyboard", 20, (200, 220, 255), (120, 150, 230)), 112)
    paste(out, scale(cell(fighters, 0), 4), 10, 60)
    paste(out, scale(cell(fighters, 33), 4), 510, 60)
    return out


def intro_lower(walls, items, fighters, weapons, blast):
    """A scene from the game at double size, 600 x 280, opaque on black."""
    layout = [
        "...............",
        "..t.......H..t.",
        "....=====.H....",
        "..........H....",
        "...#......H....",
        "...#...........",
        "###############",
    ]
    legend = {"#": ("w", 0), "=": ("w", 3), "H": ("i", 4), "t": ("i", 17)}
    scene = tile_scene(walls, items, layout, legend)
    paste(scene, cell(items, 24), 6 * T, 1 * T)
    paste(scene, cell(items, 31), 13 * T, 5 * T)
    # Soldier firing the gun to the right, ninja leaping in from the right with a club.
    paste(scene, cell(fighters, 0), 1 * T, 5 * T)
    paste(scene, cell(weapons, 18), 1 * T + 4, 5 * T)
    paste(scene, cell(weapons, 36), 4 * T + 8, 5 * T)
    paste(scene, cell(fighters, 16 + 5), 8 * T, 3 * T + 6)
    paste(scene, cell(weapons, 1), 8 * T, 3 * T + 6)
    paste(scene, cell(weapons, 30), 12 * T, 5 * T)
    paste(scene, cell(blast, 1, 80), 5 * T, -14)
    paste(scene, cell(fighters, 32 + 6), 10 * T + 4, 1 * T + 10)
    paste(scene, cell(weapons, 44), 10 * T, 1 * T - 3)
    return scale(scene, 2)


def status_strip():
    """640 x 20 dark strip with a recessed panel behind each player's part."""
    out = blank(640, 20)
    for y in range(20):
        v = 30 + y
        out[y, :] = (v // 2, v // 2, v, 255)
    for x0, x1 in ((16, 366), (396, 636)):
        out[1:19, x0:x1] = (10, 10, 24, 255)
        out[1, x0:x1] = (6, 6, 14, 255)
        out[18, x0:x1] = (60, 60, 96, 255)
    out[19, :] = (80, 80, 130, 255)
    for k in range(5):  # a small diamond between the two parts
        out[10 - k:10 + k + 1, 381 - (4 - k)] = (150, 110, 40, 255)
        out[10 - k:10 + k + 1, 381 + (4 - k)] = (150, 110, 40, 255)
    return out


def health_bar():
    """100 x 20, keyed: rows 3..16 run from red (low health) through yellow to green."""
    out = blank(100, 20)
    stops = [(0, (200, 30, 20)), (40, (240, 200, 40)), (80, (60, 200, 60)), (100, (60, 200, 60))]
    for x in range(100):
        for (a, ca), (b, cb) in zip(stops, stops[1:]):
            if a <= x <= b:
                t = (x - a) / (b - a)
                col = np.array(ca) * (1 - t) + np.array(cb) * t
                break
        for y in range(3, 17):
            shade = 1.25 if y < 6 else (0.7 if y > 13 else 1.0)
            out[y, x] = (*np.clip(col * shade, 0, 255).astype(int), 255)
        if x % 8 == 7:
            out[3:17, x, :3] = out[3:17, x, :3] * 0.6
    return out


def title():
    """480 x 240, keyed on black: upper half Czech, lower half English."""
    out = blank(480, 240)
    for half, subtitle in enumerate(("Deathmatch pro dva", "Deathmatch for two")):
        top = 120 * half
        centred(out, fancy_text("ZARBO", 76, (255, 240, 130), (220, 60, 20), width=3), top + 4)
        centred(out, fancy_text(subtitle, 24, (210, 230, 255), (110, 150, 240)), top + 88)
    return out


def launcher_picture(fighters, p):
    """32 x 32 24-bit picture of fighter p on a magenta background."""
    frame = Image.fromarray(cell(fighters, 16 * p)).resize((30, 30), Image.NEAREST)
    out = Image.new("RGB", (32, 32), (255, 0, 255))
    out.paste(frame, (1, 1), frame)
    return out


def arrow(facing_left):
    out = blank(16, 16)
    for x in range(3, 13):
        half = (x - 3) * 5 // 9
        out[7 - half:9 + half, x] = (250, 210, 60, 255)
        out[7 - half, x] = out[8 + half, x] = (40, 30, 20, 255)
    out[2:14, 12] = (40, 30, 20, 255)
    return out if facing_left else mirror(out)


def logo(fighters):
    out = fill_rgb(105, 65, (12, 12, 30))
    centred(out, fancy_text("ZARBO", 30, (255, 240, 130), (220, 60, 20)), 2)
    paste(out, cell(fighters, 0), 30, 42)
    paste(out, cell(fighters, 33), 55, 42)
    out[62:65, :] = (120, 60, 40, 255)
    return out


def main():
    walls, items = load("walls.png"), load("items.png")
    fighters, weapons, blast = load("fighters.png"), load("weapons.png"), load("blast.png")
    save_indexed(intro_upper(fighters), os.path.join(GFX, "intro_top.png"), keyed=False)
    save_indexed(intro_lower(walls, items, fighters, weapons, blast), os.path.join(GFX, "intro_scene.png"), keyed=False)
    save_indexed(status_strip(), os.path.join(GFX, "status.png"), keyed=False)
    save_indexed(health_bar(), os.path.join(GFX, "health.png"))
    save_indexed(title(), os.path.join(GFX, "title.png"))
    for p in range(3):
        launcher_picture(fighters, p).save(os.path.join(GFX, f"pict{p + 1}.bmp"))
    Image.fromarray(cell(fighters, 0)).resize((32, 32), Image.NEAREST).save(os.path.join(GFX, "zarbo.png"))
    Image.fromarray(logo(fighters)[..., :3]).save(os.path.join(GFX, "logo.png"))
    Image.fromarray(arrow(True)).save(os.path.join(GFX, "arrow_left.png"))
    Image.fromarray(arrow(False)).save(os.path.join(GFX, "arrow_right.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
