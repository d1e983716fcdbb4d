"""Chosen keys in the real Zarbo in a real X server: a fighter runs and jumps under its new keys and not
under the old ones, and unusable keys put a player back on today's keys with one message."""

import sys
import time
import unittest
from pathlib import Path

from xsession import Game, Sheet, XServer, asset_list, find_sprite, write_map

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game")
FIGHTERS = 3
P1, P2 = 0, 32  # first frames of pictures 1 and 3
FLOOR_TOP = 420  # top of a standing figure on row 20
LEFT_WALL, RIGHT_WALL, SPAWN = 3, 16, 10
PHASE_SECONDS = 90  # generous: the game may crawl when the machine is busy
# J, L, I and Space for player 1; player 2's set holds Escape, so it keeps today's arrows and right Ctrl.
OPTIONS = b"keys1=106 108 105 32\nkeys2=276 275 273 27\n"


def settings():
    return (b"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel level.map\r\nZarbo 1\r\n"
            b"FPS 30\r\nSounds 1\r\nWindowed 1\r\nLanguage 1\r\n")


def level(path):
    """A floor along row 21 between walls at columns 3 and 16 of row 20, the only spawn point at column 10."""
    wall, item, attribute = [0] * 768, [0] * 768, [0] * 768
    for column in range(32):
        wall[21 * 32 + column] = 1
    wall[20 * 32 + LEFT_WALL] = wall[20 * 32 + RIGHT_WALL] = 1
    attribute[20 * 32 + SPAWN] = 2
    write_map(path, wall, item, attribute)


class KeysWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.fighters = Sheet(asset_list(GAME_DIR)[FIGHTERS][0])

    def standing(self, picture, facing, xs, ys=(FLOOR_TOP, FLOOR_TOP - 1)):
        """A check: the first place among the candidates where the fighter stands still, or None."""
        frame = self.fighters.frame(picture + facing)
        return lambda shot: next(((x, y) for x, y in find_sprite(shot, frame) if x in xs and y in ys), None)

    def test_a_fighter_moves_under_its_chosen_keys_and_not_under_todays(self):
        spawn = range(20 * SPAWN - 2, 20 * SPAWN + 3)
        right_x = range(20 * RIGHT_WALL - 22, 20 * RIGHT_WALL - 10)
        left_x = range(20 * LEFT_WALL + 10, 20 * LEFT_WALL + 22)
        in_air = range(FLOOR_TOP - 110, FLOOR_TOP - 20)
        with XServer() as server:
            options = ("options.ini", lambda path: path.write_bytes(OPTIONS))
            game = Game(server, GAME_DIR, settings(), [("level.map", level), options])
            try:
                # The intro ends at a key release and the match starts at the next; Return is nobody's key.
                deadline = time.time() + PHASE_SECONDS
                while not self.standing(P2, 0, spawn)(game.screenshot()):
                    self.assertIsNone(game.process.poll(), "the game ended before the match")
                    self.assertLess(time.time(), deadline, "player 2 never stood on the spawn point")
                    server.key("Return")

                # Today's keys of player 1 held while player 2 runs to the right wall: player 1 stays.
                for name in ("d", "w", "Right"):
                    server.key_down(name)
                game.wait_for("player 2 at the right wall", self.standing(P2, 0, right_x))
                for name in ("d", "w", "Right"):
                    server.key_up(name)
                self.assertTrue(self.standing(P1, 0, spawn)(game.screenshot()),
                                "player 1 stays on the spawn point under today's keys")

                # Player 1's own keys: J runs it to the left wall, I jumps.
                server.key_down("j")
                game.wait_for("player 1 at the left wall", self.standing(P1, 1, left_x))
                server.key_up("j")
                # Held until seen in the air: a short press may fall between the frames of a busy machine. The
                # jump is looked for anywhere by the wall: the screenshot that first found the fighter there
                # may have caught it still running, some pixels before it came to rest against the wall.
                server.key_down("i")
                game.wait_for("player 1 in the air", self.standing(P1, 1, left_x, in_air))
                server.key_up("i")
                game.wait_for("player 1 landing", self.standing(P1, 1, left_x))
                # L turns it round and runs it right.
                server.key_down("l")
                game.wait_for("player 1 facing right", self.standing(P1, 0, range(left_x.start, 20 * RIGHT_WALL - 30)))
                server.key_up("l")

                # Escape ends the match and, pressed again, the victory screen.
                deadline = time.time() + PHASE_SECONDS
                while game.process.poll() is None:
                    self.assertLess(time.time(), deadline, "Escape never ended the game")
                    server.key("Escape")
                status, errors = game.wait_for_exit(timeout=PHASE_SECONDS)
                self.assertEqual(status, 0)
                self.assertEqual(errors, b"options.ini: keys2=276 275 273 27 names Escape, which ends the match; "
                                         b"player 2 plays with today's keys\n")
            finally:
                game.cleanup()


if __name__ == "__main__":
    unittest.main()
