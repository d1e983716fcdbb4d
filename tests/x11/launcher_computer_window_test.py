"""One person against the computer, from the launcher on: player 2 made a hard computer with the launcher's
own keys, a kill limit of 1, Enter; while player 1 holds still, the computer scores and the victory screen
names it."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from xsession import Font, Screen, XServer, asset_list, keyed, mismatches, write_map

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game").resolve()
WAIT = 60  # seconds for anything to show, generous for a loaded machine
MATCH = 240  # seconds for the computer to find the gun and make its kill, under load
WALL = 1
GUN, GUN_SOURCE = 28, 12  # the gun's item code, and the attribute that grows it back


def fixture_level(path):
    """A floor along the last two rows, a spawn point near each end and a gun that grows back between them."""
    wall, item, attribute = [0] * 768, [0] * 768, [0] * 768
    for column in range(32):
        wall[22 * 32 + column] = wall[23 * 32 + column] = WALL
    attribute[21 * 32 + 3] = attribute[21 * 32 + 28] = 2
    item[21 * 32 + 16], attribute[21 * 32 + 16] = GUN, GUN_SOURCE
    write_map(path, wall, item, attribute)


def poll(condition, what, timeout=WAIT):
    """Returns the first true value of condition(), or fails once the timeout has passed."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


class LauncherComputerWindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="zarbo-computer-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        # A game folder of its own: the launcher writes its files beside itself.
        shutil.copy2(GAME_DIR / "launcher", self.folder / "launcher")
        for name in ("Zarbo", "seznam.dat", "gfx", "sfx"):
            os.symlink(GAME_DIR / name, self.folder / name)
        (self.folder / "maps").mkdir()
        os.symlink(GAME_DIR / "maps" / "win1", self.folder / "maps" / "win1")
        fixture_level(self.folder / "maps" / "plain.map")
        self.shots = 0

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.server.env, capture_output=True, text=True,
                              timeout=20)

    def keys(self, *names):
        for name in names:
            self.xdotool("key", name)
            time.sleep(0.1)  # a person's pace, so each key lands on the control the last one left focused

    def screenshot(self):
        self.shots += 1
        return self.server.screenshot(self.folder / f"shot{self.shots}.png")

    def game_errors(self):
        path = self.folder / "stderr.txt"
        return path.read_bytes() if path.exists() else b"no stderr.txt"

    def test_the_computer_beats_a_player_who_holds_still(self):
        font = Font(GAME_DIR)
        walls_path, walls_mode = asset_list(GAME_DIR)[0]
        walls = Screen(walls_path)
        floor = keyed(walls, 0, 0, 20, 20) if walls_mode else walls.region(0, 0, 20, 20)
        # The game opens full screen, which on this 640 x 480 display is the whole screen.
        with XServer() as self.server:
            env = dict(self.server.env, QT_QPA_PLATFORM="xcb")
            launcher = subprocess.Popen([str(self.folder / "launcher")], cwd=self.folder, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)

            def stop():  # the launcher and the game it started share its process group
                try:
                    os.killpg(launcher.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                launcher.wait()

            self.addCleanup(stop)
            window = poll(lambda: self.xdotool("search", "--name", "^Zarbo$").stdout.split(), "the launcher")[0]
            self.xdotool("windowfocus", "--sync", window)

            # From the first name: past the second to player 2's steering, the computer; its level, hard;
            # past the four picture buttons to the kill limit, 1; the level button opens the file dialog.
            self.keys("Tab", "Tab", "Tab", "Down", "Tab", "Down")
            self.keys("Tab", "Tab", "Tab", "Tab", "Tab", "Home", "Right", "Tab", "space")
            dialog = poll(lambda: self.xdotool("search", "--name", "^(Open|Otevřít)$").stdout.split(), "the file dialog")[0]
            time.sleep(0.5)
            # The dialog opens in maps/, where the level is the only *.map file: the first row of its list.
            self.xdotool("mousemove", "--window", dialog, 140, 70, "click", "--repeat", 2, "--delay", 80, 1)
            poll(lambda: not self.xdotool("search", "--name", "^(Open|Otevřít)$").stdout.split(), "the dialog to close")
            # Back onto the kill limit, where Enter starts the game.
            self.xdotool("windowfocus", "--sync", window)
            self.keys("shift+Tab", "Return")

            poll(lambda: (self.folder / "stderr.txt").exists(), "the game to start")
            options = (self.folder / "options.ini").read_text()
            self.assertIn("control1=keyboard\n", options)
            self.assertIn("control2=computer\nskill2=hard\n", options)
            settings = (self.folder / "settings.ini").read_bytes()
            self.assertIn(b"\r\nLevel " + bytes(self.folder / "maps" / "plain.map") + b"\r\nZarbo 1\r\n", settings)

            # Any key but player 1's ends the intro; then the level's floor is on the screen.
            def level_shown():
                self.xdotool("key", "space")
                return mismatches(self.screenshot().region(200, 20 * 22 + 20, 20, 20), floor) < 8

            poll(level_shown, f"the level after the intro; game's errors: {self.game_errors()}", 120)

            # Player 1 touches nothing from here on.
            headline = "Hráč Dravenka zvítězil !!!".encode("cp1250")
            poll(lambda: font.shows(self.screenshot(), headline, 320, 50, flags=2),
                 f"the victory screen naming the computer; game's errors: {self.game_errors()}", MATCH)


if __name__ == "__main__":
    unittest.main()
