#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the licences of what a download carries into a folder: the program's
# own, its readme's, and those of everything built into it, with SOURCES.txt,
# which says where each source is. The Windows zip and the web page carry the
# same list, each with what only it has; the page's index.html of it is
# scripts/web/licences-index.sh's.
#   licences.sh windows|web DEST QT_PREFIX
set -euo pipefail
form=$1 dest=$2 qt=$3
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(mesi_simulator VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
case $form in
windows | web) ;;
*)
    echo "usage: $0 windows|web DEST QT_PREFIX" >&2
    exit 2
    ;;
esac
mkdir -p "$dest"

cp "$root/LICENSES/GPL-3.0-or-later.txt" "$dest/mesi-simulator.GPL-3.0-or-later.txt"
cp "$root/LICENSES/CC-BY-SA-4.0.txt" "$dest/mesi-simulator-docs.CC-BY-SA-4.0.txt"
# Qt's texts; the Windows prefix keeps those of the very source it was built
# from, which are Debian's qt6-base of the same version as the one installed.
if [[ -d $qt/licences ]]; then
    cp "$qt"/licences/* "$dest/"
else
    cp /usr/share/common-licenses/LGPL-3 "$dest/LGPL-3.0.txt"
    cp /usr/share/common-licenses/GPL-3 "$dest/GPL-3.0.txt"
    cp /usr/share/doc/libqt6core6/copyright "$dest/qt6-base.copyright.txt"
fi
cp /usr/share/doc/qt6-translations-l10n/copyright "$dest/qt6-translations.copyright.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$dest/fonts-liberation2.copyright.txt"
case $form in
windows)
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dest/gcc-mingw-w64.copyright.txt"
    cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$dest/mingw-w64.copyright.txt"
    ;;
web)
    cp /usr/share/doc/emscripten/copyright "$dest/emscripten.copyright.txt"
    ;;
esac

package_version() { dpkg-query -W -f '${source:Package} ${source:Version}' "$1"; }
qt_source=$(sed -n '1s/^qt6-base //p' "$qt/build-options.txt")
{
    cat <<NOTE
Where the sources of what this download carries are

The program, mesi-simulator $version: Copyright (C) 2026 The MESI simulator
authors. It is free software under the GNU General Public License, version 3
or (at your option) any later version (mesi-simulator.GPL-3.0-or-later.txt),
and comes with NO WARRANTY, to the extent permitted by law. Its readme and
documentation are under CC BY-SA 4.0 (mesi-simulator-docs.CC-BY-SA-4.0.txt).
Its source is mesi-simulator-$version-source.tar.gz, published beside this
download.

Everything else here was built on Debian 12 from Debian's own source
packages, which the Debian archive keeps (apt-get source NAME=VERSION, or
https://snapshot.debian.org/package/NAME/VERSION/):

NOTE
    if [[ $form == windows ]]; then
        cat <<NOTE
- Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll,
  styles/qwindowsvistastyle.dll: qt6-base $qt_source, under the GNU LGPL
  version 3 (LGPL-3.0.txt, which builds on GPL-3.0.txt); the libraries
  bundled inside them (FreeType, HarfBuzz, libpng, zlib, PCRE2 and others)
  are listed in qt6-base.copyright.txt. Cross-built for Windows with
  MinGW-w64, with these options:
$(sed 's/^/    /' "$qt/build-options.txt")
- libgcc_s_seh-1.dll, libstdc++-6.dll: $(package_version gcc-mingw-w64-x86-64-posix-runtime)
  (GCC's runtime, built from Debian's gcc-$(x86_64-w64-mingw32-gcc-posix -dumpversion | cut -d- -f1) source),
  under the GPL version 3 with the GCC Runtime Library Exception
  (gcc-mingw-w64.copyright.txt).
- libwinpthread-1.dll: $(package_version mingw-w64-x86-64-dev) (mingw-w64.copyright.txt).
NOTE
    else
        cat <<NOTE
- Qt, linked statically into the program, mesi-simulator.*.wasm and
  mesi-simulator.*.js (the middle of each name is its content's hash):
  qt6-base $qt_source, under the GNU LGPL version 3 (LGPL-3.0.txt, which
  builds on GPL-3.0.txt); the libraries bundled inside it (FreeType,
  HarfBuzz, libpng, zlib, PCRE2 and others) are listed in
  qt6-base.copyright.txt. Built for WebAssembly with Debian's emscripten,
  with these options:
$(sed 's/^/    /' "$qt/build-options.txt")
  Since Qt is linked statically, the LGPL's right to use a changed Qt is met
  by the program's own complete source (above): scripts/web.sh in it builds
  Qt from source and links the page anew.
- Emscripten's runtime, compiled into mesi-simulator.*.wasm and
  mesi-simulator.*.js (its C and C++ libraries, from musl, libc++, libc++abi
  and compiler-rt): $(package_version emscripten) (emscripten.copyright.txt).
NOTE
    fi
    cat <<NOTE
- Qt's own texts in Russian (qtbase_ru.qm), built into the program:
  $(package_version qt6-translations-l10n), under the GNU GPL version 3 with
  the Qt exception 1.0 (qt6-translations.copyright.txt).
- The font Liberation Sans, built into the program:
  $(package_version fonts-liberation2), under the SIL Open Font License 1.1
  (fonts-liberation2.copyright.txt).
NOTE
    if [[ $form == web ]]; then
        printf '  The page carries it cut to the characters it shows, by fontTools\n  (scripts/web/subset-font.py), and so, as the licence asks of a modified\n  version, under a name of its own: MESI Sans.\n'
    fi
    if [[ $form == windows ]]; then
        printf '\nTo use other Qt libraries of the same version, replace the Qt DLLs with\nyours: the program links them dynamically.\n'
    fi
} >"$dest/SOURCES.txt"

# Every text SOURCES.txt points to is there.
mapfile -t texts < <(grep -oE '[[:alnum:].+-]+\.txt' "$dest/SOURCES.txt" | sort -u)
for text in "${texts[@]}"; do
    if [[ ! -f $dest/$text ]]; then
        echo "licences.sh: SOURCES.txt names $text, which $dest lacks" >&2
        exit 1
    fi
done
