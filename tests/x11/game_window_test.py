"""The real Zarbo in a real X server: the intro's last frame, the level drawn and animated, the ways out."""

import sys
import time
import unittest
from pathlib import Path

from xsession import HEIGHT, WIDTH, Game, Screen, XServer, asset_list, keyed, mismatches, write_map

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game")
ANIMATED_ITEM = 17  # first tile of an animated run on the item sheet
WALL = 1


def settings(level, language):
    return (f"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel {level}\r\nZarbo 50\r\n"
            f"FPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage {language}\r\n").encode()


def fixture_level(path):
    """A floor along the last visible row, and one animated cell above it."""
    wall, item, attribute = [0] * 768, [0] * 768, [0] * 768
    for column in range(32):
        wall[22 * 32 + column] = wall[23 * 32 + column] = WALL
    item[20 * 32 + 5] = ANIMATED_ITEM
    attribute[20 * 32 + 5] = 8
    attribute[21 * 32 + 3] = attribute[21 * 32 + 28] = 2
    write_map(path, wall, item, attribute)


def cell(column, row):
    return 20 * column, 20 * row + 20, 20, 20


def tile(sheet, mode, index):
    x, y = 20 * (index % 8), 20 * (index // 8)
    return keyed(sheet, x, y, 20, 20) if mode else sheet.region(x, y, 20, 20)


class GameWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.slots = asset_list(GAME_DIR)

    def picture(self, slot):
        path, mode = self.slots[slot]
        return Screen(path), mode

    def expected_intro_end(self, language):
        """The whole screen of the intro's last frame: the title half of the language, alone on black."""
        title, mode = self.picture(17)
        half = title.height // 2
        left, top = 320 - title.width // 2, 200 - half // 4
        source_y = half if language == 1 else 0
        shown = keyed(title, 0, source_y, title.width, half) if mode else title.region(0, source_y, title.width, half)
        screen = [(0, 0, 0)] * (WIDTH * HEIGHT)
        for dy in range(half):
            for dx in range(title.width):
                x, y = left + dx, top + dy
                if 0 <= x < WIDTH and 0 <= y < HEIGHT:
                    screen[y * WIDTH + x] = shown[dy * title.width + dx]
        return screen

    def assert_intro_ended_on_title(self, game, language):
        last = game.wait_until_still()
        wrong = mismatches(last.region(0, 0, WIDTH, HEIGHT), self.expected_intro_end(language))
        self.assertLess(wrong, WIDTH * HEIGHT // 200, f"{wrong} pixels differ from the title alone")

    def test_czech_intro_then_the_level_with_animated_tiles_until_escape(self):
        with XServer() as server:
            game = Game(server, GAME_DIR, settings("level.map", 0), [("level.map", fixture_level)])
            try:
                self.assert_intro_ended_on_title(game, 0)
                self.assertIsNone(game.process.poll(), "the game waits for a key after the intro")
                server.key("space")
                time.sleep(1)
                items, item_mode = self.picture(1)
                walls, wall_mode = self.picture(0)
                status, status_mode = self.picture(15)
                run = [tile(items, item_mode, ANIMATED_ITEM - 1 + phase) for phase in range(3)]
                self.assertEqual(len({tuple(t) for t in run}), 3, "the animated run has three different tiles")
                phases = set()
                # Uneven gaps, so the screenshots cannot keep falling on the same phase of the cycle.
                for gap in (0.05, 0.11, 0.07, 0.17, 0.03, 0.13, 0.23, 0.09, 0.19, 0.31, 0.05, 0.29):
                    shot = game.screenshot()
                    self.assertLess(mismatches(shot.region(*cell(10, 22)), tile(walls, wall_mode, WALL - 1)), 8)
                    # The strip between player 1's name and player 2's score shows the status picture.
                    self.assertLess(mismatches(shot.region(225, 0, 170, 20), status.region(225, 0, 170, 20)), 16)
                    shown = shot.region(*cell(5, 20))
                    phase = min(range(3), key=lambda p: mismatches(shown, run[p]))
                    self.assertLess(mismatches(shown, run[phase]), 8, "the cell shows a tile of its run")
                    phases.add(phase)
                    time.sleep(gap)
                self.assertGreaterEqual(len(phases), 2, "the animated cell moves")
                server.key("Escape")
                status_code, errors = game.wait_for_exit()
                self.assertEqual(status_code, 0)
                self.assertEqual(errors, b"")
            finally:
                game.cleanup()

    def test_english_intro_then_a_missing_level_stops_with_its_message(self):
        with XServer() as server:
            game = Game(server, GAME_DIR, settings("maps/none.map", 1))
            try:
                self.assert_intro_ended_on_title(game, 1)
                server.key("space")
                status_code, errors = game.wait_for_exit()
                self.assertEqual(status_code, 0)
                self.assertEqual(errors, b"Chyba scriptu Mapa maps/none.map neexistuje !!!")
            finally:
                game.cleanup()

    def test_a_key_released_during_the_intro_ends_it_at_once(self):
        with XServer() as server:
            game = Game(server, GAME_DIR, settings("level.map", 0), [("level.map", fixture_level)])
            try:
                time.sleep(2)
                server.key("space")
                still = game.wait_until_still(timeout=20)
                wrong = mismatches(still.region(0, 0, WIDTH, HEIGHT), self.expected_intro_end(0))
                self.assertGreater(wrong, WIDTH * HEIGHT // 50, "the intro stopped before its title")
                self.assertIsNone(game.process.poll())
                server.key("Escape")  # its release starts the match; the held Escape does not end it
                time.sleep(1)
                self.assertIsNone(game.process.poll(), "the Escape that started the match does not end it")
                server.key("Escape")
                status_code, _ = game.wait_for_exit()
                self.assertEqual(status_code, 0)
            finally:
                game.cleanup()

    def test_without_any_asset_the_game_reports_them_and_still_plays_and_ends(self):
        with XServer() as server:
            game = Game(server, GAME_DIR, settings("level.map", 0), [("level.map", fixture_level)],
                        with_assets=False)
            try:
                time.sleep(2)
                self.assertEqual(set(game.screenshot().region(0, 0, WIDTH, HEIGHT)), {(0, 0, 0)})
                server.key("space")  # ends the intro
                server.key("space")  # starts the match
                time.sleep(1)
                self.assertIsNone(game.process.poll(), "the match runs with nothing to draw")
                server.key("Escape")
                status_code, errors = game.wait_for_exit()
                self.assertEqual(status_code, 0)
                self.assertTrue(errors.startswith(b"Couldn't load image gfx/myfont.gif: "), errors)
                self.assertTrue(errors.endswith(b"\nNebyl nalezen seznam.dat"), errors)
            finally:
                game.cleanup()


if __name__ == "__main__":
    unittest.main()
