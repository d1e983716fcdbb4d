"""Finding the fighters on a screenshot of the real game: each drawn from the game's own sheets with the
weapon it holds, compared pixel by pixel."""

from xsession import Sheet, asset_list, close

FIGHTERS, WEAPONS = 3, 4  # image slots of the fighter and weapon sheets
P1, P2 = 0, 32  # first frames of pictures 1 and 3
CLUB, GUN = 0, 16  # first weapon frames
FLOOR_TOP = 420  # top of a standing figure on row 20


class FighterView:
    """A mix-in for window tests: load_sheets once, then ask where a fighter shows."""

    @classmethod
    def load_sheets(cls, game_dir):
        slots = asset_list(game_dir)
        cls.fighters = Sheet(slots[FIGHTERS][0])
        cls.weapons = Sheet(slots[WEAPONS][0])

    def sprites(self, x, y, facing, picture, weapon=None, firing=False, thrust=0):
        """A fighter at top-left (x, y) as drawn: facing left the weapon goes behind the figure."""
        figure = (x, y, self.fighters.frame(picture + facing))
        if weapon is None:
            return [figure]
        held = (x + thrust, y, self.weapons.frame(weapon + facing + (2 if firing else 0)))
        return [held, figure] if facing else [figure, held]

    def mismatches(self, shot, layers):
        """Pixels of the layers, painted in order, that the screen shows otherwise."""
        left, top = min(x for x, _, _ in layers), min(y for _, y, _ in layers)
        w, h = max(x for x, _, _ in layers) - left + 20, max(y for _, y, _ in layers) - top + 20
        canvas = [None] * (w * h)
        for x, y, frame in layers:
            for i, p in enumerate(frame):
                if p is not None:
                    canvas[(y - top + i // 20) * w + x - left + i % 20] = p
        shown = shot.region(left, top, w, h)
        return sum(1 for a, b in zip(shown, canvas) if b is not None and not close(a, b))

    def shows(self, shot, layers):
        return self.mismatches(shot, layers) < 6

    def find(self, shot, layers_at, xs, ys):
        """The first (x, y) among the candidates at which the fighter layers_at(x, y) shows, or None."""
        for y in ys:
            for x in xs:
                if self.shows(shot, layers_at(x, y)):
                    return x, y
        return None

    def near(self, shot, layers_at, x, y=FLOOR_TOP):
        """Where the fighter layers_at shows within two pixels of x, standing (lifted by at most a pixel
        when its last step left it so) on the row of y."""
        return self.find(shot, layers_at, range(x - 2, x + 3), [y, y - 1])
