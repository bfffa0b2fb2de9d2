# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A short lesson driven through AT-SPI alone, as a screen reader drives it.

Starts the program (the first path given; its PID goes to the second, the
phrases heard to the third) on the session's accessibility bus, then checks
what a screen reader gets: a name on every control that takes the focus, the
operation panel a group, and for a write, a read that takes a Modified copy, a
refused click and an eviction: the history's new line through the Text
interface and the one phrase announced for the step, which the screen reader
listening alongside (MESI_ORCA_DEBUG, its log) must have said before the next
step. Ends the program it started on every way out; given a fourth path, only
once that file exists (60 s at most) after the phrases are written, so that a
screen reader still finds the program while it catches up. Run with Debian's
/usr/bin/python3 (pyatspi).
"""

import sys
import time

import pyatspi
from client import CYRILLIC, check, failures, find_window, hear, press, run, wait_for, walk
from client import write_phrases

heard = []  # (seconds since start, phrase)
started = time.monotonic()
checked = 0  # the phrases in heard that a step has accounted for
memos = []  # the caches' memos of block numbers, the last redrawn at a step's end
redraws = []  # a time for each change of their text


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
    elif event.type.startswith("object:text-changed") and event.source in memos:
        redraws.append(time.monotonic() - started)


def history_text(history):
    text = history.queryText()
    return text.getText(0, text.characterCount)


def new_phrases(count, phrase):
    """Waits until count phrases have come since the last step's, the last
    of them the one given (any phrase when None); the phrases since the last
    step's, which then belong to this step. A phrase that should not have
    come, late after a step, is among the next step's, or the end's."""
    global checked
    wait_for(lambda: len(heard) >= checked + count
             and (phrase is None or heard[-1][1] == phrase), 60)
    new = [text for _, text in heard[checked:]]
    checked = len(heard)
    return new


def redrawn(title, before):
    """Waits until the caches are redrawn after the given count of redraws:
    the step is over, its transfers shown, and the program takes the next."""
    check(wait_for(lambda: len(redraws) > before, 60), f"{title}: the caches redrawn at its end")


def step(title, controls, history, clicks, sentence, phrase):
    """Clicks the named controls in turn; the history's last line and the
    phrases heard must then be as given."""
    before = len(redraws)
    for name in clicks:
        press(controls[name])
    new = new_phrases(1, phrase)
    redrawn(title, before)
    check(new == [phrase], f"{title}: heard {new!r}")
    check(hear(phrase), f"{title}: the screen reader says it before the next step")
    lines = wait_for(lambda: (lambda lines: lines if lines[-1:] == [sentence] else None)(
        history_text(history).splitlines()), 60) or history_text(history).splitlines()
    check(lines[-1:] == [sentence], f"{title}: history ends {lines[-1:]!r}")


def lesson():
    window = wait_for(lambda: find_window("Form1"), 60)
    if not check(window is not None, "the window Form1 is on the accessibility bus"):
        return
    nodes = list(walk(window, deepest=8))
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
    memos.extend(n for n in focusable if n.description.startswith("Номера блоков в строках кэша"))
    check(len(memos) == 4, f"{len(memos)} caches' memos of block numbers")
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
    before = len(redraws)
    press(controls["7"])
    new = new_phrases(1, None)
    press(controls["6"])
    new += new_phrases(1, "блок 6")
    check(len(new) == 2 and new[0].endswith(". чтение в кэш2") and new[1] == "блок 6",
          f"read of block 7, then a refused click: heard {new!r}")
    check(hear("блок 6"), "the screen reader says the refused click before the next step")
    redrawn("read of block 7", before)
    step("eviction", controls, history, ["Процессор1", "Удалить из кэш блок", "5"],
         "Из кэша процессора1 удалён блок №5", "Из кэша процессора1 удалён блок №5")
    late = [text for _, text in heard[checked:]]
    check(not late, f"no phrase after the last step's: {late!r}")


def phrases():
    """The phrases heard, each marked "must" or, when a newer one came close
    behind, "may": a screen reader may cut it off or replace it, as Orca reads
    the notification's name when it gets round to the event, and then it
    already holds the newer phrase."""
    marked = []
    for i, (at, text) in enumerate(heard):
        print(f"heard {at:6.2f} s  {text}")
        superseded = i + 1 < len(heard) and heard[i + 1][0] - at < 1.0
        marked.append(("may" if superseded else "must", text))
    return marked


def main():
    program, pid_file, heard_file = sys.argv[1], sys.argv[2], sys.argv[3]
    release_file = sys.argv[4] if len(sys.argv) > 4 else None
    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:showing", "object:announcement", "object:text-changed")

    def body():
        lesson()
        write_phrases(heard_file, phrases())

    return run([program], pid_file, body, release_file)


if __name__ == "__main__":
    sys.exit(main())
