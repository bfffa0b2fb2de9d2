#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs two builds of the simulator on the same lessons and says where their
reports differ: every example and a number of random lessons under each
protocol, through --batch as text and as JSON, and --compare of the three.
A change to the engine that is meant to change nothing a user sees shows here
byte for byte.

    scripts/same-reports.py OLD_PROGRAM NEW_PROGRAM [--lessons N] [--seed S] [--jobs J]

Exit status 0 when every report agrees, 1 when one differs (the first few are
shown), 2 for bad arguments.
"""

import argparse
import concurrent.futures
import os
import pathlib
import random
import subprocess
import sys
import tempfile

PROTOCOLS = ("msi", "mesi", "moesi")
STATES = {"msi": "MSI", "mesi": "MESI", "moesi": "MOESI"}


def random_lesson(rng: random.Random, protocol: str) -> str:
    """Steps over few blocks, so that copies meet, with expects that hold now
    and then and fail more often, so that both ways of the report are run."""
    lines = [] if protocol == "mesi" and rng.random() < 0.5 else [f"protocol {protocol}"]
    blocks = rng.choice((3, 6, 12))
    for _ in range(rng.randint(1, 60)):
        processor = rng.randint(1, 4)
        kind = rng.random()
        if kind < 0.4:
            lines.append(f"{processor} read {rng.randint(1, blocks)}")
        elif kind < 0.75:
            lines.append(f"{processor} write {rng.randint(1, blocks)}")
        elif kind < 0.93:
            lines.append(f"{processor} evict {rng.randint(1, blocks)}")
        else:
            lines.append(f"{processor} clear")
        if rng.random() < 0.25:
            lines.append(random_expect(rng, protocol, blocks))
    return "\n".join(lines) + "\n"


def random_expect(rng: random.Random, protocol: str, blocks: int) -> str:
    letters = STATES[protocol] + "-"
    kind = rng.random()
    if kind < 0.4:
        states = " ".join(rng.choice(letters) for _ in range(4))
        return f"expect block {rng.randint(1, blocks)}: {states}"
    if kind < 0.6:
        return "expect writeback: " + rng.choice(("yes", "no"))
    if kind < 0.8:
        return "expect bus: " + rng.choice(("-", "R1", "W2 R1", "R3", "C1>2", "W1"))
    caches = " | ".join(
        " ".join(f"{rng.choice(letters[:-1])}{rng.randint(1, blocks)}"
                 for _ in range(rng.randint(0, 2)))
        for _ in range(4))
    return f"expect {caches}"


def runs(lesson: pathlib.Path, protocol: str, compared: bool):
    """Each way a lesson is run, as the arguments after the program: --batch
    under the protocol (an example under its own and each other), and, when
    compared, --compare of the three."""
    given = [f"--protocol={protocol}"] if protocol else []
    for form in ("text", "json"):
        yield ["--batch", *given, f"--format={form}", str(lesson)]
        if compared:
            yield ["--compare=msi,mesi,moesi", f"--format={form}", str(lesson)]


def run(program: str, arguments):
    done = subprocess.run([program, *arguments], capture_output=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def compare(old: str, new: str, arguments):
    a = run(old, arguments)
    b = run(new, arguments)
    return arguments, a == b, a, b


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--lessons", type=int, default=1000,
                        help="random lessons under each protocol (default 1000)")
    parser.add_argument("--compare-every", type=int, default=10,
                        help="run --compare on every Nth random lesson (default 10)")
    parser.add_argument("--seed", type=int, default=34)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    options = parser.parse_args()
    examples = sorted((pathlib.Path(__file__).parent.parent / "examples").glob("*.mesi"))
    rng = random.Random(options.seed)
    os.environ["QT_QPA_PLATFORM"] = "offscreen"
    with tempfile.TemporaryDirectory() as folder:
        lessons = list(examples)
        jobs = []
        for example in examples:
            for protocol in ("", *PROTOCOLS):
                jobs.extend(runs(example, protocol, True))
        for protocol in PROTOCOLS:
            for n in range(options.lessons):
                path = pathlib.Path(folder) / f"{protocol}-{n}.mesi"
                text = random_lesson(rng, protocol)
                path.write_text(text, encoding="utf-8")
                lessons.append(path)
                # A lesson without a protocol line plays MESI, or what --protocol says.
                given = "" if text.startswith("protocol") or rng.random() < 0.5 else protocol
                jobs.extend(runs(path, given, n % options.compare_every == 0))
        differing = []
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            for arguments, same, a, b in pool.map(
                    lambda arguments: compare(options.old, options.new, arguments), jobs,
                    chunksize=16):
                if not same:
                    differing.append((arguments, a, b))
        print(f"{len(lessons)} lessons ({len(examples)} examples, {options.lessons} random "
              f"under each of {', '.join(PROTOCOLS)}), {len(jobs)} runs of each program: "
              f"{len(jobs) - len(differing)} alike, {len(differing)} differ")
        for arguments, a, b in differing[:5]:
            lesson = pathlib.Path(arguments[-1])
            print(f"\n{' '.join(arguments)}: exit {a[0]} against {b[0]}", file=sys.stderr)
            if lesson.parent == pathlib.Path(folder):
                print(lesson.read_text(encoding="utf-8"), file=sys.stderr)
            for name, x, y in (("out", a[1], b[1]), ("err", a[2], b[2])):
                if x != y:
                    print(f"-- standard {name}, old:\n{x.decode(errors='replace')[:2000]}"
                          f"\n-- new:\n{y.decode(errors='replace')[:2000]}", file=sys.stderr)
        return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
