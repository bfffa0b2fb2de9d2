#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes index.html into DEST, the page's licences folder that
# `scripts/licences.sh web` wrote: the page links to it, since a folder's
# address shows a listing on some servers only. It says in Russian what each
# file is, and fails on a file it has no words for, or words for a file that
# is not there, so that the list keeps up with scripts/licences.sh.
#   licences-index.sh DEST
set -euo pipefail
dest=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/web/site-files.sh
source "$here/site-files.sh"
version=$(sed -n 's/^project(mesi_simulator VERSION \([^ ]*\) .*/\1/p' "$here/../../CMakeLists.txt")

# In the order the list shows them: the program's, then what it carries.
files=(
    mesi-simulator.GPL-3.0-or-later.txt 'лицензия симулятора: GNU GPL версии 3 или более поздней'
    mesi-simulator-docs.CC-BY-SA-4.0.txt 'лицензия текстов и описаний симулятора: CC BY-SA 4.0'
    SOURCES.txt 'где взять исходный код всего, что есть на странице, и с какими настройками собрана Qt (по-английски)'
    LGPL-3.0.txt 'GNU LGPL версии 3, лицензия библиотеки Qt'
    GPL-3.0.txt 'GNU GPL версии 3, на которой основана LGPL'
    qt6-base.copyright.txt 'авторские права на Qt и на библиотеки внутри неё'
    qt6-translations.copyright.txt 'авторские права на русские тексты Qt'
    fonts-liberation2.copyright.txt 'авторские права на шрифт Liberation Sans'
    emscripten.copyright.txt 'авторские права на среду выполнения Emscripten'
)
declare -A described
status=0
for ((i = 0; i < ${#files[@]}; i += 2)); do
    described[${files[i]}]=1
    if [[ ! -f $dest/${files[i]} ]]; then
        echo "licences-index.sh: $dest/${files[i]} is missing" >&2
        status=1
    fi
done
for file in "$dest"/*; do
    [[ ${file##*/} == index.html ]] && continue
    if [[ -z ${described[${file##*/}]:-} ]]; then
        echo "licences-index.sh: $file is not in the list; add what it is" >&2
        status=1
    fi
done
[[ $status == 0 ]] || exit 1

{
    page_start 'Лицензии и исходный код' licences
    cat <<HTML
<h1>Лицензии и исходный код</h1>
<p>Симулятор — свободная программа под лицензией GNU GPL версии 3 или более
поздней; её исходный код — архив
<code>mesi-simulator-$version-source.tar.gz</code> того же выпуска, что и
эта страница (<a href="../download/">«Скачать»</a>). Библиотека Qt (GNU LGPL
версии 3) собрана в программу статически; как получить её исходный код и
собрать страницу заново, сказано в <a href="SOURCES.txt">SOURCES.txt</a>
(по-английски).</p>
<ul>
HTML
    for ((i = 0; i < ${#files[@]}; i += 2)); do
        printf '<li><a href="%s">%s</a> — %s</li>\n' "${files[i]}" "${files[i]}" "${files[i + 1]}"
    done
    echo '</ul>'
    page_end "" # no footer
} >"$dest/index.html"
