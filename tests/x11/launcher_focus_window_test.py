"""Where the keys go around the statistics the launcher shows after a match, under openbox as on a desktop: a
match started with Start and ended, another started at once, and the first one's statistics coming while the
second plays (the game's --statistics held back until then) stand beside the game's window without taking its
keys, so Escape still ends that match; the second match's statistics, with no game left, take the keys, and
each statistics window closed gives them back to the launcher's form."""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest
from pathlib import Path

from launcher_session import Launcher, LauncherServer, game_folder, poll
from xsession import HEIGHT, WIDTH, Font

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game").resolve()
SCREEN_W, SCREEN_H = 1400, 768
FORM_AT = (1040, 40)
GAME_WINDOW = "^Zarbo Deatmatch"
STATISTICS = "^Statistics of the match"
STEAL = 3  # seconds in which a window that takes the keys has long taken them


def settings():
    return (b"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel maps/win1\r\nZarbo 50\r\n"
            b"FPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage 1\r\n")


class LauncherFocusWindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = game_folder(GAME_DIR, "zarbo-focus-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        (self.folder / "settings.ini").write_bytes(settings())
        # The game itself, but asked for statistics it says so in the file "asked" and waits for the file
        # "release" (15 s at most), as a long match's take a while.
        os.unlink(self.folder / "Zarbo")
        (self.folder / "Zarbo").write_text(
            "#!/bin/sh\nif [ \"$1\" = --statistics ]; then\n  echo \"$2\" >> asked\n"
            "  i=0; while [ ! -e release ] && [ $i -lt 750 ]; do sleep 0.02; i=$((i+1)); done\nfi\n"
            f"exec '{GAME_DIR / 'Zarbo'}' \"$@\"\n")
        os.chmod(self.folder / "Zarbo", 0o755)
        self.font = Font(GAME_DIR)

    def focused(self):
        return self.server.xdotool("getwindowfocus").stdout.strip()

    def visible(self, name):
        return self.server.xdotool("search", "--onlyvisible", "--name", name).stdout.split()

    def replays(self):
        folder = self.folder / "replays"
        return len(list(folder.iterdir())) if folder.is_dir() else 0

    def errors(self):
        path = self.folder / "stderr.txt"
        return path.read_bytes() if path.exists() else b"no stderr.txt"

    def start_match(self):
        """Enter in the form starts the game; returns its window once it has the keys."""
        self.server.xdotool("windowactivate", "--sync", self.launcher.window)
        self.server.key("Return", hold=0.05)
        game = poll(lambda: self.visible(GAME_WINDOW), "the game's window")[0]
        poll(lambda: self.focused() == game, "the game's window to have the keys")
        return game

    def placed(self, window, *fields):
        """Where the window's inside stands on the screen, and how wide it is, as xwininfo tells it ("X", "Y",
        "Width"); openbox's frame is round it."""
        info = subprocess.run(["xwininfo", "-id", window], env=self.server.env, capture_output=True, text=True,
                              timeout=30).stdout
        names = {"X": "Absolute upper-left X", "Y": "Absolute upper-left Y", "Width": "Width"}
        found = [re.search(f"{names[field]}: *(-?[0-9]+)", info) for field in fields]
        return [int(field.group(1)) for field in found] if all(found) else None

    def game_shot(self, game):
        """The game's window as the screen shows it, where openbox has put it; None once it is gone."""
        place = self.placed(game, "X", "Y")
        return place and self.server.capture(self.folder, (*place, WIDTH, HEIGHT))

    def close_box(self, window):
        """A click on the close box at the right end of openbox's title bar over the window."""
        x, y, width = self.placed(window, "X", "Y", "Width")
        self.server.click(x + width - 9, y - 10)

    def play_then_end(self, game, replays):
        """Keys past the intro until the match shows both names; then Escape, pressed as a person presses it
        into the window that has the keys, ends the match, and once more its victory screen, which records
        it. Each Escape is pressed once its screen shows: one more, as the game closes, would reach the
        window under it (the form closes on Escape)."""
        def shows(text, x, y, flags):
            shot = self.game_shot(game)
            return shot is not None and self.font.shows(shot, text, x, y, flags=flags)

        def in_match():
            self.server.key("space", hold=0.05)
            return shows(b"Koloredina", 130, 10, 1)
        poll(in_match, f"the match; the game's errors: {self.errors()}")
        self.server.key("Escape", hold=0.05)
        # The victory screen's hint, centred at the foot of the screen; the window may be gone at any look
        # from now on.
        poll(lambda: not self.visible(GAME_WINDOW) or shows(b"press escape", 320, 460, 2), "the victory screen")
        if self.visible(GAME_WINDOW):
            self.server.key("Escape", hold=0.05)
        poll(lambda: not self.visible(GAME_WINDOW), "Escape to end the victory screen and the game")
        self.assertEqual(self.replays(), replays, "the match was recorded")

    def test_statistics_never_take_the_keys_from_a_match_and_give_them_back_to_the_form(self):
        with LauncherServer(SCREEN_W, SCREEN_H, window_manager=True) as self.server:
            self.launcher = Launcher(self.server, self.folder, FORM_AT)
            self.addCleanup(self.launcher.stop)
            form = self.launcher.window

            first = self.start_match()
            self.play_then_end(first, 1)
            # Once the launcher has asked for the first match's statistics, the second match starts.
            poll(lambda: (self.folder / "asked").exists(), "the launcher to ask for the statistics")
            second = self.start_match()
            (self.folder / "release").write_bytes(b"")
            shown = poll(lambda: self.visible(STATISTICS), "the first match's statistics")[0]
            deadline = time.time() + STEAL
            while time.time() < deadline:
                self.assertEqual(self.focused(), second, "the statistics took the keys from the running match")
                time.sleep(0.1)
            # The keys are the game's: Escape ends the second match, the statistics stay.
            self.play_then_end(second, 2)
            self.assertIn(shown, self.visible(STATISTICS))

            # The second match's statistics, with no game running, take the keys; their close box closes
            # them and the form has the keys again.
            poll(lambda: len(self.visible(STATISTICS)) == 2, "the second match's statistics")
            latest = next(window for window in self.visible(STATISTICS) if window != shown)
            poll(lambda: self.focused() == latest, "the second match's statistics to have the keys")
            self.close_box(latest)
            poll(lambda: self.visible(STATISTICS) == [shown], "the second match's statistics to close")
            poll(lambda: self.focused() == form, "the form to have the keys back")

            # The first match's statistics, given the keys and closed with Escape: the same.
            self.server.xdotool("windowactivate", "--sync", shown)
            poll(lambda: self.focused() == shown, "the first match's statistics to have the keys")
            self.server.key("Escape", hold=0.05)
            poll(lambda: not self.visible(STATISTICS), "the first match's statistics to close")
            poll(lambda: self.focused() == form, "the form to have the keys back")


if __name__ == "__main__":
    unittest.main()
