"""Tests of the shipped levels and of the level compiler and validator (standard library only)."""
import contextlib
import glob
import io
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from levelmap import COLS, MAP_BYTES, Level, LevelError, compile_text, decompile  # noqa: E402
from validate_level import BUILT_GAME, main as validate_main, validate  # noqa: E402

MAPS = os.path.join(ROOT, "data", "maps")
SOURCES = os.path.join(ROOT, "tools", "levels")
# The built game, whose level check the validator runs (CTest names the one it built).
GAME = os.environ.get("ZARBO", BUILT_GAME)


def shipped_maps():
    return sorted(glob.glob(os.path.join(MAPS, "*.map"))) + [os.path.join(MAPS, "win1")]


def source_of(map_path):
    name = os.path.basename(map_path)
    return os.path.join(SOURCES, (name[:-4] if name.endswith(".map") else name) + ".txt")


def read_map(path):
    with open(path, "rb") as f:
        return f.read()


def spawn_cells(level):
    return [i for i, a in enumerate(level.attrs) if a == 2]


class ShippedLevels(unittest.TestCase):
    def test_every_map_is_valid_and_matches_its_source(self):
        maps = shipped_maps()
        self.assertGreaterEqual(len(maps), 7)
        for path in maps:
            with self.subTest(map=os.path.basename(path)):
                data = read_map(path)
                self.assertEqual(len(data), MAP_BYTES)
                level = Level.from_bytes(data)
                self.assertEqual(validate(level, GAME), [])
                self.assertEqual(compile_text(decompile(level)).to_bytes(), data, "map -> text -> map changed it")
                with open(source_of(path), encoding="utf-8") as f:
                    self.assertEqual(compile_text(f.read()).to_bytes(), data, "committed source and map differ")

    def test_levels_together_use_every_code_the_game_acts_on(self):
        levels = [Level.from_bytes(read_map(p)) for p in shipped_maps() if p.endswith(".map")]
        items = {c for lv in levels for c in lv.items}
        attrs = {c for lv in levels for c in lv.attrs}
        for code in (5, 9, 33):
            self.assertIn(code, items, f"no level uses item {code}")
        for code in [2, 3, 4, 8] + list(range(9, 17)):
            self.assertIn(code, attrs, f"no level uses attribute {code}")
        for lv in levels:
            self.assertGreaterEqual(len(spawn_cells(lv)), 4)

    def test_victory_stage_puts_the_winner_higher(self):
        win = Level.from_bytes(read_map(os.path.join(MAPS, "win1")))
        first, second = spawn_cells(win)[:2]
        self.assertLess(first // COLS, second // COLS, "spawn point 0 must stand above spawn point 1")


# A small valid level: a walled box with a floor, two spawn points and a ceiling beam.
GOOD = [
    "################################",
    "#..............................#",
    "#..............................#",
    "#....####......................#",
] + ["#..............................#"] * 17 + [
    "#..s........................s..#",
    "#..............................#",
    "################################",
]


def level_with(changes):
    """GOOD with (col, row, wall, item, attr) cells replaced."""
    level = compile_text("grid:\n" + "\n".join(GOOD))
    for col, row, w, item, attr in changes:
        i = row * COLS + col
        level.walls[i], level.items[i], level.attrs[i] = w, item, attr
    return level


class Validator(unittest.TestCase):
    def test_good_layout_passes(self):
        ok = [(5, 4, 0, 33, 0), (10, 22, 0, 9, 0), (12, 22, 0, 25, 9), (13, 22, 0, 0, 16),
              (14, 22, 0, 11, 3), (15, 22, 0, 23, 4), (16, 22, 0, 17, 8), (20, 10, 0, 5, 0),
              # Spawn points over floor two rows down (the row-21 pair of GOOD), over a ladder two rows
              # down, and inside a ladder cell with nothing under it.
              (20, 8, 0, 0, 2), (21, 12, 0, 5, 2)]
        # The ladder goes on down to the floor, so that a fighter gets up to that spawn point too.
        ok += [(20, row, 0, 5, 0) for row in range(11, 23)]
        self.assertEqual(validate(level_with(ok), GAME), [])

    def test_bad_layouts_are_rejected_for_the_right_reason(self):
        cases = [
            ("one spawn point", [(3, 21, 0, 0, 0)], "spawn points"),
            ("wall code beyond the sheet", [(8, 8, 17, 0, 0)], "has no tile in the wall sheet"),
            ("item code beyond the sheet", [(8, 8, 0, 41, 0)], "has no tile in the item sheet"),
            ("unknown attribute", [(8, 8, 0, 0, 5)], "does nothing with attribute 5"),
            ("animated cell without its run of tiles", [(8, 8, 0, 39, 8)], "animated cell"),
            ("hazard cell with no item", [(8, 8, 0, 0, 3)], "animated cell"),
            ("spawn point in a wall", [(0, 5, 1, 0, 2)], "this spawn point is inside a wall"),
            ("spawn point three rows above the floor", [(8, 20, 0, 0, 2)], "no floor in the two rows below it"),
            ("spawn point over a hole to the bottom", [(8, 22, 0, 0, 2), (8, 23, 0, 0, 0)], "no floor in the two rows below it"),
            ("source holding another item", [(8, 21, 0, 26, 9)], "item source 9"),
            ("source inside a wall", [(0, 8, 1, 0, 12)], "item source 12"),
            ("floating jump pad", [(8, 10, 0, 9, 0)], "jump pad"),
            ("crusher without a ceiling", [(12, 4, 0, 33, 0)], "wall right above"),
            ("crusher with one free row", [(5, 4, 0, 33, 0), (5, 5, 1, 0, 0)], "two or more free rows"),
            ("crusher over a hole to the bottom", [(5, 4, 0, 33, 0), (5, 23, 0, 0, 0)], "then a wall below"),
            ("crusher over a ladder", [(5, 4, 0, 33, 0), (5, 12, 0, 5, 0)], "wipe out the item in row 12"),
        ]
        for name, changes, reason in cases:
            with self.subTest(name):
                problems = validate(level_with(changes), GAME)
                self.assertTrue(any(reason in p for p in problems), problems)


class Reachability(unittest.TestCase):
    """The validator's command line, with what the game's own movement finds."""

    def run_validator(self, paths):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = validate_main(["--game", GAME] + paths)
        return status, out.getvalue()

    def test_every_shipped_level_is_reachable(self):
        status, out = self.run_validator(shipped_maps())
        self.assertEqual((status, out), (0, ""))

    def test_an_item_out_of_reach_is_an_error(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "shelf.map")
            with open(path, "wb") as f:
                f.write(level_with([(6, 2, 0, 28, 0)]).to_bytes())
            status, out = self.run_validator([path])
        self.assertEqual(status, 1)
        self.assertEqual(out, f"{path}: 6,2: no fighter can reach this item\n")


class Compiler(unittest.TestCase):
    def test_bad_text_is_refused(self):
        cases = [
            ("short row", GOOD[:5] + [GOOD[5][:-1]] + GOOD[6:], "symbols"),
            ("missing row", GOOD[:-1], "rows"),
            ("unknown symbol", GOOD[:5] + ["#" + "\u00a7" * 30 + "#"] + GOOD[6:], "not in the legend"),
        ]
        for name, rows, reason in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(LevelError, reason):
                    compile_text("grid:\n" + "\n".join(rows))

    def test_cells_outside_the_legend_survive_a_round_trip(self):
        level = level_with([(7, 7, 3, 40, 1), (8, 7, 0, 12, 17)])
        text = decompile(level)
        self.assertIn("legend:", text)
        self.assertEqual(compile_text(text).to_bytes(), level.to_bytes())

    def test_layers_are_written_little_endian_in_row_major_order(self):
        data = level_with([(1, 2, 0x0102, 0x0304, 0x0506)]).to_bytes()
        i = 2 * (2 * COLS + 1)
        self.assertEqual(data[i:i + 2], b"\x02\x01")
        self.assertEqual(data[1536 + i:1536 + i + 2], b"\x04\x03")
        self.assertEqual(data[3072 + i:3072 + i + 2], b"\x06\x05")


if __name__ == "__main__":
    unittest.main()
