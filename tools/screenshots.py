"""Screenshots of the real game for the README: the intro, a match with both fighters and a blast, and the
victory screen. Runs build/game/Zarbo in a private Xvfb server, as the window tests do.

    /usr/bin/python3 tools/screenshots.py [build/game]   writes docs/screens/{intro,match,victory}.png
"""
import shutil
import struct
import sys
import time
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "x11"))
from xsession import Font, Game, Screen, XServer, asset_list, keyed, mismatches  # noqa: E402

GAME_DIR = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "game")
OUT = ROOT / "docs" / "screens"
GRENADES = 27
SPAWN = 2
SPAWN_COLUMNS = (6, 25)  # on the arena's middle floor, row 10


def settings():
    return (b"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel arena.map\r\nZarbo 50\r\n"
            b"FPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage 1\r\n")


def arena_with_grenades(path):
    """The shipped arena with two spawn points only, on its middle floor, each holding grenades."""
    words = list(struct.unpack("<2304H", (GAME_DIR / "maps" / "arena.map").read_bytes()[:4608]))
    item, attribute = words[768:1536], words[1536:]
    attribute = [0 if code == SPAWN else code for code in attribute]
    for column in SPAWN_COLUMNS:
        cell = 10 * 32 + column
        attribute[cell], item[cell] = SPAWN, GRENADES
    path.write_bytes(struct.pack("<2304H", *(words[:768] + item + attribute)))


def quantised(colour):
    r, g, b = colour
    return r >> 3, g >> 2, b >> 3


def colours(shot):
    return {quantised(tuple(shot.rgb[i:i + 3])) for i in range(0, len(shot.rgb), 3)}


def blast_pixels(blast_colours):
    """A check that counts the screenshot's pixels in colours that only the blast sheet brings."""
    def check(shot):
        count = sum(1 for i in range(0, len(shot.rgb), 3) if quantised(tuple(shot.rgb[i:i + 3])) in blast_colours)
        return shot if count > 300 else None
    return check


def save(shot, name):
    OUT.mkdir(parents=True, exist_ok=True)
    Image.frombytes("RGB", (shot.width, shot.height), shot.rgb).save(OUT / f"{name}.png")


def grenades_lying(items, shot):
    """Whether a spawn point still shows its grenades: nobody stands there."""
    x, y = 20 * ((GRENADES - 1) % 8), 20 * ((GRENADES - 1) // 8)
    tile = keyed(items, x, y, 20, 20)
    return any(mismatches(shot.region(20 * column, 20 * 10 + 20, 20, 20), tile) < 20 for column in SPAWN_COLUMNS)


def session(server, slots, font):
    """One run of the game; False when both fighters happened to pick the same spawn point."""
    lower_picture, items = Screen(slots[14][0]), Screen(slots[1][0])
    blast = Screen(slots[5][0])
    key = blast.pixel(0, 0)
    blast_colours = {quantised(p) for p in blast.region(0, 0, blast.width, blast.height) if p != key}
    game = Game(server, GAME_DIR, settings(), [("arena.map", arena_with_grenades)])
    try:
        # The intro during its one-second pause at the turning point, which shows the turn before it:
        # the lower picture 2 pixels short of the centre. Its rows below the word are compared.
        left, top = 320 - lower_picture.width // 2 - 2, 40
        height = lower_picture.height - top
        expected = lower_picture.region(0, top, lower_picture.width, height)
        intro = game.wait_for("the intro at its turning point", lambda shot: shot if mismatches(
            shot.region(left, 190 + top, lower_picture.width, height), expected) < len(expected) // 100 else None)
        server.key("space")
        server.key("space")
        time.sleep(1)  # both fighters take their grenades on their first steps
        before = game.screenshot()
        if grenades_lying(items, before):
            return False
        save(intro, "intro")
        blast_colours -= colours(before)
        server.key("Tab")
        server.key("Control_R")
        save(game.wait_for("a grenade's blast", blast_pixels(blast_colours), timeout=30), "match")
        server.key("Escape")
        save(game.wait_for("the victory screen", lambda shot: shot if font.shows(
            shot, b"press escape", 320, 460, flags=2) else None), "victory")
        server.key("Escape")
        game.wait_for_exit()
        return True
    finally:
        game.cleanup()


def main():
    slots = asset_list(GAME_DIR)
    font = Font(GAME_DIR)
    with XServer() as server:
        for _ in range(10):
            if session(server, slots, font):
                break
        else:
            raise SystemExit("the fighters never stood on different spawn points")
    shutil.rmtree(ROOT / "tools" / "__pycache__", ignore_errors=True)


if __name__ == "__main__":
    main()
