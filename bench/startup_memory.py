"""Start-up time to the first frame and peak memory of the real game, beside a bare SDL window of the same size.

    /usr/bin/python3 bench/startup_memory.py BUILD [--runs N]

BUILD is the build folder of tools/build.sh (it holds game/ and bench/bare_window). Everything runs in a
private Xvfb server whose root window is painted white. The screen is read through Xlib (XGetImage) every
2 ms, as 32-bit words whose top byte the 24-bit display does not show. The bare window's first frame is
magenta. The game's first intro frame is black all over (every picture and the text still lie off the
screen), and so is its window as soon as it is mapped, before any frame; but that black is pixel 0, while
SDL's frames set the unused top byte to 0xFF, so the first frame is the screen of 0xFF000000.

Peak memory is GNU time's maximum resident set size: the game plays its intro to the end, a match for a
few seconds and the victory screen; the bare window runs for as long. Prints a Markdown table.
"""
import argparse
import ctypes
import math
import os
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "x11"))
from xsession import HEIGHT, WIDTH, Font, Screen, XServer, asset_list, keyed, mismatches  # noqa: E402

GNU_TIME = "/usr/bin/time"
SETTINGS = (b"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel maps/arena.map\r\nZarbo 50\r\n"
            b"FPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage 1\r\n")
# What the screen shows, as (32-bit word, mask of the bits that count).
WHITE = (0xFFFFFF, 0xFFFFFF)
FIRST_INTRO_FRAME = (0xFF000000, 0xFFFFFFFF)  # black, drawn by SDL
MAGENTA = (0xFF00FF, 0xFFFFFF)
POLL = 0.002  # seconds between two looks at the screen while timing a start
TIMEOUT = 60  # seconds for any one thing to appear; far above a start even on a loaded machine
MATCH_SECONDS = 3


