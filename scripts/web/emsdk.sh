#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints an Emscripten SDK folder, made in the cache, for Debian's emscripten.
# Qt's build for the web reads $EMSDK/.emscripten for the compiler's root and
# runs $EMSDK/<root>/emcc; Debian installs emscripten in /usr/share/emscripten
# (with emcc.py there, emcc in /usr/bin), so the folder links the parts Qt asks
# for. The CMake toolchain file is always given by its Debian path.
set -euo pipefail
cache=${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}
version=$(dpkg-query -W -f '${Version}' emscripten)
sdk=$cache/emsdk-$version
if [[ ! -f $sdk/.emscripten ]]; then
    mkdir -p "$sdk/emscripten"
    ln -sfn /usr/bin/emcc "$sdk/emscripten/emcc"
    ln -sfn /usr/bin/em++ "$sdk/emscripten/em++"
    ln -sfn /usr/share/emscripten/cmake "$sdk/emscripten/cmake"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/emscripten'" >"$sdk/.emscripten.part"
    mv "$sdk/.emscripten.part" "$sdk/.emscripten"
fi
echo "$sdk"
