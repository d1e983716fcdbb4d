"""Zarbo on a 1920 x 1080 desktop with a window manager: full screen shows the 640 x 480 picture scaled to the
screen's height with bars at the sides, the window opens at twice the size, both by nearest neighbour, so
every pixel is one of the unscaled picture's colours; a scale method or factor the user set wins; a chosen
scale and the keys that switch to full screen and back."""

import sys
import unittest
from pathlib import Path

from xsession import HEIGHT, WIDTH, Game, XServer, asset_list, intro_end, mismatches

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game")
DESKTOP_WIDTH, DESKTOP_HEIGHT = 1920, 1080


def settings(windowed):
    return (b"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel maps/none.map\r\nZarbo 5\r\n"
            b"FPS 60\r\nSounds 1\r\nWindowed %d\r\nLanguage 1\r\n" % windowed)


def sampled(shot, left, top, width, height):
    """The 640 x 480 picture read back from a scaled one in the given area: the screen pixel at the centre of
    each picture pixel's block, which nearest-neighbour scaling fills with that pixel whatever the factor."""
    return [shot.pixel(left + (2 * x + 1) * width // (2 * WIDTH), top + (2 * y + 1) * height // (2 * HEIGHT))
            for y in range(HEIGHT) for x in range(WIDTH)]


def colours(shot, left, top, width, height):
    """The set of colours in an area of the screenshot, as RGB byte strings."""
    found = set()
    for y in range(top, top + height):
        row = shot.rgb[3 * (y * shot.width + left):3 * (y * shot.width + left + width)]
        found.update(row[i:i + 3] for i in range(0, len(row), 3))
    return found


def full_screen_area():
    """The picture's area in full screen: the screen's height, 4:3, centred between bars."""
    width = DESKTOP_HEIGHT * WIDTH // HEIGHT
    return (DESKTOP_WIDTH - width) // 2, 0, width, DESKTOP_HEIGHT


class ScalingWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = XServer(DESKTOP_WIDTH, DESKTOP_HEIGHT, window_manager=True).__enter__()
        cls.expected = intro_end(asset_list(GAME_DIR), 1)
        cls.reference = None

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__(None, None, None)

    def start(self, windowed, env=None):
        game = Game(self.server, GAME_DIR, settings(windowed), env=env)
        self.addCleanup(game.cleanup)
        return game

    def intro_end_shown(self, game, area=None):
        """Waits until the intro's last frame fills the game's area (the window's, unless given), read back
        at the centre of each picture pixel; returns the screenshot and the area. Smoothing moves those
        pixels by less than the tolerance, while the frames before the last, each a pixel off, differ by
        full colour at thousands of edge pixels, so only the last frame is found, smoothed or sharp."""
        def check(shot):
            where = area or game.geometry()
            shown = sampled(shot, *where)
            return mismatches(shown, self.expected, tolerance=96) < WIDTH * HEIGHT // 1000 and (shot, where)
        return game.wait_for("the intro's last frame", check, timeout=300)

    def unscaled(self):
        """The intro's last frame as the game draws it, unscaled, and its colours: a window at the factor 1 that
        the user asked for. Taken once for the class."""
        cls = type(self)
        if cls.reference is None:
            game = self.start(1, {"SDL12COMPAT_WINDOW_SCALING": "1"})
            shot, area = self.intro_end_shown(game)
            self.assertEqual(area[2:], (WIDTH, HEIGHT), "the user's own factor wins over 2")
            cls.reference = shot.region(*area), colours(shot, *area)
            game.cleanup()
        return cls.reference

    def assert_sharp(self, shot, area, picture, palette):
        foreign = colours(shot, *area) - palette
        self.assertEqual(len(foreign), 0, "colours that the unscaled picture does not have")
        moved = sum(1 for a, b in zip(sampled(shot, *area), picture) if a != b)
        self.assertEqual(moved, 0, "pixels of the unscaled picture shown in another colour")

    def test_full_screen_fills_the_height_sharply_between_bars(self):
        picture, palette = self.unscaled()
        self.assertGreater(len(palette), 2, "the picture has colours to blend")
        game = self.start(0)
        area = full_screen_area()
        shot, _ = self.intro_end_shown(game, area)
        self.assert_sharp(shot, area, picture, palette)
        left, _, width, _ = area
        for x0, x1 in ((0, left), (left + width, DESKTOP_WIDTH)):
            self.assertEqual(colours(shot, x0, 0, x1 - x0, DESKTOP_HEIGHT), {b"\0\0\0"}, "black bars")

    def test_window_opens_at_twice_the_size_sharply(self):
        picture, palette = self.unscaled()
        game = self.start(1)
        shot, area = self.intro_end_shown(game)
        self.assertEqual(area[2:], (2 * WIDTH, 2 * HEIGHT))
        self.assert_sharp(shot, area, picture, palette)

    def test_a_chosen_scale_and_the_keys_that_switch_to_full_screen_and_back(self):
        """A window of 1 x chosen in options.ini where 2 x would fit; F11 switches to full screen and
        Alt+Enter back, and neither ends the intro's wait for a key."""
        picture, palette = self.unscaled()
        game = Game(self.server, GAME_DIR, settings(1),
                    files=[("options.ini", lambda path: path.write_bytes(b"scale=1\n"))])
        self.addCleanup(game.cleanup)
        _, area = self.intro_end_shown(game)
        self.assertEqual(area[2:], (WIDTH, HEIGHT))
        self.server.key("F11")
        shot, _ = self.intro_end_shown(game, full_screen_area())
        self.assert_sharp(shot, full_screen_area(), picture, palette)
        self.server.key("alt+Return")
        _, area = self.intro_end_shown(game)
        self.assertEqual(area[2:], (WIDTH, HEIGHT))
        self.assertIsNone(game.process.poll(), "the game still waits for a key")

    def test_the_users_own_scale_method_wins(self):
        _, palette = self.unscaled()
        game = self.start(0, {"SDL12COMPAT_SCALE_METHOD": "linear"})
        area = full_screen_area()
        shot, _ = self.intro_end_shown(game, area)
        foreign = colours(shot, *area) - palette
        self.assertGreater(len(foreign), 0, "linear filtering blends new colours")


if __name__ == "__main__":
    unittest.main()
