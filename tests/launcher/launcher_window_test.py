"""The real launcher in a private X server: typing into the first name at once, each page in each language,
the picture selectors, a level chosen in the file dialog, Enter opening the real game, which shows the
level after its intro, and the choices shown again by the next launcher."""

import shutil
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "x11"))
from launcher_session import (FORM_AT, SCREEN_H, SCREEN_W, Launcher, LauncherServer, file_dialog,  # noqa: E402
                              game_folder, poll, wait_for_file_dialog_to_close)
from xsession import Screen, asset_list, keyed, mismatches, write_map  # noqa: E402

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game").resolve()
SHOTS = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/launcher_shots")
FORM_H = 391  # the form's height as its pages are drawn
WALL = 1


def fixture_level(path):
    """A floor along the last two rows and two spawn points above it."""
    wall, item, attribute = [0] * 768, [0] * 768, [0] * 768
    for column in range(32):
        wall[22 * 32 + column] = wall[23 * 32 + column] = WALL
    attribute[21 * 32 + 3] = attribute[21 * 32 + 28] = 2
    write_map(path, wall, item, attribute)


class Picture:
    """A fighter picture and how many pixels of each of its colours it shows on its background."""

    def __init__(self, path):
        screen = Screen(path)
        background = screen.pixel(0, screen.height - 1)
        self.counts = {}
        for colour in screen.region(0, 0, screen.width, screen.height):
            if colour != background:
                self.counts[colour] = self.counts.get(colour, 0) + 1
        self.background = background
        self.area = screen.width * screen.height

    def shown_in(self, pixels):
        """Whether pixels hold this picture stretched to 33 x 33: its colours as often as stretching gives
        them, and none of its background, which is drawn transparent."""
        if self.background in pixels:
            return False
        scale = 33 * 33 / self.area
        off = sum(abs(pixels.count(colour) - count * scale) for colour, count in self.counts.items())
        return off < 0.15 * sum(self.counts.values()) * scale


