#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Debian's GoogleTest sources (/usr/src/googletest) with the Windows
# cross compiler, as static libraries, once, into the cache, and prints the
# prefix. Named by GoogleTest's version and a hash of the compiler and the
# toolchain, like the cross-built Qt. Progress goes to stderr.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}
version=$(dpkg-query -W -f '${Version}' googletest)
key=$( { x86_64-w64-mingw32-g++-posix --version | head -n 1
         cat "$here/mingw-w64-x86_64.cmake"; } | sha256sum | cut -c1-12)
prefix=$cache/googletest-mingw-$version-$key
if [[ ! -f $prefix/.complete ]]; then
    {
        build=$(mktemp -d)
        trap 'rm -rf "$build"' EXIT
        rm -rf "$prefix"
        cmake -S /usr/src/googletest -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF
        cmake --build "$build"
        cmake --install "$build"
        touch "$prefix/.complete"
    } >&2
fi
echo "$prefix"
