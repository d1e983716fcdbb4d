"""Contact sheet: every picture of the asset list on one PNG, sheets enlarged with frame numbers."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
GFX = os.path.join(HERE, "..", "data", "gfx")
FONT = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 14)
SMALL = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 9)
BACKDROP = (40, 44, 56)

# (file, title, keyed, scale, frame side or 0 for a plain picture)
ENTRIES = [
    ("walls.png", "slot 0  walls: wall code c = tile c-1", False, 3, 20),
    ("items.png", "slot 1  items: item code c = tile c-1", True, 3, 20),
    ("fighters.png", "slot 3  fighters: 16 frames per picture", True, 3, 20),
    ("weapons.png", "slot 4  weapons, grenade, flames, bomb, bullets, canopy", True, 3, 20),
    ("blast.png", "slot 5  grenade blast, frames 0..4", True, 1, 80),
    ("myfont.gif", "font: ASCII 33..126, then the letters of Windows-1250", True, 1, 0),
    ("intro_top.png", "slot 13  upper intro picture", False, 1, 0),
    ("intro_scene.png", "slot 14  lower intro picture", False, 1, 0),
    ("status.png", "slot 15  status strip", False, 1, 0),
    ("health.png", "slot 16  health bar", True, 3, 0),
    ("title.png", "slot 17  title: Czech half, English half", True, 1, 0),
]


def shown(path, keyed, scale):
    img = Image.open(path)
    rgba = img.convert("RGBA")
    if keyed:
        key = img.getpixel((0, 0))
        alpha = Image.new("L", img.size)
        alpha.putdata([0 if v == key else 255 for v in img.getdata()])
        rgba.putalpha(alpha)
    out = Image.new("RGBA", img.size, (*BACKDROP, 255))
    out.alpha_composite(rgba)
    return out.resize((img.width * scale, img.height * scale), Image.NEAREST)


def numbered(img, side, scale):
    draw = ImageDraw.Draw(img)
    s = side * scale
    per_row = img.width // s
    for n in range(per_row * (img.height // s)):
        x, y = s * (n % per_row), s * (n // per_row)
        draw.rectangle((x, y, x + s - 1, y + s - 1), outline=(70, 76, 96))
        draw.text((x + 2, y + 1), str(n), font=SMALL, fill=(255, 255, 255))
    return img


def main(argv):
    out_path = argv[1] if len(argv) > 1 else os.path.join(HERE, "..", "docs", "contact_sheet.png")
    pictures = []
    for name, title, keyed, scale, side in ENTRIES:
        img = shown(os.path.join(GFX, name), keyed, scale)
        pictures.append((title, numbered(img, side, scale) if side else img))
    width = 20 + max(p.width for _, p in pictures)
    height = sum(p.height + 34 for _, p in pictures) + 10
    sheet = Image.new("RGB", (width, height), (16, 16, 22))
    draw = ImageDraw.Draw(sheet)
    y = 10
    for title, img in pictures:
        draw.text((10, y), title, font=FONT, fill=(255, 230, 150))
        sheet.paste(img.convert("RGB"), (10, y + 20))
        y += img.height + 34
    sheet.save(out_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
