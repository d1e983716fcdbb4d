"""Running the real Zarbo in a private Xvfb server: keys through xdotool, screenshots through import."""

import ctypes
import os
import select
import shutil
import struct
import subprocess
import tempfile
import time
from pathlib import Path

WIDTH, HEIGHT = 640, 480


class Screen:
    """An RGB picture with pixel access, read through ImageMagick."""

    def __init__(self, path, crop=None):
        geometry = subprocess.run(["identify", "-format", "%w %h", str(path) + "[0]"],
                                  check=True, capture_output=True, text=True).stdout.split()
        self.width, self.height = int(geometry[0]), int(geometry[1])
        command = ["convert", str(path) + "[0]"]
        if crop:
            x, y, w, h = crop
            command += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
            self.width, self.height = w, h
        self.rgb = subprocess.run(command + ["-depth", "8", "rgb:-"], check=True, capture_output=True).stdout

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def region(self, x, y, w, h):
        return [self.pixel(x + dx, y + dy) for dy in range(h) for dx in range(w)]


class Sheet:
    """A sheet of 20 x 20 frames as the game shows them with its colour key: keyed pixels are None."""

    def __init__(self, path):
        self.picture = Screen(path)
        self.key = self.picture.pixel(0, 0)

    def frame(self, n):
        x, y = 20 * (n % 8), 20 * (n // 8)
        return [None if p == self.key else p for p in self.picture.region(x, y, 20, 20)]


def find_sprite(shot, frame):
    """The top-left corners at which the screenshot shows the 20 x 20 frame (None pixels are see-through),
    all but a tenth of its pixels matching."""
    opaque = [(i % 20, i // 20, p) for i, p in enumerate(frame) if p is not None]
    ax, ay, anchor = opaque[0]
    found = []
    for y in range(ay, HEIGHT - 19 + ay):
        row = shot.rgb[3 * y * WIDTH:3 * (y + 1) * WIDTH]
        for x in range(ax, WIDTH - 19 + ax):
            if close(tuple(row[3 * x:3 * x + 3]), anchor):
                left, top = x - ax, y - ay
                wrong = sum(1 for dx, dy, p in opaque if not close(shot.pixel(left + dx, top + dy), p))
                if wrong <= len(opaque) // 10:
                    found.append((left, top))
    return found


class Font:
    """The game's font picture, to find a text on the screen as the game's keyed face draws it."""

    # Row 1: the small Czech letters, then every other letter of Windows-1250 in code order.
    ROW_ONE = "ěščřžýáíéďňóťúů".encode("cp1250") + bytes(
        b for b in range(0x80, 0x100) if b not in b"\x81\x83\x88\x90\x98\xa1"
        and bytes([b]).decode("cp1250").isalpha() and bytes([b]) not in "ěščřžýáíéďňóťúů".encode("cp1250"))

    def __init__(self, game_dir):
        self.picture = Screen(Path(game_dir) / "gfx" / "myfont.gif")
        self.key = self.picture.pixel(0, 0)
        self.glyph, self.row = self.picture.width // 94, self.picture.height // 2

    def pixels(self, text, x, y, flags):
        """(x, y) -> colour of every glyph pixel the text shows; `text` is Windows-1250 bytes."""
        if flags & 1:
            y -= self.picture.height // 4
        if flags & 2:
            x -= self.picture.width * len(text) // 188
        shown = {}
        for i, byte in enumerate(text):
            if byte in self.ROW_ONE:
                cell, row = self.ROW_ONE.index(byte), 1
            elif 33 <= byte <= 126:
                cell, row = byte - 33, 0
            else:
                continue
            left = cell * self.picture.width // 94
            for dy in range(self.row):
                for dx in range(self.glyph):
                    colour = self.picture.pixel(left + dx, row * self.row + dy)
                    if colour != self.key and 0 <= x + self.glyph * i + dx < WIDTH and 0 <= y + dy < HEIGHT:
                        shown[(x + self.glyph * i + dx, y + dy)] = colour
        return shown

    def shows(self, shot, text, x, y, flags=0):
        """Whether the screenshot shows the text there: all but a few of its glyph pixels match."""
        pixels = self.pixels(text, x, y, flags)
        wrong = sum(1 for (px, py), colour in pixels.items() if not close(shot.pixel(px, py), colour))
        return bool(pixels) and wrong <= len(pixels) // 50


def close(a, b, tolerance=8):
    """Colours equal up to the rounding of a 16-bit display."""
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def mismatches(shown, expected, tolerance=8):
    return sum(1 for a, b in zip(shown, expected) if not close(a, b, tolerance))


def keyed(picture, x, y, w, h):
    """A region of a picture as the game shows it over black: its key colour (top-left pixel) turns black."""
    key = picture.pixel(0, 0)
    return [(0, 0, 0) if p == key else p for p in picture.region(x, y, w, h)]


def asset_list(game_dir):
    """Image slot number -> (path, colour-key mode), read from the game folder's seznam.dat."""
    lines = (Path(game_dir) / "seznam.dat").read_bytes().decode("latin-1").splitlines()
    first = next(i for i, line in enumerate(lines) if line.startswith("#"))
    slots = {}
    for slot, line in enumerate(lines[first + 1:]):
        if line.startswith("#"):
            break
        words = line.split()
        if line and not line.startswith(" ") and words:
            slots[slot] = (Path(game_dir) / words[0], int(words[1]) if len(words) > 1 else 0)
    return slots


def intro_end(slots, language):
    """The whole screen of the intro's last frame, row by row: the title half of the language (`slots` from
    asset_list), alone on black."""
    path, mode = slots[17]
    title = Screen(path)
    half = title.height // 2
    left, top = 320 - title.width // 2, 200 - half // 4
    source_y = half if language == 1 else 0
    shown = keyed(title, 0, source_y, title.width, half) if mode else title.region(0, source_y, title.width, half)
    screen = [(0, 0, 0)] * (WIDTH * HEIGHT)
    for dy in range(half):
        for dx in range(title.width):
            x, y = left + dx, top + dy
            if 0 <= x < WIDTH and 0 <= y < HEIGHT:
                screen[y * WIDTH + x] = shown[dy * title.width + dx]
    return screen


def write_map(path, wall, item, attribute):
    with open(path, "wb") as out:
        out.write(struct.pack("<2304H", *(wall + item + attribute)))


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("selection", _SelectionNotify), ("pad", ctypes.c_long * 24)]


def send_delete_window(display_name, window):
    """Sends a window the WM_DELETE_WINDOW message of the ICCCM, through Xlib itself."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    event = _Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0  # CurrentTime
    xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)


def clipboard_text(display_name, timeout=5):
    """What the clipboard holds as UTF-8 text, asked of its owner as a program pasting it asks (ICCCM
    ConvertSelection, through Xlib itself); None when nobody owns it or the owner does not answer in time."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
    xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                        ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_void_p)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    try:
        window = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
        atom = lambda name: xlib.XInternAtom(display, name, 0)  # noqa: E731
        target = atom(b"ZARBO_TEST_PASTE")
        xlib.XConvertSelection(display, atom(b"CLIPBOARD"), atom(b"UTF8_STRING"), target, window, 0)
        xlib.XFlush(display)
        event = _Event()
        deadline = time.time() + timeout
        while True:
            if xlib.XPending(display):
                xlib.XNextEvent(display, ctypes.byref(event))
                if event.selection.type == 31:  # SelectionNotify
                    break
            elif time.time() > deadline:
                return None
            else:
                time.sleep(0.01)
        if event.selection.property == 0:  # refused, or no owner
            return None
        kind, size, items, left, data = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(),
                                         ctypes.c_void_p())
        xlib.XGetWindowProperty(display, window, target, 0, 1 << 16, 1, 0, ctypes.byref(kind), ctypes.byref(size),
                                ctypes.byref(items), ctypes.byref(left), ctypes.byref(data))
        if not data.value:
            return None
        text = ctypes.string_at(data.value, items.value).decode("utf-8", "replace")
        xlib.XFree(data)
        return text
    finally:
        xlib.XCloseDisplay(display)


