#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Adds the SPDX copyright and licence header to every file git tracks that
# has none yet, with `reuse annotate`; files that already name a licence are
# left alone, so it may run again after every merge. The licence follows the
# path: documentation and pictures CC-BY-SA-4.0, the AppStream metadata
# CC0-1.0, everything else GPL-3.0-or-later. Files whose format has no room
# for a comment, or whose bytes are shown as they are, are in .reuse/dep5
# instead and are skipped here. `reuse lint` checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh licences
holder="The MESI simulator authors"
year=2026
tag="SPDX-License""-Identifier:" # split, so that this file names no licence by it

# In .reuse/dep5, or licence texts themselves. The Windows toolchain file is
# hashed into the name of the cached Qt: a header would cost a Qt build.
skipped() {
    case $1 in
    LICENSES/* | .reuse/* | *.license | *.png | *.json | *.mesi | packaging/changelog.in | packaging/copyright | docs/zip-readme-ru.txt | \
        scripts/windows/mingw-w64-x86_64.cmake) return 0 ;;
    esac
    return 1
}
licence_of() {
    case $1 in
    data/*.metainfo.xml) echo CC0-1.0 ;;
    docs/* | *.md | *.svg | *.1) echo CC-BY-SA-4.0 ;;
    *) echo GPL-3.0-or-later ;;
    esac
}
# The comment style where reuse cannot tell it from the name. "man" and
# "svg" are written here: this reuse knows no roff comments, and it would put
# an SVG's header in a file of its own.
style_of() {
    case $1 in
    *.md | *.qrc) echo html ;;
    *.svg) echo svg ;;
    *.h.in) echo c ;;
    *.txt | *.desktop | .ci/run | .clang-format) echo python ;;
    *.1) echo man ;;
    *) echo auto ;;
    esac
}

declare -A groups
while IFS= read -r -d '' file; do
    [[ -f $file ]] || continue
    skipped "$file" && continue
    grep -q "$tag" "$file" && continue
    key="$(licence_of "$file") $(style_of "$file")"
    groups[$key]+="$file"$'\n'
done < <(git ls-files -z)

for key in "${!groups[@]}"; do
    read -r licence style <<<"$key"
    mapfile -t files < <(printf '%s' "${groups[$key]}")
    if [[ $style == man || $style == svg ]]; then
        for file in "${files[@]}"; do
            if [[ $style == man ]]; then
                printf '.\\" SPDX-FileCopyrightText: %s %s\n.\\"\n.\\" %s %s\n' \
                    "$year" "$holder" "$tag" "$licence" | cat - "$file" >"$file.new"
            else
                # After the XML declaration, which must come first.
                sed "1a <!--\\nSPDX-FileCopyrightText: $year $holder\\n\\n$tag $licence\\n-->" "$file" >"$file.new"
            fi
            chmod --reference="$file" "$file.new"
            mv "$file.new" "$file"
            echo "Successfully changed header of $file"
        done
        continue
    fi
    options=(--copyright "$holder" --year "$year" --license "$licence")
    [[ $style != auto ]] && options+=(--style "$style")
    reuse annotate "${options[@]}" -- "${files[@]}"
done
