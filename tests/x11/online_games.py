"""What the window tests of online play share: a free port to host on, and the statistics of the match a
game folder kept, to compare the two sides'."""

import socket
import subprocess


def free_udp_port():
    """A UDP port of 127.0.0.1 that nothing holds at the moment."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def statistics(game_dir, folder):
    """The statistics of the one replay kept in the folder, as game_dir's ./Zarbo --statistics prints them."""
    kept = list((folder / "replays").iterdir())
    assert len(kept) == 1, kept
    return subprocess.run([str(game_dir.resolve() / "Zarbo"), "--statistics", str(kept[0])], check=True,
                          capture_output=True).stdout
