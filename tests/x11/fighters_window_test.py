"""Two fighters in the real Zarbo in a real X server: each moves under its own keys, a stomp ends the match
and the victory screen names the winner; P pauses the match."""

import sys
import time
import unittest
from pathlib import Path

from fighter_view import CLUB, FLOOR_TOP, GUN, P1, P2, FighterView
from xsession import Font, Game, XServer, write_map

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game")
LEFT_WALL, RIGHT_WALL, SPAWN, GUN_CELL = 3, 16, 10, 5
PHASE_SECONDS = 90  # generous: the game may crawl when the machine is busy


# A capital with its mark, and two words joined by a no-break space as the launcher writes them.
NAME1 = "Šárka\xa0Nová".encode("cp1250")


def settings():
    return (b"Name1 " + NAME1 + b"\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel level.map\r\nZarbo 1\r\n"
            b"FPS 30\r\nSounds 1\r\nWindowed 1\r\nLanguage 1\r\n")


def level(path):
    """A floor along row 21 between walls at columns 3 and 16 of row 20; the only spawn point at column 10
    holds a club, and a gun lies at column 5."""
    wall, item, attribute = [0] * 768, [0] * 768, [0] * 768
    for column in range(32):
        wall[21 * 32 + column] = 1
    wall[20 * 32 + LEFT_WALL] = wall[20 * 32 + RIGHT_WALL] = 1
    attribute[20 * 32 + SPAWN] = 2
    item[20 * 32 + SPAWN] = 25
    item[20 * 32 + GUN_CELL] = 28
    write_map(path, wall, item, attribute)


