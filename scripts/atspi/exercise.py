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

import sys

import pyatspi
from client import CYRILLIC, Focus, check, find_window, has_state, hear, run, wait_for, walk
from client import failures, write_phrases

RETURN = 0xFF0D  # the X keysym of Return


def press_return(window, focus, name):
    """Enter, once the window is the active one and the focus on the named
    control: the key goes to the window that has the keyboard, and a key the
    program takes before it shows the step is, by design, not an answer."""
    ready = wait_for(lambda: has_state(window, pyatspi.STATE_ACTIVE)
                     and (focus.now() or ("",))[0] == name, 60, every=0.2)
    check(ready, f"before Enter, the window active and the focus on {name}: {focus.now()!r}")
    pyatspi.Registry.generateKeyboardEvent(RETURN, None, pyatspi.KEY_SYM)


def names_are_russian(window, page):
    for node in walk(window):
        state = node.getState()
        if state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING):
            check(bool(node.name) and bool(CYRILLIC.search(node.name)),
                  f"{page}: {node.getRoleName()} '{node.name}' has a Russian name")


def exercise(focus, must):
    window = wait_for(lambda: find_window("Упражнение"), 60)
    if not check(window is not None, "the window Упражнение is on the accessibility bus"):
        return
    first = "Процессор1: нет строки блока"
    at = focus.wait(lambda name: name == first, window)
    check(at is not None, f"the first step opens with the focus on a choice: {focus.story()}")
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
    press_return(window, focus, first)
    at = focus.wait(lambda name: name == "Дальше", window)
    check(at is not None and "Верно 0 из 1" in at[1],
          f"after Enter, the focus on Дальше with the marks: {at!r}; focus went {focus.story()}")
    names_are_russian(window, "a checked step")
    must.append("Есть ошибки. Процессор1 неверно, правильно E")
    must.append("Верно 0 из 1")
    check(hear(must[-2]) and hear(must[-1]), "the screen reader says the marks and the score")
    if failures:
        return

    # Enter goes on: the next step is said.
    press_return(window, focus, "Дальше")
    at = focus.wait(lambda name: name.startswith("Процессор1"), window)
    check(at is not None, f"after Enter again, the focus on the next step's choice: {at!r}")
    must.append("Шаг 2 из 4. Процессор2 записывает в блок 5")
    check(hear(must[-1]), "the screen reader says the next step")


def main():
    program, lesson, pid_file, heard_file = sys.argv[1:5]
    release_file = sys.argv[5] if len(sys.argv) > 5 else None
    focus = Focus()
    must = []

    def body():
        exercise(focus, must)
        write_phrases(heard_file, [("must", phrase) for phrase in must])

    return run([program, "--exercise", lesson], pid_file, body, release_file)


if __name__ == "__main__":
    sys.exit(main())
