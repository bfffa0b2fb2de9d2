#!/usr/bin/env bash
# Writes the portable zip of the Windows build: the program, the DLLs and
# plugins it loads, the licences of what it carries and where their sources
# are. Qt 6.4 has no windeployqt: the list is kept here, and check-zip.sh
# checks it against what the program loads.
#   make-zip.sh BUILD_DIR QT_PREFIX   prints the zip's path
set -euo pipefail
build=$1 qt=$2
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=mesi-simulator-$version-windows-x86_64
stage=$build/zip/$name
rm -rf "$build/zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licences"

cp "$build/app/mesi-simulator.exe" "$build/app/mesi-simulator.com" "$stage/"
cp "$qt"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$runtime"/{libgcc_s_seh-1,libstdc++-6}.dll /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
x86_64-w64-mingw32-strip "$stage"/*.dll "$stage"/*/*.dll "$stage"/mesi-simulator.{exe,com}
# Qt 6.4 draws small text unsmoothed with GDI; DirectWrite smooths it.
printf '[Platforms]\nWindowsArguments = fontengine=directwrite\n' >"$stage/qt.conf"

cp "$qt"/licences/* "$stage/licences/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-mingw-w64.copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licences/mingw-w64.copyright.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$stage/licences/fonts-liberation2.copyright.txt"
package_version() { dpkg-query -W -f '${source:Package} ${source:Version}' "$1"; }
qt_source=$(sed -n '1s/^qt6-base //p' "$qt/build-options.txt")
cat >"$stage/licences/SOURCES.txt" <<NOTE
Where the sources of what this zip carries are

Everything here was built on Debian 12 from Debian's own source packages,
which the Debian archive keeps (apt-get source NAME=VERSION, or
https://snapshot.debian.org/package/NAME/VERSION/):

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
- The font Liberation Sans, built into mesi-simulator.exe:
  $(package_version fonts-liberation2), under the SIL Open Font License 1.1
  (fonts-liberation2.copyright.txt).

To use other Qt libraries of the same version, replace the Qt DLLs with
yours: the program links them dynamically.
NOTE

zip=$build/$name.zip
rm -f "$zip"
(cd "$build/zip" && zip -q -r -X "../${zip##*/}" "$name")
echo "$zip"
