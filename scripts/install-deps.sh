#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing. "run" brings what building
# and starting the program needs; "test" adds what the test suite needs;
# "bench" and "shots" add what the benchmarks and the README's screenshots need.
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev          # Qt 6 Widgets, QtTest
    fonts-liberation2     # Liberation Sans: an 8-point sans-serif with Cyrillic that fits every caption
    xvfb xauth            # a virtual screen where no display is set
)
test_packages=(
    googletest            # the model's tests
    clang-format
    clang                 # the second compiler: the same sources warnings-clean with both
    libclang-rt-14-dev    # clang's sanitizer and libFuzzer runtimes (only recommended by clang)
    valgrind              # memcheck over one start and close of the program
    desktop-file-utils    # desktop-file-validate for the menu entry
    appstream             # appstreamcli validate for the metainfo file
    dpkg-dev              # dpkg-shlibdeps: the .deb's dependencies from the libraries it links
    libbenchmark-dev      # Google Benchmark: the tick, history and model benchmarks (built in CI)
)
bench_packages=(
    jq                    # scripts/bench.sh reads the benchmarks' JSON results
)
shots_packages=(
    xdotool imagemagick   # scripts/screenshots.sh: clicks and captures under Xvfb
)

wanted=("${run_packages[@]}")
case "${1:-run}" in
run) ;;
test) wanted+=("${test_packages[@]}") ;;
bench) wanted+=("${test_packages[@]}" "${bench_packages[@]}") ;;
shots) wanted+=("${test_packages[@]}" "${shots_packages[@]}") ;;
*)
    echo "usage: $0 [run|test|bench|shots]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
