#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Debian's own Qt source for the web (WebAssembly, static), once, into
# the cache, and prints the prefix. The prefix is named by the Qt version and a
# hash of the source, the options and the compiler, so a change to any of them
# builds anew while an unchanged one is reused.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}

# The host's Qt tools (moc, rcc, uic) do the build's host work, so the source
# is the very version of the installed tools.
source_package=$(dpkg-query -W -f '${source:Package}' qt6-base-dev-tools)
source_version=$(dpkg-query -W -f '${source:Version}' qt6-base-dev-tools)
qt_version=${source_version%%+*}
qt_version=${qt_version#*:}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# Only what the program and its tests use: Core, Gui, Widgets and Test, and
# of those none of the widgets, dialogs, text and image formats that no window
# shows; optimised for size, since the page's download is its weight. Qt
# draws the page through WebGL, so OpenGL stays on. The options, in their
# order, make the key: a seed holds the prefix of this very list.
options=(
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_HOST_PATH=/usr
    "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$multiarch/cmake"
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_pkg_config=OFF           # the host's pkg-config knows only Linux libraries
    -DFEATURE_network=OFF              # modules the program does not use
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_inputdialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_imageformat_bmp=OFF
    -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_optimize_size=ON
)
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
compiler=$(dpkg-query -W -f '${Package} ${Version}' emscripten)
key=$( { printf '%s\n' "$source_package $source_version" "$compiler" "${options[@]}"
         cat "$toolchain"; } | sha256sum | cut -c1-12)
prefix=$cache/qt-wasm-$qt_version-$key

# shellcheck source=scripts/qt-prefix.sh
source "$here/../qt-prefix.sh"
reuse_built_qt "$prefix" qt-wasm

{
    tree=$("$here/../qt-source.sh")
    EMSDK=$("$here/emsdk.sh")
    export EMSDK
    # The optimised link runs emscripten's JavaScript tools, which need Debian's acorn.
    export NODE_PATH=/usr/share/nodejs
    build=$cache/build-qt-wasm-$qt_version-$key
    rm -rf "$build" "$prefix"
    # Other work shares the machine: the long build gives way to it.
    nice cmake -S "$tree" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
    nice cmake --build "$build"
    cmake --install "$build"
    printf '%s\n' "$source_package $source_version" "$compiler" "${options[@]}" >"$prefix/build-options.txt"
    touch "$prefix/.complete"
    rm -rf "$build"
} >&2
echo "$prefix"
