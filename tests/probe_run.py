"""The command line and the probe run of the checks whose probe may
run under an emulator (check_directions.py, check_slerp.py):

    SCRIPT [--emulator WORD]... PROBE [COUNT] [SEED]

The emulator's words (qemu-user or wine and their options, one per
--emulator) come before the probe when the build is for another machine.
"""
import subprocess
import sys
import time


def arguments(default_count):
    """(emulator words, probe, count, seed); the seed from the clock unless
    given."""
    args = sys.argv[1:]
    emulator = []
    while args and args[0] == "--emulator":
        emulator.append(args[1])
        args = args[2:]
    count = int(args[1]) if len(args) > 1 else default_count
    seed = int(args[2]) if len(args) > 2 else time.time_ns() % 2**32
    return emulator, args[0], count, seed


def run(command, rows):
    """The probe's output lines, as lists of doubles, for rows of doubles
    written as hex floats, one row a line."""
    text = "".join(" ".join(float(x).hex() for x in row) + "\n" for row in rows)
    out = subprocess.run(command, input=text, capture_output=True, text=True, check=True).stdout
    return [[float.fromhex(t) for t in line.split()] for line in out.splitlines()]