class _XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage, as far as the pixel layout."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class ScreenReader:
    """Reads pixels of the root window straight from the X server. Its connection stays open as long as the
    reader lives, which also keeps the server from resetting the root window's colour when programs end."""

    def __init__(self, display_name):
        x = self.xlib = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDefaultScreen.argtypes = [ctypes.c_void_p]
        x.XWhitePixel.restype = ctypes.c_ulong
        x.XWhitePixel.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XSetWindowBackground.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
        x.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise SystemExit(f"cannot open display {display_name}")
        self.root = x.XDefaultRootWindow(self.display)

    def close(self):
        self.xlib.XCloseDisplay(self.display)

    def paint_root_white(self):
        x = self.xlib
        x.XSetWindowBackground(self.display, self.root, x.XWhitePixel(self.display, x.XDefaultScreen(self.display)))
        x.XClearWindow(self.display, self.root)
        x.XSync(self.display, 0)

    def pixels(self, left, top, width, height):
        """The pixels of a rectangle, row by row, as 32-bit words 0xXXRRGGBB."""
        image = self.xlib.XGetImage(self.display, self.root, left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        try:
            head = image.contents
            if head.bits_per_pixel != 32 or head.byte_order != 0:
                raise SystemExit(f"unexpected X image layout: {head.bits_per_pixel} bits, byte order {head.byte_order}")
            raw = ctypes.string_at(head.data, head.bytes_per_line * height)
            return [int.from_bytes(raw[i:i + 4], "little") for y in range(height)
                    for i in range(y * head.bytes_per_line, y * head.bytes_per_line + 4 * width, 4)]
        finally:
            self.xlib.XDestroyImage(image)

    def shows(self, expected):
        """Whether the middle row and the middle column of the screen show only this (word, mask)."""
        word, mask = expected
        line = self.pixels(0, HEIGHT // 2, WIDTH, 1) + self.pixels(WIDTH // 2, 0, 1, HEIGHT)
        return all(pixel & mask == word for pixel in line)


def wait_until(what, check, process=None, timeout=TIMEOUT, pause=0.1):
    deadline = time.perf_counter() + timeout
    while not check():
        if process and process.poll() is not None:
            raise SystemExit(f"the program ended (status {process.returncode}) before {what}")
        if time.perf_counter() > deadline:
            raise SystemExit(f"no {what} within {timeout} s")
        time.sleep(pause)


def end(process):
    """Ends a program started in a session of its own, with everything it started."""
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def first_frame_ms(reader, command, folder, env, first_frame):
    """Milliseconds from spawning the command until the screen shows its first frame."""
    wait_until("white screen before the start", lambda: reader.shows(WHITE))
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL, start_new_session=True)
    try:
        wait_until(f"first frame of {command[0]}", lambda: reader.shows(first_frame), process, pause=POLL)
        return 1000 * (time.perf_counter() - start)
    finally:
        end(process)


def peak_kib(report):
    return int(report.read_text().split()[-1])


def game_peak(server, folder):
    """The game's peak resident memory (KiB) over its intro, a short match and the victory screen, and the
    seconds all that took."""
    slots = asset_list(folder)
    font = Font(folder)
    title_path, title_mode = slots[17]
    title = Screen(title_path)
    half = title.height // 2
    title_left, title_top = 320 - title.width // 2, 200 - half // 4
    # The English half, at rest: the intro's last frame.
    title_shown = keyed(title, 0, half, title.width, half) if title_mode else title.region(0, half, title.width, half)
    status_strip = Screen(slots[15][0]).region(225, 0, 170, 20)
    shot = folder / "shot.png"

    def screen_shows(check):
        return lambda: check(server.screenshot(shot))

    report = folder / "game_peak.txt"
    start = time.perf_counter()
    process = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", str(report), "./Zarbo"], cwd=folder, env=server.env,
                               stdout=subprocess.DEVNULL, start_new_session=True)
    try:
        wait_until("title at the intro's end", screen_shows(lambda s: mismatches(
            s.region(title_left, title_top, title.width, half), title_shown) < len(title_shown) // 100), process)
        server.key("space")  # its release starts the match
        wait_until("match on the screen", screen_shows(
            lambda s: mismatches(s.region(225, 0, 170, 20), status_strip) < 16), process)
        # Both fighters run for a while: the length of play, not a wait for anything.
        server.key_down("d")
        server.key_down("Left")
        time.sleep(MATCH_SECONDS)
        server.key_up("d")
        server.key_up("Left")
        server.key("Escape")
        wait_until("victory screen", screen_shows(lambda s: font.shows(s, b"press escape", 320, 460, flags=2)), process)
        server.key("Escape")
        if process.wait(TIMEOUT) != 0:
            raise SystemExit(f"the game ended with status {process.returncode}")
        return peak_kib(report), time.perf_counter() - start
    finally:
        end(process)


def bare_peak(reader, bare_window, folder, env, seconds):
    """The bare window's peak resident memory (KiB) over a run of that many seconds."""
    report = folder / "bare_peak.txt"
    process = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", str(report), str(bare_window), str(seconds)],
                               cwd=folder, env=env, stdout=subprocess.DEVNULL, start_new_session=True)
    try:
        wait_until("first frame of the bare window", lambda: reader.shows(MAGENTA), process)
        if process.wait(seconds + TIMEOUT) != 0:
            raise SystemExit(f"the bare window ended with status {process.returncode}")
        return peak_kib(report)
    finally:
        end(process)


def table(game_ms, bare_ms, game_kib, bare_kib, runs):
    rows = [(f"start-up to first frame, median of {runs} (ms)", statistics.median(game_ms), statistics.median(bare_ms)),
            ("start-up to first frame, min (ms)", min(game_ms), min(bare_ms)),
            ("start-up to first frame, max (ms)", max(game_ms), max(bare_ms)),
            ("peak resident memory (KiB)", game_kib, bare_kib)]
    lines = ["| | Zarbo | bare window | Zarbo's extra |", "|---|---:|---:|---:|"]
    lines += [f"| {name} | {game:.0f} | {bare:.0f} | {game - bare:+.0f} |" for name, game, bare in rows]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", type=Path, help="the build folder of tools/build.sh")
    parser.add_argument("--runs", type=int, default=10, help="starts of each program to time (default 10)")
    arguments = parser.parse_args()
    game_dir, bare_window = arguments.build / "game", (arguments.build / "bench" / "bare_window").resolve()
    for needed in (game_dir / "Zarbo", bare_window, Path(GNU_TIME)):
        if not needed.is_file():
            raise SystemExit(f"{needed} is missing: run bash tools/build.sh first")
    if arguments.runs < 1:
        raise SystemExit("--runs needs at least 1")

    load = os.getloadavg()[0]
    folder = Path(tempfile.mkdtemp(prefix="zarbo-startup-")) / "game"
    try:
        shutil.copytree(game_dir, folder)
        (folder / "settings.ini").write_bytes(SETTINGS)
        with XServer() as server:
            reader = ScreenReader(server.display)
            try:
                reader.paint_root_white()
                game_ms, bare_ms = [], []
                for _ in range(arguments.runs):  # taken in turns, so a change in the machine's load hits both
                    game_ms.append(first_frame_ms(reader, ["./Zarbo"], folder, server.env, FIRST_INTRO_FRAME))
                    bare_ms.append(first_frame_ms(reader, [str(bare_window), "60"], folder, server.env, MAGENTA))
                game_kib, played = game_peak(server, folder)
                seconds = math.ceil(played)
                bare_kib = bare_peak(reader, bare_window, folder, server.env, seconds)
            finally:
                reader.close()
    finally:
        shutil.rmtree(folder.parent, ignore_errors=True)

    print(f"Zarbo beside a bare SDL window, both 640 x 480 x 16 windowed, in Xvfb; {os.cpu_count()} cores, "
          f"load average {load:.2f} at the start.\n")
    print(table(game_ms, bare_ms, game_kib, bare_kib, arguments.runs))
    print(f"\nStart-up times in ms, game: {' '.join(f'{ms:.0f}' for ms in game_ms)}; "
          f"bare window: {' '.join(f'{ms:.0f}' for ms in bare_ms)}.")
    print(f"Memory runs: the game played {played:.1f} s (intro, {MATCH_SECONDS} s of match, victory screen); "
          f"the bare window ran {seconds} s.\n")
    print(f"Reproduce from {Path.cwd()}: `{shlex.join([sys.executable] + sys.argv)}`")


if __name__ == "__main__":
    main()
