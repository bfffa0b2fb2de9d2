#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the portable zip of the Windows build: the program, the DLLs and
# plugins it loads, a readme, the licences of what it carries and where their
# sources are (scripts/licences.sh). Qt 6.4 has no windeployqt: the list is
# kept here, and check-zip.sh checks it against what the program loads.
#   make-zip.sh BUILD_DIR QT_PREFIX   prints the zip's path
set -euo pipefail
build=$1 qt=$2
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=mesi-simulator-$version-windows-x86_64
stage=$build/zip/$name
rm -rf "$build/zip"
mkdir -p "$stage/platforms" "$stage/styles"

cp "$build/program/mesi-simulator.exe" "$build/program/mesi-simulator.com" "$stage/"
cp "$qt"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$runtime"/{libgcc_s_seh-1,libstdc++-6}.dll /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
x86_64-w64-mingw32-strip "$stage"/*.dll "$stage"/*/*.dll "$stage"/mesi-simulator.{exe,com}
# Qt 6.4 draws small text unsmoothed with GDI; DirectWrite smooths it.
printf '[Platforms]\nWindowsArguments = fontengine=directwrite\n' >"$stage/qt.conf"

"$(dirname "$0")/../licences.sh" windows "$stage/licences" "$qt"
# The readme a Windows user opens first, in Russian, as Notepad reads it.
{
    printf '\xef\xbb\xbf'
    sed 's/$/\r/' "$(dirname "$0")/../../docs/zip-readme-ru.txt"
} >"$stage/README-ru.txt"

zip=$build/$name.zip
rm -f "$zip"
(cd "$build/zip" && zip -q -r -X "../${zip##*/}" "$name")
echo "$zip"
