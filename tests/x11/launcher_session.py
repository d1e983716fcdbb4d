"""The real launcher in a private X server, the steps its window tests share: a game folder of its own,
the launcher started there and its window found (and moved beside the game's), clicks and screenshots of
the form, the logo that shows where a page begins, and a level chosen in the file dialog."""

import os
import resource
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

from xsession import Screen, XServer, mismatches

WAIT = 60  # seconds for anything to show, generous for a loaded machine
SCREEN_W, SCREEN_H = 1280, 768  # room for the game's window at the top left and the form beside it, however wide
FORM_AT = (700, 40)  # where the form is moved: right of the game's window, which opens at the top left
DRAWN_W = 218  # the form's width as its pages are drawn; it grows wider for whole tab titles
FILE_DIALOG = "^(Open|Otevřít)$"


def poll(condition, what, timeout=WAIT):
    """Returns the first true value of condition(), or fails once the timeout has passed."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def game_folder(game_dir, prefix):
    """A scratch game folder, since the launcher writes its files beside itself: a copy of the launcher, the
    game and its assets linked, and maps/ with only the shipped level win1 linked, for the test's own."""
    folder = Path(tempfile.mkdtemp(prefix=prefix))
    shutil.copy2(game_dir / "launcher", folder / "launcher")
    for name in ("Zarbo", "seznam.dat", "gfx", "sfx"):
        os.symlink(game_dir / name, folder / name)
    (folder / "maps").mkdir()
    os.symlink(game_dir / "maps" / "win1", folder / "maps" / "win1")
    return folder


class LauncherServer(XServer):
    """A private Xvfb display for a with-block, where Qt draws through X, with the launcher tests' ways of
    looking and clicking."""

    def __enter__(self):
        super().__enter__()
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.shots = 0
        return self

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True,
                              timeout=30)

    def windows(self, name):
        return self.xdotool("search", "--name", name).stdout.split()

    def click(self, x, y):
        self.xdotool("mousemove", x, y, "click", "1")
        time.sleep(0.15)  # a person's pace between clicks, so no two make a double click

    def capture(self, folder, crop=None):
        """A screenshot kept in `folder` as screen<N>.png, cut to `crop` (left, top, width, height)."""
        self.shots += 1
        path = Path(folder) / f"screen{self.shots}.png"
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True, timeout=30)
        return Screen(path, crop)


class Launcher:
    """The launcher started in `folder` on `server` (a LauncherServer), once its window is there; moved to
    `at` when given. `file_size_limit` bounds the files it may write. stop() ends it and every game it
    started, which share its process group."""

    def __init__(self, server, folder, at=None, file_size_limit=None):
        def limit_file_size():
            if file_size_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        self.server = server
        self.process = subprocess.Popen([str(Path(folder) / "launcher")], cwd=folder, env=server.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True, preexec_fn=limit_file_size)
        try:
            self.window = poll(lambda: server.windows("^Zarbo$"), "the launcher's window")[0]
        except AssertionError:
            self.stop()
            raise
        if at:
            server.xdotool("windowmove", self.window, *at)
        # The form's width, and how far its pages' controls and its bottom row stand right of where drawn.
        geometry = dict(line.split("=") for line in
                        server.xdotool("getwindowgeometry", "--shell", self.window).stdout.split())
        self.width = int(geometry["WIDTH"])
        self.shift = (self.width - DRAWN_W + 1) // 2

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()

    def open_page_after_options(self, folder, at, form_h, logo, pages_on):
        """Steps to the options page, finds where the pages begin by its logo, then steps `pages_on` pages on;
        returns the screen point of the pages' top-left corner. `at` is where the form stands, `form_h` its
        drawn height, `folder` where the screenshots go."""
        self.server.xdotool("windowfocus", "--sync", self.window)
        self.server.xdotool("key", "--window", self.window, "ctrl+Tab")
        form = (*at, self.width, form_h)
        corner = poll(lambda: self.find_logo(self.server.capture(folder, form), logo),
                      "the logo on the options page")
        for _ in range(pages_on):
            self.server.xdotool("key", "--window", self.window, "ctrl+Tab")
        return at[0] + corner[0], at[1] + corner[1]

    def find_logo(self, shot, logo):
        """The top-left corner of the notebook's page in a screenshot of the form, found where the logo (the
        picture gfx/logo.png) stands whole at (48, 120) of the options page; None elsewhere."""
        for dy in range(10, 45):
            for dx in range(self.shift, self.shift + 8):
                if (mismatches(shot.region(dx + 48, dy + 120, 105, 1), logo.region(0, 0, 105, 1)) < 3
                        and mismatches(shot.region(dx + 48, dy + 120, 105, 65), logo.region(0, 0, 105, 65)) < 20):
                    return dx, dy
        return None


def file_dialog(server):
    """The id of the launcher's file dialog, once it is open."""
    return poll(lambda: server.windows(FILE_DIALOG), "the file dialog")[0]


def wait_for_file_dialog_to_close(server, what):
    poll(lambda: not server.windows(FILE_DIALOG), what)


def choose_first_level(server):
    """In the file dialog that opens, a double click on the first row of its list: the level, where maps/
    holds one *.map file. Returns once the dialog has closed."""
    dialog = file_dialog(server)
    time.sleep(0.5)
    server.xdotool("mousemove", "--window", dialog, 140, 70, "click", "--repeat", 2, "--delay", 80, 1)
    wait_for_file_dialog_to_close(server, "the file dialog to take the level")
