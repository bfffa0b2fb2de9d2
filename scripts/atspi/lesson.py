# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A short lesson driven through AT-SPI alone, as a screen reader drives it.

Starts the program (the first path given; its PID goes to the second, the
phrases heard to the third) on the session's accessibility bus, then
checks what a screen reader gets: a name on every control that takes the
focus, the operation panel a group, and for a write, a read that takes a
Modified copy, a refused click and an eviction: the history's new line through
the Text interface and the one phrase announced for the step, which the
screen reader listening alongside (MESI_ORCA_DEBUG, its log) must have said
before the next step. Ends the program it started on every way out; given a fourth path, only once that file exists
(60 s at most) after the phrases are written, so that a screen reader still
finds the program while it catches up. Run with Debian's /usr/bin/python3
(pyatspi).
"""

import os
import re
import signal
import subprocess
import sys
import time

import pyatspi
from listening import hear, pump, wait_for

CYRILLIC = re.compile("[А-Яа-яЁё]")
failures = []
heard = []  # (seconds since start, phrase)
started = time.monotonic()


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def on_event(event):
    # Qt 6.8 and later: an announcement carrying the phrase. Older Qt: a
    # notification that shows itself with the phrase as its name.
    if event.type.startswith("object:announcement"):
        heard.append((time.monotonic() - started, str(event.any_data)))
    elif event.type.startswith("object:state-changed:showing") and event.detail1:
        try:
            if event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                heard.append((time.monotonic() - started, event.source.name))
        except Exception as error:  # a source gone meanwhile
            print(f"note  unreadable event source: {error}")


def walk(node, depth=0):
    yield node
    if depth < 8:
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
            if window is not None and window.name == "Form1":
                return window
    return None


def press(node, wanted=("Press", "Toggle")):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for name in wanted:
        if name in names:
            action.doAction(names.index(name))
            return
    raise RuntimeError(f"{node.name}: no action among {names}")


def history_text(history):
    text = history.queryText()
    return text.getText(0, text.characterCount)


def step(title, controls, history, clicks, sentence, phrase):
    """Clicks the named controls in turn; the history's last line and the
    phrases heard must then be as given."""
    before = len(heard)
    for name in clicks:
        press(controls[name])
    wait_for(lambda: len(heard) > before and heard[-1][1] == phrase, 30)
    pump(0.8)  # the transfers on show, and any phrase that should not come
    new = [text for _, text in heard[before:]]
    check(new == [phrase], f"{title}: heard {new!r}")
    check(hear(phrase), f"{title}: the screen reader says it before the next step")
    if sentence is not None:
        lines = history_text(history).splitlines()
        check(lines[-1:] == [sentence], f"{title}: history ends {lines[-1:]!r}")


def lesson(program):
    window = wait_for(find_window, 30)
    check(window is not None, "the window Form1 is on the accessibility bus")
    if window is None:
        return
    nodes = list(walk(window))
    print(f"note  {len(nodes)} accessible objects under the window")

    # Every control that takes the focus says what it is, in Russian.
    focusable = [n for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSABLE)]
    check(len(focusable) >= 28, f"{len(focusable)} focusable controls")
    for node in focusable:
        said = node.name + " " + node.description
        check(bool(node.name) and bool(CYRILLIC.search(said)),
              f"{node.getRoleName()} '{node.name}' ({node.description}) has a Russian name")

    panels = [n for n in nodes if n.name == "Операция"]
    check(len(panels) == 1 and panels[0].getRole() == pyatspi.ROLE_PANEL,
          "Операция is a panel: " + ", ".join(p.getRoleName() for p in panels))
    if panels:
        inside = [panels[0].getChildAtIndex(i).name for i in range(panels[0].childCount)]
        check(inside == ["Чтение из памяти", "Запись в память", "Удалить из кэш блок"],
              f"Операция holds {inside}")

    controls = {}
    for node in focusable:
        controls.setdefault(node.name, node)
    history = controls.get("История")
    check(history is not None, "the history is on the bus")
    if history is None or len(failures) > 0:
        return

    step("write", controls, history, ["Процессор1", "Запись в память", "5"],
         "В кэш процессора1 записан и модифицирован блок №5",
         "В кэш процессора1 записан и модифицирован блок №5. чтение в кэш1")
    step("read of a Modified copy", controls, history,
         ["Процессор2", "Чтение из памяти", "5"],
         "Из кэша процессора1 блок №5 записан в ОП, а из ОП записан в кэш процессора2",
         "Из кэша процессора1 блок №5 записан в ОП, а из ОП записан в кэш процессора2. "
         "запись из кэш1, чтение в кэш2")
    # Block 6 pressed while the read of block 7 shows its transfer: refused.
    before = len(heard)
    press(controls["7"])
    wait_for(lambda: len(heard) > before, 30)
    press(controls["6"])
    wait_for(lambda: len(heard) > before + 1, 30)
    pump(0.8)
    new = [text for _, text in heard[before:]]
    check(len(new) == 2 and new[0].endswith(". чтение в кэш2") and new[1] == "блок 6",
          f"read of block 7, then a refused click: heard {new!r}")
    check(hear("блок 6"), "the screen reader says the refused click before the next step")
    step("eviction", controls, history, ["Процессор1", "Удалить из кэш блок", "5"],
         "Из кэша процессора1 удалён блок №5", "Из кэша процессора1 удалён блок №5")


def write_heard(heard_file):
    """The phrases heard, each marked "must" or, when a newer one came close
    behind, "may": a screen reader may cut it off or replace it, as Orca reads
    the notification's name when it gets round to the event, and then it
    already holds the newer phrase. Written whole or not at all."""
    with open(heard_file + ".part", "w") as out:
        for i, (at, text) in enumerate(heard):
            print(f"heard {at:6.2f} s  {text}")
            superseded = i + 1 < len(heard) and heard[i + 1][0] - at < 1.0
            out.write(("may" if superseded else "must") + "\t" + text + "\n")
    os.rename(heard_file + ".part", heard_file)


def hold(release_file):
    """Keeps the program, and with it the last phrase, until the file exists."""
    deadline = time.monotonic() + 60
    while not os.path.exists(release_file) and time.monotonic() < deadline:
        time.sleep(0.1)


def main():
    program, pid_file, heard_file = sys.argv[1], sys.argv[2], sys.argv[3]
    release_file = sys.argv[4] if len(sys.argv) > 4 else None
    # A timeout's TERM still ends the program, through the finally below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:showing", "object:announcement")
    child = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    with open(pid_file, "w") as out:
        out.write(str(child.pid))
    try:
        lesson(program)
        write_heard(heard_file)
        if release_file is not None:
            hold(release_file)
        else:
            # A screen reader listening alongside reads the last phrase from
            # the program, which must still be there when it gets round to it.
            pump(3)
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
