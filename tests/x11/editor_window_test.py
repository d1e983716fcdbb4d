"""The level editor in the real launcher: a small level drawn with clicks and keys (a floor and walls, two
spawn points, a gun), the live check marking the gun no fighter reaches, the gun moved where one does, the
level saved, and then played from the editor's Try button: a hard computer against a player who holds
still, until the computer has its kill on the level drawn."""

import shutil
import struct
import sys
import tempfile
import time
import unittest
from pathlib import Path

from launcher_session import Launcher, LauncherServer, game_folder, poll
from xsession import Font, Screen, mismatches

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game").resolve()
# The screenshots taken, kept where a failed run leaves them; a run that passes removes them.
SHOTS = Path(sys.argv.pop(1) if len(sys.argv) > 1 else tempfile.mkdtemp(prefix="zarbo-editor-shots-")).resolve()
MATCH = 240  # seconds for the computer to find the gun and make its kill, under load
SCREEN_W, SCREEN_H = 1500, 900
EDITOR = "^(Level editor|Editor úrovní)"
SAVE_DIALOG = "^Save as$"

SETTINGS = (b"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel maps/win1\r\nZarbo 1\r\n"
            b"FPS 60\r\nSounds 0\r\nWindowed 1\r\nLanguage 1\r\n")
OPTIONS = "control2=computer\nskill2=hard\nscale=1\n"


def expected_level():
    """The map file the steps below draw: brick round the edges but the top, a spawn point near each end of
    the floor and a gun that grows back between them."""
    wall, item, attribute = [0] * 768, [0] * 768, [0] * 768
    for column in range(32):
        wall[23 * 32 + column] = 1
    for row in range(23):
        wall[row * 32] = wall[row * 32 + 31] = 1
    attribute[22 * 32 + 3] = attribute[22 * 32 + 28] = 2
    item[22 * 32 + 16], attribute[22 * 32 + 16] = 28, 12
    return struct.pack("<2304H", *(wall + item + attribute))


def dark(pixel):
    return max(pixel) < 70


