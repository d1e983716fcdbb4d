#!/usr/bin/env python3
"""Two real games online on this machine's loopback through the tests' relay (build/bench/online_relay): by
default 60 ms each way (a 120 ms round trip), no jitter, 5 % of the datagrams lost either way; two hard
computers on arena to a kill limit of 1, at a frame-rate limit of 60, with SDL's dummy drivers. For each run
and side: the frames played, the share of them this side waited (for the other's keys, or held to keep in
step), the frame periods it stretched by a fraction of a millisecond to keep in step and by how much,
the frame rate between the connection and the match's end, and the bytes a second each side sent (UDP
payload, which holds ENet's headers; with UDP's and IPv4's 28 bytes a datagram in brackets). The offline
frame rate it is set against is measured on the same frames: each run's replay (the host's) watched at
speed 1, which paces each frame as an offline match does; the rate is the slope of the watching's time
against the replays' frames over the runs, so the program's start drops out. Prints each run, the
medians, and the offline rate.

    python3 bench/online_live.py [--runs 3] [--build build] [--delay 60] [--jitter 0] [--loss 0.05]
"""

import argparse
import os
import re
import select
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

FPS = 60
ENDED = re.compile(r"online ended (\S+)")
COUNTS = re.compile(r"played (\d+) frames; (\d+) corrections played (\d+) frames again; (\d+) frames waited "
                    r"for the other side's keys and (\d+) to keep in step with it; (\d+) frame periods were "
                    r"stretched to keep in step, by (\d+) us in all, at most (\d+) us")


def game_folder(game_dir, name):
    folder = Path(tempfile.mkdtemp(prefix=f"zarbo-online-bench-{name}-"))
    for shared in ("seznam.dat", "gfx", "sfx", "maps"):
        os.symlink(game_dir / shared, folder / shared)
    (folder / "settings.ini").write_bytes(
        f"Name1 {name}\r\nImage1 2\r\nName2 nobody\r\nImage2 3\r\nLevel maps/arena.map\r\nZarbo 1\r\n"
        f"FPS {FPS}\r\nSounds 1\r\nWindowed 1\r\nLanguage 1\r\n".encode())
    return folder


