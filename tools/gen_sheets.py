"""Builds the game's sprite sheets: walls, items, fighters, weapons and the grenade blast."""
import os
import sys

import numpy as np

from pixelart import blank, frame_of, mirror, paste, read_art, save_indexed

HERE = os.path.dirname(os.path.abspath(__file__))
GFX = os.path.join(HERE, "..", "data", "gfx")
T = 20  # tile and frame side


def rng(seed):
    return np.random.default_rng(seed)


def opaque(rgb):
    """RGB float array -> opaque RGBA uint8 array."""
    out = np.zeros(rgb.shape[:2] + (4,), np.uint8)
    out[..., :3] = np.clip(rgb, 0, 255).astype(np.uint8)
    out[..., 3] = 255
    return out


def fill(colour):
    return np.ones((T, T, 3)) * np.array(colour, float)


def noise(seed, amount):
    return rng(seed).normal(0, amount, (T, T, 1))


def bevel(img, x0, y0, x1, y1, light=30, dark=-40):
    """Light top/left edge and dark bottom/right edge of the block x0..x1, y0..y1."""
    img[y0, x0:x1 + 1] += light
    img[y0:y1 + 1, x0] += light
    img[y1, x0:x1 + 1] += dark
    img[y0:y1 + 1, x1] += dark


# ---------------------------------------------------------------- walls

