"""The real launcher and the real game in a private X server with a Czech keyboard: player 1's keys chosen
on the Controls page by pressing them, and in the game that fighter moving, jumping and fighting under its
new keys and not its old."""

import ctypes
import functools
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

import launcher_session

from fighter_view import CLUB, FLOOR_TOP, P1, P2, FighterView
from launcher_session import FORM_AT, SCREEN_H, SCREEN_W, Launcher, LauncherServer, choose_first_level, game_folder
from xsession import Screen, mismatches, write_map

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game").resolve()
FORM_H = 301  # the top of the form as its pages are drawn
LEFT_WALL, RIGHT_WALL, SPAWN = 3, 16, 10
WAIT = 90  # seconds for anything to show, generous for a loaded machine
poll = functools.partial(launcher_session.poll, timeout=WAIT)
# Player 1's new keys as xdotool names them, in the order left, right, jump, fire, and as the game
# numbers them; the right Shift proves that the launcher tells it from the left one, and the Czech ě on
# the number row's 2 that the launcher numbers it by its place, as the game hears it.
NEW_KEYS = ["j", "l", "ecaron", "Shift_R"]
NEW_NUMBERS = b"106 108 50 303"


def press_alone(display_name, name):
    """Presses and releases the one key of an X key symbol through XTEST. xdotool presses the left key of
    a modifier pair before the right one, which a key chooser would take for the left key."""
    xlib, xtest = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XStringToKeysym.restype = ctypes.c_ulong
    xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
    xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    code = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(name.encode()))
    for down in (1, 0):
        xtest.XTestFakeKeyEvent(display, code, down, 0)
        xlib.XFlush(display)
        time.sleep(0.1)
    xlib.XCloseDisplay(display)


def level(path):
    """A floor along row 21 between walls at columns 3 and 16 of row 20; the only spawn point, at column 10,
    holds a club."""
    wall, item, attribute = [0] * 768, [0] * 768, [0] * 768
    for column in range(32):
        wall[21 * 32 + column] = 1
    wall[20 * 32 + LEFT_WALL] = wall[20 * 32 + RIGHT_WALL] = 1
    attribute[20 * 32 + SPAWN] = 2
    item[20 * 32 + SPAWN] = 25
    write_map(path, wall, item, attribute)


