"""Runs the frame benchmarks once and prints their medians and ratios as a Markdown table.

    /usr/bin/python3 bench/report.py BUILD [--repetitions N]

BUILD is the build folder of tools/build.sh. Every row is the median of N repetitions (default 9) of
build/bench/frame_bench, wall clock and CPU time, beside its ratio to the one-frame copy measured in the
same run and its share of the 10 ms period of the highest frame-rate limit (100 frames a second).
"""
import argparse
import json
import os
import subprocess
import sys
from pathlib import Path

PERIOD_NS = 10_000_000
ROWS = [
    ("BM_QuietLevelFrame", "frame work, quiet level (arena, both fighters)"),
    ("BM_BusyFrame", "frame work, busy scene (factory, 300 pieces, 30 bombs, 20 grenades, 20 bullets)"),
    ("BM_SceneEveryCellFull", "scene with every cell a wall in front of an animated item"),
    ("BM_CopyOneFrame", "copy of one 640 x 480 x 16-bit frame in memory"),
]


def medians(bench, repetitions):
    """Median wall and CPU nanoseconds of each benchmark."""
    output = subprocess.run([str(bench), f"--benchmark_repetitions={repetitions}",
                             "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                            check=True, capture_output=True, text=True).stdout
    found = {}
    for row in json.loads(output)["benchmarks"]:
        if row.get("aggregate_name") == "median":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6}[row["time_unit"]]
            found[row["run_name"]] = (row["real_time"] * scale, row["cpu_time"] * scale)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", type=Path, help="the build folder of tools/build.sh")
    parser.add_argument("--repetitions", type=int, default=9, help="repetitions of each benchmark (default 9)")
    arguments = parser.parse_args()
    bench = arguments.build / "bench" / "frame_bench"
    if not bench.is_file():
        raise SystemExit(f"{bench} is missing: run bash tools/build.sh first")
    if arguments.repetitions < 1:
        raise SystemExit("--repetitions needs at least 1")
    load = os.getloadavg()[0]
    found = medians(bench, arguments.repetitions)
    copy_wall, copy_cpu = found["BM_CopyOneFrame"]
    print(f"Medians of {arguments.repetitions} repetitions; {os.cpu_count()} cores, load average {load:.2f} "
          "at the start.\n")
    print("| measured | wall µs | CPU µs | × copy (wall) | × copy (CPU) | of 10 ms (wall) |")
    print("|---|---:|---:|---:|---:|---:|")
    for name, label in ROWS:
        wall, cpu = found[name]
        print(f"| {label} | {wall / 1e3:.1f} | {cpu / 1e3:.1f} | {wall / copy_wall:.1f} | {cpu / copy_cpu:.1f} "
              f"| {100 * wall / PERIOD_NS:.2f} % |")
    print(f"\nReproduce: `{' '.join([sys.executable] + sys.argv)}`")


if __name__ == "__main__":
    main()