class EditorWindowTest(unittest.TestCase):
    def setUp(self):
        shutil.rmtree(SHOTS, True)
        SHOTS.mkdir(parents=True)
        self.folder = game_folder(GAME_DIR, "zarbo-editor-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        (self.folder / "settings.ini").write_bytes(SETTINGS)
        (self.folder / "options.ini").write_text(OPTIONS)

    def screenshot(self):
        return self.server.capture(SHOTS)

    def keys(self, *names):
        for name in names:
            self.server.xdotool("key", name)
            time.sleep(0.1)  # a person's pace, so each key lands where the last one left the focus

    def find_canvas(self):
        """The top-left corner of the level on the screen: where a dark run of the level's width starts
        whose first pixel has no dark pixel left of it or above it."""
        shot = self.screenshot()
        for y in range(1, SCREEN_H - 480):
            for x in range(1, SCREEN_W - 640):
                if (dark(shot.pixel(x, y)) and not dark(shot.pixel(x - 1, y)) and not dark(shot.pixel(x, y - 1))
                        and all(dark(shot.pixel(x + dx, y)) for dx in range(0, 640, 7))
                        and all(dark(shot.pixel(x, y + dy)) for dy in range(0, 480, 7))):
                    return x, y
        return None

    def cell(self, column, row):
        """The screen point in the middle of a cell of the level (zoom 1 at the editor's size here)."""
        return self.canvas[0] + 20 * column + 10, self.canvas[1] + 20 * row + 10

    def click_cell(self, column, row):
        self.server.click(*self.cell(column, row))

    def drag(self, start, end):
        self.server.xdotool("mousemove", *self.cell(*start), "mousedown", "1")
        time.sleep(0.1)
        self.server.xdotool("mousemove", *self.cell(*end))
        time.sleep(0.1)
        self.server.xdotool("mouseup", "1")
        time.sleep(0.15)

    def choose(self, words):
        """The palette entry that begins with these words, looked for by typing them in the palette."""
        self.server.click(self.palette[0], self.palette[1])
        self.server.xdotool("type", "--delay", "60", words)
        time.sleep(0.2)

    def mark_on(self, shot, column, row):
        """Whether the check's mark (a red or yellow frame) is drawn round the cell."""
        x, y = self.canvas[0] + 20 * column, self.canvas[1] + 20 * row
        frame = [shot.pixel(x + 1 + d, y + 1) for d in range(18)] + [shot.pixel(x + 1, y + 1 + d) for d in range(18)]
        return sum(1 for r, g, b in frame if r > 200 and b < 60) > 30

    def game_errors(self):
        path = self.folder / "stderr.txt"
        return path.read_bytes() if path.exists() else b"no stderr.txt"

    def test_a_level_drawn_checked_saved_and_played(self):
        font = Font(GAME_DIR)
        with LauncherServer(SCREEN_W, SCREEN_H) as self.server:
            launcher = Launcher(self.server, self.folder, at=(SCREEN_W - 300, 40))
            self.addCleanup(launcher.stop)
            # The editor's button is under the level's on the Game page.
            self.server.xdotool("mousemove", "--window", launcher.window, launcher.shift + 104, 279, "click", "1")
            editor = poll(lambda: self.server.windows(EDITOR), "the editor's window")[0]
            self.server.xdotool("windowmove", editor, 0, 0)
            self.canvas = poll(self.find_canvas, "the empty level on the canvas")
            # The palette's first rows, at the window's left.
            geometry = dict(line.split("=") for line in
                            self.server.xdotool("getwindowgeometry", "--shell", editor).stdout.split())
            self.palette = (int(geometry["X"]) + 60, int(geometry["Y"]) + 110)

            # Red brick is chosen at first: one cell painted, then the rectangle tool for the floor and walls.
            self.click_cell(0, 23)
            self.keys("r")
            self.drag((0, 23), (31, 23))
            self.drag((0, 0), (0, 22))
            self.drag((31, 22), (31, 0))
            # A spawn point with the rectangle still chosen (one cell from a click), the other painted.
            self.choose("Spawn")
            self.click_cell(3, 22)
            self.keys("p")
            self.click_cell(28, 22)
            # A gun high in the air, where no fighter gets.
            self.choose("Gun, g")
            self.click_cell(16, 5)
            poll(lambda: self.mark_on(self.screenshot(), 16, 5), "the check's mark on the gun no one reaches")

            # Undone, and put on the floor instead: the mark goes.
            self.keys("ctrl+z")
            self.click_cell(16, 22)
            poll(lambda: not self.mark_on(self.screenshot(), 16, 5) and not self.mark_on(self.screenshot(), 16, 22),
                 "the check without a mark")
            # The reachable cells tint the floor's row blue.
            self.keys("ctrl+r")
            poll(lambda: self.screenshot().pixel(*self.cell(10, 21))[2] > 80, "the reachable cells shown")

            level = self.folder / "maps" / "drawn.map"
            self.keys("ctrl+s")
            dialog = poll(lambda: self.server.windows(SAVE_DIALOG), "the save dialog")[0]
            self.server.xdotool("windowfocus", "--sync", dialog)
            self.server.xdotool("key", "ctrl+a")
            self.server.xdotool("type", "--delay", "30", str(level))
            self.server.xdotool("key", "Return")
            poll(lambda: level.exists(), "the level saved")
            self.assertEqual(level.read_bytes(), expected_level())

            # Try it: the game plays the level drawn, as a copy, with the players of the Game page.
            self.server.xdotool("windowfocus", "--sync", editor)
            self.keys("F5")
            poll(lambda: (self.folder / "stderr.txt").exists(), "the game to start")
            self.assertEqual((self.folder / "settings.ini").read_bytes(), SETTINGS)
            brick = Screen(GAME_DIR / "gfx" / "walls.png").region(0, 0, 20, 20)
            # The game's window, brought to the top-left corner over the editor.
            game = poll(lambda: self.server.windows("^Zarbo Deatmatch"), "the game's window")[0]
            self.server.xdotool("windowmove", game, 0, 0)
            self.server.xdotool("windowraise", game)
            self.server.xdotool("windowfocus", game)

            def level_shown():
                self.server.xdotool("key", "space")
                # The left wall's cell of row 10 (the floor's row is below the game's screen).
                return mismatches(self.server.capture(SHOTS, (0, 0, 640, 480)).region(0, 20 * 10 + 20, 20, 20),
                                  brick) < 8

            poll(level_shown, f"the drawn level after the intro; game's errors: {self.game_errors()}", 120)
            headline = b"Dravenka is winner !!!"
            poll(lambda: font.shows(self.server.capture(SHOTS, (0, 0, 640, 480)), headline, 320, 50, flags=2),
                 f"the victory screen naming the computer; game's errors: {self.game_errors()}", MATCH)
            # The match's replay is named after the level and holds the bytes played.
            replays = poll(lambda: list((self.folder / "replays").glob("*drawn*")), "the match's replay")
            self.assertIn(expected_level(), replays[0].read_bytes())
        shutil.rmtree(SHOTS, True)


if __name__ == "__main__":
    unittest.main()
