"""The launcher's Online page with the real game, on this machine's loopback only: the page hosts on a free port
typed into its port box (Czech), a second game in an X server of its own joins with --join and lets the
computer steer; both windows show the match with both names, Escape in the host's window ends it on both, the
page says so, the joiner exits with status 0 saying the other side ended it, and both keep a replay of the
same match. Screenshots of both windows are kept in the shots folder given after the game folder."""

import shutil
import sys
import unittest
from pathlib import Path

from launcher_session import Launcher, LauncherServer, game_folder, poll
from online_games import free_udp_port, statistics
from xsession import HEIGHT, WIDTH, Font, Game, Screen, XServer, clipboard_text

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game").resolve()
SHOTS = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "online_game_shots")
FORM_H = 391  # the form's height as its pages are drawn
# Without a window manager the game's window opens in the middle of the screen, and the new match's statistics
# at the top left once the game has ended: the form stands right of both.
SCREEN_W, SCREEN_H = 1400, 768
FORM_AT = (1040, 40)
MATCH = 120  # seconds for a window to show the match, under load (the joiner's computer readies its moves)

# Where the page's controls are drawn, from the page's top-left corner: a point inside each.
PORT, START = (100, 92), (55, 126)
STATUS, ROUND_TRIP = (12, 152), (12, 276)


def settings(name, language):
    return (f"Name1 {name}\r\nImage1 1\r\nName2 nikdo\r\nImage2 3\r\nLevel maps/win1\r\nZarbo 50\r\n"
            f"FPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage {language}\r\n").encode()


class LauncherOnlineGameWindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = game_folder(GAME_DIR, "zarbo-online-game-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        (self.folder / "settings.ini").write_bytes(settings("Hostitel", 0))
        SHOTS.mkdir(parents=True, exist_ok=True)
        self.font = Font(GAME_DIR)

    def click_page(self, at):
        self.server.click(self.page[0] + at[0], self.page[1] + at[1])

    def label_text(self, at):
        """The text of the page's label at `at`, selected whole and copied as a person would copy it. The form
        is given the keys first: the game's window may have them. (Once the game has ended, the launcher's
        window of the match's statistics stands before the form and takes them.)"""
        self.server.xdotool("windowfocus", "--sync", self.launcher.window)
        self.click_page(at)
        self.server.xdotool("key", "ctrl+a", "ctrl+c")
        return clipboard_text(self.server.display)

    def wait_for_label(self, at, expected, what, timeout=60):
        seen = []

        def shown():
            seen.append(self.label_text(at))
            return seen[-1] is not None and seen[-1].startswith(expected) and seen[-1]

        try:
            return poll(shown, what, timeout)
        except AssertionError:
            self.server.capture(SHOTS)
            raise AssertionError(f"no {what} (the screen in {SHOTS}/screen{self.server.shots}.png): the page showed {seen[-3:]}; the game's errors: "
                                 f"{self.host_errors()}")

    def host_errors(self):
        path = self.folder / "stderr.txt"
        return path.read_bytes() if path.exists() else b"no stderr.txt"

    def both_names(self, shot):
        return (self.font.shows(shot, b"Hostitel", 130, 10, flags=1)
                and self.font.shows(shot, b"Hosticka", 510, 10, flags=1))

    def host_window(self):
        """The host's game window as the screen shows it, in the middle of the screen, where it opens."""
        return self.server.capture(self.folder, ((SCREEN_W - WIDTH) // 2, (SCREEN_H - HEIGHT) // 2, WIDTH, HEIGHT))

    def keep(self, shot_path, name):
        shutil.copy(shot_path, SHOTS / name)

    def test_the_page_hosts_a_real_match_that_escape_ends_on_both_machines(self):
        logo = Screen(GAME_DIR / "gfx" / "logo.png")
        port = free_udp_port()
        with LauncherServer(SCREEN_W, SCREEN_H) as self.server, XServer() as join_server:
            self.launcher = launcher = Launcher(self.server, self.folder, FORM_AT)
            self.addCleanup(launcher.stop)
            # The options page's logo shows where the pages begin; three pages on is the Online page.
            self.page = launcher.open_page_after_options(self.folder, FORM_AT, FORM_H, logo, 3)
            self.wait_for_label(STATUS, "Založ hru a pošli soupeři adresu", "the Online page")

            # The port typed into its box, hosting started: the real game waits on it.
            self.click_page(PORT)
            self.server.xdotool("key", "ctrl+a")
            self.server.xdotool("type", "--delay", 60, str(port))
            self.click_page(START)
            self.wait_for_label(STATUS, f"Čekám na soupeře na portu {port}.", "the waiting")

            joiner = Game(join_server, GAME_DIR, settings("Hosticka", 1),
                          args=("--join", f"127.0.0.1:{port}", "--computer", "1"))
            self.addCleanup(joiner.cleanup)
            self.wait_for_label(STATUS, "Spojeno, hraje se.", "the connection", MATCH)
            self.wait_for_label(ROUND_TRIP, "Odezva: ", "the round trip")

            def host_shows_match():
                shot = self.host_window()
                return self.both_names(shot) and shot

            poll(host_shows_match, f"the host's match; its errors: {self.host_errors()}", MATCH)
            self.keep(self.folder / f"screen{self.server.shots}.png", "host_match.png")
            joiner.wait_for("the joiner's match", self.both_names, MATCH)
            self.keep(joiner.folder / f"shot{joiner.shots}.png", "joiner_match.png")

            # While the match plays, the game tells its round trip again about once a second.
            poll(lambda: "\nonline rtt " in (self.folder / "stdout.txt").read_text(), "a round trip told again")

            # Escape in the host's window: each side shows the victory screen of a draw in its own language,
            # which Escape ends as ever.
            game_window = self.server.windows("^Zarbo Deatmatch")[0]
            self.server.xdotool("mousemove", SCREEN_W // 2, SCREEN_H // 2)
            self.server.xdotool("windowfocus", "--sync", game_window)
            self.server.key("Escape")
            self.wait_for_label(STATUS, "Zápas jsi ukončil klávesou Esc.", "the page's ending")
            joiner.wait_for("the joiner's victory screen",
                            lambda shot: self.font.shows(shot, b"Uncertainly", 320, 50, flags=2), MATCH)
            join_server.key("Escape")
            join_status, join_errors = joiner.wait_for_exit(30)
            self.assertEqual(join_status, 0, join_errors)
            self.assertIn("online ended peer-escape\n", joiner.printed())
            self.assertIn(b"the other player ended the match", join_errors)

            headline = "Nerozhodně".encode("cp1250")
            poll(lambda: self.font.shows(self.host_window(), headline, 320, 50, flags=2),
                 "the host's victory screen", MATCH)
            self.server.xdotool("mousemove", SCREEN_W // 2, SCREEN_H // 2)
            self.server.xdotool("windowfocus", "--sync", game_window)
            self.server.key("Escape")
            poll(lambda: not self.server.windows("^Zarbo Deatmatch"), "the host's game to end")

            # The page's stdout.txt keeps the contract's lines; both machines kept the same match.
            printed = (self.folder / "stdout.txt").read_text()
            for line in (f"online waiting {port}\n", "online connected ", "online ended escape\n"):
                self.assertIn(line, printed)
            self.assertNotIn(b"the other player ended the match", self.host_errors())
            self.assertEqual(statistics(GAME_DIR, self.folder), statistics(GAME_DIR, joiner.folder))
            self.assertIsNone(launcher.process.poll(), "the launcher stays open")


if __name__ == "__main__":
    unittest.main()
