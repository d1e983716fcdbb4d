"""The level editor's picture for the README: the real launcher in a private Xvfb server, the editor opened
from its Game page on the level chosen there (the shipped caves), with the reachable cells shown.

    /usr/bin/python3 tools/editor_screenshot.py [build/game]   writes docs/editor.png
"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "x11"))
from launcher_session import Launcher, LauncherServer, game_folder, poll  # noqa: E402

GAME_DIR = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "game").resolve()
OUT = ROOT / "docs" / "editor.png"
LEVEL = "caves.map"
SETTINGS = (b"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel maps/" + LEVEL.encode() +
            b"\r\nZarbo 50\r\nFPS 60\r\nSounds 0\r\nWindowed 1\r\nLanguage 1\r\n")


def main():
    folder = game_folder(GAME_DIR, "zarbo-editor-shot-")
    shots = Path(tempfile.mkdtemp(prefix="zarbo-editor-shot-pictures-"))
    try:
        os.symlink(GAME_DIR / "maps" / LEVEL, folder / "maps" / LEVEL)
        (folder / "settings.ini").write_bytes(SETTINGS)
        with LauncherServer(1500, 900) as server:
            launcher = Launcher(server, folder, at=(1200, 40))
            try:
                server.xdotool("mousemove", "--window", launcher.window, launcher.shift + 104, 279, "click", "1")
                editor = poll(lambda: server.windows("^Level editor"), "the editor's window")[0]
                server.xdotool("windowmove", editor, 0, 0)
                server.xdotool("windowfocus", "--sync", editor)
                server.xdotool("key", "ctrl+l")
                poll(lambda: server.windows("^Level editor – " + LEVEL), "the Game page's level opened")
                server.xdotool("key", "ctrl+r")
                geometry = dict(line.split("=") for line in
                                server.xdotool("getwindowgeometry", "--shell", editor).stdout.split())
                box = (int(geometry["X"]), int(geometry["Y"]), int(geometry["WIDTH"]), int(geometry["HEIGHT"]))

                # The overlay is there once the check has answered: a blue tint on the canvas's middle rows.
                def tinted():
                    shot = server.capture(shots, box)
                    row = shot.region(0, box[3] // 2, box[2], 1)
                    return sum(1 for r, g, b in row if b > r + 60 and b > g + 20) > 40

                poll(tinted, "the reachable cells shown")
                path = shots / f"screen{server.shots}.png"
                x, y, w, h = box
                subprocess.run(["convert", str(path), "-crop", f"{w}x{h}+{x}+{y}", "+repage", str(OUT)], check=True)
            finally:
                launcher.stop()
    finally:
        shutil.rmtree(folder, True)
        shutil.rmtree(shots, True)
    print(OUT)


if __name__ == "__main__":
    main()
