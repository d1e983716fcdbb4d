"""The real Zarbo in a real X server, as a person meets it: the intro, a level drawn and animated, both
fighters under their own keys, the victory screen, keys held through a level start, and every way out."""

import signal
import sys
import unittest
import zlib
from pathlib import Path

from xsession import (HEIGHT, WIDTH, Font, Game, Screen, Sheet, XServer, asset_list, find_sprite, intro_end, keyed,
                      mismatches, write_map)

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game")
ANIMATED_ITEM = 17  # first tile of an animated run on the item sheet
WALL = 1


def settings(level, language, kill_limit=50):
    return (f"Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel {level}\r\nZarbo {kill_limit}\r\n"
            f"FPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage {language}\r\n").encode()


HEADLINES = {0: ("Nerozhodně".encode("cp1250"), b"stiskni escape"), 1: (b"Uncertainly", b"press escape")}


def fixture_level(path):
    """A floor along the last visible row, and one animated cell above it."""
    wall, item, attribute = [0] * 768, [0] * 768, [0] * 768
    for column in range(32):
        wall[22 * 32 + column] = wall[23 * 32 + column] = WALL
    item[20 * 32 + 5] = ANIMATED_ITEM
    attribute[20 * 32 + 5] = 8
    attribute[21 * 32 + 3] = attribute[21 * 32 + 28] = 2
    write_map(path, wall, item, attribute)


def cell(column, row):
    return 20 * column, 20 * row + 20, 20, 20


