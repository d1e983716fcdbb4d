"""The real launcher's Online page in a private X server, with a stand-in for the game: a script in the game
folder's place of Zarbo that notes its arguments and prints the game's online status lines when the test
lets it. Hosting in Czech and joining in English show each state as it comes, Cancel ends a waiting game,
and stdout.txt keeps the lines. The page's texts are read as a person copies them: selected, Ctrl+C."""

import os
import shutil
import sys
import unittest
from pathlib import Path

from launcher_session import FORM_AT, SCREEN_H, SCREEN_W, Launcher, LauncherServer, game_folder, poll
from xsession import Screen, clipboard_text

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game").resolve()
FORM_H = 391  # the form's height as its pages are drawn

# Waits, or connects when joining, then goes on a step each time the test leaves a file "go", then "end".
# The launcher runs the game for other things too (its pads, as it starts): those end at once.
STAND_IN = """#!/bin/sh
case "$1" in --host|--join) ;; *) exit 0;; esac
echo $$ > pid
printf '%s\\n' "$@" > arguments
step() {
    i=0
    while [ ! -e "$1" ] && [ $i -lt 6000 ]; do sleep 0.02; i=$((i+1)); done
    rm -f "$1"
}
if [ "$1" = --join ]; then echo "online connecting ${2%:*} ${2##*:}"; else echo "online waiting $2"; fi
step go
echo 'online connected 42'
step end
echo 'online ended over'
"""

# Where the page's controls are drawn, from the page's top-left corner: a point inside each.
HOST, JOIN, ADDRESS = (16, 16), (16, 36), (120, 64)
START, CANCEL = (55, 126), (154, 126)
STATUS, ROUND_TRIP = (12, 152), (12, 276)
ENGLISH = (120 + 8, 338 + 8)  # from the form's top-left corner, right of where drawn by its shift


class LauncherOnlineWindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = game_folder(GAME_DIR, "zarbo-online-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        (self.folder / "Zarbo").unlink()
        (self.folder / "Zarbo").write_text(STAND_IN)
        (self.folder / "Zarbo").chmod(0o755)
        # Hosting plays this machine's level, so settings.ini names one.
        (self.folder / "settings.ini").write_bytes(
            b"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel maps/win1\r\nZarbo 50\r\n"
            b"FPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage 0\r\n")
        self.addCleanup(self.end_stand_in)

    def end_stand_in(self):
        """A stand-in a failed test left waiting goes with it."""
        for name in ("go", "end"):
            (self.folder / name).touch()

    def click_page(self, at):
        self.server.click(self.page[0] + at[0], self.page[1] + at[1])

    def label_text(self, at):
        """The text of the page's label at `at`, selected whole and copied as a person would copy it."""
        self.click_page(at)
        self.server.xdotool("key", "ctrl+a", "ctrl+c")
        return clipboard_text(self.server.display)

    def wait_for_label(self, at, expected, what):
        """Waits until the label shows `expected` (the start of its text), and returns its whole text."""
        seen = []

        def shown():
            seen.append(self.label_text(at))
            return seen[-1] is not None and seen[-1].startswith(expected) and seen[-1]

        try:
            return poll(shown, what)
        except AssertionError:
            raise AssertionError(f"no {what}: the page showed {seen[-3:]}")

    def arguments(self):
        path = self.folder / "arguments"
        return path.read_text() if path.exists() else None

    def start(self, expected_arguments):
        (self.folder / "arguments").unlink(missing_ok=True)
        self.click_page(START)
        self.assertEqual(poll(self.arguments, "the stand-in's arguments"), expected_arguments)

    def step(self, name):
        (self.folder / name).touch()
        poll(lambda: not (self.folder / name).exists(), f"the stand-in to take {name}")

    def test_host_join_and_cancel(self):
        logo = Screen(GAME_DIR / "gfx" / "logo.png")
        with LauncherServer(SCREEN_W, SCREEN_H) as self.server:
            launcher = Launcher(self.server, self.folder, FORM_AT)
            self.addCleanup(launcher.stop)
            # The options page's logo shows where the pages begin; three pages on is the Online page.
            self.page = launcher.open_page_after_options(self.folder, FORM_AT, FORM_H, logo, 3)
            self.wait_for_label(STATUS, "Založ hru a pošli soupeři adresu", "the Online page")

            # Hosting, in Czech: waiting with the port and what to open for it, connected with the round trip,
            # and how the match ended.
            self.start("--host\n25100\n")
            waiting = self.wait_for_label(STATUS, "Čekám na soupeře na portu 25100.", "the waiting")
            self.assertIn("UDP port 25100 otevřený ve firewallu", waiting)
            self.step("go")
            self.wait_for_label(STATUS, "Spojeno, hraje se.", "the connection")
            self.wait_for_label(ROUND_TRIP, "Odezva: 42 ms", "the round trip")
            self.step("end")
            self.wait_for_label(STATUS, "Zápas skončil: hráč dosáhl skóre.", "the end of the match")
            self.assertEqual((self.folder / "stdout.txt").read_text(),
                             "online waiting 25100\nonline connected 42\nonline ended over\n")

            # Joining, in English, once the game before has ended: Start works again.
            self.server.click(FORM_AT[0] + launcher.shift + ENGLISH[0], FORM_AT[1] + ENGLISH[1])
            self.wait_for_label(STATUS, "The match is over: a player reached the kill limit.", "English")
            self.click_page(JOIN)
            self.click_page(ADDRESS)
            self.server.xdotool("type", "--delay", 60, "127.0.0.1")
            self.start("--join\n127.0.0.1:25100\n")
            self.wait_for_label(STATUS, "Connecting to 127.0.0.1, port 25100…", "the connecting")
            self.step("go")
            self.wait_for_label(STATUS, "Connected: the match is on.", "the joined match")
            self.wait_for_label(ROUND_TRIP, "Round trip: 42 ms", "the joined match's round trip")
            self.step("end")
            self.wait_for_label(STATUS, "The match is over: a player reached the kill limit.", "the joined match's end")

            # Hosting again, and Cancel while it waits: the stand-in is gone and the page says so.
            self.click_page(HOST)
            self.start("--host\n25100\n")
            self.wait_for_label(STATUS, "Waiting for the other player on port 25100.", "the second waiting")
            stand_in = int((self.folder / "pid").read_text())
            self.click_page(CANCEL)
            self.wait_for_label(STATUS, "Cancelled.", "the cancel")
            self.assertFalse(os.path.exists(f"/proc/{stand_in}"), "the stand-in still runs")
            self.assertEqual((self.folder / "stdout.txt").read_text(), "online waiting 25100\n")
            self.assertIsNone(launcher.process.poll(), "the launcher stays open")


if __name__ == "__main__":
    unittest.main()
