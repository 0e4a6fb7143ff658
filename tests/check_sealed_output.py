#!/usr/bin/env python3
"""Runs a program with its standard output on a memory file sealed against
writing (Linux's memfd with F_SEAL_WRITE), where every write fails with
EPERM, and checks that it fails with status 1 and names that reason:
"<what> to standard output: Operation not permitted" on standard error.

    check_sealed_output.py WHAT COMMAND...

WHAT is the message's start ("geometry-demo: could not write the report");
COMMAND the program, after its emulator if it has one."""
import errno
import fcntl
import os
import subprocess
import sys


def main():
    what, command = sys.argv[1], sys.argv[2:]
    sealed = os.memfd_create("sealed-output", os.MFD_ALLOW_SEALING)
    fcntl.fcntl(sealed, fcntl.F_ADD_SEALS, fcntl.F_SEAL_WRITE)
    run = subprocess.run(command, stdout=sealed, stderr=subprocess.PIPE, text=True, check=False)
    expected = "%s to standard output: %s\n" % (what, os.strerror(errno.EPERM))
    if run.returncode != 1 or run.stderr != expected:
        print("%s: exit status %d, standard error %r; expected 1 and %r"
              % (command[-1], run.returncode, run.stderr, expected), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
