#!/usr/bin/env bash
# Writes the licences of what the page carries into DEST, with SOURCES.txt,
# which says where each source is, and index.html, which the page links to
# and which lists them. The same texts as the Windows zip's, less the MinGW
# runtime and plus Emscripten's.
#   licences.sh QT_PREFIX DEST
set -euo pipefail
qt=$1 dest=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(mesi_simulator VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
mkdir -p "$dest"

cp /usr/share/common-licenses/GPL-3 "$dest/GPL-3.0.txt"
cp /usr/share/common-licenses/LGPL-3 "$dest/LGPL-3.0.txt"
cp /usr/share/doc/libqt6core6/copyright "$dest/qt6-base.copyright.txt"
cp /usr/share/doc/qt6-translations-l10n/copyright "$dest/qt6-translations.copyright.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$dest/fonts-liberation2.copyright.txt"
cp /usr/share/doc/emscripten/copyright "$dest/emscripten.copyright.txt"

package_version() { dpkg-query -W -f '${source:Package} ${source:Version}' "$1"; }
qt_source=$(sed -n '1s/^qt6-base //p' "$qt/build-options.txt")
cat >"$dest/SOURCES.txt" <<NOTE
Where the sources of what this page carries are

The program, mesi-simulator $version: Copyright (C) 2026 The MESI simulator
authors. It is free software under the GNU General Public License, version 3
or (at your option) any later version (GPL-3.0.txt), and comes with NO
WARRANTY, to the extent permitted by law. Its source is
https://github.com/mesi-simulator/simulator.

Everything else here was built on Debian 12 from Debian's own source
packages, which the Debian archive keeps (apt-get source NAME=VERSION, or
https://snapshot.debian.org/package/NAME/VERSION/):

- Qt, linked statically into mesi-simulator.wasm and mesi-simulator.js:
  qt6-base $qt_source, under the GNU LGPL version 3 (LGPL-3.0.txt, which
  builds on GPL-3.0.txt); the libraries bundled inside it (FreeType,
  HarfBuzz, libpng, zlib, PCRE2 and others) are listed in
  qt6-base.copyright.txt. Built for WebAssembly with Debian's emscripten,
  with these options:
$(sed 's/^/    /' "$qt/build-options.txt")
  Since Qt is linked statically, the LGPL's right to use a changed Qt is met
  by the program's own complete source (above): scripts/web.sh in it builds
  Qt from source and links the page anew.
- Emscripten's runtime, compiled into mesi-simulator.wasm and
  mesi-simulator.js (its C and C++ libraries, from musl, libc++, libc++abi
  and compiler-rt): $(package_version emscripten) (emscripten.copyright.txt).
- Qt's own texts in Russian (qtbase_ru.qm), built into the program:
  $(package_version qt6-translations-l10n), under the GNU GPL version 3 with
  the Qt exception 1.0 (qt6-translations.copyright.txt).
- The font Liberation Sans, built into the program:
  $(package_version fonts-liberation2), under the SIL Open Font License 1.1
  (fonts-liberation2.copyright.txt).
NOTE

# A folder's address shows a listing on some servers only: the page links to
# this index instead.
{
    cat <<'HTML'
<!doctype html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Лицензии и исходный код — Симулятор протокола MESI</title>
<link rel="stylesheet" href="../page.css">
</head>
<body>
<header>
<h1>Лицензии и исходный код</h1>
<p>Симулятор — свободная программа под лицензией GNU GPL версии 3 или более
поздней; её исходный код:
<a href="https://github.com/mesi-simulator/simulator">github.com/mesi-simulator/simulator</a>.
Библиотека Qt (GNU LGPL версии 3) собрана в программу статически; как
получить её исходный код и собрать страницу заново, сказано в
<a href="SOURCES.txt">SOURCES.txt</a> (по-английски).</p>
<nav><a href="../">Вернуться к симулятору</a></nav>
</header>
<main class="licences">
<ul>
HTML
    for file in "$dest"/*.txt; do
        printf '<li><a href="%s">%s</a></li>\n' "${file##*/}" "${file##*/}"
    done
    cat <<'HTML'
</ul>
</main>
</body>
</html>
HTML
} >"$dest/index.html"
