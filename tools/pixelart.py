"""Text-art sprite reader and indexed-image writer shared by the picture generators."""
import numpy as np
from PIL import Image

# Colour that every keyed sheet uses for "nothing here"; it sits at palette index 0.
KEY = (255, 0, 255)


def read_art(path):
    """Read a text-art file into ({name: RGBA array}, {name: (x, y)}).

    Format: '; comment' lines; a 'palette' block of 'C RRGGBB' (or 'C none' for
    transparent) lines up to 'end'; then 'sprite NAME' followed by rows of palette
    characters, all rows of one sprite equally long, ended by a blank line.
    'sprite NAME X Y' also records where the sprite goes in its 20 x 20 frame
    (offsets[NAME]); without X Y it is centred.
    """
    offsets = {}
    palette = {}
    sprites = {}
    lines = open(path, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        i += 1
        if not line or line.startswith(";"):
            continue
        if line == "palette":
            while lines[i].strip() != "end":
                ch, value = lines[i].split()[:2]
                palette[ch] = None if value == "none" else tuple(int(value[k:k + 2], 16) for k in (0, 2, 4))
                i += 1
            i += 1
        elif line.startswith("sprite "):
            words = line.split()
            name = words[1]
            if len(words) == 4:
                offsets[name] = (int(words[2]), int(words[3]))
            rows = []
            while i < len(lines) and lines[i].rstrip():
                rows.append(lines[i].rstrip())
                i += 1
            if len({len(r) for r in rows}) != 1:
                raise ValueError(f"{path}: sprite {name} has rows of different lengths")
            img = np.zeros((len(rows), len(rows[0]), 4), np.uint8)
            for y, row in enumerate(rows):
                for x, ch in enumerate(row):
                    if ch not in palette:
                        raise ValueError(f"{path}: sprite {name}: unknown colour {ch!r}")
                    if palette[ch] is not None:
                        img[y, x] = (*palette[ch], 255)
            sprites[name] = img
        else:
            raise ValueError(f"{path}: cannot read line {line!r}")
    return sprites, offsets


def mirror(img):
    return img[:, ::-1].copy()


def paste(dst, src, x, y):
    """Draw src over dst at (x, y), keeping dst where src is transparent; clipped to dst."""
    h, w = src.shape[:2]
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, dst.shape[1]), min(y + h, dst.shape[0])
    if x1 <= x0 or y1 <= y0:
        return
    part = src[y0 - y:y1 - y, x0 - x:x1 - x]
    mask = part[..., 3] > 0
    dst[y0:y1, x0:x1][mask] = part[mask]


def frame_of(sprite, offset=None, size=20):
    """A size x size frame holding the sprite at its offset, or centred."""
    out = blank(size, size)
    h, w = sprite.shape[:2]
    x, y = offset if offset else ((size - w) // 2, (size - h) // 2)
    paste(out, sprite, x, y)
    return out


def blank(w, h):
    return np.zeros((h, w, 4), np.uint8)


def to_indexed(rgba, keyed):
    """Palettise an RGBA array. Keyed: transparent pixels become palette index 0 = KEY,
    which no opaque pixel may share, and the top-left pixel must be transparent."""
    rgb = rgba[..., :3].copy()
    opaque = rgba[..., 3] > 0
    if keyed:
        if opaque[0, 0]:
            raise ValueError("keyed image must have a transparent top-left pixel")
        # Nudge any opaque pixel that happens to equal the key colour.
        clash = opaque & np.all(rgb == KEY, axis=-1)
        rgb[clash] = (254, 0, 254)
    colours = np.unique(rgb[opaque].reshape(-1, 3), axis=0)
    limit = 255 if keyed else 256
    if len(colours) > limit:
        quant = Image.fromarray(rgb).quantize(limit, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        pal = np.array(quant.getpalette()[:limit * 3], np.uint8).reshape(-1, 3)
        rgb = pal[np.array(quant)]
        colours = np.unique(rgb[opaque].reshape(-1, 3), axis=0)
    table = ([KEY] if keyed else []) + [tuple(int(v) for v in c) for c in colours]
    codes = (rgb[..., 0].astype(np.int32) << 16) | (rgb[..., 1].astype(np.int32) << 8) | rgb[..., 2]
    sorted_codes = (colours[:, 0].astype(np.int32) << 16) | (colours[:, 1].astype(np.int32) << 8) | colours[:, 2]
    offset = 1 if keyed else 0
    idx = (np.searchsorted(sorted_codes, codes) + offset).clip(0, 255).astype(np.uint8)
    if keyed:
        idx[~opaque] = 0
    else:
        black = np.nonzero(sorted_codes == 0)[0]
        idx[~opaque] = black[0] if len(black) else 0
    img = Image.fromarray(idx, "P")
    flat = [v for c in table for v in c]
    img.putpalette(flat + [0] * (768 - len(flat)))
    return img


def save_indexed(rgba, path, keyed=True):
    to_indexed(rgba, keyed).save(path)
