# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the AT-SPI clients (lesson.py, exercise.py) share: the checks, the
walk of the tree, the waits for the program's events and for the screen
reader listening alongside, and the program's start and end.

Every wait ends on the event it waits for or at a deadline, never after a
fixed pause: on a loaded machine the program, the bus and the screen reader
each trail by seconds.
"""

import os
import re
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CYRILLIC = re.compile("[А-Яа-яЁё]")

# libatspi gives up on a call after 0.8 s once a program has run 15 s, and a
# client then takes the program for gone. On two loaded cores the program may
# answer later than that while it redraws a step; the checks wait for its
# answer instead (the screen reader gets the same, scripts/atspi/orca.sh).
pyatspi.setTimeout(20000, 20000)

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def note(what):
    print("note  " + what, flush=True)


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


def walk(node, depth=0, deepest=10):
    yield node
    if depth < deepest:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from walk(child, depth + 1, deepest)


def find_window(title):
    """The window of that title on the bus, else None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name == title:
                return window
    return None


def has_state(node, state):
    """Whether the node has the state now: asked of the program, not the cache."""
    try:
        node.clearCache()
        return node.getState().contains(state)
    except Exception as error:  # the program busy or gone
        note(f"state unreadable: {error}")
        return False


def press(node, wanted=("Press", "Toggle")):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for name in wanted:
        if name in names:
            action.doAction(names.index(name))
            return
    raise RuntimeError(f"{node.name}: no action among {names}")


def hear(phrase, seconds=60):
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


class Focus:
    """What took the focus, from the focus events, as a screen reader learns
    it: walking the tree over and over would keep the program answering this
    client while the screen reader waits. The event's source is kept and read
    when asked, so that a read the busy program answers late loses no event."""

    def __init__(self):
        self.sources = []  # every source that took the focus, in order
        self.read = {}  # index in sources: (name, description), once read
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")

    def _on_focus(self, event):
        if event.detail1:
            self.sources.append(event.source)

    def _read(self, i):
        if i not in self.read:
            try:
                self.read[i] = (self.sources[i].name, self.sources[i].description)
            except Exception as error:  # the program busy: asked again at the next look
                note(f"focus unreadable for now: {error}")
                return None
        return self.read[i]

    def now(self):
        """(name, description) of the last to take the focus, or None."""
        return self._read(len(self.sources) - 1) if self.sources else None

    def wait(self, wanted, window, seconds=60):
        """The focus's (name, description) once wanted(name) holds, else None.
        Between the events it asks the window for its state twice a second, as
        a screen reader keeps asking: on two loaded cores the program has been
        seen to leave a key it had been sent unhandled until its next call
        came (Qt's "keyEventError" printed only then), and no event came."""
        asked = [time.monotonic()]

        def landed():
            at = self.now()
            if at is not None and wanted(at[0]):
                return at
            if time.monotonic() - asked[0] >= 0.5:
                has_state(window, pyatspi.STATE_ACTIVE)
                asked[0] = time.monotonic()
            return None
        return wait_for(landed, seconds)

    def story(self):
        """The names that took the focus, for a failure's message."""
        return " → ".join((self._read(i) or ("?",))[0] for i in range(len(self.sources))) or "none"


def write_phrases(path, phrases):
    """(kind, phrase) pairs, one a line, for 45-atspi.sh: written whole or not at all."""
    with open(path + ".part", "w") as out:
        for kind, phrase in phrases:
            print(f"{kind:5} {phrase}")
            out.write(f"{kind}\t{phrase}\n")
    os.rename(path + ".part", path)


def run(command, pid_file, body, release_file=None):
    """Starts the program, its PID to pid_file, on the session's screen; runs
    body(); then, given release_file, keeps the program until that file exists
    (60 s at most), so that a screen reader still finds it while it catches
    up. Ends the program on every way out; the status for sys.exit."""
    # A timeout's TERM still ends the program, through the finally below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    child = subprocess.Popen(command, env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    with open(pid_file, "w") as out:
        out.write(str(child.pid))
    try:
        body()
        if release_file is not None:
            deadline = time.monotonic() + 60
            while not os.path.exists(release_file) and time.monotonic() < deadline:
                time.sleep(0.1)
    finally:
        child.send_signal(signal.SIGTERM)
        try:
            child.wait(10)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
    if failures:
        print(f"{len(failures)} checks failed", file=sys.stderr)
        return 1
    print("every check passed")
    return 0