class XServer:
    """A private Xvfb display of the given size for the length of a with-block; `window_manager` runs openbox
    on it, as a desktop does (without one, Xvfb shows a full-screen window cropped)."""

    def __init__(self, width=WIDTH, height=HEIGHT, window_manager=False):
        self.width, self.height, self.window_manager = width, height, window_manager
        self.manager = None

    def __enter__(self):
        # Xvfb takes the first free display itself and writes its number once clients can connect, so
        # servers started at the same moment by other tests never share one. Without -noreset it would
        # reset whenever its last client leaves, refusing a program that connects in that moment.
        ready, announce = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(announce), "-screen", "0",
                                         f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
                                        pass_fds=(announce,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(announce)
        with os.fdopen(ready) as pipe:
            number = pipe.readline().strip() if select.select([pipe], [], [], 20)[0] else ""
        if not number:
            self.process.kill()
            self.process.wait()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        for name in ("SDL12COMPAT_SCALE_METHOD", "SDL12COMPAT_WINDOW_SCALING"):
            self.env.pop(name, None)
        if self.window_manager:
            try:
                self._start_window_manager()
            except RuntimeError:
                self.__exit__()
                raise
        return self

    def _start_window_manager(self):
        """Starts openbox and waits until it has announced itself on the root window."""
        self.manager = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.time() + 20
        while "window id" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                                capture_output=True, text=True).stdout:
            if time.time() > deadline or self.manager.poll() is not None:
                raise RuntimeError(f"openbox did not start on {self.display} (status {self.manager.poll()})")
            time.sleep(0.1)

    def __exit__(self, *exc):
        if self.manager:
            self.manager.terminate()
            self.manager.wait()
        self.process.terminate()
        self.process.wait()

    def key(self, name, hold=0.3):
        """Presses and releases a key, held as long as a person would, so frames see it held."""
        self.key_down(name)
        time.sleep(hold)
        self.key_up(name)

    def key_down(self, name):
        subprocess.run(["xdotool", "keydown", name], env=self.env, check=True)

    def key_up(self, name):
        subprocess.run(["xdotool", "keyup", name], env=self.env, check=True)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True)
        return Screen(path)


