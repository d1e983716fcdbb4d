"""Level validator: checks .map files and text layouts with the game's own level check.

The rules a level's cells follow (codes within the sheets, spawn points, item sources, jump pads,
crushers) and what fighters can reach are checked by the built game, `Zarbo --check-level`, so there
is one copy of them; this script compiles text layouts and prints what the game finds."""
import os
import subprocess
import sys
import tempfile

from levelmap import COLS, Level, LevelError, compile_text

HERE = os.path.dirname(os.path.abspath(__file__))
BUILT_GAME = os.path.join(HERE, "..", "build", "game", "Zarbo")


class CheckError(Exception):
    """The game's check could not be run or gave no answer."""


def check(level, game=BUILT_GAME):
    """What the game's check finds in a level: a list of (error, 'col,row: what' or 'what'), and the
    cells fighters reach, as row * COLS + column."""
    if not os.access(game, os.X_OK):
        raise CheckError(f"no built game at {game}: run bash tools/build.sh first")
    with tempfile.TemporaryDirectory() as folder:
        map_path = os.path.join(folder, "level.map")
        with open(map_path, "wb") as f:
            f.write(level.to_bytes())
        # The game reads its tile sheets from its own folder.
        run = subprocess.run([os.path.abspath(game), "--check-level", map_path], capture_output=True,
                             cwd=os.path.dirname(os.path.abspath(game)), timeout=60)
    lines = run.stdout.decode("utf-8", "replace").splitlines()
    if run.returncode != 0 or lines[:1] != ["zarbo-level-check 1"] or lines[-1:] != ["end"]:
        reason = run.stderr.decode("utf-8", "replace").strip() or f"exit {run.returncode}"
        raise CheckError(f"the game's level check failed: {reason}")
    findings, reached = [], set()
    for line in lines[1:-1]:
        kind, column, row, *text = line.split(" ", 3)
        if kind == "reach":
            reached.add(int(row) * COLS + int(column))
        elif kind in ("error", "warning"):
            at = "" if column == "-" else f"{column},{row}: "
            findings.append((kind == "error", at + text[0]))
    return findings, reached


def validate(level, game=BUILT_GAME):
    """Every problem the game's check finds, each 'col,row: what' or a whole-level message, warnings
    marked 'warning: '; empty when the level is fine."""
    findings, _ = check(level, game)
    return [p if error else "warning: " + p for error, p in findings]


def load(path):
    if path.endswith(".txt"):
        with open(path, encoding="utf-8") as f:
            return compile_text(f.read())
    with open(path, "rb") as f:
        return Level.from_bytes(f.read())


def main(args):
    game = BUILT_GAME
    if args[:1] == ["--game"] and len(args) > 1:
        game, args = args[1], args[2:]
    paths = args
    if not paths:
        print("usage: validate_level.py [--game BUILD/game/Zarbo] LEVEL.map|LAYOUT.txt ...", file=sys.stderr)
        return 2
    failed = False
    for path in paths:
        try:
            findings, _ = check(load(path), game)
        except LevelError as e:
            findings = [(True, str(e))]
        except CheckError as e:
            print(f"{path}: {e}", file=sys.stderr)
            return 2
        for error, p in findings:
            print(f"{path}: {p}" if error else f"{path}: warning: {p}")
        failed = failed or any(error for error, _ in findings)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
