# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced after session.sh: starts Orca, reading in Russian, with its speech
# server, both ended with the session.
#   source scripts/atspi/orca.sh DIR
# Orca's settings and the server's audio stay in the session's folder DIR: the
# voice, espeak-ng, plays into ALSA's null device. What Orca says is in its
# debug log, DIR/orca.debug; orca_said gives it, and orca_awaits waits for
# phrases to appear there.
orca_dir=${1:?usage: source scripts/atspi/orca.sh DIR}
export HOME=$orca_dir LANGUAGE=ru XDG_CONFIG_HOME=$orca_dir/config XDG_DATA_HOME=$orca_dir/data
# Orca writes its debug log through a block buffer, so its last lines reach
# the file only when Orca exits, and Orca may take long to exit under load.
# Python's own start-up hook in Orca's private home opens the log a line at a
# time instead; no file of the system's Orca is touched.
orca_site=$(/usr/bin/python3 -c 'import site; print(site.getusersitepackages())')
mkdir -p "$orca_site"
cat >"$orca_site/usercustomize.py" <<'PYTHON'
import builtins
import os

_open = builtins.open
_log = os.environ.get("MESI_ORCA_LOG")


def _line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if _log and file == _log and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _line_buffered

# libatspi gives up on a call after 0.8 s once a program has run 15 s, and
# Orca then says nothing of the event it was reading; on two loaded cores the
# program redrawing a step may answer later than that (the clients wait as
# long, scripts/atspi/client.py).
if _log:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    Atspi.set_timeout(20000, 20000)
PYTHON
export SPEECHD_ADDRESS=unix_socket:$orca_dir/speechd.sock
printf 'pcm.!default { type null }\n' >"$orca_dir/.asoundrc"
mkdir "$orca_dir/speechd"
cp -r /etc/speech-dispatcher/. "$orca_dir/speechd"
printf 'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\nDefaultLanguage "ru"\n' \
    >>"$orca_dir/speechd/speechd.conf"
speech-dispatcher --run-single --timeout 0 --config-dir "$orca_dir/speechd" --log-dir "$orca_dir" \
    --communication-method unix_socket --socket-path "$orca_dir/speechd.sock" \
    2>"$orca_dir/speechd.log" &
keep $!
# Orca will not start beside another Orca of its user anywhere on the machine,
# and --replace would kill that one: a lesson run at the same time in another
# checkout or fresh-machine root, or the user's own screen reader. Orca looks
# for them with pgrep; the pgrep it finds first names only this lesson's Orca.
mkdir "$orca_dir/bin"
cat >"$orca_dir/bin/pgrep" <<SHELL
#!/bin/sh
for pid in \$(/usr/bin/pgrep "\$@"); do
    grep -qzxF "MESI_ORCA_LOG=$orca_dir/orca.debug" /proc/\$pid/environ 2>/dev/null && echo \$pid
done
exit 0
SHELL
chmod +x "$orca_dir/bin/pgrep"
PATH=$orca_dir/bin:$PATH MESI_ORCA_LOG=$orca_dir/orca.debug orca --debug-file="$orca_dir/orca.debug" \
    2>"$orca_dir/orca.log" &
orca_pid=$!
keep "$orca_pid"
# Orca is ready once it has registered every listener and runs its loop, as
# its log says (Orca 43 on Debian 12, Orca 48 on 13); the wait ends early if
# Orca has exited.
orca_started() {
    grep -qE 'ORCA: Starting (ATSPI registry\.|Atspi main event loop)' "$orca_dir/orca.debug" 2>/dev/null
}
for _ in $(seq 600); do
    orca_started && break
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
done
orca_started || { echo "Orca did not start listening within 60 s" >&2; exit 1; }

# What Orca has said so far, one utterance a line after the time it was said
# (HH:MM:SS.ffffff).
orca_said() {
    sed -n -e "s/^\([0-9:.]*\) - SPEECH OUTPUT: '\(.*\)' *{.*/\1 \2/p" "$orca_dir/orca.debug"
}
# orca_awaits SECONDS PHRASE...: waits until Orca has said every phrase, each
# within one utterance, or SECONDS have passed; false if one is still unsaid.
# Speech trails the program, the more so on a loaded machine.
orca_awaits() {
    local seconds=$1 phrase said unsaid
    shift
    for _ in $(seq $((seconds * 10))); do
        said=$(orca_said)
        unsaid=0
        for phrase in "$@"; do
            grep -qF -- "$phrase" <<<"$said" || { unsaid=1; break; }
        done
        [[ $unsaid -eq 0 ]] && return 0
        sleep 0.1
    done
    return 1
}
