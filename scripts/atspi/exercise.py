# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The exercise as a blind student takes it: keys alone, read through AT-SPI.

Starts the program (the first path given) with --exercise on the lesson (the
second), its PID to the third path, and writes to the fourth what a screen
reader must say: the first step as the window opens, the marks as the focus
lands on «Дальше» after Enter, and the next step after Enter again. Checks on
the way that every control that takes the focus has a Russian name, and
waits for each move of the focus, and for the screen reader listening
alongside to say what it must (MESI_ORCA_DEBUG, its log), before the next
key. Ends the program it started on every way out; given a fifth path, only
once that file exists (60 s at most), so that a screen reader still finds the
program while it catches up. Run with Debian's /usr/bin/python3 (pyatspi).
"""

import os
import re
import signal
import subprocess
import sys
import time

import pyatspi
from listening import hear, wait_for

CYRILLIC = re.compile("[А-Яа-яЁё]")
RETURN = 0xFF0D  # the X keysym of Return
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def walk(node, depth=0):
    yield node
    if depth < 10:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from walk(child, depth + 1)


def find_window():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name == "Упражнение":
                return window
    return None


# The name and description of what took the focus last, from the focus
# events, as a screen reader learns it: walking the tree over and over would
# keep the program answering this client while the screen reader waits.
focus = []


def on_focus(event):
    if event.detail1:
        try:
            focus[:] = [(event.source.name, event.source.description)]
        except Exception as error:  # a source gone meanwhile
            print(f"note  unreadable focus event: {error}")


def focused(_window):
    return focus[0] if focus else None


def press_return():
    pyatspi.Registry.generateKeyboardEvent(RETURN, None, pyatspi.KEY_SYM)


def names_are_russian(window, page):
    for node in walk(window):
        state = node.getState()
        if state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING):
            check(bool(node.name) and bool(CYRILLIC.search(node.name)),
                  f"{page}: {node.getRoleName()} '{node.name}' has a Russian name")


def exercise(must):
    window = wait_for(find_window, 30)
    check(window is not None, "the window Упражнение is on the accessibility bus")
    if window is None:
        return
    at = wait_for(lambda: focused(window), 30)
    check(at is not None and at[0] == "Процессор1: нет строки блока",
          f"the first step opens with the focus on a choice: {at!r}")
    names_are_russian(window, "a step")
    # What the window says of itself as it becomes active: the step.
    check(window.description.startswith("Шаг 1 из 4. Процессор1 читает блок 5"),
          f"the window describes its step: {window.description!r}")
    must.append("Шаг 1 из 4. Процессор1 читает блок 5")
    check(hear(must[-1]), "the screen reader says the first step as the window opens")
    if failures:
        return

    # Enter checks the starting answers, which are wrong: the marks go with
    # the focus to «Дальше».
    press_return()
    at = wait_for(lambda: (lambda f: f if f and f[0] == "Дальше" else None)(focused(window)), 30)
    check(at is not None and "Верно 0 из 1" in at[1], f"after Enter, the focus on Дальше: {at!r}")
    names_are_russian(window, "a checked step")
    must.append("Есть ошибки. Процессор1 неверно, правильно E")
    must.append("Верно 0 из 1")
    check(hear(must[-2]) and hear(must[-1]), "the screen reader says the marks and the score")
    if failures:
        return

    # Enter goes on: the next step is said.
    press_return()
    at = wait_for(lambda: (lambda f: f if f and f[0].startswith("Процессор1") else None)(
        focused(window)), 30)
    check(at is not None, f"after Enter again, the focus on the next step's choice: {at!r}")
    must.append("Шаг 2 из 4. Процессор2 записывает в блок 5")
    check(hear(must[-1]), "the screen reader says the next step")


def main():
    program, lesson, pid_file, heard_file = sys.argv[1:5]
    release_file = sys.argv[5] if len(sys.argv) > 5 else None
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    child = subprocess.Popen([program, "--exercise", lesson],
                             env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    with open(pid_file, "w") as out:
        out.write(str(child.pid))
    must = []
    try:
        exercise(must)
        with open(heard_file + ".part", "w") as out:
            for phrase in must:
                print(f"must  {phrase}")
                out.write("must\t" + phrase + "\n")
        os.rename(heard_file + ".part", heard_file)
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


if __name__ == "__main__":
    sys.exit(main())