def tile(sheet, mode, index):
    x, y = 20 * (index % 8), 20 * (index // 8)
    return keyed(sheet, x, y, 20, 20) if mode else sheet.region(x, y, 20, 20)


class GameWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.slots = asset_list(GAME_DIR)
        cls.font = Font(GAME_DIR)
        cls.fighters = Sheet(cls.slots[3][0])

    def victory_check(self, headlines, language):
        """The victory screen: one of the headlines centred on x 320 at y 50, the hint centred at y 460."""
        hint = HEADLINES[language][1]
        return lambda shot: (any(self.font.shows(shot, headline, 320, 50, flags=2) for headline in headlines)
                             and self.font.shows(shot, hint, 320, 460, flags=2))

    def leave_victory_screen(self, server, game, headlines, language):
        game.wait_for("victory screen", self.victory_check(headlines, language))
        server.key("Escape")
        return game.wait_for_exit()

    def assert_one_whole_replay(self, game):
        """The match is kept in replays/ under its level's and players' names, whole: the length its
        header gives and a CRC-32 of everything before the last four bytes in them."""
        kept = list((game.folder / "replays").iterdir())
        self.assertEqual(len(kept), 1, kept)
        self.assertTrue(kept[0].name.endswith("_level_Koloredina_Dravenka.zrp"), kept[0].name)
        data = kept[0].read_bytes()
        self.assertEqual(data[:4], b"ZRPY")
        self.assertEqual(int.from_bytes(data[8:12], "little"), len(data))
        self.assertEqual(zlib.crc32(data[:-4]), int.from_bytes(data[-4:], "little"))

    def picture(self, slot):
        path, mode = self.slots[slot]
        return Screen(path), mode

    def intro_end_check(self, language):
        expected = intro_end(self.slots, language)
        return lambda shot: mismatches(shot.region(0, 0, WIDTH, HEIGHT), expected) < WIDTH * HEIGHT // 200

    @staticmethod
    def intro_running(shot):
        """Some picture of the intro is on the screen: it is more than a black window."""
        return any(pixel != (0, 0, 0) for pixel in shot.region(0, 0, WIDTH, HEIGHT))

    def level_check(self):
        """The fixture level is on the screen: its floor, and the status background in the strip between
        player 1's name and player 2's score."""
        walls, wall_mode = self.picture(0)
        status, _ = self.picture(15)
        floor = tile(walls, wall_mode, WALL - 1)
        strip = status.region(225, 0, 170, 20)
        return lambda shot: (mismatches(shot.region(*cell(10, 22)), floor) < 8
                             and mismatches(shot.region(225, 0, 170, 20), strip) < 16)

    def animated_phases(self):
        """A check that records which tile of the animated run the animated cell shows; it accepts once
        the cell has shown two different tiles."""
        items, item_mode = self.picture(1)
        run = [tile(items, item_mode, ANIMATED_ITEM - 1 + phase) for phase in range(3)]
        self.assertEqual(len({tuple(t) for t in run}), 3, "the animated run has three different tiles")
        level = self.level_check()
        phases = set()

        def check(shot):
            self.assertTrue(level(shot), "the level stays on the screen")
            shown = shot.region(*cell(5, 20))
            phase = min(range(3), key=lambda p: mismatches(shown, run[p]))
            self.assertLess(mismatches(shown, run[phase]), 8, "the cell shows a tile of its run")
            phases.add(phase)
            return len(phases) >= 2
        return check

    def test_czech_intro_then_the_level_with_animated_tiles_until_escape(self):
        with XServer() as server:
            game = Game(server, GAME_DIR, settings("level.map", 0), [("level.map", fixture_level)])
            try:
                game.wait_for("Czech title at the intro's end", self.intro_end_check(0))
                server.key("space")
                game.wait_for("level on the screen", self.level_check())
                game.wait_for("animated cell changing its tile", self.animated_phases(), timeout=30)
                server.key("Escape")
                status_code, errors = self.leave_victory_screen(server, game, [HEADLINES[0][0]], 0)
                self.assertEqual(status_code, 0)
                self.assertEqual(errors, b"")
            finally:
                game.cleanup()

    def test_english_intro_then_a_missing_level_stops_with_its_message(self):
        with XServer() as server:
            game = Game(server, GAME_DIR, settings("maps/none.map", 1))
            try:
                game.wait_for("English title at the intro's end", self.intro_end_check(1))
                server.key("space")
                status_code, errors = game.wait_for_exit()
                self.assertEqual(status_code, 0)
                self.assertEqual(errors, b"Chyba scriptu Mapa maps/none.map neexistuje !!!")
            finally:
                game.cleanup()

    def test_a_key_released_during_the_intro_ends_it_and_escape_held_into_the_match_does_not_end_it(self):
        with XServer() as server:
            game = Game(server, GAME_DIR, settings("level.map", 0), [("level.map", fixture_level)])
            try:
                game.wait_for("intro running", self.intro_running)
                server.key("space")
                # The intro stops where it was: two screenshots in a row agree, and it is not the title.
                shots = []
                stopped = game.wait_for("intro standing still", lambda shot: shots.append(shot.rgb) or (
                    shot if shots[-2:] == [shot.rgb] * 2 else None), timeout=30)
                self.assertFalse(self.intro_end_check(0)(stopped), "the intro stopped before its title")
                # Escape goes down before the key whose release starts the match, and stays down through
                # the level start: it must not end the match.
                server.key_down("space")
                server.key_down("Escape")
                server.key_up("space")
                game.wait_for("level on the screen", self.level_check())
                game.wait_for("frames running with Escape held", self.animated_phases(), timeout=30)
                server.key_up("Escape")
                game.wait_for("frames running after Escape's release", self.animated_phases(), timeout=30)
                server.key("Escape")
                status_code, _ = self.leave_victory_screen(server, game, [HEADLINES[0][0]], 0)
                self.assertEqual(status_code, 0)
            finally:
                game.cleanup()

    def test_the_game_ends_with_status_zero_when_asked_to_close_at_any_stage(self):
        stages = [
            ("SIGTERM during the intro", self.intro_running, lambda game: game.signal(signal.SIGTERM)),
            ("Ctrl+C while waiting for a key", self.intro_end_check(0), lambda game: game.signal(signal.SIGINT)),
            ("the close box during the match", None, lambda game: game.close_window()),
        ]
        with XServer() as server:
            for what, stage, close in stages:
                with self.subTest(what):
                    game = Game(server, GAME_DIR, settings("level.map", 0), [("level.map", fixture_level)])
                    try:
                        if stage:
                            game.wait_for(what, stage)
                        else:
                            game.wait_for("intro running", self.intro_running)
                            server.key("space")
                            server.key("space")
                            game.wait_for("level on the screen", self.level_check())
                        close(game)
                        status_code, errors = game.wait_for_exit()
                        self.assertEqual(status_code, 0)
                        self.assertEqual(errors, b"")
                        # A match closed half-way is kept as far as it was played; none began before.
                        if stage:
                            self.assertFalse((game.folder / "replays").exists())
                        else:
                            self.assert_one_whole_replay(game)
                    finally:
                        game.cleanup()

    def test_without_any_asset_the_game_reports_them_and_still_plays_and_ends(self):
        with XServer() as server:
            game = Game(server, GAME_DIR, settings("level.map", 0), [("level.map", fixture_level)], assets=())
            try:
                game.window()
                self.assertEqual(set(game.screenshot().region(0, 0, WIDTH, HEIGHT)), {(0, 0, 0)})
                server.key("space")  # ends the intro
                server.key("space")  # starts the match
                server.key("Escape", hold=1)  # ends it; without maps/win1 the game stops there
                status_code, errors = game.wait_for_exit()
                self.assertEqual(status_code, 0)
                self.assertTrue(errors.startswith(b"Couldn't load image gfx/myfont.gif: "), errors)
                self.assertTrue(errors.endswith(b"\nNebyl nalezen seznam.datChyba scriptu Mapa win1.amp neexistuje !!!"),
                                errors)
            finally:
                game.cleanup()

    def test_a_whole_session_on_a_shipped_level(self):
        """Both fighters turn and move under their own keys; Escape ends the match, the victory screen shows
        its outcome, and Escape again ends the game."""
        with XServer() as server:
            game = Game(server, GAME_DIR, settings("maps/arena.map", 1))
            try:
                game.wait_for("English title at the intro's end", self.intro_end_check(1))
                server.key("space")
                # Player 1 is picture 1 (frames 0 and 1), player 2 picture 3 (frames 32 and 33); both
                # start facing right. Both may spawn on the same one of the level's eight points, where
                # player 2, drawn last, hides player 1 until it walks away.
                def both_fighters(shot):
                    first, second = (find_sprite(shot, self.fighters.frame(frame)) for frame in (0, 32))
                    return ((first or second)[0], second[0]) if second else None

                start1, start2 = game.wait_for("both fighters standing", both_fighters)
                for key, frame, start, what in (("a", 1, start1, "player 1"), ("Left", 33, start2, "player 2")):
                    server.key_down(key)
                    try:
                        game.wait_for(f"{what} facing left and moving", lambda shot: any(
                            place != start for place in find_sprite(shot, self.fighters.frame(frame))))
                    finally:
                        server.key_up(key)
                server.key("Escape")
                # A fighter walks until a screenshot shows it moving, which on a loaded machine can be long
                # enough to walk off a ledge onto the other and stomp it: the match ends in a draw or a win.
                outcomes = [HEADLINES[1][0], b"Koloredina is winner !!!", b"Dravenka is winner !!!"]
                status_code, errors = self.leave_victory_screen(server, game, outcomes, 1)
                self.assertEqual(status_code, 0)
                self.assertEqual(errors, b"")
                self.watch_with_the_viewers_line(server, next((game.folder / "replays").iterdir()))
            finally:
                game.cleanup()

    def watch_with_the_viewers_line(self, server, replay):
        """Watching a kept match: Space pauses it and a line at the bottom says so, 2 doubles the speed
        shown at the line's left, and Escape stops watching."""
        viewer = Game(server, GAME_DIR, None, args=["--replay", str(replay)])
        try:
            viewer.wait_for("the replayed match", lambda shot: any(
                find_sprite(shot, self.fighters.frame(frame)) for frame in (32, 33)))
            server.key("space")
            viewer.wait_for("the pause on the viewer's line",
                            lambda shot: self.font.shows(shot, b"PAUSED", 320, 462, flags=2))
            server.key("2")
            viewer.wait_for("speed 2 on the viewer's line", lambda shot: self.font.shows(shot, b"2x", 8, 462))
            server.key("Escape")
            status_code, errors = viewer.wait_for_exit()
            self.assertEqual((status_code, errors), (0, b""))
        finally:
            viewer.cleanup()

    def test_a_kill_limit_of_zero_shows_the_draw_in_either_language(self):
        with XServer() as server:
            for language in (0, 1):
                with self.subTest(language=language):
                    game = Game(server, GAME_DIR, settings("level.map", language, kill_limit=0),
                                [("level.map", fixture_level)])
                    try:
                        game.wait_for("intro running", self.intro_running)
                        server.key("space")
                        server.key("space")
                        status_code, errors = self.leave_victory_screen(server, game, [HEADLINES[language][0]],
                                                                        language)
                        self.assertEqual(status_code, 0)
                        self.assertEqual(errors, b"")
                        self.assert_one_whole_replay(game)
                    finally:
                        game.cleanup()

    def test_error_paths_give_their_messages_and_statuses(self):
        missing_win1 = ("seznam.dat", "gfx", "sfx")
        cases = [
            ("no settings.ini", None, (), None, 0, b"\nsettings.ini wasn't found"),
            ("a missing level", settings("maps/none.map", 0), None, None, 0,
             b"Chyba scriptu Mapa maps/none.map neexistuje !!!"),
            ("a missing maps/win1", settings("level.map", 0, kill_limit=0), missing_win1, None, 0,
             b"Chyba scriptu Mapa win1.amp neexistuje !!!"),
            ("a video driver that cannot start", settings("level.map", 0), None, {"SDL_VIDEODRIVER": "none-such"},
             1, None),
        ]
        with XServer() as server:
            for what, ini, assets, env, expected_status, expected_errors in cases:
                with self.subTest(what):
                    arguments = {} if assets is None else {"assets": assets}
                    game = Game(server, GAME_DIR, ini, [("level.map", fixture_level)], env=env, **arguments)
                    try:
                        if ini is not None and env is None:
                            game.wait_for("intro running", self.intro_running)
                            server.key("space")
                            server.key("space")
                        status_code, errors = game.wait_for_exit(timeout=60)
                        self.assertEqual(status_code, expected_status)
                        if expected_errors is None:
                            self.assertTrue(errors.startswith(b"Problem: ") and errors.endswith(b"\n"), errors)
                        else:
                            self.assertEqual(errors, expected_errors)
                    finally:
                        game.cleanup()


if __name__ == "__main__":
    unittest.main()
