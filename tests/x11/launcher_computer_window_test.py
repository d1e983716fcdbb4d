"""One person against the computer, from the launcher on: player 2 made a hard computer with the launcher's
own keys, a kill limit of 1, Enter; while player 1 holds still, the computer scores and the victory screen
names it."""

import shutil
import sys
import time
import unittest
from pathlib import Path

from launcher_session import Launcher, LauncherServer, choose_first_level, game_folder, poll
from xsession import Font, Screen, asset_list, keyed, mismatches, write_map

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game").resolve()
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


class LauncherComputerWindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = game_folder(GAME_DIR, "zarbo-computer-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        fixture_level(self.folder / "maps" / "plain.map")

    def keys(self, *names):
        for name in names:
            self.server.xdotool("key", name)
            time.sleep(0.1)  # a person's pace, so each key lands on the control the last one left focused

    def screenshot(self):
        return self.server.capture(self.folder)

    def game_errors(self):
        path = self.folder / "stderr.txt"
        return path.read_bytes() if path.exists() else b"no stderr.txt"

    def test_the_computer_beats_a_player_who_holds_still(self):
        font = Font(GAME_DIR)
        walls_path, walls_mode = asset_list(GAME_DIR)[0]
        walls = Screen(walls_path)
        floor = keyed(walls, 0, 0, 20, 20) if walls_mode else walls.region(0, 0, 20, 20)
        # The game opens full screen, which on this 640 x 480 display is the whole screen.
        with LauncherServer() as self.server:
            launcher = Launcher(self.server, self.folder)
            self.addCleanup(launcher.stop)
            self.server.xdotool("windowfocus", "--sync", launcher.window)

            # From the first name: past the second to player 2's steering, the computer; its level, hard;
            # past the four picture buttons to the kill limit, 1; the level button opens the file dialog.
            self.keys("Tab", "Tab", "Tab", "Down", "Tab", "Down")
            self.keys("Tab", "Tab", "Tab", "Tab", "Tab", "Home", "Right", "Tab", "space")
            choose_first_level(self.server)
            # Back onto the kill limit, where Enter starts the game.
            self.server.xdotool("windowfocus", "--sync", launcher.window)
            self.keys("shift+Tab", "Return")

            poll(lambda: (self.folder / "stderr.txt").exists(), "the game to start")
            options = (self.folder / "options.ini").read_text()
            self.assertIn("control1=keyboard\n", options)
            self.assertIn("control2=computer\nskill2=hard\n", options)
            settings = (self.folder / "settings.ini").read_bytes()
            self.assertIn(b"\r\nLevel " + bytes(self.folder / "maps" / "plain.map") + b"\r\nZarbo 1\r\n", settings)

            # Any key but player 1's ends the intro; then the level's floor is on the screen.
            def level_shown():
                self.server.xdotool("key", "space")
                return mismatches(self.screenshot().region(200, 20 * 22 + 20, 20, 20), floor) < 8

            poll(level_shown, f"the level after the intro; game's errors: {self.game_errors()}", 120)

            # Player 1 touches nothing from here on.
            headline = "Hráč Dravenka zvítězil !!!".encode("cp1250")
            poll(lambda: font.shows(self.screenshot(), headline, 320, 50, flags=2),
                 f"the victory screen naming the computer; game's errors: {self.game_errors()}", MATCH)


if __name__ == "__main__":
    unittest.main()
