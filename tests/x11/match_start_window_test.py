"""A match with a computer starts at the key that ends the level start as soon as a match without one: the
computer's move map is built while the intro plays, not after the key. Timed by the clock from the key's
release (sent through XTest) to the first match frame on the screen, watched through Xlib a millisecond or so
a look; a match between two people started the same way is the yardstick."""

import ctypes
import statistics
import sys
import time
import unittest
from pathlib import Path

from xsession import HEIGHT, WIDTH, Game, Screen, XServer, asset_list, intro_end, mismatches

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game")
LEVEL = "maps/arena.map"  # the shipped level whose move map takes the longest to build
STARTS = 3  # matches started each way
LIMIT = 0.1  # seconds from the key to the first match frame
LOOK_TIMEOUT = 10  # seconds to wait for the first match frame


def settings():
    return (f"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel {LEVEL}\r\nZarbo 50\r\n"
            f"FPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage 1\r\n").encode()


def options(second):
    return f"control1=keyboard\ncontrol2={second}\nskill2=hard\n".encode()


class Display:
    """A connection of the test's own to the X server: pixels read straight off the screen, keys sent through
    XTest, each in about a millisecond."""

    def __init__(self, name):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {name}")
        self.root = self.x.XDefaultRootWindow(self.display)

    def close(self):
        self.x.XCloseDisplay(self.display)

    def pixels(self, x, y, w, h, points):
        """The colours at `points` (x, y inside the region at x, y of size w, h) as (r, g, b)."""
        image = self.x.XGetImage(self.display, self.root, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            values = [self.x.XGetPixel(image, px, py) for px, py in points]
        finally:
            self.x.XDestroyImage(image)
        return [(value >> 16 & 255, value >> 8 & 255, value & 255) for value in values]

    def tap(self, name):
        """Presses and releases a key; returns the moment the release left for the server."""
        code = self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(name.encode()))
        self.xtest.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x.XSync(self.display, 0)
        time.sleep(0.05)  # held long enough for the game to see it down
        self.xtest.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x.XSync(self.display, 0)
        return time.perf_counter()


class MatchStartWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.slots = asset_list(GAME_DIR)
        cls.intro_end = intro_end(cls.slots, 1)
        # The status strip between player 1's name and player 2's score, drawn first thing in every match
        # frame: its coloured pixels tell the match's first frame from the intro's black.
        status = Screen(cls.slots[15][0]).region(225, 0, 170, 20)
        cls.strip = [((i % 170), (i // 170), colour) for i, colour in enumerate(status) if sum(colour) > 60][::7]
        assert len(cls.strip) >= 20, "the status strip has colour to look for"

    def match_shown(self, display):
        shown = display.pixels(225, 0, 170, 20, [(x, y) for x, y, _ in self.strip])
        return sum(1 for seen, (_, _, want) in zip(shown, self.strip)
                   if max(abs(a - b) for a, b in zip(seen, want)) <= 8) >= len(self.strip) * 9 // 10

    def start_time(self, second):
        """Seconds from the key that ends the wait after the intro to the first match frame on the screen."""
        with XServer() as server:
            game = Game(server, GAME_DIR, settings(), [("options.ini", lambda path: path.write_bytes(options(second)))])
            display = Display(server.display)
            try:
                game.wait_for("the intro's end", lambda shot: mismatches(shot.region(0, 0, WIDTH, HEIGHT),
                                                                         self.intro_end) < WIDTH * HEIGHT // 200)
                self.assertFalse(self.match_shown(display))
                released = display.tap("space")
                deadline = released + LOOK_TIMEOUT
                while not self.match_shown(display):
                    self.assertIsNone(game.process.poll(), "the game ended before its match")
                    self.assertLess(time.perf_counter(), deadline, "no match frame within the timeout")
                return time.perf_counter() - released
            finally:
                display.close()
                game.cleanup()

    def test_a_match_with_a_computer_starts_as_soon_as_one_without(self):
        plain = [self.start_time("keyboard") for _ in range(STARTS)]
        computer = [self.start_time("computer") for _ in range(STARTS)]
        print(f"key to first match frame (s): two people {plain}, with a computer {computer}", file=sys.stderr)
        self.assertLess(statistics.median(computer), LIMIT)
        self.assertLess(statistics.median(computer), statistics.median(plain) + LIMIT / 2)


if __name__ == "__main__":
    unittest.main()
