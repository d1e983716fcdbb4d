"""Tests of the asset list and the picture and sound files it names (standard library only)."""
import os
import struct
import unittest
import wave
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")

IMAGE_SLOTS = {0, 1, 3, 4, 5, 13, 14, 15, 16, 17}  # the slots the game draws


def read_asset_list():
    """(image lines, sound lines) of seznam.dat, one entry per slot, None for an empty slot."""
    with open(os.path.join(DATA, "seznam.dat"), "rb") as f:
        lines = f.read().decode("cp1250").split("\n")
    marks = [i for i, line in enumerate(lines) if line.startswith("#")]
    images = lines[marks[0] + 1:marks[1]]
    sounds = [line for line in lines[marks[1] + 1:] if line]

    def slot(line):
        return None if line == "" or line.startswith(" ") else line.split()

    return [slot(line) for line in images], [slot(line) for line in sounds], lines[0]


def png_chunks(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return chunks


def png_info(path):
    """width, height, bit depth, colour type, palette (list of RGB), first pixel byte."""
    chunks = png_chunks(path)
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    plte = chunks.get(b"PLTE", b"")
    palette = [tuple(plte[i:i + 3]) for i in range(0, len(plte), 3)]
    first_pixel = zlib.decompress(chunks[b"IDAT"])[1]  # after the first row's filter byte
    return width, height, depth, colour, palette, first_pixel


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def palette_rows(path):
    """(rows of palette indices, palette) of an 8-bit palettised, non-interlaced PNG."""
    chunks = png_chunks(path)
    width, height = struct.unpack(">II", chunks[b"IHDR"][:8])
    raw = zlib.decompress(chunks[b"IDAT"])
    rows, above = [], bytearray(width)
    for y in range(height):
        start = y * (width + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + width])
        for x in range(width):
            left = line[x - 1] if x else 0
            corner = above[x - 1] if x else 0
            guess = (0, left, above[x], (left + above[x]) // 2, paeth(left, above[x], corner))[kind]
            line[x] = (line[x] + guess) & 0xFF
        rows.append(line)
        above = line
    plte = chunks[b"PLTE"]
    return rows, [tuple(plte[i:i + 3]) for i in range(0, len(plte), 3)]


def contrast_with_black(colour):
    """WCAG contrast ratio of an sRGB colour against black, from 1 (black) to 21 (white)."""
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(v) for v in colour)
    return (0.2126 * r + 0.7152 * g + 0.0722 * b + 0.05) / 0.05


class AssetList(unittest.TestCase):
    def test_slots_hold_the_right_files(self):
        images, sounds, first_line = read_asset_list()
        self.assertFalse(first_line.startswith("#"), "the list starts with a comment header")
        self.assertEqual(len(images), 18)
        self.assertEqual({n for n, s in enumerate(images) if s}, IMAGE_SLOTS)
        self.assertEqual(len(sounds), 17)
        for entry in [s for s in images if s] + sounds:
            path = entry[0]
            with self.subTest(path=path):
                self.assertLessEqual(len(path), 31)
                self.assertFalse(path.startswith("/") or ".." in path)
                self.assertTrue(os.path.isfile(os.path.join(DATA, path)))
        for n in IMAGE_SLOTS:
            self.assertIn(images[n][1], ("0", "1"), f"image slot {n} needs a colour-key mode")