class Game:
    """Zarbo started in a scratch folder that holds the game folder's assets and the test's own files."""

    def __init__(self, server, game_dir, settings, files=(), assets=("seznam.dat", "gfx", "sfx", "maps"), env=None,
                 args=()):
        """`assets` names what of the game folder the scratch folder links to; `settings` None leaves
        settings.ini out; `env` adds to the game's environment; `args` follow the program's name."""
        self.server = server
        self.folder = Path(tempfile.mkdtemp(prefix="zarbo-x11-"))
        for name in assets:
            os.symlink(Path(game_dir).resolve() / name, self.folder / name)
        if settings is not None:
            (self.folder / "settings.ini").write_bytes(settings)
        for name, writer in files:
            writer(self.folder / name)
        self.errors = open(self.folder / "stderr.log", "wb")
        self.output = open(self.folder / "stdout.log", "wb")
        self.process = subprocess.Popen([str(Path(game_dir).resolve() / "Zarbo"), *args], cwd=self.folder,
                                        env=dict(server.env, **(env or {})), stdout=self.output,
                                        stderr=self.errors)
        self.shots = 0

    def screenshot(self):
        self.shots += 1
        return self.server.screenshot(self.folder / f"shot{self.shots}.png")

    def wait_for(self, what, check, timeout=90):
        """Takes screenshots until `check` gives a true value for one, and returns that value; fails after
        `timeout` seconds."""
        deadline = time.time() + timeout
        while True:
            found = check(self.screenshot())
            if found:
                return found
            if self.process.poll() is not None:
                raise AssertionError(f"the game ended (status {self.process.returncode}) before {what}")
            if time.time() > deadline:
                raise AssertionError(f"no {what} within {timeout} s")
            time.sleep(0.1)

    def window(self, timeout=60):
        """The id of the game's window, once it exists."""
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Zarbo Deatmatch"], env=self.server.env,
                               check=True, capture_output=True, text=True, timeout=timeout)
        return int(found.stdout.split()[0])

    def geometry(self):
        """The game window's drawing area on the screen: left, top, width, height."""
        info = subprocess.run(["xwininfo", "-id", str(self.window())], env=self.server.env, check=True,
                              capture_output=True, text=True).stdout
        fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
        return tuple(int(fields[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                                                    "Height"))

    def close_window(self):
        """Asks the game to close, as the close box of a window manager does (WM_DELETE_WINDOW)."""
        send_delete_window(self.server.display, self.window())

    def signal(self, number):
        self.process.send_signal(number)

    def wait_for_exit(self, timeout=15):
        status = self.process.wait(timeout)
        self.errors.close()
        self.output.close()
        return status, (self.folder / "stderr.log").read_bytes()

    def printed(self):
        """What the game has written on its standard output so far."""
        return (self.folder / "stdout.log").read_text()

    def cleanup(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.errors.close()
        self.output.close()
        shutil.rmtree(self.folder, ignore_errors=True)
