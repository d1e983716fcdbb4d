"""Level compiler: text layouts (32 x 24 symbols with a legend) to 4608-byte .map files and back."""
import os
import struct
import sys

COLS, ROWS = 32, 24
CELLS = COLS * ROWS
MAP_BYTES = 3 * 2 * CELLS
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_LEGEND = os.path.join(HERE, "levels", "legend.txt")
# Symbols handed out by the decompiler for cells the legend has no symbol for.
SPARE_SYMBOLS = [chr(c) for c in range(33, 127) if chr(c) not in ";"]


class LevelError(Exception):
    pass


class Level:
    """The three layers of a map, each a list of 768 codes in row-major order."""

    def __init__(self, walls=None, items=None, attrs=None):
        self.walls = walls or [0] * CELLS
        self.items = items or [0] * CELLS
        self.attrs = attrs or [0] * CELLS

    def cell(self, col, row):
        i = row * COLS + col
        return self.walls[i], self.items[i], self.attrs[i]

    def to_bytes(self):
        return struct.pack(f"<{3 * CELLS}H", *(self.walls + self.items + self.attrs))

    @staticmethod
    def from_bytes(data):
        if len(data) != MAP_BYTES:
            raise LevelError(f"a map file has {MAP_BYTES} bytes, this one {len(data)}")
        codes = list(struct.unpack(f"<{3 * CELLS}H", data))
        return Level(codes[:CELLS], codes[CELLS:2 * CELLS], codes[2 * CELLS:])


def parse_legend_line(line, where):
    """'S wall item attr  description' -> (S, (wall, item, attr))."""
    parts = line.split()
    if len(parts) < 4 or len(parts[0]) != 1:
        raise LevelError(f"{where}: a legend line is 'symbol wall item attribute [description]'")
    try:
        return parts[0], tuple(int(p) for p in parts[1:4])
    except ValueError:
        raise LevelError(f"{where}: codes must be whole numbers") from None


def read_legend(path=DEFAULT_LEGEND):
    legend = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if line.strip() and not line.startswith(";"):
                sym, codes = parse_legend_line(line, f"{path}:{n}")
                legend[sym] = codes
    return legend


def compile_text(text, legend=None):
    """Text layout -> Level. Layout: optional ';' comments, optional 'legend:' lines
    that add to or override the shared legend, then 'grid:' and 24 rows of 32 symbols."""
    legend = dict(read_legend() if legend is None else legend)
    lines = text.split("\n")
    section, grid = None, []
    for n, raw in enumerate(lines, 1):
        line = raw.rstrip("\r\n")
        if section != "grid" and (not line.strip() or line.startswith(";")):
            continue
        if line in ("legend:", "grid:"):
            section = line[:-1]
        elif section == "legend":
            sym, codes = parse_legend_line(line, f"line {n}")
            legend[sym] = codes
        elif section == "grid":
            if line.strip():
                grid.append((n, line.rstrip()))
        else:
            raise LevelError(f"line {n}: expected 'legend:' or 'grid:'")
    if len(grid) != ROWS:
        raise LevelError(f"the grid has {len(grid)} rows, a level has {ROWS}")
    level = Level()
    for row, (n, line) in enumerate(grid):
        if len(line) != COLS:
            raise LevelError(f"line {n}: a grid row has {COLS} symbols, this one {len(line)}")
        for col, sym in enumerate(line):
            if sym not in legend:
                raise LevelError(f"line {n}: symbol {sym!r} is not in the legend")
            i = row * COLS + col
            level.walls[i], level.items[i], level.attrs[i] = legend[sym]
    return level


def decompile(level, legend=None):
    """Level -> text layout; cells the shared legend has no symbol for get new symbols
    listed in the layout's own legend section."""
    legend = read_legend() if legend is None else legend
    symbol_of = {}
    for sym, codes in legend.items():
        symbol_of.setdefault(codes, sym)
    spare = [s for s in SPARE_SYMBOLS if s not in legend]
    extra = []
    rows = []
    for row in range(ROWS):
        line = ""
        for col in range(COLS):
            codes = level.cell(col, row)
            if codes not in symbol_of:
                if not spare:
                    raise LevelError("too many different cells for one layout")
                symbol_of[codes] = spare.pop(0)
                extra.append((symbol_of[codes], codes))
            line += symbol_of[codes]
        rows.append(line)
    out = []
    if extra:
        out.append("legend:")
        out += [f"{sym} {w} {i} {a}" for sym, (w, i, a) in extra]
    out.append("grid:")
    return "\n".join(out + rows) + "\n"


def main(argv):
    if len(argv) != 4 or argv[1] not in ("compile", "decompile"):
        print("usage: levelmap.py compile LAYOUT.txt OUT.map | decompile IN.map OUT.txt", file=sys.stderr)
        return 2
    try:
        if argv[1] == "compile":
            with open(argv[2], encoding="utf-8") as f:
                data = compile_text(f.read()).to_bytes()
            with open(argv[3], "wb") as f:
                f.write(data)
        else:
            with open(argv[2], "rb") as f:
                text = decompile(Level.from_bytes(f.read()))
            with open(argv[3], "w", encoding="utf-8") as f:
                f.write(text)
    except LevelError as e:
        print(f"{argv[2]}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
