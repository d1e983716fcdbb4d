"""Level validator: checks a .map file (or a text layout) against the rules the game's tiles follow."""
import os
import struct
import subprocess
import sys
import tempfile

from levelmap import COLS, ROWS, Level, LevelError, compile_text

HERE = os.path.dirname(os.path.abspath(__file__))
GFX = os.path.join(HERE, "..", "data", "gfx")
KNOWN_ATTRS = {0, 2, 3, 4, 8} | set(range(9, 17))
ANIMATED = {3, 8}
JUMP_PAD, CRUSHER, LADDER = 9, 33, 5


def tile_count(png_path):
    """Number of 20 x 20 tiles in a sheet, read from the PNG header."""
    with open(png_path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{png_path} is not a PNG file")
    width, height = struct.unpack(">II", head[16:24])
    return (width // 20) * (height // 20)


def sheet_sizes():
    return tile_count(os.path.join(GFX, "walls.png")), tile_count(os.path.join(GFX, "items.png"))


def validate(level, wall_tiles, item_tiles):
    """List of problems, each 'col,row: what' or a whole-level message; empty when the level is fine."""
    problems = []
    spawns = 0

    def wall(col, row):
        return 0 <= row < ROWS and level.walls[row * COLS + col] != 0

    def ladder(col, row):
        return 0 <= row < ROWS and level.items[row * COLS + col] == LADDER

    def floor(col, row):
        # A fighter stops on a wall, and a falling one stops in a ladder cell. Crusher cells do not
        # count: the marker is cleared at the level start and the shaft comes and goes.
        return wall(col, row) or ladder(col, row)

    for row in range(ROWS):
        for col in range(COLS):
            w, item, attr = level.cell(col, row)
            at = f"{col},{row}"
            if w > wall_tiles:
                problems.append(f"{at}: wall code {w} has no wall tile")
            if item > item_tiles:
                problems.append(f"{at}: item code {item} has no item tile")
            if attr not in KNOWN_ATTRS:
                problems.append(f"{at}: unknown attribute {attr}")
            if attr in ANIMATED and not 0 < item <= item_tiles - 2:
                problems.append(f"{at}: animated cell needs an item code with two more tiles after it")
            if attr == 2:
                spawns += 1
                if w:
                    problems.append(f"{at}: spawn point inside a wall")
                elif not (ladder(col, row) or floor(col, row + 1) or floor(col, row + 2)):
                    problems.append(f"{at}: spawn point without floor within two rows below it")
            if 9 <= attr <= 16 and (w or item not in (0, attr + 16)):
                problems.append(f"{at}: item source {attr} needs a free cell holding nothing or item {attr + 16}")
            if item == JUMP_PAD and not wall(col, row + 1):
                problems.append(f"{at}: jump pad without a wall under it")
            if item == CRUSHER:
                below = next((r for r in range(row, ROWS) if wall(col, r)), None)
                if not wall(col, row - 1):
                    problems.append(f"{at}: crusher without a wall right above it")
                elif below is None or below < row + 2:
                    problems.append(f"{at}: crusher needs two or more free rows and then a wall below it")
                else:
                    # The shaft it leaves behind overwrites and then clears the items in its way.
                    crossed = [r for r in range(row + 1, below) if level.items[r * COLS + col]]
                    if crossed:
                        problems.append(f"{at}: crusher would wipe out the item in row {crossed[0]}")
    if spawns < 2:
        problems.append(f"level has {spawns} spawn points, it needs at least 2")
    return problems


def reach_problems(level_moves, path, level):
    """What the game's own movement finds: the C++ tool level_moves builds the level's move map and
    names spawn points that can only be left to die and items no fighter can reach."""
    with tempfile.TemporaryDirectory() as folder:
        map_path = os.path.join(folder, "level.map")
        with open(map_path, "wb") as f:
            f.write(level.to_bytes())
        run = subprocess.run([level_moves, map_path], capture_output=True, text=True)
    if run.returncode not in (0, 1):
        return [f"level_moves failed on it (exit {run.returncode}): {run.stderr.strip()}"]
    return run.stdout.splitlines()


def load(path):
    if path.endswith(".txt"):
        with open(path, encoding="utf-8") as f:
            return compile_text(f.read())
    with open(path, "rb") as f:
        return Level.from_bytes(f.read())


def main(args):
    level_moves = None
    if args[:1] == ["--moves"] and len(args) > 1:
        level_moves, args = args[1], args[2:]
    paths = args
    if not paths:
        print("usage: validate_level.py [--moves BUILD/tools/level_moves] LEVEL.map|LAYOUT.txt ...", file=sys.stderr)
        return 2
    wall_tiles, item_tiles = sheet_sizes()
    failed = False
    for path in paths:
        try:
            level = load(path)
            problems = validate(level, wall_tiles, item_tiles)
            if level_moves and not problems:
                problems = reach_problems(level_moves, path, level)
        except LevelError as e:
            problems = [str(e)]
        for p in problems:
            print(f"{path}: {p}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