class FightersWindowTest(FighterView, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.load_sheets(GAME_DIR)
        cls.font = Font(GAME_DIR)

    def start_match(self, server, game, both_on_spawn):
        """Keys end the intro (at a key release) and start the match (at the next one), until both fighters
        stand on the spawn point as the layers show them."""
        deadline = time.time() + PHASE_SECONDS
        while not self.shows(game.screenshot(), both_on_spawn):
            self.assertIsNone(game.process.poll(), "the game ended before the match")
            self.assertLess(time.time(), deadline, "both fighters never stood on the spawn point")
            server.key("space")

    def leave_victory_screen(self, server, game):
        """Escape on the victory screen ends the game with status 0 and nothing on its standard error."""
        server.key("Escape")
        status, errors = game.wait_for_exit(timeout=PHASE_SECONDS)
        self.assertEqual((status, errors), (0, b""))

    def test_two_fighters_play_under_their_own_keys_until_a_stomp_ends_the_match(self):
        spawn = 20 * SPAWN
        right_x = range(20 * RIGHT_WALL - 22, 20 * RIGHT_WALL - 10)
        left_x = range(20 * LEFT_WALL + 10, 20 * LEFT_WALL + 22)
        in_air = range(FLOOR_TOP - 110, FLOOR_TOP - 20)
        floor = [FLOOR_TOP, FLOOR_TOP - 1]

        def p1(facing, **how):
            return lambda x, y: self.sprites(x, y, facing, P1, CLUB, **how)

        def p2(facing, weapon=GUN, **how):
            return lambda x, y: self.sprites(x, y, facing, P2, weapon, **how)

        with XServer() as server:
            game = Game(server, GAME_DIR, settings(), [("level.map", level)])
            try:
                # The intro ends at a key release and the match starts at the next one. Player 1 is
                # created first, takes the club on its first update, and is drawn first.
                self.start_match(server, game, p1(0)(spawn, FLOOR_TOP) + p2(0, None)(spawn, FLOOR_TOP))

                # Player 2 runs right to the wall, then left to the other wall, taking the gun on its way.
                server.key_down("Right")
                game.wait_for("player 2 at the right wall",
                              lambda shot: self.find(shot, p2(0, None), right_x, floor))
                server.key_up("Right")
                self.assertTrue(self.near(game.screenshot(), p1(0), spawn), "player 1 stays on the spawn point")
                server.key_down("Left")
                game.wait_for("player 2 with the gun at the left wall",
                              lambda shot: self.find(shot, p2(1), left_x, floor))
                server.key_up("Left")
                x2, _ = game.wait_for("player 2 at rest", lambda shot: self.find(shot, p2(1), left_x, floor))
                self.assertTrue(self.near(game.screenshot(), p1(0), spawn), "player 1 stays on the spawn point")

                # Player 2 jumps, lands, then fires the gun: the firing frame, 4 pixels further left.
                server.key("Up")
                game.wait_for("player 2 in the air", lambda shot: self.find(shot, p2(1), [x2], in_air))
                game.wait_for("player 2 landing", lambda shot: self.near(shot, p2(1), x2))
                server.key_down("Control_R")
                game.wait_for("player 2 firing", lambda shot: self.near(shot, p2(1, firing=True, thrust=-4), x2))
                server.key_up("Control_R")
                self.assertTrue(self.near(game.screenshot(), p1(0), spawn), "player 1 stays on the spawn point")

                # Player 1 swings the club, runs to the right wall and jumps there.
                server.key_down("Tab")
                game.wait_for("player 1 swinging the club",
                              lambda shot: self.near(shot, p1(0, firing=True, thrust=8), spawn))
                server.key_up("Tab")
                server.key_down("d")
                game.wait_for("player 1 at the right wall", lambda shot: self.find(shot, p1(0), right_x, floor))
                server.key_up("d")
                x1, _ = game.wait_for("player 1 at rest", lambda shot: self.find(shot, p1(0), right_x, floor))
                self.assertTrue(self.font.shows(game.screenshot(), NAME1, 130, 10, flags=1), "player 1's name")
                self.assertTrue(self.near(game.screenshot(), p2(1), x2), "player 2 stays at the left wall")
                server.key("w")
                game.wait_for("player 1 in the air", lambda shot: self.find(shot, p1(0), [x1], in_air))
                game.wait_for("player 1 landing", lambda shot: self.near(shot, p1(0), x1))

                # Player 1 runs back left onto player 2 and jumps: it comes down on player 2's head.
                server.key_down("a")
                game.wait_for("player 1 beside player 2 at the left wall", lambda shot: self.find(
                    shot, lambda x, y: p1(1)(x, y) + p2(1)(x2, FLOOR_TOP), range(x2 - 3, x2 + 4), floor))
                server.key_up("a")
                self.assertIsNone(game.process.poll(), "nobody has scored yet")
                server.key("w")
                # The kill reaches the limit: the victory screen names the winner, centred under the strip.
                game.wait_for("player 1 named the winner", lambda shot: self.font.shows(
                    shot, NAME1 + b" is winner !!!", 320, 50, flags=2), timeout=PHASE_SECONDS)
                self.leave_victory_screen(server, game)
            finally:
                game.cleanup()

    def test_p_pauses_the_match_until_pressed_again_and_escape_ends_it_while_paused(self):
        spawn = 20 * SPAWN
        right_x = range(20 * RIGHT_WALL - 22, 20 * RIGHT_WALL - 10)
        floor = [FLOOR_TOP, FLOOR_TOP - 1]
        both_on_spawn = (self.sprites(spawn, FLOOR_TOP, 0, P1, CLUB)
                         + self.sprites(spawn, FLOOR_TOP, 0, P2, None))

        def paused(shot):
            return self.font.shows(shot, b"PAUSED", 320, 224, flags=2)

        with XServer() as server:
            game = Game(server, GAME_DIR, settings(), [("level.map", level)])
            try:
                self.start_match(server, game, both_on_spawn)
                server.key("p")
                game.wait_for("the pause mark", paused, timeout=PHASE_SECONDS)
                # Player 1's key held through the pause moves nothing until P goes on.
                server.key_down("d")
                try:
                    for _ in range(5):
                        shot = game.screenshot()
                        self.assertTrue(paused(shot) and self.shows(shot, both_on_spawn), "still while paused")
                    server.key("p")
                    game.wait_for("player 1 running once the pause is over", lambda shot: not paused(shot) and self.find(
                        shot, lambda x, y: self.sprites(x, y, 0, P1, CLUB), right_x, floor), timeout=PHASE_SECONDS)
                finally:
                    server.key_up("d")
                # The Pause key pauses too, and Escape ends the match from the pause: nobody won.
                server.key("Pause")
                game.wait_for("the pause mark again", paused, timeout=PHASE_SECONDS)
                server.key("Escape")
                game.wait_for("the drawn match's headline", lambda shot: self.font.shows(
                    shot, b"Uncertainly", 320, 50, flags=2), timeout=PHASE_SECONDS)
                self.leave_victory_screen(server, game)
            finally:
                game.cleanup()


if __name__ == "__main__":
    unittest.main()
