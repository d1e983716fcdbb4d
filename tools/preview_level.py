"""Level previewer: renders a .map or text layout with the game's sheets to a 640 x 480 PNG."""
import os
import sys

from PIL import Image, ImageDraw

from levelmap import COLS, ROWS, LevelError
from validate_level import load

HERE = os.path.dirname(os.path.abspath(__file__))
GFX = os.path.join(HERE, "..", "data", "gfx")
T = 20


def keyed(path):
    """An 8-bit sheet as RGBA with its top-left pixel's palette index transparent."""
    img = Image.open(path)
    key = img.getpixel((0, 0))
    rgba = img.convert("RGBA")
    alpha = Image.new("L", img.size)
    alpha.putdata([0 if v == key else 255 for v in img.getdata()])
    rgba.putalpha(alpha)
    return rgba


def tile(sheet, n):
    return sheet.crop((T * (n % 8), T * (n // 8), T * (n % 8) + T, T * (n // 8) + T))


def draw_text(screen, font, x, y, text):
    """Game-font text with its top-left corner at (x, y), transparent background."""
    gw = font.width // 94
    for k, ch in enumerate(text):
        code = ord(ch)
        if 33 <= code <= 126:
            n = code - 33
            glyph = font.crop((n * font.width // 94, 0, n * font.width // 94 + gw, font.height // 2))
            screen.alpha_composite(glyph, (x + k * gw, y))


def render(level, title=""):
    walls = Image.open(os.path.join(GFX, "walls.png")).convert("RGBA")
    items = keyed(os.path.join(GFX, "items.png"))
    screen = Image.new("RGBA", (640, 480), (0, 0, 0, 255))
    screen.paste(Image.open(os.path.join(GFX, "status.png")).convert("RGBA"), (0, 0))
    if title:
        draw_text(screen, keyed(os.path.join(GFX, "myfont.gif")), 130, 2, title)
    for row in range(ROWS):
        for col in range(COLS):
            w, item, attr = level.cell(col, row)
            if item:
                screen.alpha_composite(tile(items, item - 1), (T * col, T * row + T))
    for row in range(ROWS):
        for col in range(COLS):
            w = level.cell(col, row)[0]
            if w:
                screen.paste(tile(walls, w - 1), (T * col, T * row + T))
    draw = ImageDraw.Draw(screen)
    spawn = 0
    for row in range(ROWS):
        for col in range(COLS):
            if level.cell(col, row)[2] == 2:
                x, y = T * col, T * row + T
                draw.rectangle((x + 2, y + 2, x + T - 3, y + T - 3), outline=(80, 255, 120, 255))
                draw.text((x + 7, y + 5), str(spawn), fill=(80, 255, 120, 255))
                spawn += 1
    return screen.convert("RGB")


def main(argv):
    if len(argv) not in (3, 4):
        print("usage: preview_level.py LEVEL.map|LAYOUT.txt OUT.png [TITLE]", file=sys.stderr)
        return 2
    try:
        level = load(argv[1])
    except LevelError as e:
        print(f"{argv[1]}: {e}", file=sys.stderr)
        return 1
    render(level, argv[3] if len(argv) == 4 else "").save(argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
