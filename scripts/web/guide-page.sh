#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the Russian guide, docs/guide-ru.md, as a page of the site,
# DEST/index.html, with its pictures beside it, in the page's style. Debian's
# cmark-gfm renders it (CommonMark, as GitHub shows it), less its licence
# comment, which the page's footer says in words. A line that is only a link
# to the English README, which the site does not carry, is left out; any
# other link or picture the site would not have fails the page, naming it.
#   guide-page.sh DEST
set -euo pipefail
dest=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/web/site-files.sh
source "$here/site-files.sh"
docs=$here/../../docs
mkdir -p "$dest"

body=$(sed -e '/^<!--$/,/^-->$/d' -e '/^\[[^]]*\](\.\.\/README\.md)$/d' "$docs/guide-ru.md" |
    cmark-gfm --to html --extension table --extension strikethrough)

status=0
while IFS= read -r target; do
    case $target in
    http:* | https:* | mailto:* | //*)
        echo "guide-page.sh: the guide links off the site, to $target" >&2
        status=1
        ;;
    \#*) ;;
    *)
        if [[ -f $docs/$target && $target != */* && $target == *.png ]]; then
            cp "$docs/$target" "$dest/$target"
        else
            echo "guide-page.sh: the guide refers to $target, which the site does not carry" >&2
            status=1
        fi
        ;;
    esac
done < <(grep -o -E '(href|src)="[^"]*"' <<<"$body" | sed -E 's/^[a-z]+="(.*)"$/\1/' | sort -u)
[[ $status == 0 ]] || exit 1

{
    page_start Руководство guide
    # Pictures load as the reader comes to them.
    sed -E 's#<img src="([^"]*)"#<img loading="lazy" src="\1"#g' <<<"$body"
    page_end '<p>Текст руководства — под лицензией CC BY-SA 4.0
(<a href="../licences/mesi-simulator-docs.CC-BY-SA-4.0.txt">её текст</a>).</p>'
} >"$dest/index.html"
