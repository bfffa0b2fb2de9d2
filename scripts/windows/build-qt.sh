#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-builds Debian's own Qt source (scripts/qt-source.sh fetches it) for
# 64-bit Windows, once, into the cache, and prints the prefix. The prefix is
# named by the Qt version and a hash of the source version, the options, the
# toolchain and the compiler, so a change to any of them builds anew while an
# unchanged one is reused; once built, the source is not needed. Progress goes
# to stderr.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}
# The source of the installed host tools, as scripts/qt-source.sh fetches it.
source_version=$(dpkg-query -W -f '${source:Version}' qt6-base-dev-tools)
qt_version=${source_version%%+*}
qt_version=${qt_version#*:}

# Only what the program and its tests use: Core, Gui, Widgets and Test, the
# windows and offscreen platforms and the windowsvista style.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_pkg_config=OFF           # the host's pkg-config knows only Linux libraries
    -DFEATURE_network=OFF              # modules the program does not use
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DINPUT_opengl=no                  # the window paints with the raster engine
    -DFEATURE_vulkan=OFF
    -DFEATURE_gif=OFF                  # image formats the program never reads
    -DFEATURE_ico=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_zstd=OFF                 # compressed resources: the program's are small
    -DFEATURE_tabletevent=OFF          # Debian's repacked source has no Windows tablet header
    -DFEATURE_direct2d1_1=OFF          # the separate Direct2D platform; direct2d itself the windows platform links
    -DFEATURE_androiddeployqt=OFF      # Debian's cross patch would build it for Windows
    -DFEATURE_system_zlib=OFF          # Qt's bundled copies, so the zip needs no other DLLs
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_doubleconversion=OFF
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
runtime=$(dpkg-query -W -f '${Version}' mingw-w64-x86-64-dev)
key=$( { printf '%s\n' "qt6-base $source_version" "$compiler" "$runtime" "${options[@]}"
         cat "$here/mingw-w64-x86_64.cmake"; } | sha256sum | cut -c1-12)
prefix=$cache/qt-mingw-$qt_version-$key

# shellcheck source=scripts/qt-prefix.sh
source "$here/../qt-prefix.sh"
reuse_built_qt "$prefix" qt-mingw

build_qt() {
    tree=$("$here/../qt-source.sh")
    build=$cache/build-qt-mingw-$qt_version-$key
    rm -rf "$build" "$prefix"
    mkdir -p "$prefix"
    # Recorded in the built prefix: kept beside it, not in the clone.
    cp "$here/mingw-w64-x86_64.cmake" "$prefix/mingw-w64-x86_64.cmake"
    cmake -S "$tree" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
    cmake --build "$build"
    cmake --install "$build"
    printf '%s\n' "qt6-base $source_version" "$compiler" "${options[@]}" >"$prefix/build-options.txt"
    # What the zip needs of the source: the licences.
    mkdir -p "$prefix/licences"
    cp "$tree/LICENSES/LGPL-3.0-only.txt" "$prefix/licences/LGPL-3.0.txt"
    cp "$tree/LICENSES/GPL-3.0-only.txt" "$prefix/licences/GPL-3.0.txt"
    cp "$tree/debian/copyright" "$prefix/licences/qt6-base.copyright.txt"
    touch "$prefix/.complete"
    rm -rf "$build"
}
# Qt's build says a great deal: into a log of its own, shown only if it fails.
log=$prefix.log
echo "Building Qt $qt_version for Windows, once, into $prefix (about 20 minutes on 2 cores)" >&2
status=0
build_qt >"$log" 2>&1 &
wait $! || status=$?
if [[ $status != 0 ]]; then
    tail -n 40 "$log" >&2
    echo "build-qt: Qt's build failed; its whole log: $log" >&2
    exit 1
fi
rm -f "$log"
echo "$prefix"