class Side:
    """One game, its standard output read line by line as it comes, each line stamped."""

    def __init__(self, game_dir, name, arguments):
        self.folder = game_folder(game_dir, name)
        self.errors = open(self.folder / "stderr.log", "wb")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        self.process = subprocess.Popen([str(game_dir / "Zarbo"), *arguments, "--computer", "1", "--level", "hard"],
                                        cwd=self.folder, env=env, stdout=subprocess.PIPE, stderr=self.errors)
        self.lines = []  # (time, line)
        self.pending = b""

    def read(self, timeout):
        """Takes what the game has printed within `timeout` seconds."""
        if select.select([self.process.stdout], [], [], timeout)[0]:
            chunk = os.read(self.process.stdout.fileno(), 4096)
            now = time.monotonic()
            self.pending += chunk
            *whole, self.pending = self.pending.split(b"\n")
            self.lines += [(now, line.decode()) for line in whole]
            return bool(chunk)
        return True

    def stamp(self, start):
        return next((when for when, line in self.lines if line.startswith(start)), None)

    def finish(self):
        self.process.wait(60)
        self.errors.close()
        return COUNTS.search((self.folder / "stderr.log").read_text())

    def watched(self, game_dir):
        """(frames, seconds): this side's replay, its frames, and how long it takes to watch at speed 1."""
        replay = next((self.folder / "replays").iterdir())
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        counted = subprocess.run([str(game_dir / "Zarbo"), "--statistics", str(replay)], env=env, check=True,
                                 capture_output=True, text=True).stdout
        frames = int(next(line for line in counted.splitlines() if line.startswith("frames ")).split()[1])
        began = time.monotonic()
        subprocess.run([str(game_dir / "Zarbo"), "--replay", str(replay)], cwd=self.folder, env=env, check=True,
                       timeout=900, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return frames, time.monotonic() - began


class Relay:
    def __init__(self, relay, host_port, delay, jitter, loss, seed):
        self.process = subprocess.Popen([str(relay), str(host_port), str(delay), str(jitter), str(loss), str(seed)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline().split()[1])

    def sent(self):
        """(host datagrams, host bytes, joiner datagrams, joiner bytes) sent so far."""
        self.process.stdin.write("?\n")
        self.process.stdin.flush()
        return tuple(int(word) for word in self.process.stdout.readline().split()[1:])

    def close(self):
        self.process.stdin.close()
        self.process.wait(10)


def one_run(game_dir, relay_path, args, seed):
    host = Side(game_dir, "Host", ["--host", "0"])
    joiner = relay = None
    try:
        deadline = time.monotonic() + 60
        while host.stamp("online waiting ") is None and time.monotonic() < deadline:
            host.read(0.5)
        port = int(next(line for _, line in host.lines if line.startswith("online waiting ")).split()[2])
        relay = Relay(relay_path, port, args.delay, args.jitter, args.loss, seed)
        joiner = Side(game_dir, "Joiner", ["--join", f"127.0.0.1:{relay.port}"])
        sides = (host, joiner)
        at_connection = at_end = None
        deadline = time.monotonic() + 600
        while time.monotonic() < deadline and at_end is None:
            for side in sides:
                side.read(0.005)
            if at_connection is None and all(side.stamp("online connected ") for side in sides):
                at_connection = (time.monotonic(), relay.sent())
            if at_connection and any(side.stamp("online ended ") for side in sides):
                at_end = (time.monotonic(), relay.sent())
        if at_end is None:
            raise RuntimeError("the match did not end within 10 minutes")
        # Each side's match runs from its own connection to its own end.
        while time.monotonic() < deadline and not all(side.stamp("online ended ") for side in sides):
            for side in sides:
                side.read(0.005)
        seconds = at_end[0] - at_connection[0]
        sent = [b - a for a, b in zip(at_connection[1], at_end[1])]
        results = []
        for index, side in enumerate(sides):
            playing = side.stamp("online ended ") - side.stamp("online connected ")
            side.process.terminate()  # the victory screen is no part of the match
            counts = side.finish()
            frames, window, sync = int(counts[1]), int(counts[4]), int(counts[5])
            datagrams, sent_bytes = sent[2 * index], sent[2 * index + 1]
            results.append({"frames": frames, "waited": (window + sync) / frames, "window": window / frames,
                            "sync": sync / frames, "stretched": int(counts[6]) / frames,
                            "stretch_ms": int(counts[7]) / 1000 / playing, "most_stretch": int(counts[8]),
                            "rate": frames / playing, "datagrams": datagrams / seconds,
                            "bytes": sent_bytes / seconds, "wire": (sent_bytes + 28 * datagrams) / seconds,
                            "corrections": int(counts[2])})
        return results, host.watched(game_dir)
    finally:
        for side in (host, joiner):
            if side and side.process.poll() is None:
                side.process.kill()
                side.process.wait()
            if side:
                shutil.rmtree(side.folder, True)
        if relay:
            relay.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build", default="build")
    parser.add_argument("--delay", type=int, default=60)
    parser.add_argument("--jitter", type=int, default=0)
    parser.add_argument("--loss", type=float, default=0.05)
    args = parser.parse_args()
    build = Path(args.build).resolve()
    game_dir, relay_path = build / "game", build / "bench" / "online_relay"
    print(f"{2 * args.delay} ms round trip (± {args.jitter} ms each way), {args.loss:.0%} lost")
    every = {"host": [], "joiner": []}
    watches = []
    for run in range(args.runs):
        results, watched = one_run(game_dir, relay_path, args, run + 1)
        watches.append(watched)
        for name, result in zip(("host", "joiner"), results):
            every[name].append(result)
            print(f"run {run + 1} {name:6}: {result['frames']} frames, {result['corrections']} corrections, "
                  f"waited {result['waited']:.2%} (window {result['window']:.2%}, step {result['sync']:.2%}), "
                  f"stretched {result['stretched']:.1%} of the periods by {result['stretch_ms']:.2f} ms a second "
                  f"(at most {result['most_stretch']} us), {result['datagrams']:.1f} datagrams/s, "
                  f"{result['rate']:.2f} frames/s, sent {result['bytes']:.0f} B/s "
                  f"({result['wire']:.0f} B/s with UDP and IP)", flush=True)
        print(f"run {run + 1} replay: {watched[0]} frames watched in {watched[1]:.2f} s", flush=True)
    # Least squares of the watching's seconds on the frames: its slope is the seconds a frame.
    mean_frames = statistics.mean(f for f, _ in watches)
    mean_seconds = statistics.mean(s for _, s in watches)
    slope = (sum((f - mean_frames) * (s - mean_seconds) for f, s in watches) /
             sum((f - mean_frames) ** 2 for f, _ in watches))
    offline = 1 / slope
    print(f"offline: {offline:.2f} frames/s (the program's start {mean_seconds - slope * mean_frames:.2f} s)")
    for name, results in every.items():
        median = {key: statistics.median(r[key] for r in results) for key in results[0]}
        print(f"median {name:6}: waited {median['waited']:.2%} (window {median['window']:.2%}, "
              f"step {median['sync']:.2%}), stretched {median['stretched']:.1%} of the periods by "
              f"{median['stretch_ms']:.2f} ms a second, {median['datagrams']:.1f} datagrams/s, {median['rate']:.2f} frames/s "
              f"({median['rate'] / offline - 1:+.2%} against offline), sent {median['bytes']:.0f} B/s "
              f"({median['wire']:.0f} B/s with UDP and IP), over {len(results)} runs")

if __name__ == "__main__":
    main()
