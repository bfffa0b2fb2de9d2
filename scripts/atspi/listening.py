# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Waiting, as the AT-SPI clients (lesson.py, exercise.py) do, for the
program's events and for the screen reader listening alongside.

Every wait ends on an answer or at a deadline, never after a fixed pause: on a
loaded machine the program, the bus and the screen reader each trail by
seconds.
"""

import os
import time

from gi.repository import GLib


def pump(seconds):
    """Lets events arrive for the given time."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.005)


def wait_for(predicate, seconds, every=0.05):
    """The predicate's first true value within the time, else its last."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        pump(every)
    return predicate()


def hear(phrase, seconds=30):
    """Waits, as a student does before the next key, until the screen reader
    listening alongside has said the phrase: its debug log is named by
    MESI_ORCA_DEBUG. False if it never did; true at once with none listening."""
    log = os.environ.get("MESI_ORCA_DEBUG")
    if not log:
        return True

    def said():
        try:
            with open(log, encoding="utf-8", errors="replace") as lines:
                return any("SPEECH OUTPUT" in line and phrase in line for line in lines)
        except OSError:
            return False

    # The log grows long: read a few times a second, not at every event.
    return wait_for(said, seconds, every=0.2)