class LauncherWindowTest(unittest.TestCase):
    def setUp(self):
        # A game folder of its own, so the real build folder's settings.ini stays untouched.
        self.folder = game_folder(GAME_DIR, "zarbo-launcher-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.level = self.folder / "maps" / "moje mapa.map"
        fixture_level(self.level)
        self.pictures = [Picture(GAME_DIR / "gfx" / f"pict{n}.bmp") for n in (1, 2, 3)]
        SHOTS.mkdir(parents=True, exist_ok=True)

    def start_launcher(self, server, file_size_limit=None):
        launcher = Launcher(server, self.folder, FORM_AT, file_size_limit)
        self.addCleanup(launcher.stop)
        self.launcher = launcher
        self.form_w, self.shift = launcher.width, launcher.shift
        return launcher.process, launcher.window

    def game_output(self, name):
        path = self.folder / name
        return path.read_bytes() if path.exists() else f"no {name}"

    def form(self, server):
        return server.capture(self.folder, (*FORM_AT, self.form_w, FORM_H))

    def find_logo(self, shot):
        return self.launcher.find_logo(shot, self.logo)

    def test_pages_languages_pictures_and_start_opens_the_game(self):
        self.logo = Screen(GAME_DIR / "gfx" / "logo.png")
        with LauncherServer(SCREEN_W, SCREEN_H) as server:
            launcher, window = self.start_launcher(server)

            def captured(name):  # the form alone from the last screenshot
                subprocess.run(["convert", str(self.folder / f"screen{server.shots}.png"), "-crop",
                                f"{self.form_w}x{FORM_H}+{FORM_AT[0]}+{FORM_AT[1]}", "+repage", str(SHOTS / name)],
                               check=True, timeout=30)

            def click_form(x, y):
                server.click(FORM_AT[0] + x, FORM_AT[1] + y)

            def capture_later_pages(language):  # Ctrl+Tab from the options page on to the last three pages
                for name in ("controls", "replays", "online"):
                    before = self.form(server).region(0, 30, self.form_w, 200)
                    server.xdotool("key", "--window", window, "ctrl+Tab")
                    poll(lambda: mismatches(self.form(server).region(0, 30, self.form_w, 200), before) > 500,
                         f"the {name} page")
                    captured(f"{language}_{name}.png")

            # The first page shows both fighters; the second page tells where the pages begin.
            poll(lambda: self.pictures[0].shown_in(self.form(server).region(self.shift + 24, 124, 48, 48)),
                 "player 1's picture")
            captured("cs_game.png")
            # Typing goes to the first name at once: the focus starts there.
            server.xdotool("windowfocus", "--sync", window)
            server.xdotool("key", "--window", window, "End", "X")
            click_form(80, 10)  # the second page's tab
            page = poll(lambda: self.find_logo(self.form(server)), "the logo on the options page")
            captured("cs_options.png")
            px, py = page[0] + FORM_AT[0], page[1] + FORM_AT[1]
            capture_later_pages("cs")
            click_form(15, 10)

            def picture_shown(player, number):
                x = 32 if player == 1 else 144
                return lambda: self.pictures[number - 1].shown_in(
                    self.form(server).region(page[0] + x, page[1] + 104, 33, 33))

            poll(picture_shown(1, 1), "player 1's picture 1")
            self.assertTrue(picture_shown(2, 3)(), "player 2 starts with picture 3")

            # Picture selectors: three steps forward stop at 3, so one back shows 2; two back stop at 1.
            for _ in range(3):
                server.click(px + 72 + 12, py + 104 + 12)
            server.click(px + 12, py + 104 + 12)
            poll(picture_shown(1, 2), "player 1's picture 2 after stopping at 3")
            for _ in range(3):
                server.click(px + 112 + 12, py + 104 + 12)
            server.click(px + 184 + 12, py + 104 + 12)
            poll(picture_shown(2, 2), "player 2's picture 2 after stopping at 1")

            buttons = (0, 362 - 4, self.form_w, 25 + 8)
            czech_buttons = self.form(server).region(*buttons)
            click_form(self.shift + 120 + 8, 338 + 8)  # english
            poll(lambda: mismatches(self.form(server).region(*buttons), czech_buttons) > 50, "English captions")
            captured("en_game.png")
            click_form(60, 10)  # the second page's tab, narrower in English
            poll(lambda: self.find_logo(self.form(server)) == page, "the English options page")
            captured("en_options.png")
            capture_later_pages("en")
            click_form(60, 10)
            poll(lambda: self.find_logo(self.form(server)) == page, "the English options page again")
            unticked_window_box = self.form(server).region(page[0] + 16, page[1] + 80, 17, 17)
            server.click(px + 16 + 8, py + 80 + 8)  # okno: the game opens in a window
            window_box = (page[0] + 16, page[1] + 80, 17, 17)
            poll(lambda: mismatches(self.form(server).region(*window_box), unticked_window_box) > 10, "okno ticked")
            ticked_window_box = self.form(server).region(*window_box)
            # The sound volume lower: a click on the slider's groove left of its handle.
            volume_slider = (page[0] + 8, page[1] + 240, 185, 18)
            full_volume = self.form(server).region(*volume_slider)
            server.click(px + 8 + 20, py + 240 + 9)
            poll(lambda: mismatches(self.form(server).region(*volume_slider), full_volume) > 20, "a lower volume")
            lower_volume = self.form(server).region(*volume_slider)
            click_form(self.shift + 32 + 8, 338 + 8)  # česky
            poll(lambda: mismatches(self.form(server).region(*buttons), czech_buttons) == 0, "Czech captions again")
            click_form(15, 10)
            poll(picture_shown(1, 2), "the first page again")

            # The file dialog: type the level's name, as its completer offers it, and accept it with Enter.
            level_button = (page[0] + 8, page[1] + 208, 193, 25)
            before = self.form(server).region(*level_button)
            server.click(px + 8 + 96, py + 208 + 12)
            dialog = file_dialog(server)
            poll(lambda: server.xdotool("windowfocus", "--sync", dialog).returncode == 0, "the dialog's focus")
            server.xdotool("type", "--delay", 60, self.level.name)
            server.xdotool("key", "Return")
            wait_for_file_dialog_to_close(server, "the file dialog to accept the level")
            poll(lambda: mismatches(self.form(server).region(*level_button), before) > 30, "the chosen level's path")

            # Into player 2's name, then Enter starts the game: both reach the form only when the completer's
            # list went with the dialog (it would take the click and the Enter).
            server.click(px + 112 + 40, py + 32 + 10)
            server.xdotool("key", "--window", window, "Return")
            try:
                game = poll(lambda: server.windows("^Zarbo Deatmatch"), "the game's window")[0]
            except AssertionError:
                names = [server.xdotool("getwindowname", w).stdout.strip() for w in server.windows(".")]
                raise AssertionError(f"no game window; windows {names}; game's errors: "
                                     f"{self.game_output('stderr.txt')}; settings: {self.game_output('settings.ini')}")
            settings = (self.folder / "settings.ini").read_bytes()
            self.assertEqual(settings, b"Name1 KoloredinaX\r\nImage1 2\r\nName2 Dravenka\r\nImage2 2\r\nLevel "
                             + bytes(self.level) + b"\r\nZarbo 50\r\nFPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage 0\r\n")
            self.assertTrue((self.folder / "stdout.txt").exists() and (self.folder / "stderr.txt").exists())

            # Keys end the intro and start the match; then the level's floor is on the screen.
            walls_path, walls_mode = asset_list(self.folder)[0]
            walls = Screen(walls_path)
            floor = keyed(walls, 0, 0, 20, 20) if walls_mode else walls.region(0, 0, 20, 20)

            place = dict(line.split("=") for line in
                         server.xdotool("getwindowgeometry", "--shell", game).stdout.split())
            game_at = (int(place["X"]), int(place["Y"]), 640, 480)

            def level_shown():
                server.xdotool("windowfocus", game)
                server.xdotool("key", "space")
                shot = server.capture(self.folder, game_at)
                return mismatches(shot.region(200, 20 * 22 + 20, 20, 20), floor) < 8 and shot

            poll(level_shown, "the chosen level after the intro", 120)
            self.assertIsNone(launcher.poll(), "the launcher stays open while the game runs")
            self.assertTrue(server.windows("^Zarbo$"), "the launcher's window stays")

            def game_ended():
                server.xdotool("windowfocus", game)
                server.xdotool("key", "Escape")
                return not server.windows("^Zarbo Deatmatch")

            poll(game_ended, "the game to end on Escape")
            server.click(FORM_AT[0] + self.shift + 120 + 36, FORM_AT[1] + 362 + 12)  # Konec
            self.assertEqual(poll(lambda: launcher.poll() is not None and (launcher.returncode,), "Konec"), (0,))

            self.assertRegex((self.folder / "options.ini").read_text(), r"\nvolume=[0-9]+\n")
            # The next start shows the choices kept: both second pictures, the level, the ticked window box
            # and the lower volume.
            self.start_launcher(server)
            poll(picture_shown(1, 2), "player 1's picture 2 after a restart")
            self.assertTrue(picture_shown(2, 2)(), "player 2's picture 2 after a restart")
            poll(lambda: mismatches(self.form(server).region(*level_button), before) > 30, "the kept level")
            click_form(80, 10)
            poll(lambda: self.find_logo(self.form(server)) == page, "the options page after a restart")
            self.assertEqual(self.form(server).region(*window_box), ticked_window_box)
            self.assertEqual(self.form(server).region(*volume_slider), lower_volume)

    def test_a_file_size_limit_is_reported_like_a_full_disk(self):
        """Past a file-size limit the write of settings.ini fails: the launcher shows its box and keeps
        running, and neither a settings file nor its temporary file is left behind."""
        with LauncherServer(SCREEN_W, SCREEN_H) as server:
            launcher, _ = self.start_launcher(server, file_size_limit=50)
            server.click(FORM_AT[0] + self.shift + 120 + 36, FORM_AT[1] + 362 + 12)  # Konec writes the settings first
            poll(lambda: len(server.windows("^Zarbo$")) >= 2 or launcher.poll() is not None, "the launcher's box")
            self.assertIsNone(launcher.poll(), f"the launcher ended with {launcher.returncode}")
            self.assertEqual(len(server.windows("^Zarbo$")), 2, "the form and its box")
            self.assertEqual(sorted(p.name for p in self.folder.glob("settings.ini*")), [])


if __name__ == "__main__":
    unittest.main()
