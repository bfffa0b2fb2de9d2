# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the scripts that write the site's files.
#
#   name_by_hash FILE
# renames FILE to carry the first 12 hex digits of its SHA-256 before its
# extension (page.css becomes page.0123456789ab.css) and prints the new path.
# Such a name is kept by browsers for good: a changed file is a new name.
#
#   refer_to_hashed SITE HTML...
# makes the pages HTML refer to the site's hashed files by their new names:
# an attribute naming page.css, ../page.css or guide/x.png the same way
# names the file that replaced it.
#
#   precompress FILE...
# writes FILE.br (brotli at its best) and FILE.gz beside each FILE over a
# kilobyte, which a server sends to browsers that accept them.

name_by_hash() {
    local file=$1 dir name sum hashed
    dir=$(dirname "$file")
    name=$(basename "$file")
    sum=$(sha256sum "$file" | cut -c1-12)
    hashed=$dir/${name%.*}.$sum.${name##*.}
    mv "$file" "$hashed"
    echo "$hashed"
}

refer_to_hashed() {
    local site=$1 file name plain script=()
    shift
    while IFS= read -r -d '' file; do
        name=${file##*/}
        plain=$(sed -E 's/\.[0-9a-f]{12}(\.[0-9a-z]+)$/\1/' <<<"$name")
        # An attribute's value ends in the plain name after a quote or a
        # slash. The site's names hold letters, digits, - _ and dots.
        script+=(-e "s#([\"/])${plain//./\\.}\"#\\1$name\"#g")
    done < <(find "$site" -type f -regextype posix-extended -regex '.*\.[0-9a-f]{12}\.[0-9a-z]+' -print0)
    [[ ${#script[@]} -eq 0 ]] || sed -E -i "${script[@]}" "$@"
}

precompress() {
    local file
    for file in "$@"; do
        [[ $(stat -c %s "$file") -gt 1024 ]] || continue
        brotli --best --keep --force "$file"
        gzip --best --keep --force --no-name "$file"
    done
}

#   page_start TITLE CURRENT
# prints the start of one of the site's pages in a folder of its own, up to
# its main text: the head, in the page's style, and the links to the others,
# CURRENT (guide, download or licences) marked as the one shown.
#   page_end [FOOTER]
# prints the rest, with FOOTER's HTML in the page's footer.
page_start() {
    local title=$1 current=$2 link href text
    cat <<HTML
<!doctype html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>$title — Симулятор протокола MESI</title>
<link rel="stylesheet" href="../page.css">
</head>
<body class="text">
<header>
<nav>
HTML
    for link in '../|Симулятор' '../?exercise|Упражнения' '../?diagram|Диаграмма состояний' \
        'guide|Руководство' 'download|Скачать для Windows и Linux' \
        'licences|Лицензии и исходный код'; do
        href=${link%%|*} text=${link#*|}
        if [[ $href == "$current" ]]; then
            echo "  <a href=\"./\" aria-current=\"page\">$text</a>"
        else
            [[ $href == ../* ]] || href=../$href/
            echo "  <a href=\"$href\">$text</a>"
        fi
    done
    cat <<'HTML'
</nav>
</header>
<main class="text">
HTML
}

page_end() {
    echo '</main>'
    [[ -z ${1:-} ]] || printf '<footer>\n%s\n</footer>\n' "$1"
    printf '</body>\n</html>\n'
}