class Pictures(unittest.TestCase):
    def test_sheet_sizes_and_keys(self):
        images, _, _ = read_asset_list()
        # slot: (width, height), None where only a bound matters
        exact = {0: (160, None), 1: (160, 100), 3: (160, 120), 4: (160, 120), 5: (640, 80), 15: (640, 20)}
        for n in sorted(IMAGE_SLOTS):
            path, mode = images[n][0], images[n][1]
            with self.subTest(slot=n, path=path):
                w, h, depth, colour, palette, first = png_info(os.path.join(DATA, path))
                self.assertEqual((depth, colour), (8, 3), "8-bit palettised")
                if n in exact:
                    self.assertEqual(w, exact[n][0])
                    self.assertEqual(h, exact[n][1] or h - h % 20, "whole rows of tiles")
                if mode == "1":
                    key = palette[first]
                    self.assertEqual(palette.count(key), 1, "the key colour must not also stand for a visible colour")

    def test_intro_title_and_bars_fit_the_screen(self):
        images, _, _ = read_asset_list()

        def size(n):
            return png_info(os.path.join(DATA, images[n][0]))[:2]

        w13, h13 = size(13)
        w14, h14 = size(14)
        w16, h16 = size(16)
        w17, h17 = size(17)
        self.assertTrue(w13 <= 640 and 10 + h13 <= 172, "upper picture ends above the text row")
        self.assertTrue(w14 <= 640 and 190 + h14 <= 480, "lower picture ends on the screen")
        self.assertTrue(w16 >= 80 and h16 >= 20)
        self.assertEqual(h17 % 2, 0, "title halves of equal height")
        self.assertTrue(w17 <= 640 and 200 - (h17 // 2) // 4 + h17 // 2 <= 480)

    def test_font_layout(self):
        with open(os.path.join(DATA, "gfx", "myfont.gif"), "rb") as f:
            head = f.read(13)
        self.assertEqual(head[:4], b"GIF8")
        width, height = struct.unpack("<HH", head[6:10])
        self.assertEqual(width % 94, 0, "94 glyph cells a row")
        self.assertEqual(height % 2, 0, "two rows of glyphs")
        self.assertGreaterEqual(width // 94, 6)

    def test_every_fighter_stands_out_from_the_black_play_area(self):
        # The play area is cleared to black behind the fighters on every level. A third of each
        # figure (its plain frame, facing right) must stand out from it by the 3:1 contrast asked of
        # graphics; the dark outline alone is the rest.
        rows, palette = palette_rows(os.path.join(DATA, "gfx", "fighters.png"))
        for picture in range(3):
            frame = 16 * picture
            top, left = frame // 8 * 20, frame % 8 * 20
            figure = [palette[rows[top + y][left + x]] for y in range(20) for x in range(20)
                      if rows[top + y][left + x] != rows[0][0]]
            clear = sum(contrast_with_black(c) >= 3 for c in figure) / len(figure)
            with self.subTest(picture=picture + 1):
                self.assertGreater(len(figure), 100, "a whole figure")
                self.assertGreaterEqual(clear, 1 / 3)

    def test_launcher_pictures(self):
        for n in (1, 2, 3):
            with open(os.path.join(DATA, "gfx", f"pict{n}.bmp"), "rb") as f:
                data = f.read()
            with self.subTest(picture=n):
                self.assertEqual(data[:2], b"BM")
                width, height, planes, bits = struct.unpack("<iiHH", data[18:30])
                self.assertEqual((width, height, bits), (32, 32, 24))
        for name in ("zarbo.png", "logo.png", "arrow_left.png", "arrow_right.png"):
            self.assertTrue(os.path.isfile(os.path.join(DATA, "gfx", name)), name)


class Sounds(unittest.TestCase):
    def test_sounds_match_the_audio_device(self):
        _, sounds, _ = read_asset_list()
        for n, entry in enumerate(sounds):
            with self.subTest(slot=n, path=entry[0]):
                with wave.open(os.path.join(DATA, entry[0])) as w:
                    self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (1, 1, 22050))
                    seconds = w.getnframes() / 22050
                    frames = w.readframes(w.getnframes())
                self.assertGreater(max(frames) - min(frames), 64, "audible")
                if n == 16:
                    self.assertGreaterEqual(seconds, 60)
                else:
                    self.assertLess(seconds, 3)
        self.assertEqual(len({s[0] for s in sounds}), len(sounds), "every slot its own sound")


if __name__ == "__main__":
    unittest.main()
