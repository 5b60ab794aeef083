#!/usr/bin/env python3
"""Turns Google Benchmark JSON of the flock's Walk, Step and FrameMove runs into
a Markdown table (on stdout) and, with --plot, a gnuplot picture of steps per
second against workers at 100,000 and 1,000,000 agents. Medians of repetitions
are used when the runs were repeated."""

import argparse
import json
import re
import subprocess
import sys
from collections import defaultdict

NAME = re.compile(r"^(Walk|Step|FrameMove)/agents:(\d+)(?:/workers:(\d+))?/real_time(?:_median)?$")
PLOTTED_AGENTS = (100_000, 1_000_000)


def read_runs(paths):
    """{(kind, agents, workers): milliseconds}, medians where there are any."""
    runs, cores = {}, None
    for path in paths:
        with open(path) as stream:
            report = json.load(stream)
        cores = report["context"].get("num_cpus", cores)
        entries = report["benchmarks"]
        repeated = any(e.get("aggregate_name") == "median" for e in entries)
        for entry in entries:
            if repeated and entry.get("aggregate_name") != "median":
                continue
            match = NAME.match(entry["name"])
            if not match or entry.get("error_occurred"):
                continue
            kind, agents, workers = match.group(1), int(match.group(2)), int(match.group(3) or 1)
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
            runs[(kind, agents, workers)] = entry["real_time"] * scale
    return runs, cores


def table(runs, cores):
    by_agents = defaultdict(dict)
    frame_move = defaultdict(dict)
    walk = {}
    for (kind, agents, workers), ms in runs.items():
        if kind == "Step":
            by_agents[agents][workers] = ms
        elif kind == "FrameMove":
            frame_move[agents][workers] = ms
        else:
            walk[agents] = ms
    worker_counts = sorted({w for steps in by_agents.values() for w in steps})
    lines = [f"Steps per second of the flock (groups of ten) on a machine with {cores} hardware threads:", ""]
    header = ["agents", "walk"] + [f"{w} worker{'s' if w > 1 else ''}" for w in worker_counts]
    header += ["all / one", "frame move, all workers"]
    lines.append("| " + " | ".join(header) + " |")
    lines.append("|" + "---|" * len(header))
    for agents in sorted(by_agents):
        steps = by_agents[agents]
        row = [f"{agents:,}", f"{1000 / walk[agents]:.1f}" if agents in walk else ""]
        row += [f"{1000 / steps[w]:.1f}" if w in steps else "" for w in worker_counts]
        most = max(steps)
        row.append(f"{steps[1] / steps[most]:.1f}x" if 1 in steps else "")
        moves = frame_move.get(agents, {})
        row.append(f"{moves[max(moves)]:.2f} ms" if moves else "")
        lines.append("| " + " | ".join(row) + " |")
    return "\n".join(lines)


def plot(runs, cores, path):
    series = []
    for agents in PLOTTED_AGENTS:
        points = sorted((w, 1000 / ms) for (kind, a, w), ms in runs.items() if kind == "Step" and a == agents)
        if points:
            series.append((agents, points))
    if not series:
        sys.exit("no Step runs at 100,000 or 1,000,000 agents to plot")
    script = [
        f"set terminal pngcairo size 800,500 font ',11'",
        f"set output '{path}'",
        f"set title 'Flock step on {cores} hardware threads, groups of ten'",
        "set xlabel 'workers'",
        "set ylabel 'steps per second'",
        "set logscale xy 2",
        "set key top left",
        "set grid",
        "plot " + ", ".join(
            f"'-' using 1:2 with linespoints lw 2 title '{agents:,} agents'" for agents, _ in series),
    ]
    for _, points in series:
        script += [f"{w} {rate}" for w, rate in points] + ["e"]
    subprocess.run(["gnuplot"], input="\n".join(script) + "\n", text=True, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("reports", nargs="+", help="Google Benchmark JSON files")
    parser.add_argument("--plot", help="PNG file for the scaling picture")
    arguments = parser.parse_args()
    runs, cores = read_runs(arguments.reports)
    print(table(runs, cores))
    if arguments.plot:
        plot(runs, cores, arguments.plot)


if __name__ == "__main__":
    main()
