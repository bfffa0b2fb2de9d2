#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes a release of the tagged commit in dist/, every file checked before it
# is listed in SHA256SUMS:
#   mesi-simulator_VERSION_debian12_amd64.deb, ..._debian13_amd64.deb
#       each built in a fresh root of its release, lintian-clean there, then
#       installed in another fresh root and started from its menu entry;
#   mesi-simulator-VERSION-windows-x86_64.zip
#       its tests run under Wine, the program started from the zip alone;
#   mesi-simulator-VERSION-web.tar.gz
#       the page's folder, its tests run in headless Chromium; its download
#       page lists the other files with their SHA-256 sums;
#   mesi-simulator-VERSION-source.tar.gz
#       git archive of the commit, whose test command passes in a fresh Debian 12.
# The four run side by side; each one's log is in build/release/logs. dist/
# gets the files only once all passed.
#   release.sh            the commit must be tagged vVERSION and the tree clean
#   release.sh --trial    the same from HEAD, whatever its tag and the tree
# Exit status: 0 released, 1 a check failed, 2 refused (usage, tree or tag).
set -euo pipefail
trial=0
case ${1:-} in
--trial) trial=1 ;;
"") ;;
*)
    echo "usage: $0 [--trial]" >&2
    exit 2
    ;;
esac
# Fresh roots need root.
if [[ $(id -u) -ne 0 ]]; then
    exec sudo --preserve-env=CI,MESI_CACHE bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(mesi_simulator VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
tag=v$version
refuse() {
    if [[ $trial -eq 1 ]]; then
        echo "release: $1 (a trial goes on)"
    else
        echo "release: $1; commit and tag first, or make a trial with --trial" >&2
        exit 2
    fi
}
[[ -z $(git status --porcelain) ]] || refuse "the work tree has changes that are not committed"
git tag --points-at HEAD | grep -qxF "$tag" || refuse "HEAD is not tagged $tag"
cmake -DVERSION="$version" -DSOURCE_DIR="$PWD" -P packaging/check-version.cmake

scripts/install-deps.sh fresh windows web
cache=${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}/fresh-machine
commit=$(git rev-parse HEAD)
work=$PWD/build/release
logs=$work/logs
rm -rf "$work"
mkdir -p "$logs" "$work/checked"
start=$(date +%s)
seconds() { echo $(($(date +%s) - start)); }

# The source first: every other file is built from it, not from this tree.
source_name=mesi-simulator-$version
git archive --format=tar --prefix="$source_name/" "$commit" | gzip -9n >"$work/checked/$source_name-source.tar.gz"
mkdir -p "$work/export"
tar -xzf "$work/checked/$source_name-source.tar.gz" -C "$work/export"
source_dir=$work/export/$source_name

for release in bookworm trixie; do
    scripts/fresh-machine/make-base.sh "$release" "$cache/bases/$release" &
done
wait

# One .deb: built and checked in a fresh root, then installed in another.
deb() {
    local release=$1 number=$2 dir=$work/deb-$1
    local name=mesi-simulator_${version}_debian${number}_amd64.deb
    mkdir -p "$dir"
    cp -a "$source_dir" "$dir/source"
    # shellcheck disable=SC2016 # the command is for the root's own shell
    scripts/fresh-machine/with-root.sh "$release" "$cache/bases/$release" "$dir" 'scripts=source/scripts/release; bash "$scripts/build-deb.sh" source'
    mv "$dir"/mesi-simulator_*.deb "$dir/$name"
    mkdir -p "$dir/try"
    cp "$dir/$name" "$dir/try/"
    cp "$source_dir/scripts/release/try-deb.sh" "$dir/try/"
    scripts/fresh-machine/with-root.sh "$release" "$cache/bases/$release" "$dir/try" "bash try-deb.sh $name"
    mv "$dir/$name" "$work/checked/"
}
windows() {
    (cd "$source_dir" && scripts/windows.sh)
    cp "$source_dir/build/windows/$source_name-windows-x86_64.zip" "$work/checked/"
}
# The page is packed once the other files are checked: its download page
# lists them (pack_web).
web() {
    (cd "$source_dir" && scripts/web.sh)
    local site=$source_dir/build/web/site
    rm -rf "$work/web"
    mkdir -p "$work/web"
    cp -a "$site" "$work/web/$source_name-web"
}
pack_web() {
    "$source_dir/scripts/web/download-page.sh" "$work/web/$source_name-web" "$work/checked"
    tar -C "$work/web" --sort=name --owner=0 --group=0 --numeric-owner -cf - "$source_name-web" |
        gzip -9n >"$work/checked/$source_name-web.tar.gz"
}
source_check() {
    mkdir -p "$work/source-check"
    cp "$work/checked/$source_name-source.tar.gz" "$work/source-check/"
    scripts/fresh-machine/with-root.sh bookworm "$cache/bases/bookworm" "$work/source-check" \
        "tar -xzf $source_name-source.tar.gz && cd $source_name && scripts/test.sh"
}

names=(deb-bookworm deb-trixie windows web source)
pids=()
deb bookworm 12 >"$logs/deb-bookworm.log" 2>&1 &
pids+=($!)
deb trixie 13 >"$logs/deb-trixie.log" 2>&1 &
pids+=($!)
windows >"$logs/windows.log" 2>&1 &
pids+=($!)
web >"$logs/web.log" 2>&1 &
pids+=($!)
source_check >"$logs/source.log" 2>&1 &
pids+=($!)
trap 'kill -TERM "${pids[@]}" 2>/dev/null; wait; exit 130' INT TERM
failed=0
for i in "${!pids[@]}"; do
    if wait "${pids[i]}"; then
        echo "release: ${names[i]} passed ($(seconds) s)"
    else
        echo "release: ${names[i]} FAILED; the end of $logs/${names[i]}.log:" >&2
        tail -25 "$logs/${names[i]}.log" >&2
        failed=1
    fi
done
[[ $failed -eq 0 ]] || exit 1
pack_web

rm -rf dist
mkdir dist
mv "$work/checked"/* dist/
sums=$(cd dist && sha256sum -- *)
echo "$sums" >dist/SHA256SUMS
echo "release: $version$([[ $trial -eq 1 ]] && echo " (trial, from $commit)") in dist/, $(seconds) s:"
(cd dist && stat --printf='  %-48n %10s bytes\n' -- *)