class KeysWindowTest(FighterView, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.load_sheets(GAME_DIR)

    def setUp(self):
        self.folder = game_folder(GAME_DIR, "zarbo-keys-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        level(self.folder / "maps" / "arena.map")

    def test_keys_chosen_in_the_launcher_steer_player_1_in_the_game(self):
        with LauncherServer(SCREEN_W, SCREEN_H) as server:
            subprocess.run(["setxkbmap", "cz"], env=server.env, check=True, timeout=30)
            launcher = Launcher(server, self.folder, FORM_AT)
            self.addCleanup(launcher.stop)
            window = launcher.window

            def form():
                return server.capture(self.folder, (*FORM_AT, launcher.width, FORM_H))

            # Ctrl+Tab walks the pages: the options page shows where a page begins (its logo stands at 48, 120
            # of the page), and the next one is the Controls page.
            poll(lambda: server.xdotool("windowfocus", "--sync", window).returncode == 0, "focus")
            server.xdotool("key", "--window", window, "ctrl+Tab")
            logo = Screen(GAME_DIR / "gfx" / "logo.png")
            px, py = poll(lambda: launcher.find_logo(form(), logo), "the logo on the options page")
            server.click(FORM_AT[0] + px + 16 + 8, FORM_AT[1] + py + 80 + 8)  # okno: a window, not full screen
            server.xdotool("key", "--window", window, "ctrl+Tab")
            poll(lambda: not launcher.find_logo(form(), logo), "the Controls page")

            def key_button(action):  # player 1's button for the action, on the form and on the screen
                return (px + 53 + 4, py + 38 + 21 * action + 1, 79 - 8, 18), \
                    (FORM_AT[0] + px + 53 + 39, FORM_AT[1] + py + 38 + 21 * action + 10)

            # The key check sees Tab held with Shift, as the game does: player 1's fire (Tab) lights up.
            key_check = (FORM_AT[0] + px + 108 + 51, FORM_AT[1] + py + 147 + 11)
            fire, _ = key_button(3)
            dark = form().region(*fire)
            server.click(*key_check)
            server.xdotool("keydown", "Shift_L", "Tab")
            poll(lambda: mismatches(form().region(*fire), dark) > 10, "Tab lit with Shift held in the key check")
            server.xdotool("keyup", "Tab", "Shift_L")
            poll(lambda: mismatches(form().region(*fire), dark) <= 10, "Tab dark again")
            server.click(*key_check)  # the check ends

            for action, name in enumerate(NEW_KEYS):
                shown, at = key_button(action)
                before = form().region(*shown)
                server.click(*at)
                waiting = poll(lambda: mismatches(form().region(*shown), before) > 10 and form().region(*shown),
                               f"player 1's button {action} waiting for a key")
                press_alone(server.display, name)
                poll(lambda: mismatches(form().region(*shown), waiting) > 10, f"player 1's new key {name}")
            # Enter on the focused key button (the last one chosen) waits for a key as a click does, and
            # starts no game.
            chosen = form().region(*shown)
            server.xdotool("key", "Return")
            poll(lambda: mismatches(form().region(*shown), chosen) > 10, "Enter on player 1's fire button")
            press_alone(server.display, NEW_KEYS[3])
            poll(lambda: mismatches(form().region(*shown), chosen) <= 10, "the right Shift kept")

            # The level, chosen in the file dialog on the first page (two pages back, however many follow, and
            # below the row of person-or-computer boxes); then Enter in a name starts the game.
            server.xdotool("key", "--window", window, "ctrl+shift+Tab")
            server.xdotool("key", "--window", window, "ctrl+shift+Tab")
            time.sleep(0.5)
            server.click(FORM_AT[0] + px + 8 + 96, FORM_AT[1] + py + 184 + 24 + 12)
            choose_first_level(server)
            server.click(FORM_AT[0] + px + 112 + 40, FORM_AT[1] + py + 32 + 10)
            server.xdotool("key", "--window", window, "Return")
            game = poll(lambda: server.windows("^Zarbo Deatmatch"),
                        "the game's window")[0]
            options = (self.folder / "options.ini").read_bytes()
            self.assertIn(b"keys1=" + NEW_NUMBERS + b"\n", options)
            self.assertNotIn(b"keys2", options)
            settings = (self.folder / "settings.ini").read_bytes()
            self.assertEqual((settings.count(b"\r\n"), settings.count(b"=")), (10, 0), "settings.ini as ever")
            self.assertIn(b"\r\nWindowed 1\r\n", settings)

            def key(action, name, hold=None):
                server.xdotool("windowfocus", game)
                if action != "up":
                    server.xdotool("keydown", name)
                if hold:
                    time.sleep(hold)
                if action != "down":
                    server.xdotool("keyup", name)

            place = dict(line.split("=") for line in
                         server.xdotool("getwindowgeometry", "--shell", game).stdout.split())

            def shot():  # the game's window; without a window manager it opens in the middle of the screen
                return server.capture(self.folder, (int(place["X"]), int(place["Y"]), 640, 480))

            def wait_for(what, check):
                try:
                    return poll(lambda: check(shot()), what)
                except AssertionError:  # the last screenshot stays for a look
                    kept = Path(tempfile.gettempdir()) / "zarbo-launcher-keys-failure.png"
                    shutil.copy(self.folder / f"screen{server.shots}.png", kept)
                    raise AssertionError(f"timed out waiting for {what}; last screenshot in {kept}")

            def p1(facing, **how):
                return lambda x, y: self.sprites(x, y, facing, P1, CLUB, **how)

            def p2(facing):
                return lambda x, y: self.sprites(x, y, facing, P2)

            spawn = 20 * SPAWN
            right_x = range(20 * RIGHT_WALL - 22, 20 * RIGHT_WALL - 10)
            left_x = range(20 * LEFT_WALL + 10, 20 * LEFT_WALL + 22)
            floor = [FLOOR_TOP, FLOOR_TOP - 1]
            # The intro ends at a key release and the match starts at the next one: both on the spawn
            # point, player 1 holding the club it took there.
            poll(lambda: key("press", "space", 0.3) or self.shows(shot(), p1(0)(spawn, FLOOR_TOP) +
                                                                   p2(0)(spawn, FLOOR_TOP)),
                 "both fighters on the spawn point")

            # Player 1's old keys, held while player 2 runs to the left wall: player 1 neither moves nor
            # swings, though the frames go on.
            for name in ("d", "Tab", "Left"):
                key("down", name)
            wait_for("player 2 at the left wall", lambda s: self.find(s, p2(1), left_x, floor))
            time.sleep(0.5)
            still = shot()
            for name in ("d", "Tab", "Left"):
                key("up", name)
            self.assertTrue(self.near(still, p1(0), spawn), "player 1 stays on the spawn point under D and Tab")
            x2, y2 = wait_for("player 2 at rest", lambda s: self.find(s, p2(1), left_x, floor))

            # The new keys: right to the wall, a swing of the club there, then back left beside player 2,
            # who is drawn over it.
            key("down", "l")
            wait_for("player 1 at the right wall under L", lambda s: self.find(s, p1(0), right_x, floor))
            key("up", "l")
            x1, _ = wait_for("player 1 at rest", lambda s: self.find(s, p1(0), right_x, floor))
            key("down", "Shift_R")
            wait_for("player 1 swinging under the right Shift",
                     lambda s: self.near(s, p1(0, firing=True, thrust=8), x1))
            key("up", "Shift_R")
            key("down", "ecaron")
            wait_for("player 1 in the air under ě", lambda s: self.find(s, p1(0), range(x1 - 2, x1 + 3),
                                                                       range(FLOOR_TOP - 30, FLOOR_TOP - 5)))
            key("up", "ecaron")
            wait_for("player 1 back at rest", lambda s: self.find(s, p1(0), right_x, floor))
            key("down", "j")
            wait_for("player 1 beside player 2 under J", lambda s: self.find(
                s, lambda x, y: p1(1)(x, y) + p2(1)(x2, y2), range(x2 - 3, x2 + 4), floor))
            key("up", "j")

            # Escape ends the match and then the victory screen.
            poll(lambda: key("press", "Escape", 0.2) or
                 not server.windows("^Zarbo Deatmatch"),
                 "the game to end on Escape")
            self.assertEqual((self.folder / "stderr.txt").read_bytes(), b"", "the game took the keys as they are")
            self.assertIsNone(launcher.process.poll(), "the launcher stays open")

            # The launcher shows the statistics of the match it started; Escape closes them. Then Enter on
            # the chosen match of the Replays page plays it, and starts no new game: Start would write
            # settings.ini again.
            statistics = poll(lambda: server.windows("^Statistika"),
                              "the match's statistics")[0]
            poll(lambda: server.xdotool("key", "--window", statistics, "Escape") and
                 not server.windows("^Statistika"), "statistics closed")
            settings_written = (self.folder / "settings.ini").stat().st_mtime_ns
            poll(lambda: server.xdotool("windowfocus", "--sync", window).returncode == 0, "the form's focus")
            replays_list = (px + 4, py + 4, 203, 168)
            first_page = form().region(*replays_list)
            for _ in range(3):  # on from the first page to the fourth, however many follow
                server.xdotool("key", "--window", window, "ctrl+Tab")
            poll(lambda: mismatches(form().region(*replays_list), first_page) > 500, "the Replays page")
            server.click(FORM_AT[0] + px + 4 + 60, FORM_AT[1] + py + 4 + 12)  # the newest match, chosen
            server.xdotool("key", "Return")
            poll(lambda: server.windows("^Zarbo Deatmatch"),
                 "the replay's window")
            self.assertEqual((self.folder / "settings.ini").stat().st_mtime_ns, settings_written)
            poll(lambda: key("press", "Escape", 0.2) or
                 not server.windows("^Zarbo Deatmatch"),
                 "the replay to end on Escape")


if __name__ == "__main__":
    unittest.main()
