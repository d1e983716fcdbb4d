"""Pictures for the players' guide: the pickups and the level's machinery, cut from the item sheet.

Writes docs/guide/<name>.png, each tile enlarged three times on the dark backdrop of the game's levels.
Run with Debian's interpreter: /usr/bin/python3 tools/guide_pictures.py
"""
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ITEMS = os.path.join(HERE, "..", "data", "gfx", "items.png")
OUT = os.path.join(HERE, "..", "docs", "guide")
SCALE = 3

# Guide picture name -> item code (tile code - 1 on the item sheet).
TILES = {
    "club": 25, "bombs": 26, "grenades": 27, "gun": 28, "explosive_body": 29, "jetpack": 30,
    "parachute": 31, "health": 32, "ladder": 5, "jump_pad": 9, "crusher": 33, "lava": 11, "acid": 14,
    "spikes": 23,
}


def tile(sheet, code):
    """The 20 x 20 tile of an item code, its keyed background shown black as in the game."""
    index = code - 1
    box = (20 * (index % 8), 20 * (index // 8), 20 * (index % 8) + 20, 20 * (index // 8) + 20)
    key = sheet.getpixel((0, 0))
    part = sheet.crop(box)
    rgb = part.convert("RGB")
    rgb.putdata([(0, 0, 0) if p == key else c for p, c in zip(part.getdata(), rgb.getdata())])
    return rgb.resize((20 * SCALE, 20 * SCALE), Image.NEAREST)


def main():
    sheet = Image.open(ITEMS)
    os.makedirs(OUT, exist_ok=True)
    for name, code in TILES.items():
        tile(sheet, code).save(os.path.join(OUT, f"{name}.png"))


if __name__ == "__main__":
    main()
