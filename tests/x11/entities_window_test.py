"""The world's moving things in the real Zarbo in a real X server: a thrown grenade flies its arc and
blasts, and a jump pad throws a fighter high above any jump."""

import struct
import sys
import time
import unittest
from pathlib import Path

from xsession import Game, Screen, XServer, asset_list, close, write_map

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game")
ITEMS, FIGHTERS, WEAPONS, BLAST = 1, 3, 4, 5
GRENADE_FRAME, HELD_GRENADE, PAD_PRESSED = 24, 8, 9
SPAWN, PAD, LEFT_WALL, RIGHT_WALL = 10, 7, 3, 25  # columns along row 20, the floor is row 21
FLOOR_TOP = 440
FUSE = 150
PHASE_SECONDS = 120  # generous: the game may crawl when the machine is busy


def settings():
    # Ten frames a second: every stage of a flight stays on the screen long enough to be seen under load.
    return (b"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel level.map\r\nZarbo 5\r\n"
            b"FPS 10\r\nSounds 1\r\nWindowed 1\r\nLanguage 1\r\n")


def wall_grid():
    wall = [0] * 768
    for column in range(32):
        wall[21 * 32 + column] = 1
    wall[20 * 32 + LEFT_WALL] = wall[20 * 32 + RIGHT_WALL] = 1
    return wall


def level(path):
    """The only spawn point holds grenades; a jump pad lies three cells to its left."""
    item, attribute = [0] * 768, [0] * 768
    attribute[20 * 32 + SPAWN] = 2
    item[20 * 32 + SPAWN] = 27
    item[20 * 32 + PAD] = 9
    write_map(path, wall_grid(), item, attribute)


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def grenade_path(x, y, facing):
    """Every centre a grenade thrown from (x, y) takes up to its blast, worked out as the game does."""
    wall = wall_grid()

    def passable(px, py):
        if py - 20 < 0:
            return False
        column, row = int(px / 20), int((py - 20) / 20)
        if px < 0 or column >= 32 or row >= 24:
            return row >= 24
        return wall[row * 32 + column] == 0

    vx, vy, gravity = f32(3 - 6 * facing), f32(-3), f32(0.1)
    path = [(x, y)]
    for _ in range(FUSE + 1):
        nx, ny = int(x + vx), int(y + vy)
        if passable(nx, ny):
            x, y, vy = nx, ny, min(f32(vy + gravity), 6.0)
        else:
            vx = vy = 0.0
        path.append((x, y))
    return path


class Sprite:
    """Frames of sheets drawn one over the other at one place, as the game shows them: their pixels other
    than each sheet's key colour, by offset. Layers are (sheet, frame) pairs, the lowest first."""

    def __init__(self, *layers, side=20):
        painted = {}
        for sheet, n in layers:
            key = sheet.pixel(0, 0)
            x0, y0 = side * (n % 8), side * (n // 8)
            for dy in range(side):
                for dx in range(side):
                    if (p := sheet.pixel(x0 + dx, y0 + dy)) != key:
                        painted[dx, dy] = p
        self.pixels = [(dx, dy, p) for (dx, dy), p in sorted(painted.items())]
        # A few well spread pixels to rule out most places quickly.
        self.probe = self.pixels[:: max(1, len(self.pixels) // 4)][:4]

    def shows(self, shot, left, top, above=FLOOR_TOP):
        """Whether the frame stands with its top-left corner at (left, top); pixels at and below `above`
        (where walls are drawn in front) and outside the screen are not compared."""
        seen = [(dx, dy, p) for dx, dy, p in self.pixels
                if 0 <= left + dx < shot.width and 20 <= top + dy < above]
        if len(seen) < len(self.pixels) // 3:
            return False
        wrong = sum(1 for dx, dy, p in seen if not close(shot.pixel(left + dx, top + dy), p))
        return wrong <= len(seen) // 20

    def found(self, shot, lefts, tops):
        """The first top-left corner among the candidates where the frame shows, or None."""
        for top in tops:
            for left in lefts:
                if all(close(shot.pixel(left + dx, top + dy), p) for dx, dy, p in self.probe
                       if 0 <= left + dx < shot.width and 20 <= top + dy < FLOOR_TOP) \
                        and self.shows(shot, left, top):
                    return left, top
        return None


class EntitiesWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        slots = asset_list(GAME_DIR)
        items, fighters, weapons = (Screen(slots[n][0]) for n in (ITEMS, FIGHTERS, WEAPONS))
        blast = Screen(slots[BLAST][0])
        cls.grenade = Sprite((weapons, GRENADE_FRAME))
        cls.pad_pressed = Sprite((items, PAD_PRESSED))
        # Player 1 holding grenades: facing right the weapon is drawn over the figure, facing left under it.
        # Both on the spawn point: player 2 (picture 3, empty hands) is drawn last, over player 1.
        cls.both_standing = Sprite((fighters, 0), (weapons, HELD_GRENADE), (fighters, 32))
        cls.player1_left = Sprite((weapons, HELD_GRENADE + 1), (fighters, 1))
        cls.blasts = [Sprite((blast, n), side=blast.width // 8) for n in range(5)]

    def test_a_grenade_flies_and_blasts_and_a_jump_pad_throws_a_fighter(self):
        spawn_x, floor_y = 20 * SPAWN + 10, 430
        path = grenade_path(spawn_x, floor_y, 0)
        end_x, end_y = path[-1]
        self.assertGreater(end_x, spawn_x + 100, "the fixture throws the grenade well clear of the fighters")

        def grenade_in_flight(shot):
            # Off the ground and away from the fighters, so neither hides it.
            return any(self.grenade.shows(shot, x - 10, y - 10) for x, y in path if y < floor_y - 15)

        def blast(shot):
            return any(frame.shows(shot, end_x - 40, end_y - 40) for frame in self.blasts)

        with XServer() as server:
            game = Game(server, GAME_DIR, settings(), [("level.map", level)])
            try:
                # The intro ends at a key release and the match starts at the next one.
                deadline = time.time() + PHASE_SECONDS
                while not self.both_standing.shows(game.screenshot(), spawn_x - 10, floor_y - 10):
                    self.assertIsNone(game.process.poll(), "the game ended before the match")
                    self.assertLess(time.time(), deadline, "player 1 never stood on the spawn point")
                    server.key("space")

                # Player 1 took the grenades on its first update; holding Tab throws one every 20 frames,
                # each along the same arc from the same place.
                server.key_down("Tab")
                game.wait_for("a grenade in flight", grenade_in_flight, PHASE_SECONDS)
                server.key_up("Tab")
                game.wait_for("the grenade's blast where it came to rest", blast, PHASE_SECONDS)

                # Player 1 runs left over the jump pad and is thrown far higher than a jump (122 pixels).
                def thrown(shot):
                    high = self.player1_left.found(shot, range(20 * LEFT_WALL + 16, 20 * PAD + 20),
                                                   range(floor_y - 10 - 240, floor_y - 10 - 140))
                    return high and self.pad_pressed.shows(shot, 20 * PAD, 20 * 20 + 20)

                server.key_down("a")
                try:
                    game.wait_for("player 1 thrown high by the pressed jump pad", thrown, PHASE_SECONDS)
                finally:
                    server.key_up("a")
                self.assertIsNone(game.process.poll())
            finally:
                game.cleanup()


if __name__ == "__main__":
    unittest.main()