def blocks(base, mortar, w, h, seed, offset_rows=True):
    """A running-bond block wall that tiles seamlessly in 20 x 20."""
    img = fill(mortar)
    r = rng(seed)
    for by in range(0, T, h):
        shift = (w // 2) if offset_rows and (by // h) % 2 else 0
        for bx in range(-w, T + w, w):
            x0, x1 = bx + shift, bx + shift + w - 2
            shade = r.normal(0, 12)
            for x in range(max(x0, 0), min(x1, T - 1) + 1):
                img[by:by + h - 1, x] = np.array(base) + shade
            if 0 <= x0 < T:
                img[by, max(x0, 0):min(x1, T - 1) + 1] += 35
            img[by + h - 2, max(x0, 0):min(x1, T - 1) + 1] -= 30
    return img + noise(seed + 1, 6)


def wall_metal(base, seed):
    img = fill(base) + np.linspace(18, -18, T)[:, None, None] + noise(seed, 3)
    bevel(img, 0, 0, T - 1, T - 1, 45, -55)
    for x, y in ((3, 3), (16, 3), (3, 16), (16, 16)):
        img[y, x] = (230, 230, 240)
        img[y + 1, x + 1] = (40, 40, 50)
    return img


def wall_stripes():
    yy, xx = np.mgrid[0:T, 0:T]
    img = np.where((((xx + yy) // 5) % 2 == 0)[..., None], np.array([235, 190, 30.0]), np.array([40, 38, 44.0]))
    bevel(img, 0, 0, T - 1, T - 1, 40, -50)
    return img


def wall_planks(seed):
    img = fill((150, 100, 55)) + noise(seed, 8)
    r = rng(seed)
    for y in range(0, T, 5):
        img[y:y + 5] += r.normal(0, 15)
        img[y + 4] = (70, 45, 25)
        img[y + 1, :] += 15
    for y in range(0, T, 5):
        x = int(r.integers(2, 18))
        img[y + 2, x] = (90, 60, 30)
    return img


def wall_crate():
    img = fill((170, 120, 60))
    for k in range(T):
        for d in (-1, 0, 1):
            if 0 <= k + d < T:
                img[k, k + d] = (120, 80, 40)
    bevel(img, 0, 0, T - 1, T - 1, 0, 0)
    img[0:3], img[-3:] = (200, 150, 80), (200, 150, 80)
    img[:, 0:3], img[:, -3:] = (200, 150, 80), (200, 150, 80)
    img[0], img[-1], img[:, 0], img[:, -1] = (80, 50, 25), (60, 40, 20), (80, 50, 25), (60, 40, 20)
    return img


def wall_rock(base, seed, pebble):
    img = fill(base) + noise(seed, 10)
    r = rng(seed + 7)
    for _ in range(6):
        x, y = r.integers(1, T - 2, 2)
        img[y:y + 2, x:x + 2] = pebble
        img[y, x] += 40
    return img


def wall_grass(seed):
    img = wall_rock((110, 75, 45), seed, (140, 120, 100))
    r = rng(seed + 3)
    for x in range(T):
        depth = 4 + int(r.integers(0, 3))
        img[0:depth, x] = (70, 160, 50)
        img[0, x] = (120, 210, 80)
        img[depth, x] = (40, 90, 30)
    return img


def wall_ice(seed):
    img = fill((150, 200, 240)) + noise(seed, 5)
    for k in range(3, 12):
        img[k, k + 4] = (235, 250, 255)
    bevel(img, 0, 0, T - 1, T - 1, 40, -60)
    return img


def wall_grate():
    img = fill((60, 64, 72))
    for y in range(2, T, 6):
        for x in range(2, T, 6):
            img[y:y + 4, x:x + 4] = (18, 18, 24)
            img[y + 3, x:x + 4] = (90, 95, 105)
    bevel(img, 0, 0, T - 1, T - 1, 40, -30)
    return img


def wall_pipe(vertical):
    profile = np.array([40, 80, 130, 170, 200, 215, 220, 210, 190, 170, 150, 130, 110, 95, 80, 65, 55, 45, 35, 25.0])
    img = np.ones((T, T, 3)) * profile[:, None, None] * np.array([0.55, 0.75, 0.6])
    img[:, 8:10] *= 0.8
    img[:, 9] = img[:, 9] * 0.6
    return img.transpose(1, 0, 2) if vertical else img


def wall_concrete(seed):
    img = fill((120, 120, 115)) + noise(seed, 9)
    for k, x in enumerate([4, 5, 5, 6, 7, 7, 8, 10, 11]):
        img[6 + k, x] = (70, 70, 68)
    bevel(img, 0, 0, T - 1, T - 1, 20, -35)
    return img


def wall_moss():
    img = blocks((118, 122, 112), (58, 60, 54), 10, 10, 3)
    r = rng(33)
    for _ in range(40):
        x, y = int(r.integers(0, T)), int(r.integers(0, 9))
        img[y, x] = (70 + r.integers(0, 40), 140 + r.integers(0, 40), 50)
    return img


WALL_TILES = [  # wall code = position + 1
    ("red brick", lambda: blocks((165, 62, 44), (95, 85, 80), 10, 5, 1)),
    ("grey stone", lambda: blocks((128, 128, 136), (60, 60, 66), 10, 10, 2)),
    ("mossy stone", lambda: wall_moss()),
    ("blue metal plate", lambda: wall_metal((80, 100, 140), 4)),
    ("hazard stripes", wall_stripes),
    ("wooden planks", lambda: wall_planks(6)),
    ("crate", wall_crate),
    ("dark rock", lambda: wall_rock((70, 62, 60), 8, (100, 92, 88))),
    ("grass on earth", lambda: wall_grass(9)),
    ("ice", lambda: wall_ice(10)),
    ("sandstone", lambda: blocks((210, 175, 110), (150, 120, 70), 20, 10, 11)),
    ("purple crystal rock", lambda: wall_rock((90, 50, 120), 12, (200, 120, 240))),
    ("metal grate", wall_grate),
    ("pipe, horizontal", lambda: wall_pipe(False)),
    ("pipe, vertical", lambda: wall_pipe(True)),
    ("concrete", lambda: wall_concrete(16)),
]


def sheet(frames, width=160):
    per_row = width // T
    rows = (len(frames) + per_row - 1) // per_row
    out = blank(width, rows * T)
    for n, f in enumerate(frames):
        if f is not None:
            paste(out, f, T * (n % per_row), T * (n // per_row))
    return out


# ---------------------------------------------------------------- items

def ladder():
    img = blank(T, T)
    wood, light, dark = (176, 120, 60, 255), (220, 170, 100, 255), (70, 45, 20, 255)
    for x in (3, 15):
        img[:, x:x + 3] = wood
        img[:, x] = light
        img[:, x + 2] = dark
    for y in (2, 7, 12, 17):
        img[y:y + 2, 6:15] = wood
        img[y, 6:15] = light
        img[y + 2, 6:15] = dark
    return img


def liquid(phase, hot, mid, cool, seed):
    """A pool of bubbling liquid whose surface wave moves with the phase (0..2)."""
    img = blank(T, T)
    r = rng(seed + phase)
    x = np.arange(T)
    surface = 5 + np.round(1.5 * np.sin((x + phase * 7) * 2 * np.pi / 10)).astype(int)
    for c in range(T):
        top = surface[c]
        for y in range(top, T):
            depth = (y - top) / (T - top)
            col = np.array(hot) * (1 - depth) + np.array(cool) * depth
            img[y, c, :3] = np.clip(col + r.normal(0, 8), 0, 255)
            img[y, c, 3] = 255
        img[top, c, :3] = mid
    for _ in range(3):
        bx, by = int(r.integers(2, 17)), int(r.integers(9, 17))
        img[by:by + 2, bx:bx + 2, :3] = mid
    return img


def waterfall(phase):
    img = blank(T, T)
    r = rng(40)
    streaks = r.integers(0, T, (T,))
    for c in range(2, 18):
        for y in range(T):
            v = (y - phase * 7 + streaks[c]) % T
            blue = np.array([40, 110, 220]) + (60 if v < 3 else 0) + (c % 3) * 10
            img[y, c] = (*np.clip(blue, 0, 255), 255)
            if v in (6, 13) and c % 4 == 1:
                img[y, c] = (210, 240, 255, 255)
    return img


def energy(phase):
    """Crackling electric barrier between two emitters, a new bolt each phase."""
    img = blank(T, T)
    img[0:3, 4:16] = (90, 95, 110, 255)
    img[T - 3:T, 4:16] = (90, 95, 110, 255)
    r = rng(50 + phase)
    for bolt in range(2):
        x = 7 + bolt * 6
        for y in range(3, T - 3):
            x = int(np.clip(x + r.integers(-1, 2), 3, 16))
            img[y, x] = (230, 240, 255, 255)
            img[y, x + 1] = (80, 150, 255, 255)
    return img


def crusher_block():
    img = opaque(wall_metal((110, 115, 125), 60))
    for x in range(T):
        if (x // 3) % 2 == 0:
            img[13:16, x] = (240, 190, 30, 255)
        else:
            img[13:16, x] = (30, 30, 34, 255)
    for x in range(0, T, 4):  # teeth along the bottom edge
        img[16:T, x:x + 2] = (200, 200, 210, 255)
        img[16:T, x + 2:x + 4] = (60, 60, 70, 255)
    img[T - 1, :] = (20, 20, 24, 255)
    return img


def shaft():
    img = blank(T, T)
    profile = [60, 120, 180, 220, 200, 150, 90, 50]
    for k, v in enumerate(profile):
        img[:, 6 + k] = (v, v, min(255, v + 15), 255)
    img[::5, 6:14] = (40, 40, 48, 255)
    return img


def item_tiles():
    art, at = read_art(os.path.join(HERE, "art", "items.txt"))

    def f(name):
        return frame_of(art[name], at.get(name))

    def torch(n):
        out = f("torch_stick")
        paste(out, art[f"flame{n}"], *at[f"flame{n}"])
        return out

    tiles = [
        f("chain"), f("vine"), f("bones"), f("banner"),                # codes 1..4
        ladder(), f("window"), f("crystal"), f("cobweb"),               # codes 5..8
        f("pad_ready"), f("pad_pressed"),                               # codes 9, 10
        *[liquid(p, (255, 200, 40), (255, 240, 150), (170, 30, 10), 20) for p in range(3)],   # 11..13 lava
        *[liquid(p, (140, 240, 60), (220, 255, 160), (30, 90, 20), 30) for p in range(3)],    # 14..16 acid
        torch(1), torch(2), torch(3),                                   # codes 17..19
        *[waterfall(p) for p in range(3)],                              # codes 20..22
        f("spikes_up"), f("spikes_down"),                               # codes 23, 24
        f("club"), f("bomb"), f("grenade"), f("gun"),                   # codes 25..28
        f("dynamite"), f("jetpack_item"), f("parachute_item"), f("health"),  # codes 29..32
        crusher_block(), shaft(),                                       # codes 33, 34
        f("lamp_off"), f("lamp_dim"), f("lamp_on"),                     # codes 35..37
        *[energy(p) for p in range(3)],                                 # codes 38..40
    ]
    return tiles


# ---------------------------------------------------------------- fighters

# Fighter pictures in sheet order, and the x at which gear hangs on each one's back.
FIGHTERS = [("soldier", 1), ("ninja", 3), ("robot", 0)]


def fighter_frames():
    art, at = read_art(os.path.join(HERE, "art", "fighters.txt"))
    frames = []
    for name, back in FIGHTERS:
        body = art[name]
        jet = blank(T, T)
        paste(jet, art["jetpack"], back, 8)
        thrust = jet.copy()
        paste(thrust, art["flame"], back, 16)
        chute = blank(T, T)
        paste(chute, art["chute_pack"], back, 8)
        poses = [blank(T, T), jet, thrust, chute]
        block = []
        for under in poses:
            right = under.copy()
            paste(right, body, 0, 0)
            block += [right, mirror(right)]
        block += [frame_of(art[f"{name}_{piece}"]) for piece in ("chunk", "leg", "arm", "head")]
        block += [None] * 4
        frames += block
    return frames


# ---------------------------------------------------------------- weapons

def fire_blob(seed, shape):
    """Flames filling a mask given as a function of (x, y) -> 0..1 heat."""
    img = blank(T, T)
    r = rng(seed)
    yy, xx = np.mgrid[0:T, 0:T]
    heat = shape(xx, yy) + r.normal(0, 0.12, (T, T))
    stops = [(0.15, (150, 20, 10)), (0.35, (230, 70, 20)), (0.6, (255, 160, 30)), (0.8, (255, 230, 90)), (9, (255, 255, 220))]
    for y in range(T):
        for x in range(T):
            h = heat[y, x]
            if h < 0.08:
                continue
            for limit, col in stops:
                if h < limit:
                    img[y, x] = (*col, 255)
                    break
    return img


def weapon_frames():
    art, at = read_art(os.path.join(HERE, "art", "weapons.txt"))

    def at_(name, x=None, y=None):
        return frame_of(art[name], (x, y) if x is not None else at.get(name))

    gun_fire = at_("gun_hold")
    paste(gun_fire, art["flash"], *at["flash"])
    right = {  # weapon code -> (held, firing), facing right
        0: (at_("club_hold"), at_("club_swing")),
        2: (at_("grenade_small", 14, 9), at_("grenade_small", 14, 3)),
        3: (at_("bomb_small", 13, 9), at_("bomb_small", 13, 12)),
        4: (at_("gun_hold"), gun_fire),
    }
    frames = [None] * 48
    for w, (held, firing) in right.items():
        frames[4 * w:4 * w + 4] = [held, mirror(held), firing, mirror(firing)]
    frames[24] = at_("grenade_flying")
    frames[26] = fire_blob(70, lambda x, y: 1.15 - np.hypot(x - 9.5, y - 9.5) / 10)
    frames[27] = fire_blob(71, lambda x, y: 1.0 - np.abs(y - 9.5) / 8)
    frames[28] = fire_blob(72, lambda x, y: 1.0 - np.abs(x - 9.5) / 8)
    frames[30] = at_("bomb_lit")
    frames[31] = at_("bomb_glow")
    frames[36] = at_("bullet_fly")
    frames[37] = mirror(frames[36])
    frames[44] = at_("canopy")
    frames[46] = at_("bullet_stuck")
    frames[47] = mirror(frames[46])
    return frames


def smooth_noise(size, cells, seed):
    """Soft random field in -1..1: a coarse random grid scaled up with bilinear filtering."""
    from PIL import Image
    coarse = rng(seed).uniform(-1, 1, (cells, cells)).astype(np.float32)
    return np.array(Image.fromarray(coarse, "F").resize((size, size), Image.BILINEAR))


def blast_sheet():
    """Five 80 x 80 frames of a grenade explosion: a flash, a fireball, then thinning smoke."""
    out = blank(640, 80)
    yy, xx = np.mgrid[0:80, 0:80]
    dist = np.hypot(xx - 39.5, yy - 39.5)
    stops = [(0.2, (170, 30, 10)), (0.4, (235, 90, 20)), (0.6, (255, 170, 40)), (0.8, (255, 235, 120)), (9, (255, 255, 235))]
    for n, radius in enumerate([14, 26, 34, 38, 39]):
        wobble = smooth_noise(80, 9, 90 + n)
        edge = radius * (1 + 0.15 * wobble)
        heat = 1.0 - dist / edge - n * 0.09
        smoke = (dist < edge) & (heat < 0.15) & (n >= 2) & (smooth_noise(80, 12, 95 + n) > -1 + 0.45 * (n - 1))
        frame = np.zeros((80, 80, 4), np.uint8)
        grey = (75 + 30 * smooth_noise(80, 16, 99 + n)).astype(np.uint8)
        frame[smoke] = np.stack([grey, grey - 4, grey - 8, np.full_like(grey, 255)], -1)[smoke]
        for limit, col in reversed(stops):
            frame[(heat > 0.05) & (heat < limit)] = (*col, 255)
        paste(out, frame, 80 * n, 0)
    return out


def main():
    os.makedirs(GFX, exist_ok=True)
    save_indexed(opaque(np.concatenate([np.concatenate([make() for _, make in WALL_TILES[r * 8:r * 8 + 8]], axis=1)
                                        for r in range(2)], axis=0)), os.path.join(GFX, "walls.png"), keyed=False)
    save_indexed(sheet(item_tiles()), os.path.join(GFX, "items.png"))
    save_indexed(sheet(fighter_frames()), os.path.join(GFX, "fighters.png"))
    save_indexed(sheet(weapon_frames()), os.path.join(GFX, "weapons.png"))
    save_indexed(blast_sheet(), os.path.join(GFX, "blast.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
