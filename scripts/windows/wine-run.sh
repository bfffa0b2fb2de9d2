#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a program of the Windows build under Wine: the build's emulator, so
# CTest and gtest_discover_tests start the .exe files through it.
#   wine-run.sh DLL_DIR PROGRAM [ARG...]   runs PROGRAM, its DLLs from DLL_DIR
#                                          (Qt's bin) and MinGW's runtime
#   wine-run.sh --start | --stop           starts or stops the Wine server
# Wine runs in a prefix of the build's own, never in ~/.wine. Some 700 MB,
# made in seconds: it is no part of the cache.
set -euo pipefail
export WINEPREFIX=${MESI_WINEPREFIX:-$(cd "$(dirname "$0")/../.." && pwd)/build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or browser engine to install into the prefix: nothing here uses them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

case ${1:-} in
--start)
    mkdir -p "$WINEPREFIX"
    # Started by a test, the server would keep the test's output open and
    # CTest would wait for it: start it here, detached from every pipe.
    # A server already running for the prefix serves as well.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wine wineboot --init </dev/null >/dev/null 2>&1
    exit 0
    ;;
--stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    exit 0
    ;;
esac

dll_dir=${1:?usage: wine-run.sh DLL_DIR PROGRAM [ARG...]}
shift
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$(windows_path "$dll_dir");$(windows_path "$runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH

# Wine hands a Windows program no variable named QT_*, but WINEQT_* as QT_*.
for name in $(compgen -e); do
    [[ $name == QT_* ]] && export "WINE$name=${!name}"
done
# The offscreen platform reads its fonts from one folder, and QtTest writes to
# the debugger unless told to use stderr.
export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-$(windows_path /usr/share/fonts/truetype/liberation2)}
export WINEQT_FORCE_STDERR_LOGGING=${WINEQT_FORCE_STDERR_LOGGING:-1}

# Now and then (once in some 1,500 starts) Wine fails to start a program at
# all: it fails within a second or two and nothing is printed, where every
# test program prints before anything else. Such a start, and only such a
# start, is tried once more, and said so; a program that fails on its own
# still fails.
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
for attempt in 1 2; do
    started=$(date +%s%N)
    status=0
    wine "$@" >"$output/out" 2>"$output/err" &
    wine=$!
    # A test's timeout ends this script: the program goes with it.
    trap 'kill "$wine" 2>/dev/null; cat "$output/out" "$output/err" >&2; exit 143' TERM INT
    wait "$wine" || status=$?
    took=$((($(date +%s%N) - started) / 1000000))
    if [[ $attempt -eq 1 && $status -ne 0 && $took -lt 5000 && ! -s $output/out && ! -s $output/err ]]; then
        echo "wine-run.sh: Wine did not start ${1##*/} (status $status, no output, $took ms): starting it once more" >&2
        continue
    fi
    break
done
cat "$output/out"
cat "$output/err" >&2
exit "$status"
