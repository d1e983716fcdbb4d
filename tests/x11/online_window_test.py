"""Two real games online, each in an X server of its own, on this machine's loopback only: both windows show
the match with both names in the status bar, and Escape on the joiner's ends the match on both, the host told
why; both keep a replay of the same match."""

import sys
import unittest
from pathlib import Path

from online_games import free_udp_port, statistics
from xsession import Font, Game, XServer

GAME_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/game")


def settings(name, language):
    return (f"Name1 {name}\r\nImage1 1\r\nName2 nikdo\r\nImage2 3\r\nLevel maps/arena.map\r\nZarbo 50\r\n"
            f"FPS 60\r\nSounds 1\r\nWindowed 1\r\nLanguage {language}\r\n").encode()


class OnlineWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = Font(GAME_DIR)

    def both_names(self, shot):
        return (self.font.shows(shot, b"Hostitel", 130, 10, flags=1)
                and self.font.shows(shot, b"Hosticka", 510, 10, flags=1))

    def test_escape_on_one_machine_ends_the_match_on_both(self):
        port = free_udp_port()
        with XServer() as host_server, XServer() as join_server:
            host = Game(host_server, GAME_DIR, settings("Hostitel", 1), args=("--host", str(port)))
            joiner = Game(join_server, GAME_DIR, settings("Hosticka", 0), args=("--join", f"127.0.0.1:{port}"))
            try:
                host.wait_for("the host's match", self.both_names)
                joiner.wait_for("the joiner's match", self.both_names)
                join_server.key("Escape")
                # Each side then shows the victory screen of a draw in its own language, which Escape ends as
                # ever.
                for server, game, headline in ((host_server, host, b"Uncertainly"),
                                               (join_server, joiner, "Nerozhodně".encode("cp1250"))):
                    game.wait_for("the victory screen",
                                  lambda shot, text=headline: self.font.shows(shot, text, 320, 50, flags=2))
                    server.key("Escape")
                host_status, host_errors = host.wait_for_exit(30)
                join_status, join_errors = joiner.wait_for_exit(30)
                self.assertEqual(host_status, 0, host_errors)
                self.assertEqual(join_status, 0, join_errors)
                self.assertIn(b"the other player ended the match", host_errors)
                self.assertNotIn(b"the other player ended the match", join_errors)
                self.assertEqual(statistics(GAME_DIR, host.folder), statistics(GAME_DIR, joiner.folder))
            finally:
                host.cleanup()
                joiner.cleanup()


if __name__ == "__main__":
    unittest.main()
